// What every command of the command line works with: the files of the
// working directory, standard output for its results and standard error for
// its messages (both UTF-8), the German text of a run-time error, and the
// clock.
#ifndef DDZ_COLLECTION_COMMAND_CONTEXT_H_
#define DDZ_COLLECTION_COMMAND_CONTEXT_H_

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "os/backend.h"
#include "os/files/dos_files.h"
#include "os/runtime_error.h"

namespace ddz {

// Exit statuses of the commands.
inline constexpr int kExitDone = 0;
inline constexpr int kExitNothingOrStopped = 1;
inline constexpr int kExitUsage = 2;

struct CommandContext {
  DosFiles& files;
  std::ostream& out;
  std::ostream& err;
  // The message of a run-time error, UTF-8 ("Fehler 53: ...").
  std::function<std::string(const RuntimeError&)> describe;
  Clock& clock;
};

// The program's name in front of a message.
inline constexpr char kMessagePrefix[] = "dororedidiz: ";

// A name or text of the user's in a message, in German quotation marks
// („text“, UTF-8).
inline std::string InGermanQuotes(std::string_view text) {
  return "\xE2\x80\x9E" + std::string(text) + "\xE2\x80\x9C";
}

}  // namespace ddz

#endif  // DDZ_COLLECTION_COMMAND_CONTEXT_H_

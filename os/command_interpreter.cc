/*
 * Matches a command line against two fixed forms and runs the built-in equivalent on the machine's
 * drives, files and screen. RunCommand shows the screen, then calls the machine's interpreter; the
 * built-in one passes the line through RunLine to Dir or Format. Conditions such as an invalid
 * drive or one that is not ready are written to the console, while an unknown line, or a
 * RuntimeError raised during a listing, reaches the caller as an exception.
 */
#include "os/command_interpreter.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "os/console.h"
#include "os/cp437.h"
#include "os/dir_listing.h"
#include "os/files/dos_files.h"
#include "os/image_formatter.h"
#include "os/runtime_error.h"

namespace ddz {
namespace {

// Plain ASCII, whose bytes are the same in UTF-8 and CP437, so it needs no _cp.
constexpr char kNotReadyReading[] = "Nicht bereit beim Lesen von Laufwerk ";

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// "A:" to "Z:" in either case; gives the letter in capitals.
std::optional<char> DriveOf(std::string_view word) {
  if (word.size() != 2 || word[1] != ':') return std::nullopt;
  char letter = ToUpperAZ(word[0]);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  return letter;
}

void Dir(Machine& machine, char drive, const std::string& target) {
  // The redirection file is made first, as the interpreter opens it before
  // the command runs: a drive that cannot be read leaves it empty.
  machine.files().WriteWorkFile(target, "");
  const auto root = machine.files().Drives().Root(drive);
  if (!root) {
    ConsoleWrite(machine.screen(), "Ungültige Laufwerksangabe"_cp);
    return;
  }
  // Stays empty when ListDrive yields no listing without throwing; the target then remains as the
  // empty file made above.
  std::optional<std::vector<std::string>> lines;
  try {
    lines = ListDrive(machine.files(), drive);
    if (lines) machine.files().WriteWorkFile(target, JoinCrLf(*lines));
  } catch (const RuntimeError&) {
    // A listing that cannot be read or written (a full disk) leaves no
    // empty file behind.
    try {
      // A failure of this clean-up is swallowed so that the caller gets the original error.
      machine.files().DeleteIfExists(target);
    } catch (const RuntimeError&) {
    }
    throw;
  }
  if (!lines) {
    if (machine.files().mtools().TakeMissingNotice()) {
      ConsoleWrite(machine.screen(), MtoolsMissingNotice(drive));
      return;
    }
    ConsoleWrite(machine.screen(), kNotReadyReading + std::string(1, drive));
  }
}

void Format(Machine& machine, char drive, bool is_360) {
  const std::string letter(1, drive);
  // When this returns true, nothing more is written or waited for here; what follows only words
  // the refusal.
  if (FormatImageDrive(machine, drive, is_360)) return;
  if (const auto root = machine.files().Drives().Root(drive)) {
    // A drive whose directory is missing has no diskette in it, as the
    // directory command reports too.
    const bool mounted =
        machine.files().ResolveDirectory(letter + ":\\").has_value();
    ConsoleWrite(machine.screen(),
                 mounted
                     ? "Laufwerk "_cp + letter +
                           ": ist ein Verzeichnis und kann nicht "
                           "formatiert werden.\nWeiter mit einer Taste"
                     : kNotReadyReading + letter + "\nWeiter mit einer Taste");
  } else {
    ConsoleWrite(machine.screen(),
                 "Ungültige Laufwerksangabe\nWeiter mit einer Taste"_cp);
  }
  machine.WaitForKey();
}

bool IsFormatOption(std::string_view word) { return word == "/4"; }

// Words are split at blanks and tabs only, so "dir a: > LIST" gives the four words needed, while
// "dir a: >LIST" gives three and ends in the error.
void RunLine(Machine& machine, const std::string& command_line) {
  const std::vector<std::string> words = Words(command_line);
  if (words.size() == 4 && ToUpperAZ(words[0]) == "DIR" && words[2] == ">") {
    if (auto drive = DriveOf(words[1])) return Dir(machine, *drive, words[3]);
  }
  if ((words.size() == 2 || words.size() == 3) &&
      ToUpperAZ(words[0]) == "C:\\DOS\\FORMAT") {
    std::string drive_word = words[1];
    // The option may follow the drive without a blank ("A:/4").
    if (words.size() == 2 && drive_word.size() == 4 &&
        IsFormatOption(drive_word.substr(2))) {
      drive_word.resize(2);
    }
    const bool option_ok = words.size() == 2 || IsFormatOption(words[2]);
    // For "A:/4" the drive word was cut to "A:" and now differs from words[1], which marks the
    // option as given; a separate third word has been checked by option_ok.
    const bool is_360 = words.size() == 3 || drive_word != words[1];
    if (auto drive = DriveOf(drive_word); drive && option_ok)
      return Format(machine, *drive, is_360);
  }
  // Also reached when the form fits but the drive or option does not.
  throw RuntimeError(err::kIllegalFunctionCall, command_line);
}

class BuiltInInterpreter : public CommandInterpreter {
 public:
  void Run(Machine& machine, const std::string& command_line) override {
    RunLine(machine, command_line);
  }
};

}  // namespace

CommandInterpreter& DosCommandInterpreter() {
  static BuiltInInterpreter interpreter;
  return interpreter;
}

void RunCommand(Machine& machine, const std::string& command_line) {
  machine.ShowScreen();
  try {
    machine.interpreter().Run(machine, command_line);
  } catch (const std::bad_alloc&) {
    throw RuntimeError(err::kOutOfMemory, command_line);
  }
}

}  // namespace ddz

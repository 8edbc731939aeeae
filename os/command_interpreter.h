// The program's own command interpreter. It knows the command lines the
// program hands to the operating system and runs built-in equivalents of
// them; no part of a command line ever reaches a shell:
//
//   "dir A: > NAME" (any case)   the listing of the drive into the file
//                                NAME of the working directory
//   "c:\dos\Format A:" [" /4"]   the formatter: a fresh FAT12 file system
//                                on a diskette image or floppy device
//                                ("/4" 360 KB); a directory drive it
//                                only says it cannot format
//
// Messages of a command appear at the text cursor, in the colours the
// cells there already have, as the console of DOS writes them.
#ifndef DDZ_OS_COMMAND_INTERPRETER_H_
#define DDZ_OS_COMMAND_INTERPRETER_H_

#include <string>

#include "os/machine.h"

namespace ddz {

// What runs the command lines of a machine.
class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Runs one line and returns when it has ended; a line of no known form is
  // run-time error 5.
  virtual void Run(Machine& machine, const std::string& command_line) = 0;
};

// The program's own interpreter described above (it keeps no state).
CommandInterpreter& DosCommandInterpreter();

// Runs one command line with the machine's interpreter and returns when it
// has ended. The screen is shown first, so that what the caller announced
// is there while the command runs. Running out of memory is error 7.
void RunCommand(Machine& machine, const std::string& command_line);

}  // namespace ddz

#endif  // DDZ_OS_COMMAND_INTERPRETER_H_

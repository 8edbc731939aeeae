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

#include <functional>
#include <string>

#include "os/machine.h"

namespace ddz {

// Runs one command line and returns when it has ended. The screen is shown
// first, so that what the caller announced is there while the command runs.
// A line of no known form is run-time error 5; running out of memory is
// error 7.
void RunCommand(Machine& machine, const std::string& command_line);

// While one lives, RunCommand hands every command line to the stand-in
// instead of running it: tests see the lines as the interpreter receives
// them, and can play the command's part.
class ScopedCommandStandIn {
 public:
  using StandIn = std::function<void(Machine&, const std::string&)>;
  explicit ScopedCommandStandIn(StandIn stand_in);
  ~ScopedCommandStandIn();
  ScopedCommandStandIn(const ScopedCommandStandIn&) = delete;
  ScopedCommandStandIn& operator=(const ScopedCommandStandIn&) = delete;

 private:
  StandIn previous_;
};

}  // namespace ddz

#endif  // DDZ_OS_COMMAND_INTERPRETER_H_

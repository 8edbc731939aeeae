// A command interpreter for tests: while a stand-in is set it receives every
// command line instead of the program's interpreter, so that a test sees the
// lines as the interpreter would and can play the command's part; without
// one the program's own interpreter runs them.
#ifndef DDZ_OS_TESTING_COMMAND_STAND_IN_H_
#define DDZ_OS_TESTING_COMMAND_STAND_IN_H_

#include <functional>
#include <string>
#include <utility>

#include "os/command_interpreter.h"
#include "os/machine.h"

namespace ddz {

class CommandStandIn : public CommandInterpreter {
 public:
  using Part = std::function<void(Machine&, const std::string&)>;

  // Hands the lines to part from now on (an empty part: to the program's
  // own interpreter again).
  void Play(Part part) { part_ = std::move(part); }
  void Stop() { part_ = nullptr; }

  void Run(Machine& machine, const std::string& command_line) override {
    if (part_) return part_(machine, command_line);
    DosCommandInterpreter().Run(machine, command_line);
  }

 private:
  Part part_;
};

}  // namespace ddz

#endif  // DDZ_OS_TESTING_COMMAND_STAND_IN_H_

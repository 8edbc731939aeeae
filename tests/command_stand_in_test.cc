// RunCommand shows the screen before the command runs, and hands the line
// to the machine's interpreter: here a test's stand-in while one is set.
#include <new>
#include <string>
#include <vector>

#include "os/command_interpreter.h"
#include "os/runtime_error.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

class CommandStandInTest : public ScreenTest {};

TEST_F(CommandStandInTest, ScreenIsShownFirstAndTheStandInGetsTheLine) {
  std::vector<std::string> lines;
  int presents_at_run = -1;
  interpreter_.Play([&](Machine&, const std::string& line) {
    lines.push_back(line);
    presents_at_run = backend_.presents;
  });
  const int before = backend_.presents;
  RunCommand(*machine_, "c:\\dos\\Format A:");
  EXPECT_EQ(presents_at_run, before + 1);
  interpreter_.Stop();
  EXPECT_EQ(lines, std::vector<std::string>{"c:\\dos\\Format A:"});
  // Without the stand-in the interpreter runs the line again.
  EXPECT_EQ(ErrorNumberOf([&] { RunCommand(*machine_, "unknown"); }),
            err::kIllegalFunctionCall);
}

TEST_F(CommandStandInTest, RunningOutOfMemoryInACommandIsError7) {
  interpreter_.Play(
      [](Machine&, const std::string&) { throw std::bad_alloc(); });
  EXPECT_EQ(ErrorNumberOf([&] { RunCommand(*machine_, "dir A: > X"); }),
            err::kOutOfMemory);
}

}  // namespace
}  // namespace ddz

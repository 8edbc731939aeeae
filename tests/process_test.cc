// Outside programs run with an argument vector and an environment of their
// own, and killed when they take too long.
#include "os/process/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace ddz {
namespace {

using Outcome = ProcessResult::Outcome;

TEST(ProcessTest, CollectsOutputErrorsAndExitStatus) {
  const ProcessResult result =
      RunProcess({"sh", "-c", "echo out; echo err >&2; exit 3", "ignored"},
                 {"PATH=/usr/bin:/bin"}, 10);
  EXPECT_EQ(result.outcome, Outcome::kExited);
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.out, "out\n");
  EXPECT_EQ(result.err, "err\n");
  EXPECT_FALSE(result.Succeeded());
}

TEST(ProcessTest, ArgumentsReachTheProgramUntouchedByAnyShell) {
  const ProcessResult result =
      RunProcess({"printf", "%s|", "a b", "$HOME", ";rm -rf /", "*"}, {}, 10);
  EXPECT_TRUE(result.Succeeded());
  EXPECT_EQ(result.out, "a b|$HOME|;rm -rf /|*|");
}

TEST(ProcessTest, TheProgramSeesOnlyTheEnvironmentGiven) {
  const ProcessResult result =
      RunProcess({"env"}, {"MTOOLS_SKIP_CHECK=1", "LC_ALL=C.UTF-8"}, 10);
  EXPECT_TRUE(result.Succeeded());
  EXPECT_EQ(result.out, "MTOOLS_SKIP_CHECK=1\nLC_ALL=C.UTF-8\n");
}

TEST(ProcessTest, StandardInputIsEmpty) {
  const ProcessResult result = RunProcess({"cat"}, {}, 10);
  EXPECT_TRUE(result.Succeeded());
  EXPECT_EQ(result.out, "");
}

TEST(ProcessTest, TheProgramLeadsASessionOfItsOwnWithoutTheTerminal) {
  // Fields 1 and 6 of /proc/self/stat: the process and its session.
  const ProcessResult result =
      RunProcess({"awk", "{ print ($1 == $6) }", "/proc/self/stat"}, {}, 10);
  EXPECT_TRUE(result.Succeeded()) << result.err;
  EXPECT_EQ(result.out, "1\n");
}

TEST(ProcessTest, AMissingProgramIsNotFound) {
  EXPECT_EQ(RunProcess({"ddz-no-such-program"}, {}, 10).outcome,
            Outcome::kNotFound);
  EXPECT_EQ(RunProcess({}, {}, 10).outcome, Outcome::kFailed);
}

// The deadline is judged by the clock given: a program still running once
// it has passed is killed, and none is killed before, however long it
// takes on the wall clock.
TEST(ProcessTest, AProgramStillRunningAtTheDeadlineIsKilled) {
  const std::chrono::steady_clock::time_point start{};
  int readings = 0;
  const auto an_hour_on = [&] {
    return readings++ == 0 ? start : start + std::chrono::hours(1);
  };
  EXPECT_EQ(RunProcess({"sleep", "30"}, {}, 60, an_hour_on).outcome,
            Outcome::kTimedOut);

  const auto stopped = [&] { return start; };
  const ProcessResult slow = RunProcess({"sh", "-c", "sleep 0.2; echo done"},
                                        {"PATH=/usr/bin:/bin"}, 0.01, stopped);
  EXPECT_EQ(slow.outcome, Outcome::kExited);
  EXPECT_EQ(slow.out, "done\n");
}

// Whether the process has ended: gone, or a zombie no one has reaped.
bool HasEnded(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto paren = line.rfind(')');
  return paren == std::string::npos || line.substr(paren + 2, 1) == "Z";
}

TEST(ProcessTest, AProgramStartedByTheHangingOneIsKilledWithIt) {
  // The clock stands still until the first output has been read (the
  // readings for the deadline and the first wait), then reads an hour on.
  const std::chrono::steady_clock::time_point start{};
  int readings = 0;
  const auto after_the_output = [&] {
    return readings++ < 2 ? start : start + std::chrono::hours(1);
  };
  const ProcessResult result =
      RunProcess({"sh", "-c", "sleep 30 & echo $!; wait"},
                 {"PATH=/usr/bin:/bin"}, 60, after_the_output);
  EXPECT_EQ(result.outcome, Outcome::kTimedOut);
  std::string pid = result.out;
  while (!pid.empty() && pid.back() == '\n') pid.pop_back();
  ASSERT_FALSE(pid.empty());
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    ended = HasEnded(pid);
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(ended) << "sleep " << pid << " still runs";
}

TEST(ProcessTest, AProgramKilledByASignalIsNoSuccess) {
  const ProcessResult result = RunProcess({"sh", "-c", "kill -9 $$"}, {}, 10);
  EXPECT_EQ(result.outcome, Outcome::kFailed);
  EXPECT_FALSE(result.Succeeded());
}

}  // namespace
}  // namespace ddz

/*
 * Checks that Delay lets the requested seconds pass on the machine's clock, presents the screen
 * and leaves typed keys in the buffer. Most cases read the fixture's clock, which records the time
 * slept; the last builds a session around a clock that wakes early, so Delay has to sleep
 * repeatedly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "os/testing/headless.h"
#include "support/screen_test.h"
#include "ui/input.h"
#include "ui/key_bar.h"

namespace ddz {
namespace {

class DelayTest : public ScreenTest {};

TEST_F(DelayTest, WaitsTheGivenTime) {
  for (double seconds : {2.0, 0.5}) {
    clock_.slept = 0;
    clock_.SetTimeOfDay(1000);
    Delay(s(), seconds);
    EXPECT_DOUBLE_EQ(clock_.slept, seconds);
    EXPECT_DOUBLE_EQ(clock_.TimeOfDay(), 1000 + seconds);
  }
}

TEST_F(DelayTest, ZeroReturnsAtOnce) {
  Delay(s(), 0);
  Delay(s(), -1);
  EXPECT_EQ(clock_.slept, 0);
}

// The time of day restarts at 86400, so 86399 + 2 reads as 1; an end time compared without the
// wrap would never be reached.
TEST_F(DelayTest, WaitAcrossMidnightEnds) {
  clock_.SetTimeOfDay(86399);  // 23:59:59
  Delay(s(), 2);
  EXPECT_DOUBLE_EQ(clock_.slept, 2);
  EXPECT_DOUBLE_EQ(clock_.TimeOfDay(), 1);
}

TEST_F(DelayTest, ShowsTheScreenAndLeavesKeysBuffered) {
  Keys({"ESC", "x"});
  const int presents = backend_.presents;
  Delay(s(), 1);
  EXPECT_GT(backend_.presents, presents);
  EXPECT_EQ(backend_.Pending(), 2u);
  EXPECT_EQ(ReadKeyName(s()), "ESC");
  EXPECT_EQ(ReadKeyName(s()), "x");
}

// A clock that wakes early from every sleep, as a real one may.
class EarlyClock : public Clock {
 public:
  double TimeOfDay() override { return seconds; }
  Date Today() override { return {}; }
  void Sleep(double s) override {
    ++sleeps;
    // No sleep lasts longer than 0.3 s, whatever was asked for.
    seconds += s < 0.3 ? s : 0.3;
    if (seconds >= 86400) seconds -= 86400;
  }
  // Half a second before midnight, so the second sleep already wraps the time to 0.1.
  double seconds = 86399.5;
  int sleeps = 0;
};

TEST_F(DelayTest, SleepsAgainUntilTheTimeHasPassed) {
  EarlyClock clock;
  DriveMap drives;
  drives.Map('C', work_dir_);
  Machine machine(backend_, clock, DosFiles(work_dir_, drives), printer_);
  Session session(machine);
  Delay(session, 2);
  EXPECT_NEAR(clock.seconds, 1.5, 1e-6);  // across midnight
  EXPECT_EQ(clock.sleeps, 7);             // 6 x 0.3 s and the last 0.2 s
}

}  // namespace
}  // namespace ddz

// The system clock's time of day: the local time, in whatever zone, also
// when it is asked many times within one minute.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "os/backend.h"

namespace ddz {
namespace {

// Seconds since local midnight of now, from the C library directly.
double LocalSecondsNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~TimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(SystemClockTest, TimeOfDayIsTheLocalTimeInZonesOffByHalfHours) {
  for (const char* zone : {"UTC0", "IST-5:30", "NPT-5:45", "NST3:30"}) {
    TimeZone tz(zone);
    SystemClock clock;
    for (int i = 0; i < 3; ++i) {
      const double before = LocalSecondsNow();
      const double time = clock.TimeOfDay();
      const double after = LocalSecondsNow();
      EXPECT_GE(time, 0) << zone;
      EXPECT_LT(time, 86400) << zone;
      // Around midnight the two readings straddle it; then only the range.
      if (after < before) continue;
      EXPECT_GE(time, before) << zone;
      EXPECT_LT(time, after + 1) << zone;
    }
  }
}

}  // namespace
}  // namespace ddz

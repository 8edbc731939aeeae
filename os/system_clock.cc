/*
 * Gives the local time of day and date from the system's real-time clock, and sleeps.
 */
#include <chrono>
#include <ctime>
#include <thread>

#include "os/backend.h"

namespace ddz {

double SystemClock::TimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long minute = static_cast<long long>(now.tv_sec / 60);
  // The local-time conversion runs only when the minute differs, forwards or backwards; otherwise
  // the cached start is reused.
  if (minute != minute_) {
    const std::time_t start = static_cast<std::time_t>(minute * 60);
    std::tm local{};
    localtime_r(&start, &local);
    minute_ = minute;
    minute_start_ = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  }
  // At 13:05:07.25 local time: 47100 + 7 + 0.25 = 47107.25 seconds since midnight.
  return minute_start_ + static_cast<double>(now.tv_sec - minute * 60) +
         now.tv_nsec / 1e9;
}

Date SystemClock::Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SystemClock::Sleep(double seconds) {
  if (seconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace ddz

/*
 * Plays a test's script to the program: the Add methods queue entries in script_, and ReadEvents
 * hands out one entry per read.
 */
#include "os/testing/headless.h"

#include "os/runtime_error.h"

namespace ddz {

void HeadlessBackend::Add(InputEvent event, bool at_wait_only) {
  std::vector<InputEvent> events;
  events.push_back(std::move(event));
  script_.push_back({std::move(events), at_wait_only});
}

void HeadlessBackend::AddInOneRead(std::vector<InputEvent> events) {
  script_.push_back({std::move(events), false});
}

void HeadlessBackend::AddHangUp() { script_.push_back({{}, false, true}); }

void HeadlessBackend::Present(const CellScreen& screen) {
  ++presents;
  if (on_present) on_present(screen);
}

std::vector<InputEvent> HeadlessBackend::ReadEvents(bool wait) {
  if (script_.empty()) {
    if (wait) throw ScriptExhausted();
    return {};
  }
  // A held-back entry also holds back those behind it, which keeps the order.
  if (!wait && script_.front().at_wait_only) return {};
  // The entry stays in the queue, so each later read ends the program too.
  if (script_.front().hang_up) throw ProgramExit{kHangUpExitCode, true};
  std::vector<InputEvent> events = std::move(script_.front().events);
  script_.pop_front();
  return events;
}

void FakeClock::Sleep(double seconds) {
  if (seconds <= 0) return;
  slept += seconds;
  seconds_ += seconds;
  // From 86390, sleeping 20 gives 10 on the next day.
  while (seconds_ >= 86400.0) {
    seconds_ -= 86400.0;
    ++date_.day;  // good enough for a test clock
  }
}

}  // namespace ddz

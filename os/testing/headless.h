// The headless platform of the tests: a script of keys and clicks in place
// of the terminal, a fake clock on which sleeping takes no time, and a beep
// counter. A wait that finds the script used up throws ScriptExhausted, so
// that no test can hang.
#ifndef DDZ_OS_TESTING_HEADLESS_H_
#define DDZ_OS_TESTING_HEADLESS_H_

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "os/backend.h"

namespace ddz {

struct ScriptExhausted : std::logic_error {
  ScriptExhausted()
      : std::logic_error(
            "the program waits for input, but the script is used up") {}
};

class HeadlessBackend : public Backend {
 public:
  // An event is delivered one at a time, when the program looks for input;
  // one marked at_wait_only only when the program blocks (not to a poll
  // such as a printing loop's look for Esc).
  void Add(InputEvent event, bool at_wait_only = false);
  // Several events that arrive together: one read delivers them all, as a
  // terminal's press and release of a quick click often come.
  void AddInOneRead(std::vector<InputEvent> events);
  // The terminal goes away at this point of the script (its window was
  // closed): the read there ends the program as the real terminal does.
  void AddHangUp();
  std::size_t Pending() const { return script_.size(); }

  void Present(const CellScreen& screen) override;
  std::vector<InputEvent> ReadEvents(bool wait) override;
  bool InputMayHaveArrived() override {
    return !script_.empty() && !script_.front().at_wait_only;
  }
  void Beep() override { ++beeps; }
  bool Monochrome() const override { return monochrome; }

  int beeps = 0;
  int presents = 0;
  bool monochrome = false;
  // Called with the screen each time it is shown: a test sees what stood
  // on the terminal at that moment (the files as they were then, too).
  std::function<void(const CellScreen&)> on_present;

 private:
  struct Scripted {
    std::vector<InputEvent> events;  // delivered by one read
    bool at_wait_only;
    bool hang_up = false;
  };
  std::deque<Scripted> script_;
};

// A clock that moves only when slept on (or set).
class FakeClock : public Clock {
 public:
  double TimeOfDay() override { return seconds_; }
  Date Today() override { return date_; }
  void Sleep(double seconds) override;

  void SetTimeOfDay(double seconds) { seconds_ = seconds; }
  void SetDate(Date date) { date_ = date; }
  double slept = 0;  // total seconds slept

 private:
  double seconds_ = 12 * 3600.0;
  Date date_{1994, 3, 15};
};

}  // namespace ddz

#endif  // DDZ_OS_TESTING_HEADLESS_H_

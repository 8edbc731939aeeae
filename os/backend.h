// The device beneath the cell screen and the keyboard: the real terminal, or
// the headless script of a test.
#ifndef DDZ_OS_BACKEND_H_
#define DDZ_OS_BACKEND_H_

#include <vector>

#include "os/cell_screen.h"
#include "os/input_events.h"

namespace ddz {

class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the screen as it is now (called when the program is about to wait
  // for input, when a screen announces work, and during long work at most
  // every 100 ms, so a burst of drawing costs one frame).
  virtual void Present(const CellScreen& screen) = 0;
  // Input that has arrived. With wait, blocks until there is at least one
  // event; without, returns at once (possibly nothing).
  virtual std::vector<InputEvent> ReadEvents(bool wait) = 0;
  // Whether a ReadEvents without waiting may find something. False only
  // where the backend knows, without asking the system, that nothing has
  // arrived; a loop that looks for Esc after every printed line asks this
  // first.
  virtual bool InputMayHaveArrived() { return true; }
  virtual void Beep() = 0;
  // Fewer than 8 colours, or the user asked for none: the monochrome
  // adapter of the program's world.
  virtual bool Monochrome() const = 0;
};

// Time of day and date, and sleeping.
struct Date {
  int year = 2000;
  int month = 1;
  int day = 1;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since midnight, with fractions.
  virtual double TimeOfDay() = 0;
  virtual Date Today() = 0;
  virtual void Sleep(double seconds) = 0;
};

class SystemClock : public Clock {
 public:
  // Asked after every printed line (whether a frame is due): the local time
  // of the current minute's start is worked out once a minute, as the
  // offset from UTC changes only at the start of a minute.
  double TimeOfDay() override;
  Date Today() override;
  void Sleep(double seconds) override;

 private:
  long long minute_ = -1;    // since the epoch, of minute_start_
  double minute_start_ = 0;  // its local seconds since midnight
};

}  // namespace ddz

#endif  // DDZ_OS_BACKEND_H_

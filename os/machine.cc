#include "os/machine.h"

#include <vector>

#include "os/command_interpreter.h"

namespace ddz {

Machine::Machine(Backend& backend, Clock& clock, DosFiles files,
                 PrinterPort& printer)
    : Machine(backend, clock, std::move(files), printer,
              DosCommandInterpreter()) {}

Machine::Machine(Backend& backend, Clock& clock, DosFiles files,
                 PrinterPort& printer, CommandInterpreter& interpreter)
    : backend_(backend),
      clock_(clock),
      files_(std::move(files)),
      printer_(printer),
      interpreter_(interpreter) {
  files_.KeepListings(true);
}

void Machine::ShowScreen() {
  backend_.Present(screen_);
  last_shown_ = clock_.TimeOfDay();
}

void Machine::ShowScreenIfDue() {
  const double now = clock_.TimeOfDay();
  // A frame older than the interval, or none yet, or a clock that went
  // back (midnight) is due.
  if (last_shown_ < 0 || now < last_shown_ ||
      now - last_shown_ >= kShowInterval) {
    ShowScreen();
  }
}

void Machine::HonourQuitRequest() {
  if (!quit_requested_) return;
  quit_requested_ = false;
  if (quit_handler_) quit_handler_();
}

void Machine::Pump(bool wait) {
  if (wait) {
    HonourQuitRequest();
    ShowScreen();
  } else {
    ShowScreenIfDue();
  }
  // Nothing that can stop or hold a printout is looked at before the
  // printer has every byte printed so far.
  printer_.Flush();
  if (pending_.empty()) {
    // What the user (or another program) does meanwhile is seen afresh.
    if (wait) files_.RecheckListings();
    for (InputEvent& event : backend_.ReadEvents(wait))
      pending_.push_back(std::move(event));
  }
  // Events are applied up to the first mouse button change or wheel
  // notch, so that a press and its release that arrived together are
  // still seen one after the other by the program's button polling, and a
  // notch is taken before the keys typed after it.
  while (!pending_.empty()) {
    InputEvent event = std::move(pending_.front());
    pending_.pop_front();
    Apply(event);
    if (event.kind == InputEvent::Kind::kMousePress ||
        event.kind == InputEvent::Kind::kMouseRelease ||
        event.kind == InputEvent::Kind::kWheel) {
      break;
    }
  }
  if (wait) HonourQuitRequest();
}

void Machine::Apply(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kKey:
      keys_.Push(event.key);
      break;
    case InputEvent::Kind::kMousePress:
      mouse_.Press(event.button, event.row, event.col);
      break;
    case InputEvent::Kind::kMouseRelease:
      mouse_.Release(event.button, event.row, event.col);
      break;
    case InputEvent::Kind::kMouseMove:
      mouse_.MoveTo(event.row, event.col);
      break;
    case InputEvent::Kind::kWheel:
      mouse_.MoveTo(event.row, event.col);
      mouse_.Wheel(event.wheel);
      break;
    case InputEvent::Kind::kResize:
      break;  // the backend redraws by itself
    case InputEvent::Kind::kQuitRequest:
      quit_requested_ = true;
      break;
  }
}

void Machine::DropTypedInput() {
  for (;;) {
    std::vector<InputEvent> events = backend_.ReadEvents(false);
    if (events.empty()) break;
    for (InputEvent& event : events) pending_.push_back(std::move(event));
  }
  for (const InputEvent& event : pending_) {
    if (event.kind != InputEvent::Kind::kKey) Apply(event);
  }
  pending_.clear();
  keys_.Clear();
  for (MouseButton button :
       {MouseButton::kLeft, MouseButton::kRight, MouseButton::kMiddle}) {
    mouse_.TakeReleaseCount(button);
  }
}

std::string Machine::InKey() {
  if (!InputMayHaveArrived()) {
    // A printout's look for Esc after every line ends here: no key can be
    // waiting, and the gathered bytes need not go out yet.
    ShowScreenIfDue();
    return std::string{};
  }
  printer_.Flush();
  if (keys_.Empty()) Pump(false);
  return keys_.Pop().value_or(std::string{});
}

void Machine::WaitForInput() { Pump(true); }

std::string Machine::WaitForKey() {
  while (keys_.Empty()) Pump(true);
  // Notches that came before the key meant nothing to this wait.
  mouse_.DropWheel();
  return *keys_.Pop();
}

void Machine::Sleep(double seconds) {
  ShowScreen();
  printer_.Flush();
  files_.RecheckListings();
  clock_.Sleep(seconds);
}

}  // namespace ddz

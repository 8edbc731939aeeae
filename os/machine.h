// The DOS machine the program runs on: the cell screen, the keyboard buffer
// and mouse driver fed by a backend, the clock, the files and drives, and
// the printer. Everything above the platform layer reaches the outside
// world only through this. The printer gathers a printout's bytes into
// large blocks; they go out before every wait for input and before a look
// for a key that has arrived (the Esc that stops a printout), so that the
// printer always has what was printed before the user's key.
#ifndef DDZ_OS_MACHINE_H_
#define DDZ_OS_MACHINE_H_

#include <deque>
#include <functional>
#include <string>

#include "os/backend.h"
#include "os/cell_screen.h"
#include "os/files/dos_files.h"
#include "os/keyboard.h"
#include "os/printer/gathering_printer.h"
#include "os/printer/printer_port.h"

namespace ddz {

class CommandInterpreter;

class Machine {
 public:
  // Command lines go to the program's own interpreter, or to the one given.
  Machine(Backend& backend, Clock& clock, DosFiles files, PrinterPort& printer);
  Machine(Backend& backend, Clock& clock, DosFiles files, PrinterPort& printer,
          CommandInterpreter& interpreter);

  CellScreen& screen() { return screen_; }
  const CellScreen& screen() const { return screen_; }
  KeyBuffer& keys() { return keys_; }
  MouseDriver& mouse() { return mouse_; }
  Clock& clock() { return clock_; }
  DosFiles& files() { return files_; }
  PrinterPort& printer() { return printer_; }
  Backend& backend() { return backend_; }
  CommandInterpreter& interpreter() { return interpreter_; }

  // INKEY$: the next raw key text, or "" when none has been typed. Looks
  // for newly arrived input without waiting; where the backend knows that
  // nothing has arrived, without a system call.
  std::string InKey();
  // Shows the screen and blocks until some input (a key or a mouse event)
  // has arrived; it is then in the key buffer or the mouse driver.
  void WaitForInput();
  // Blocks until a key is typed and returns it raw; mouse events meanwhile
  // only update the mouse driver.
  std::string WaitForKey();
  // Shows the screen and sleeps; keys typed meanwhile stay buffered.
  void Sleep(double seconds);
  // Shows the screen as it is now, before work that takes a while: a
  // screen that announces work ("Bitte warten") calls it before the work
  // starts, since otherwise the next wait for input would be the first to
  // show it.
  void ShowScreen();
  // During long work: shows the screen when the last frame is at least
  // kShowInterval old. A look for input without waiting shows it this way
  // too, so that a printout polling for Esc sends a few frames a second
  // rather than one per printed line.
  void ShowScreenIfDue();
  // After slow work (a diskette read): the keys typed and the clicks made
  // while it ran are dropped, so that an Enter meant to hurry it along
  // answers no later question. Looks without waiting; the mouse keeps its
  // buttons and position.
  void DropTypedInput();
  static constexpr double kShowInterval = 0.1;  // seconds
  void Beep() { backend_.Beep(); }
  // What ends the program as its own Quit does, for the request to end it
  // that the terminal takes while the program's screen cannot be shown
  // (a window too small for it). Called when the program next waits for
  // input, so that no work is cut off in its middle; must not return.
  void SetQuitHandler(std::function<void()> handler) {
    quit_handler_ = std::move(handler);
  }
  // The equipment test: a monochrome adapter.
  bool Monochrome() const { return backend_.Monochrome(); }

 private:
  void Pump(bool wait);
  void Apply(const InputEvent& event);
  void HonourQuitRequest();

  bool InputMayHaveArrived() const {
    return !keys_.Empty() || !pending_.empty() ||
           backend_.InputMayHaveArrived();
  }

  Backend& backend_;
  Clock& clock_;
  DosFiles files_;
  GatheringPrinter printer_;
  CommandInterpreter& interpreter_;
  CellScreen screen_;
  KeyBuffer keys_;
  MouseDriver mouse_;
  std::deque<InputEvent> pending_;  // arrived, not yet applied
  double last_shown_ = -1;          // time of day of the last frame; -1 none
  bool quit_requested_ = false;
  std::function<void()> quit_handler_;
};

}  // namespace ddz

#endif  // DDZ_OS_MACHINE_H_

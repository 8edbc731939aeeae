// The real terminal: our own small driver on /dev/tty (terminfo is read
// only for the key table and the colours). Raw mode, alternate screen,
// mouse reporting, a frame writer that sends only changed cells, and a
// restore of the terminal, to the modes it answered it had, on every way
// out. While the window is too small the terminal shows its own notice, in
// which Ctrl+Q and J hand the program a request to end.
#ifndef DDZ_OS_TERMINAL_TERMINAL_H_
#define DDZ_OS_TERMINAL_TERMINAL_H_

#include <memory>
#include <string_view>

#include "os/backend.h"
#include "os/settings.h"

namespace ddz {

class Terminal : public Backend {
 public:
  // Opens /dev/tty and enters the program's terminal state, for the
  // terminal type, colours and Esc wait the settings give; throws
  // std::runtime_error when there is no terminal.
  static std::unique_ptr<Terminal> Open(const Settings& settings);
  ~Terminal() override = default;
  // Puts the terminal back as it was (also done by the destructor) and
  // removes the exit file.
  virtual void Restore() = 0;
  // A work file (host path) that must not outlive the program: removed on
  // every way out that restores the terminal, signals included.
  virtual void RemoveOnExit(std::string_view host_path) = 0;
};

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_TERMINAL_H_

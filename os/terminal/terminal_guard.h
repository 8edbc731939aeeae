// Puts the terminal back as it was on every way out of the program: the
// normal end, termination signals, crashes, and job-control suspension
// (with re-entry on continue). The bytes and termios settings are prepared
// before any signal can come, so the handlers only call write(),
// tcsetattr() and the signal functions.
#ifndef DDZ_OS_TERMINAL_TERMINAL_GUARD_H_
#define DDZ_OS_TERMINAL_TERMINAL_GUARD_H_

#include <termios.h>

#include <string_view>

namespace ddz {

struct GuardSetup {
  int tty_fd = -1;
  termios saved{};           // the terminal as the program found it
  termios raw{};             // the program's own mode
  std::string_view enter;    // bytes that enter the program's screen state
  std::string_view restore;  // bytes that leave it again
  int wake_fd = -1;          // a byte is written here on resize and on continue
};

// Installs the handlers for every signal whose default action ends the
// program (restore, remove the exit file, then the previous action
// re-raised), SIGHUP (noted and woken: the program ends at its next look
// for input, see HangUpReceived), SIGTSTP (restore and stop), SIGCONT
// (re-enter, wake) and SIGWINCH (wake); SIGXFSZ and SIGPIPE are ignored, so
// that the writes they would end the program for fail with EFBIG and EPIPE
// instead.
void InstallTerminalGuard(const GuardSetup& setup);
// Puts the previous handlers back.
void RemoveTerminalGuard();
// Whether SIGHUP has come since the guard was installed.
bool HangUpReceived();
// A file (host path) that is removed whenever the program ends with the
// terminal restored: by a signal here, on the normal way out by
// RemoveExitFileNow.
void RemoveOnExit(std::string_view host_path);
void RemoveExitFileNow();
// Writes the restore bytes and the saved termios settings (safe in a
// signal handler; does nothing once the guard is removed).
void RestoreTerminalNow();

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_TERMINAL_GUARD_H_

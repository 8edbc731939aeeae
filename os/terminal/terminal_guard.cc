#include "os/terminal/terminal_guard.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace ddz {
namespace {

constexpr std::size_t kMaxBytes = 512;
constexpr std::size_t kMaxPath = 4096;

// Everything the handlers use lives here, filled before they are installed.
struct GuardState {
  int tty_fd = -1;
  int wake_fd = -1;
  termios saved{};
  termios raw{};
  char enter[kMaxBytes] = {};
  std::size_t enter_length = 0;
  char restore[kMaxBytes] = {};
  std::size_t restore_length = 0;
  char remove_path[kMaxPath] = {};  // "" when there is no file to remove
};

GuardState g_state;
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_hung_up = 0;

// Signals whose default action ends the program by a fault of its own:
// the terminal is put back even when they were ignored when it started.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
                                 SIGILL,  SIGTRAP, SIGSYS};
// The other signals whose default action ends the program (the real-time
// signals join them at run time). One the caller chose to ignore (nohup)
// stays ignored.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT,    SIGQUIT,   SIGUSR1,
                                  SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF,
                                  SIGXCPU, SIGSTKFLT, SIGPWR,    SIGIO};
// Ignored while the program runs: a write past the file-size limit or into
// a closed pipe fails with an error the program reports (EFBIG is a full
// disk) instead of ending it in the middle of a rewrite.
constexpr int kIgnoredSignals[] = {SIGXFSZ, SIGPIPE};

struct sigaction g_previous[NSIG];
bool g_installed[NSIG] = {};

// An alternate stack, so that a crash from a stack overflow still restores.
alignas(16) char g_alt_stack[64 * 1024];

void RawWrite(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The descriptor is non-blocking; wait a little for room.
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 1000) <= 0) return;
    } else {
      return;  // full or gone: nothing more a handler can do
    }
  }
}

void Wake(char why) {
  if (g_state.wake_fd >= 0) {
    [[maybe_unused]] ssize_t n = write(g_state.wake_fd, &why, 1);
  }
}

void RemoveScratchFile() {
  if (g_state.remove_path[0] != '\0') unlink(g_state.remove_path);
}

void OnRestoringSignal(int sig) {
  const int saved_errno = errno;
  RestoreTerminalNow();
  RemoveScratchFile();
  g_active = 0;
  // The previous action (normally the default: end, or end with a core
  // dump) takes the signal once this handler returns.
  sigaction(sig, &g_previous[sig], nullptr);
  raise(sig);
  errno = saved_errno;
}

// The terminal hung up (its window was closed): the program is told through
// the wake pipe and ends at its next look for input, as Quit ends it, rather
// than here in the middle of whatever it was writing.
void OnHangUp(int) {
  const int saved_errno = errno;
  g_hung_up = 1;
  Wake('h');
  errno = saved_errno;
}

void OnStop(int) {
  const int saved_errno = errno;
  RestoreTerminalNow();
  // Stops here; SIGCONT (handled below) re-enters the program's mode.
  raise(SIGSTOP);
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  if (g_active) {
    tcsetattr(g_state.tty_fd, TCSADRAIN, &g_state.raw);
    RawWrite(g_state.tty_fd, g_state.enter, g_state.enter_length);
    Wake('c');
  }
  errno = saved_errno;
}

void OnResize(int) {
  const int saved_errno = errno;
  Wake('w');
  errno = saved_errno;
}

void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  // Suspension and continuation never run into each other's middle.
  sigaddset(&action.sa_mask, SIGTSTP);
  sigaddset(&action.sa_mask, SIGWINCH);
  if (sigaction(sig, &action, &g_previous[sig]) == 0) g_installed[sig] = true;
}

std::size_t CopyBytes(char* to, std::string_view from) {
  const std::size_t n = std::min(from.size(), kMaxBytes);
  if (n > 0) std::memcpy(to, from.data(), n);
  return n;
}

}  // namespace

void InstallTerminalGuard(const GuardSetup& setup) {
  g_state.tty_fd = setup.tty_fd;
  g_state.wake_fd = setup.wake_fd;
  g_state.saved = setup.saved;
  g_state.raw = setup.raw;
  g_state.enter_length = CopyBytes(g_state.enter, setup.enter);
  g_state.restore_length = CopyBytes(g_state.restore, setup.restore);
  g_active = 1;

  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t stack{};
    stack.ss_sp = g_alt_stack;
    stack.ss_size = sizeof g_alt_stack;
    sigaltstack(&stack, nullptr);
  }
  for (int sig : kCrashSignals) Install(sig, OnRestoringSignal, SA_ONSTACK);
  auto install_ending = [](int sig) {
    struct sigaction current_action {};
    sigaction(sig, nullptr, &current_action);
    if (current_action.sa_handler == SIG_IGN) return;
    Install(sig, OnRestoringSignal, SA_ONSTACK);
  };
  for (int sig : kEndingSignals) install_ending(sig);
  struct sigaction hang_up {};
  sigaction(SIGHUP, nullptr, &hang_up);
  if (hang_up.sa_handler != SIG_IGN) Install(SIGHUP, OnHangUp, SA_RESTART);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) install_ending(sig);
  for (int sig : kIgnoredSignals) Install(sig, SIG_IGN, 0);
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
}

void RemoveTerminalGuard() {
  g_active = 0;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (g_installed[sig]) sigaction(sig, &g_previous[sig], nullptr);
    g_installed[sig] = false;
  }
}

bool HangUpReceived() { return g_hung_up != 0; }

void RemoveOnExit(std::string_view host_path) {
  // Kept only when it fits; a path cut short would name another file.
  const bool fits = host_path.size() < kMaxPath;
  const std::size_t n = fits ? host_path.size() : 0;
  if (n > 0) std::memcpy(g_state.remove_path, host_path.data(), n);
  g_state.remove_path[n] = '\0';
}

void RemoveExitFileNow() { RemoveScratchFile(); }

void RestoreTerminalNow() {
  if (!g_active) return;
  RawWrite(g_state.tty_fd, g_state.restore, g_state.restore_length);
  tcsetattr(g_state.tty_fd, TCSADRAIN, &g_state.saved);
}

}  // namespace ddz

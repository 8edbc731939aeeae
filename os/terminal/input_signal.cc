#include "os/terminal/input_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace ddz {
namespace {

volatile sig_atomic_t g_signalled = 1;
bool g_armed = false;
bool g_failed = false;

void OnInput(int) { g_signalled = 1; }

}  // namespace

bool ArmInputSignal(int fd) {
  if (!g_armed && !g_failed) {
    struct sigaction action {};
    action.sa_handler = OnInput;
    sigemptyset(&action.sa_mask);
    // System calls the signal interrupts go on by themselves where they
    // can; the others (poll) are already repeated on EINTR.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGURG, &action, nullptr) != 0) g_failed = true;
    g_armed = !g_failed;
  }
  if (g_failed) return false;
  const int flags = fcntl(fd, F_GETFL);
  // The signal first, then O_ASYNC (a terminal then sends to its foreground
  // group), then this process as the one to tell.
  if (flags < 0 || fcntl(fd, F_SETSIG, SIGURG) != 0 ||
      fcntl(fd, F_SETFL, flags | O_ASYNC) != 0 ||
      fcntl(fd, F_SETOWN, getpid()) != 0) {
    g_failed = true;
    g_signalled = 1;
    return false;
  }
  // What arrived before the descriptor was set up is looked for once.
  g_signalled = 1;
  return true;
}

bool InputSignalled() { return !g_armed || g_failed || g_signalled != 0; }

void ClearInputSignal() {
  if (g_armed && !g_failed) g_signalled = 0;
}

}  // namespace ddz

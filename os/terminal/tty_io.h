// Low-level input and output on the terminal's file descriptor.
#ifndef DDZ_OS_TERMINAL_TTY_IO_H_
#define DDZ_OS_TERMINAL_TTY_IO_H_

#include <string_view>

namespace ddz {

// Writes all bytes, resuming after partial writes and EINTR, and waiting
// with poll() while a non-blocking descriptor is full. False when the
// descriptor fails (the terminal is gone).
bool WriteAll(int fd, std::string_view bytes);

struct TerminalSize {
  int rows = 25;
  int cols = 80;
};

// The window size of the terminal, or 80 x 25 when it cannot be told.
TerminalSize QuerySize(int fd);

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_TTY_IO_H_

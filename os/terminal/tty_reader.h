// Reading the terminal's input: the bytes that have arrived go through the
// input decoder, and an unfinished sequence (a lone ESC above all) is
// waited for only as long as its delay, so that a look without waiting
// tells the Esc key as surely as a wait does.
#ifndef DDZ_OS_TERMINAL_TTY_READER_H_
#define DDZ_OS_TERMINAL_TTY_READER_H_

#include <chrono>
#include <functional>
#include <vector>

#include "os/input_events.h"
#include "os/terminal/input_decoder.h"
#include "os/terminal/input_signal.h"

namespace ddz {

class TtyReader {
 public:
  struct Hooks {
    // A byte arrived on the wake descriptor (resize, continue).
    std::function<void()> wake;
    // The terminal is gone (end of file or an error); must not return.
    std::function<void()> lost;
  };

  // fd: the terminal, non-blocking; wake_fd: read alongside it.
  TtyReader(int fd, int wake_fd, InputDecoder decoder, Hooks hooks);

  // The input that has arrived. With wait, blocks until there is some;
  // without, returns at once, except that an unfinished sequence read now
  // or before is waited for to the end of its delay.
  std::vector<InputEvent> ReadEvents(bool wait);
  // Bytes read from the terminal before the reader took over (keys typed
  // while the program asked the terminal about itself).
  void Prime(std::string_view bytes);
  // Whether ReadEvents without waiting may find something: false only when
  // nothing has arrived on either descriptor since the last look (known
  // from a signal, without a system call), nothing primed waits, and no
  // sequence is unfinished.
  bool MayHaveInput() const {
    return InputSignalled() || decoder_.HasEvents() ||
           decoder_.PendingTimeoutMs() >= 0;
  }

 private:
  void ReadTty();

  int fd_;
  int wake_fd_;
  InputDecoder decoder_;
  Hooks hooks_;
  std::chrono::steady_clock::time_point deadline_{};    // for the unfinished
  std::chrono::steady_clock::time_point last_bytes_{};  // the last read
};

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_TTY_READER_H_

/*
 * Turns bytes from the terminal into input events. ReadEvents loops: it flushes an unfinished
 * sequence whose deadline has passed, hands out finished events, and otherwise polls the terminal
 * and the wake descriptor. ReadTty and Prime feed the decoder and set the deadline that the loop
 * checks.
 */
#include "os/terminal/tty_reader.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace ddz {

using SteadyClock = std::chrono::steady_clock;

TtyReader::TtyReader(int fd, int wake_fd, InputDecoder decoder, Hooks hooks)
    : fd_(fd),
      wake_fd_(wake_fd),
      decoder_(std::move(decoder)),
      hooks_(std::move(hooks)) {
  if (ArmInputSignal(fd_) && wake_fd_ >= 0) ArmInputSignal(wake_fd_);
}

void TtyReader::ReadTty() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      const auto now = SteadyClock::now();
      // The first read measures from the clock's epoch; the cap of 60,000 ms keeps such a gap
      // within an int.
      const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(
          now - last_bytes_);
      last_bytes_ = now;
      decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)),
                    static_cast<int>(std::min<long long>(gap.count(), 60'000)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // An empty non-blocking descriptor ends the loop here; a blocking one would hang in read.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    hooks_.lost();  // end of file or an error: the terminal has gone
    return;
  }
  const int pending = decoder_.PendingTimeoutMs();
  if (pending >= 0) {
    deadline_ = SteadyClock::now() + std::chrono::milliseconds(pending);
  }
}

void TtyReader::Prime(std::string_view bytes) {
  if (bytes.empty()) return;
  decoder_.Feed(bytes);
  const int pending = decoder_.PendingTimeoutMs();
  if (pending >= 0) {
    deadline_ = SteadyClock::now() + std::chrono::milliseconds(pending);
  }
}

std::vector<InputEvent> TtyReader::ReadEvents(bool wait) {
  bool polled = false;
  for (;;) {
    const bool unfinished = decoder_.PendingTimeoutMs() >= 0;
    // Flushed before TakeEvents, so that what an expired sequence yields is returned in this same
    // pass.
    if (unfinished && SteadyClock::now() >= deadline_) decoder_.Flush();
    std::vector<InputEvent> events = decoder_.TakeEvents();
    if (!events.empty()) return events;
    // A look without waiting still finishes what it has begun: a lone ESC
    // met at a printout's page break is the Esc key there, not at a later
    // look that may never come.
    const bool pending = decoder_.PendingTimeoutMs() >= 0;
    if (polled && !wait && !pending) return events;

    int timeout = wait ? -1 : 0;
    if (pending) {
      // Rounded up: with 0.4 ms left, a timeout of 0 would spin until the deadline, while 1 sleeps
      // past it.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(
          deadline_ - SteadyClock::now());
      timeout = static_cast<int>(std::max<long long>(left.count(), 0));
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
    // Bytes that arrive from here on are noted again.
    ClearInputSignal();
    const int n = poll(fds, 2, timeout);
    polled = true;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
    }
    // The wake byte is not read here; unless the hook takes it, the next poll returns at once. A
    // wake alone does not end a waiting call.
    if (fds[1].revents & POLLIN) hooks_.wake();
    // Tested before the hang-up flags, so that last bytes arriving together with a hang-up are
    // still read.
    if (fds[0].revents & POLLIN) {
      ReadTty();
    } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      hooks_.lost();
      return {};
    }
  }
}

}  // namespace ddz

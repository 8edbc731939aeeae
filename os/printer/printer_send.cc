/*
 * Pushes bytes into a destination that does not block and waits, with a limit, whenever it is
 * full; failures become RuntimeErrors. SendAll and WaitUntilWritable reach the destination only
 * through the functions of a SendTarget, which HostTarget builds over a descriptor. Both ask
 * stalled before they report a time-out, so a reason the printer gives wins over the plain 24.
 */
#include "os/printer/printer_send.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

#include "os/runtime_error.h"

namespace ddz {

void IgnoreBrokenPipes() {
  // Once: the setting holds for the rest of the run.
  static const bool ignored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  static_cast<void>(ignored);
}

// The functions keep host by reference, so it must outlive the target.
SendTarget HostTarget(HostFs& host, int fd) {
  return {.write =
              [&host, fd](std::string_view bytes, std::size_t& done) {
                return host.Write(fd, bytes.data(), bytes.size(), done);
              },
          .poll_writable =
              [&host, fd](std::chrono::milliseconds timeout, short& revents) {
                const int error = host.PollWritable(fd, timeout, revents);
                if (error != 0) {
                  // The seam returns the error as a value, but users of a SendTarget read errno,
                  // as after poll(2).
                  errno = error;
                  return -1;
                }
                return revents != 0 ? 1 : 0;
              }};
}

void WaitUntilWritable(const SendTarget& target,
                       std::chrono::milliseconds timeout,
                       const std::function<int()>& stalled) {
  using Clock = std::chrono::steady_clock;
  constexpr std::chrono::milliseconds kSlice{250};
  const auto deadline = Clock::now() + timeout;
  while (true) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    // Short slices let stalled be asked during a long wait: 600 ms go as 250, 250 and about 100,
    // and the last one ends it because left <= slice.
    const auto slice = std::clamp(left, std::chrono::milliseconds(0), kSlice);
    short revents = 0;
    const int ready = target.poll_writable(slice, revents);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || (revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
      throw RuntimeError(err::kDeviceFault, "printer");
    if (ready > 0) return;
    if (int error = stalled(); error != 0) throw RuntimeError(error, "printer");
    if (left <= slice) throw RuntimeError(err::kDeviceTimeout, "printer");
  }
}

void SendAll(const SendTarget& target, std::string_view bytes,
             std::chrono::milliseconds timeout,
             const std::function<int(int)>& error_of,
             const std::function<int()>& stalled) {
  using Clock = std::chrono::steady_clock;
  auto deadline = Clock::now() + timeout;
  bool woken_in_vain = false;
  while (!bytes.empty()) {
    std::size_t sent = 0;
    const int failure = target.write(bytes, sent);
    if (failure == 0 && sent > 0) {
      bytes.remove_prefix(sent);
      // The limit runs from the last progress, not from the start, so a slow but moving printer
      // never times out.
      deadline = Clock::now() + timeout;
      woken_in_vain = false;
      continue;
    }
    if (failure == EINTR) continue;
    if (failure != 0 && failure != EAGAIN && failure != EWOULDBLOCK) {
      throw RuntimeError(error_of(failure), "printer");
    }
    if (int error = stalled(); error != 0) throw RuntimeError(error, "printer");
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    if (left.count() <= 0) throw RuntimeError(err::kDeviceTimeout, "printer");
    if (woken_in_vain) {
      // Some printer drivers report room that is not there (the parallel
      // port driver has no poll); wait a little before the next try.
      std::this_thread::sleep_for(
          std::min(left, std::chrono::milliseconds(20)));
    }
    short revents = 0;
    const int ready = target.poll_writable(left, revents);
    if (ready < 0 && errno != EINTR)
      throw RuntimeError(err::kDeviceFault, "printer");
    // With POLLOUT also set, the next write is tried instead, and its errno goes through error_of.
    if (ready > 0 && (revents & (POLLERR | POLLNVAL)) != 0 &&
        (revents & POLLOUT) == 0) {
      throw RuntimeError(err::kDeviceFault, "printer");
    }
    // If the next write again takes nothing, the loop sleeps up to 20 ms rather than spinning.
    woken_in_vain = ready > 0;
  }
}

}  // namespace ddz

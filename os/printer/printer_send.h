// Sending a print job's bytes to a destination that does not block, so
// that a stalled printer cannot hold the program for ever.
#ifndef DDZ_OS_PRINTER_PRINTER_SEND_H_
#define DDZ_OS_PRINTER_PRINTER_SEND_H_

#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>

#include "os/files/host_fs.h"

namespace ddz {

// Where SendAll's bytes go: a destination that does not block, written and
// waited for through a seam (the file seam, the process seam).
struct SendTarget {
  // Writes what the destination takes now: 0 with the bytes done (none, or
  // EAGAIN, when it takes nothing now), or the errno of the failure.
  std::function<int(std::string_view bytes, std::size_t& done)> write;
  // Waits up to timeout until it takes bytes, as poll(2) for POLLOUT: above
  // 0 with the events in revents, 0 when the time ran out, below 0 with
  // errno set.
  std::function<int(std::chrono::milliseconds timeout, short& revents)>
      poll_writable;
};

// Writes all bytes to target, waiting whenever it takes nothing. Throws a
// run-time error: 24 when nothing could be sent for timeout; error_of(errno)
// for a failed write; stalled() when it gives a number other than 0 (asked
// each time the destination takes nothing, for a printer that reports why).
// SIGPIPE must be ignored (the printers do so when they are made, see
// IgnoreBrokenPipes), so that a reader gone away is the write error EPIPE
// rather than the end of the program.
void SendAll(const SendTarget& target, std::string_view bytes,
             std::chrono::milliseconds timeout,
             const std::function<int(int)>& error_of,
             const std::function<int()>& stalled);

// Waits up to timeout until target can take bytes again: for a USB
// printer, until its last block has reached the printer. Throws a run-time
// error: 24 when the time runs out, 25 for an error or a hang-up, and
// stalled() when it gives a number other than 0 (asked every quarter of a
// second while waiting).
void WaitUntilWritable(const SendTarget& target,
                       std::chrono::milliseconds timeout,
                       const std::function<int()>& stalled);

// The descriptor fd of host as a target: written and polled through the
// file seam.
SendTarget HostTarget(HostFs& host, int fd);

// The process ignores SIGPIPE from now on (children get it back); only the
// first call changes anything.
void IgnoreBrokenPipes();

}  // namespace ddz

#endif  // DDZ_OS_PRINTER_PRINTER_SEND_H_

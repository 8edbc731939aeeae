#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "os/printer/printer_channel.h"
#include "os/printer/printer_send.h"
#include "os/printer/printer_status.h"
#include "os/runtime_error.h"

namespace ddz {
namespace fs = std::filesystem;
namespace {

constexpr unsigned kParallelPrinterMajor = 6;  // /dev/lp*
constexpr unsigned kUsbPrinterMajor = 180;     // /dev/usb/lp*

bool UnderDev(const fs::path& path) {
  auto it = path.begin();
  return path.is_absolute() && ++it != path.end() && *it == "dev";
}

// A pipe whose reader has gone reports an error on its write end.
bool ReaderGone(HostFs& host, int fd) {
  short revents = 0;
  return host.PollWritable(fd, std::chrono::milliseconds(0), revents) == 0 &&
         (revents & (POLLERR | POLLHUP)) != 0;
}

}  // namespace

PathPrinter::PathPrinter(fs::path path, std::chrono::milliseconds timeout,
                         HostFs& host)
    : path_(std::move(path)), timeout_(timeout), host_(&host) {
  IgnoreBrokenPipes();
}

PathPrinter::~PathPrinter() {
  if (fd_ >= 0) host_->Close(fd_);
}

std::size_t PathPrinter::GatherLimit() {
  const Kind kind = fd_ >= 0 ? job_kind_ : KindNow();
  return kind == Kind::kFile ? 64 * 1024 : 0;
}

PathPrinter::Kind PathPrinter::KindNow() const {
  HostStat info;
  if (host_->Stat(path_, info) != 0) {
    // A device that is not there (a printer switched off or unplugged) is
    // never taken for a file to be created.
    return UnderDev(path_) ? Kind::kMissingDevice : Kind::kFile;
  }
  if (info.type == HostStat::Type::kCharDevice) {
    if (info.device_major == kParallelPrinterMajor) return Kind::kParallel;
    if (info.device_major == kUsbPrinterMajor) return Kind::kUsb;
    return Kind::kStream;
  }
  if (info.type == HostStat::Type::kStream) return Kind::kStream;
  return Kind::kFile;
}

int PathPrinter::OpenFor(Kind kind) const {
  switch (kind) {
    case Kind::kMissingDevice:
      errno = ENODEV;
      return -1;
    case Kind::kFile: {
      int fd = -1;
      const int error = host_->OpenCreating(
          path_, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666,
          fd);
      if (error == 0) return fd;
      errno = error;
      return -1;
    }
    default: {
      int fd = -1;
      const int error =
          host_->Open(path_, O_WRONLY | O_CLOEXEC | O_NONBLOCK, fd);
      if (error == 0) return fd;
      errno = error;
      return -1;
    }
  }
}

void PathPrinter::AppendToFile(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t done = 0;
    int error = host_->Write(fd_, bytes.data() + at, bytes.size() - at, done);
    if (error == 0 && done == 0) error = EIO;
    if (error != 0) {
      // A job cut short would run into the next one (an unfinished control
      // code taking the next job's first bytes as its own): the file goes
      // back to what it held before the job.
      host_->Truncate(fd_, job_start_);
      host_->Close(fd_);
      fd_ = -1;
      throw RuntimeError(err::kDeviceFault, path_.string());
    }
    at += done;
  }
}

int PathPrinter::StalledError(Kind kind, int fd) const {
  if (kind != Kind::kParallel && kind != Kind::kUsb) return 0;
  int status = 0;
  if (host_->PrinterStatus(fd, status) != 0) return 0;
  const PrinterState state =
      DecodePrinterStatus(kind == Kind::kUsb ? PrinterDeviceKind::kUsb
                                             : PrinterDeviceKind::kParallel,
                          status);
  // Busy is waited for; the time-out decides.
  return state == PrinterState::kBusy ? 0 : ErrorNumberOfState(state);
}

bool PathPrinter::Ready() {
  if (fd_ >= 0 && job_kind_ == Kind::kStream && ReaderGone(*host_, fd_)) {
    // Kept from an earlier check, but its reader has left since.
    host_->Close(fd_);
    fd_ = -1;
  }
  const Kind kind = fd_ >= 0 ? job_kind_ : KindNow();
  if (kind == Kind::kMissingDevice) return false;
  if (kind == Kind::kFile && fd_ < 0) {
    HostStat info;
    if (host_->Stat(path_, info) != 0) {
      // Checked without creating the file: the directory must take it.
      fs::path dir = path_.parent_path();
      if (dir.empty()) dir = ".";
      return host_->Stat(dir, info) == 0 &&
             info.type == HostStat::Type::kDirectory &&
             host_->Access(dir, W_OK | X_OK) == 0;
    }
  }
  const int fd = fd_ >= 0 ? fd_ : OpenFor(kind);
  if (fd < 0) return false;
  if (kind == Kind::kStream && fd_ < 0) {
    // Closing a named pipe again would tell its reader that the printout
    // has ended before it began: the descriptor is kept for the job.
    fd_ = fd;
    job_kind_ = kind;
    return true;
  }
  bool ready = true;
  if (kind == Kind::kParallel || kind == Kind::kUsb) {
    int status = 0;
    ready =
        host_->PrinterStatus(fd, status) == 0 &&
        DecodePrinterStatus(kind == Kind::kUsb ? PrinterDeviceKind::kUsb
                                               : PrinterDeviceKind::kParallel,
                            status) == PrinterState::kReady;
  }
  if (fd != fd_) host_->Close(fd);
  return ready;
}

void PathPrinter::Write(std::string_view bytes) {
  if (fd_ < 0) {
    job_kind_ = KindNow();
    fd_ = OpenFor(job_kind_);
    if (fd_ < 0) throw RuntimeError(err::kDeviceFault, path_.string());
    HostStat info;
    if (job_kind_ == Kind::kFile && host_->FileStat(fd_, info) != 0) {
      StopJob();
      throw RuntimeError(err::kDeviceFault, path_.string());
    }
    job_start_ = info.size;
  }
  const Kind kind = job_kind_;
  if (kind == Kind::kFile) {
    AppendToFile(bytes);
    return;
  }
  const int fd = fd_;
  auto error_of = [kind](int error) {
    const bool device = kind == Kind::kParallel || kind == Kind::kUsb;
    return device && error == ENOSPC ? err::kOutOfPaper : err::kDeviceFault;
  };
  const SendTarget target = HostTarget(*host_, fd);
  try {
    SendAll(target, bytes, timeout_, error_of,
            [this, kind, fd] { return StalledError(kind, fd); });
  } catch (...) {
    // The print run is abandoned; the next one opens the destination anew.
    host_->Close(fd_);
    fd_ = -1;
    throw;
  }
}

void PathPrinter::StopJob() {
  if (fd_ >= 0) host_->Close(fd_);
  fd_ = -1;
}

void PathPrinter::EndJob() {
  if (fd_ < 0) return;
  if (job_kind_ == Kind::kUsb) {
    // The USB printer driver takes the last block of a job without waiting
    // for it and drops it when the device is closed: wait until it has gone
    // out.
    const Kind kind = job_kind_;
    const int fd = fd_;
    try {
      WaitUntilWritable(HostTarget(*host_, fd), timeout_,
                        [this, kind, fd] { return StalledError(kind, fd); });
    } catch (...) {
      host_->Close(fd_);
      fd_ = -1;
      throw;
    }
  }
  const int result = host_->Close(fd_);
  fd_ = -1;
  if (result != 0) throw RuntimeError(err::kDeviceFault, path_.string());
}

}  // namespace ddz

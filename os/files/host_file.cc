// HostFile: opening plain files only, and reading, writing and syncing them
// through the HostFs seam.
#include "os/files/host_file.h"

#include <fcntl.h>

#include <cerrno>

#include "os/runtime_error.h"

namespace ddz {
namespace fs = std::filesystem;
namespace {

int OpenFlags(HostFile::Mode mode) {
  switch (mode) {
    case HostFile::Mode::kRead:
      return O_RDONLY;
    case HostFile::Mode::kReadWrite:
      return O_RDWR;
    case HostFile::Mode::kCreateReadWrite:
      return O_RDWR;
    case HostFile::Mode::kAppend:
      return O_WRONLY | O_APPEND;
    case HostFile::Mode::kCreateNew:
      return O_WRONLY | O_CREAT | O_EXCL;
  }
  return O_RDONLY;
}

bool CreatesWhenMissing(HostFile::Mode mode) {
  return mode == HostFile::Mode::kCreateReadWrite ||
         mode == HostFile::Mode::kAppend;
}

}  // namespace

HostFile::HostFile(const fs::path& path, Mode mode, HostFs& host)
    : path_(path), host_(&host) {
  // Only plain files are opened: a directory, or a pipe or device that would
  // block the program on opening or reading, is refused. O_NONBLOCK keeps
  // the open itself from waiting on a pipe; it is cleared again for a file.
  const int flags = OpenFlags(mode) | O_NONBLOCK;
  int error = host.Open(path, flags, fd_);
  if (error == ENOENT && CreatesWhenMissing(mode)) {
    // O_EXCL refuses a name that is a symbolic link, even a dangling one, so
    // that a new file is never created wherever such a link points.
    error = host.Open(path, flags | O_CREAT | O_EXCL, fd_);
    if (error == EEXIST) {
      HostStat stat;
      if (host.LinkStat(path, stat) == 0 && stat.type == HostStat::Type::kLink)
        throw RuntimeError(err::kPathFileAccessError, path.string());
      error = host.Open(path, flags, fd_);  // created meanwhile by another
    }
  }
  if (error != 0) {
    fd_ = -1;
    HostStat stat;
    if (host.Stat(path, stat) == 0 && stat.type != HostStat::Type::kFile)
      throw RuntimeError(err::kPathFileAccessError, path.string());
    ThrowErrno(error, path.string());
  }
  HostStat stat;
  const int stat_error = host.FileStat(fd_, stat);
  if (stat_error != 0 || stat.type != HostStat::Type::kFile) {
    host.Close(fd_);
    fd_ = -1;
    if (stat_error != 0) ThrowErrno(stat_error, path.string());
    throw RuntimeError(err::kPathFileAccessError, path.string());
  }
  // A read-only file is not written, also by the root user.
  if (mode != Mode::kRead && (stat.mode & 0222) == 0) {
    host.Close(fd_);
    fd_ = -1;
    throw RuntimeError(err::kPermissionDenied, path.string());
  }
  const int now = ::fcntl(fd_, F_GETFL);
  if (now >= 0) ::fcntl(fd_, F_SETFL, now & ~O_NONBLOCK);
}

HostFile::~HostFile() {
  if (fd_ >= 0) host_->Close(fd_);
}

HostFile::HostFile(HostFile&& other) noexcept
    : path_(std::move(other.path_)), host_(other.host_), fd_(other.fd_) {
  other.fd_ = -1;
}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) host_->Close(fd_);
    path_ = std::move(other.path_);
    host_ = other.host_;
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

std::uintmax_t HostFile::Size() const {
  HostStat stat;
  if (const int error = host_->FileStat(fd_, stat); error != 0)
    ThrowErrno(error, path_.string());
  return stat.size;
}

std::string HostFile::ReadAt(std::uintmax_t offset, std::size_t length) const {
  std::string out(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    std::size_t got = 0;
    if (const int error = host_->ReadAt(fd_, out.data() + done, length - done,
                                        offset + done, got);
        error != 0) {
      ThrowErrno(error, path_.string());
    }
    if (got == 0) break;
    done += got;
  }
  out.resize(done);
  return out;
}

void HostFile::WriteAt(std::uintmax_t offset, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t put = 0;
    if (const int error = host_->WriteAt(
            fd_, bytes.data() + done, bytes.size() - done, offset + done, put);
        error != 0) {
      ThrowErrno(error, path_.string());
    }
    done += put;
  }
}

void HostFile::Write(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t put = 0;
    if (const int error =
            host_->Write(fd_, bytes.data() + done, bytes.size() - done, put);
        error != 0) {
      ThrowErrno(error, path_.string());
    }
    done += put;
  }
}

void HostFile::Truncate(std::uintmax_t length) {
  if (const int error = host_->Truncate(fd_, length); error != 0)
    ThrowErrno(error, path_.string());
}

void HostFile::Sync() {
  if (const int error = host_->Sync(fd_); error != 0)
    ThrowErrno(error, path_.string());
}

void HostFile::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (const int error = host_->Close(fd); error != 0)
    ThrowErrno(error, path_.string());
}

}  // namespace ddz

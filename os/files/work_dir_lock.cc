#include "os/files/work_dir_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace ddz {

WorkDirLock::~WorkDirLock() {
  if (fd_ >= 0) host_.Close(fd_);
}

WorkDirLock::Claim WorkDirLock::Take(const std::filesystem::path& dir) {
  if (fd_ >= 0) return Claim::kHeld;
  // Opened without following a link, and never written: the name cannot
  // be turned against another file. The descriptor is not inherited
  // (HostFs opens close-on-exec), so that a print command or mtools left
  // running does not keep the directory locked after the program.
  // Open for writing where it may be: on NFS, where flock() is a lock on
  // the whole file, an exclusive lock needs that. A lock file another user
  // made is still locked through a descriptor for reading.
  const std::filesystem::path path = dir / kWorkDirLockName;
  int fd = -1;
  int error = host_.Open(path, O_RDWR | O_CREAT | O_NOFOLLOW, fd);
  if (error == EACCES) error = host_.Open(path, O_RDONLY | O_NOFOLLOW, fd);
  if (error != 0) return Claim::kNoLock;
  error = host_.LockExclusive(fd);
  if (error != 0) {
    host_.Close(fd);
    return error == EWOULDBLOCK ? Claim::kInUse : Claim::kNoLock;
  }
  fd_ = fd;
  return Claim::kHeld;
}

}  // namespace ddz

// One run of the program per working directory. Two runs in one directory
// would delete each other's work files (the label definitions written at
// every start and deleted at quit), so a run holds an exclusive lock on the
// hidden file ".dororedidiz.lock" there for as long as it runs.
//
// The lock file is never deleted, not even at quit: a run that removed it
// could do so between a second run's open and its lock, and a third run
// would then lock a new file of the same name beside the second. The file
// stays empty; the lock itself lives in the kernel and ends with the
// process however it ends, so the file a crashed run leaves is no obstacle.
#ifndef DDZ_OS_FILES_WORK_DIR_LOCK_H_
#define DDZ_OS_FILES_WORK_DIR_LOCK_H_

#include <filesystem>
#include <string_view>

#include "os/files/host_fs.h"

namespace ddz {

inline constexpr std::string_view kWorkDirLockName = ".dororedidiz.lock";

class WorkDirLock {
 public:
  enum class Claim {
    kHeld,    // this run holds the directory
    kInUse,   // another run holds it
    kNoLock,  // no lock to be had (a read-only directory, a file system
              // without locks): the run goes on as before
  };

  explicit WorkDirLock(HostFs& host = PosixHostFs()) : host_(host) {}
  ~WorkDirLock();  // lets the directory go
  WorkDirLock(const WorkDirLock&) = delete;
  WorkDirLock& operator=(const WorkDirLock&) = delete;

  // Takes the lock of dir without waiting.
  Claim Take(const std::filesystem::path& dir);

 private:
  HostFs& host_;
  int fd_ = -1;
};

}  // namespace ddz

#endif  // DDZ_OS_FILES_WORK_DIR_LOCK_H_

/*
 * Carries out the HostFs interface with Linux system calls; its methods report a host failure as
 * the errno value and success as 0. Transfers, syncs and changes made through a descriptor run
 * through Retry, which repeats them after a signal. The stat results pass through FromStat, and
 * List and ListNames share one directory reader that differs only in how much it asks about each
 * entry. The one stateless object is handed out by PosixHostFs.
 */
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "os/files/host_fs.h"

namespace ddz {
namespace fs = std::filesystem;
namespace {

// A mode that matches no branch leaves type at HostStat's default, as device_major is for anything
// but a device. The mask 07777 keeps the permission bits with set-user-ID, set-group-ID and
// sticky, and drops the file type bits.
HostStat FromStat(const struct stat& info) {
  HostStat out;
  if (S_ISREG(info.st_mode)) {
    out.type = HostStat::Type::kFile;
  } else if (S_ISDIR(info.st_mode)) {
    out.type = HostStat::Type::kDirectory;
  } else if (S_ISLNK(info.st_mode)) {
    out.type = HostStat::Type::kLink;
  } else if (S_ISBLK(info.st_mode)) {
    out.type = HostStat::Type::kBlockDevice;
  } else if (S_ISCHR(info.st_mode)) {
    out.type = HostStat::Type::kCharDevice;
  } else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
    out.type = HostStat::Type::kStream;
  }
  if (S_ISBLK(info.st_mode) || S_ISCHR(info.st_mode))
    out.device_major = major(info.st_rdev);
  out.size = static_cast<std::uintmax_t>(info.st_size);
  out.modified = info.st_mtime;
  out.mode = static_cast<unsigned>(info.st_mode & 07777);
  out.device = static_cast<std::uint64_t>(info.st_dev);
  out.inode = static_cast<std::uint64_t>(info.st_ino);
  out.owner = static_cast<unsigned>(info.st_uid);
  out.group = static_cast<unsigned>(info.st_gid);
  out.modified_nanoseconds = info.st_mtim.tv_nsec;
  out.changed = info.st_ctim.tv_sec;
  out.changed_nanoseconds = info.st_ctim.tv_nsec;
  return out;
}

// Runs a call that returns -1 with errno on failure, again after EINTR.
template <typename Call>
int Retry(Call call) {
  for (;;) {
    if (call() >= 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// A read or write: done receives the bytes moved.
template <typename Call>
int Transfer(std::size_t& done, Call call) {
  ssize_t moved = -1;
  // The lambda stores the count and also returns it, so Retry sees the -1 and moved is
  // non-negative whenever error is 0. A short transfer counts as success: 100 bytes moved of 4096
  // asked gives done = 100 and result 0, and a read at the end of the file gives done = 0 and
  // result 0. Callers therefore loop on done.
  const int error = Retry([&] { return moved = call(); });
  done = error == 0 ? static_cast<std::size_t>(moved) : 0;
  return error;
}

class Posix : public HostFs {
 public:
  int Open(const fs::path& path, int flags, int& fd) override {
    // The 0644 matters only when flags ask for creation, and the umask still narrows it. O_CLOEXEC
    // keeps the descriptor out of programs started later.
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    return fd < 0 ? errno : 0;
  }
  int ReadAt(int fd, char* out, std::size_t length, std::uintmax_t offset,
             std::size_t& done) override {
    return Transfer(done, [&] {
      return ::pread(fd, out, length, static_cast<off_t>(offset));
    });
  }
  int WriteAt(int fd, const char* bytes, std::size_t length,
              std::uintmax_t offset, std::size_t& done) override {
    return Transfer(done, [&] {
      return ::pwrite(fd, bytes, length, static_cast<off_t>(offset));
    });
  }
  int Write(int fd, const char* bytes, std::size_t length,
            std::size_t& done) override {
    return Transfer(done, [&] { return ::write(fd, bytes, length); });
  }
  int Sync(int fd) override {
    // A file system that cannot sync (EINVAL) has nothing to flush.
    const int error = Retry([&] { return ::fsync(fd); });
    return error == EINVAL ? 0 : error;
  }
  int Truncate(int fd, std::uintmax_t length) override {
    // A length beyond the present end extends the file with zero bytes.
    return Retry([&] { return ::ftruncate(fd, static_cast<off_t>(length)); });
  }
  // Not run through Retry: the number may already belong to a file opened since, which a second
  // close would hit.
  int Close(int fd) override {
    // The descriptor is gone even when close reports EINTR.
    if (::close(fd) == 0 || errno == EINTR) return 0;
    return errno;
  }
  int FileStat(int fd, HostStat& stat) override {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return errno;
    stat = FromStat(info);
    return 0;
  }
  int SetMode(int fd, unsigned mode) override {
    return Retry([&] { return ::fchmod(fd, static_cast<mode_t>(mode)); });
  }
  int LockExclusive(int fd) override {
    // LOCK_NB makes a lock held elsewhere come back at once as EWOULDBLOCK instead of waiting. The
    // lock goes with the open file, so closing its last descriptor releases it.
    return Retry([&] { return ::flock(fd, LOCK_EX | LOCK_NB); });
  }
  int Stat(const fs::path& path, HostStat& stat) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno;
    stat = FromStat(info);
    return 0;
  }
  // Describes a link itself where Stat describes its target, so a path that names a link gives
  // kLink here.
  int LinkStat(const fs::path& path, HostStat& stat) override {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno;
    stat = FromStat(info);
    return 0;
  }
  int RealPath(const fs::path& path, fs::path& real) override {
    // Given nullptr, realpath allocates the result with malloc, hence std::free as the deleter.
    // Every part of the path must exist; on failure real stays as it was.
    std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) return errno;
    real = resolved.get();
    return 0;
  }
  int Rename(const fs::path& from, const fs::path& to) override {
    // An existing file at the target is replaced in one step.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  int RenameNoReplace(const fs::path& from, const fs::path& to) override {
    // The kernel checks for the target and renames in one step, so a file that appears in between
    // cannot be overwritten; an existing target gives EEXIST.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                       RENAME_NOREPLACE) == 0
               ? 0
               : errno;
  }
  int Unlink(const fs::path& path) override {
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
  }
  int SyncDirectory(const fs::path& dir) override {
    // Flushing the directory makes creations and renames in it last. The parent path of a bare
    // file name is empty, which stands for the current directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = Retry([&] { return ::fsync(fd); });
    ::close(fd);
    return error == EINVAL ? 0 : error;
  }
  int List(const fs::path& dir, std::vector<HostDirItem>& items) override {
    return Read(dir, items, true);
  }
  int ListNames(const fs::path& dir, std::vector<HostDirItem>& items) override {
    return Read(dir, items, false);
  }
  int OpenCreating(const fs::path& path, int flags, unsigned mode,
                   int& fd) override {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
    return fd < 0 ? errno : 0;
  }
  int SetOwner(int fd, unsigned owner, unsigned group) override {
    return Retry([&] {
      return ::fchown(fd, static_cast<uid_t>(owner), static_cast<gid_t>(group));
    });
  }
  int DeviceFacts(int fd, HostDevice& device) override {
    // A block device's stat size is 0, so its length is found by seeking to the end. This leaves
    // the descriptor's offset there: a following Read or Write starts at the end, while ReadAt and
    // WriteAt are unaffected.
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0) return errno;
    device.bytes = static_cast<std::uintmax_t>(end);
    // A device that cannot say whether it is locked is taken as writable.
    int read_only = 0;
    device.read_only = ::ioctl(fd, BLKROGET, &read_only) == 0 && read_only != 0;
    return 0;
  }
  int PollWritable(int fd, std::chrono::milliseconds timeout,
                   short& revents) override {
    pollfd wait{fd, POLLOUT, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(timeout.count()));
    // A timeout is not an error: it gives result 0 with revents 0. POLLERR and POLLHUP can appear
    // in revents without having been asked for.
    revents = ready > 0 ? wait.revents : 0;
    return ready < 0 ? errno : 0;
  }
  int PrinterStatus(int fd, int& status) override {
    return ::ioctl(fd, LPGETSTATUS, &status) == 0 ? 0 : errno;
  }
  int Read(int fd, char* out, std::size_t length, std::size_t& done) override {
    return Transfer(done, [&] { return ::read(fd, out, length); });
  }
  int Access(const fs::path& path, int how) override {
    return ::access(path.c_str(), how) == 0 ? 0 : errno;
  }
  int MakeDirectory(const fs::path& path, unsigned mode) override {
    return ::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
  }
  int RemoveDirectory(const fs::path& path) override {
    return ::rmdir(path.c_str()) == 0 ? 0 : errno;
  }
  int SetModified(const fs::path& path, std::time_t seconds,
                  long nanoseconds) override {
    // The first entry is the access time, which UTIME_OMIT leaves alone.
    const timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 ? 0 : errno;
  }

 private:
  // After an error midway, items still holds the entries read up to then, so the result must be
  // looked at before they are taken as complete.
  static int Read(const fs::path& dir, std::vector<HostDirItem>& items,
                  bool stat_each) {
    items.clear();
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return errno;
    DIR* stream = ::fdopendir(dir_fd);
    if (stream == nullptr) {
      // Saved first, since close may change errno. The stream owns dir_fd only once fdopendir
      // succeeds; from then on closedir closes it.
      const int error = errno;
      ::close(dir_fd);
      return error;
    }
    // Room for about as many entries as the directory's size in bytes
    // holds (at least 32 bytes each on the usual file systems), so that a
    // directory of 100 000 names is not moved again and again as it grows;
    // at most for kMostReserved, since a directory keeps the size it once
    // grew to after its names have gone.
    constexpr std::size_t kMostReserved = std::size_t{1} << 17;
    struct stat dir_info {};
    if (::fstat(dir_fd, &dir_info) == 0 && dir_info.st_size > 0) {
      // A directory of 64,000 bytes reserves 2,000 entries; one of 8 MiB would come to 262,144 and
      // is held to 131,072.
      items.reserve(std::min(static_cast<std::size_t>(dir_info.st_size) / 32,
                             kMostReserved));
    }
    for (;;) {
      // readdir returns null both at the end and on failure, and only errno tells them apart. It
      // is cleared each round because a failed fstatat below leaves it set.
      errno = 0;
      const dirent* entry = ::readdir(stream);
      if (entry == nullptr) break;
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      // Made in place: a directory of 100 000 names is read in one go.
      HostDirItem& item = items.emplace_back();
      item.name.assign(name);
      // The type that readdir supplies saves a stat for each name; the item's other stat fields
      // then keep their defaults. Links, and entries whose type the file system does not give,
      // still go to fstatat.
      if (!stat_each && entry->d_type == DT_REG) {
        item.stat.type = HostStat::Type::kFile;
      } else if (!stat_each && entry->d_type == DT_DIR) {
        item.stat.type = HostStat::Type::kDirectory;
      } else if (!stat_each && entry->d_type == DT_BLK) {
        item.stat.type = HostStat::Type::kBlockDevice;
      } else if (!stat_each && entry->d_type == DT_CHR) {
        item.stat.type = HostStat::Type::kCharDevice;
      } else if (!stat_each &&
                 (entry->d_type == DT_FIFO || entry->d_type == DT_SOCK)) {
        item.stat.type = HostStat::Type::kStream;
      } else if (!stat_each && entry->d_type != DT_LNK &&
                 entry->d_type != DT_UNKNOWN) {
        item.stat.type = HostStat::Type::kOther;
      } else {
        // Links are followed; a dangling one is reported as a link.
        struct stat info {};
        // Looked up relative to dir_fd, so the names resolve in the directory being read even if
        // its path is renamed meanwhile. An entry deleted since it was listed fails both calls and
        // stays in items with a default stat.
        if (::fstatat(dir_fd, entry->d_name, &info, 0) == 0 ||
            ::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
          item.stat = FromStat(info);
      }
    }
    // Taken before closedir can change it; 0 means the whole directory was read.
    const int error = errno;
    ::closedir(stream);
    return error;
  }
};

}  // namespace

HostFs& PosixHostFs() {
  // Built at the first call and shared by all callers, so the reference stays good until the
  // program exits.
  static Posix posix;
  return posix;
}

}  // namespace ddz

// The host file system as the DOS file services see it: a handful of calls
// (open, read, write, sync, truncate, close, stat, lock, rename, unlink,
// list, directories, file times, devices) that every file operation of the
// program goes through, in the manner of SQLite's VFS. The real one is POSIX;
// tests put one in front of it that fails a chosen call or simulates a crash.
//
// Each call returns 0 or the errno value of its failure; results come back
// through the out arguments.
#ifndef DDZ_OS_FILES_HOST_FS_H_
#define DDZ_OS_FILES_HOST_FS_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ddz {

struct HostStat {
  enum class Type {
    kFile,
    kDirectory,
    kLink,
    kOther,
    kBlockDevice,
    kCharDevice,
    kStream  // a named pipe or a socket
  };
  Type type = Type::kOther;
  std::uintmax_t size = 0;
  std::time_t modified = 0;
  unsigned mode = 0;  // permission bits
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  unsigned owner = 0;  // user and group ids
  unsigned group = 0;
  long modified_nanoseconds = 0;  // the fraction of a second of modified
  // Of a device: the major number of the device it is (its driver).
  unsigned device_major = 0;
  // The last change of the entry itself (st_ctim): its content, its name
  // list for a directory, its mode or owner, or a time set by hand.
  std::time_t changed = 0;
  long changed_nanoseconds = 0;
};

// What a block device (a floppy drive) tells about itself.
struct HostDevice {
  std::uintmax_t bytes = 0;  // the size of the medium in it; 0 for none
  bool read_only = false;    // held read-only by the kernel
};

// One entry of a directory listing, links followed (a dangling link is
// kLink).
struct HostDirItem {
  std::string name;
  HostStat stat;
};

// A name with its letter case left out: the ASCII letters in capitals and
// every other character of the UTF-8 text as the one byte 0x80 (a byte that
// continues no character is left out). Names that are one another in other
// letter case, DOS's capitals of the code page included ("müll.txt" and
// "MÜLL.TXT"), have the same key; so do a few names that are not.
std::string CaseFreeKey(std::string_view utf8);

class HostFs {
 public:
  virtual ~HostFs() = default;

  // flags are open(2)'s O_ flags; fd receives the descriptor.
  virtual int Open(const std::filesystem::path& path, int flags, int& fd) = 0;
  // Reads or writes up to length bytes; done receives how many.
  virtual int ReadAt(int fd, char* out, std::size_t length,
                     std::uintmax_t offset, std::size_t& done) = 0;
  virtual int WriteAt(int fd, const char* bytes, std::size_t length,
                      std::uintmax_t offset, std::size_t& done) = 0;
  // At the file position (or the end for a file opened to append).
  virtual int Write(int fd, const char* bytes, std::size_t length,
                    std::size_t& done) = 0;
  virtual int Sync(int fd) = 0;
  virtual int Truncate(int fd, std::uintmax_t length) = 0;
  virtual int Close(int fd) = 0;
  virtual int FileStat(int fd, HostStat& stat) = 0;
  virtual int SetMode(int fd, unsigned mode) = 0;
  // Takes an exclusive lock on the whole file without waiting (flock(2),
  // which NFS supports too); EWOULDBLOCK when another open file holds it.
  // The lock goes with the descriptor: closing it, or the end of the
  // process however it comes, lets it go.
  virtual int LockExclusive(int fd) = 0;

  // Stat follows links; LinkStat reports a link itself as kLink.
  virtual int Stat(const std::filesystem::path& path, HostStat& stat) = 0;
  virtual int LinkStat(const std::filesystem::path& path, HostStat& stat) = 0;
  // The path with every link resolved.
  virtual int RealPath(const std::filesystem::path& path,
                       std::filesystem::path& real) = 0;
  virtual int Rename(const std::filesystem::path& from,
                     const std::filesystem::path& to) = 0;
  // The same, refusing (EEXIST) to replace an existing to; EINVAL or
  // ENOSYS where the file system cannot refuse.
  virtual int RenameNoReplace(const std::filesystem::path& from,
                              const std::filesystem::path& to) = 0;
  virtual int Unlink(const std::filesystem::path& path) = 0;
  // Makes the entries of a directory (a rename into it) durable.
  virtual int SyncDirectory(const std::filesystem::path& dir) = 0;
  // The entries of a directory without "." and "..", in the order the file
  // system gives them.
  virtual int List(const std::filesystem::path& dir,
                   std::vector<HostDirItem>& items) = 0;
  // The same with only the type of each entry filled in, which most file
  // systems give without a stat of every entry (for name look-ups).
  virtual int ListNames(const std::filesystem::path& dir,
                        std::vector<HostDirItem>& items) = 0;

  // Open with O_CREAT in flags giving a new file the permission bits mode
  // (less the umask), where Open gives 0644.
  virtual int OpenCreating(const std::filesystem::path& path, int flags,
                           unsigned mode, int& fd) = 0;
  virtual int SetOwner(int fd, unsigned owner, unsigned group) = 0;
  // The size and write lock of a block device opened as fd.
  virtual int DeviceFacts(int fd, HostDevice& device) = 0;
  // Waits up to timeout for fd (a device or pipe opened without blocking)
  // to take bytes, as poll(2) for POLLOUT: revents receives its events, 0
  // when the time ran out.
  virtual int PollWritable(int fd, std::chrono::milliseconds timeout,
                           short& revents) = 0;
  // The status byte of the printer device opened as fd (LPGETSTATUS).
  virtual int PrinterStatus(int fd, int& status) = 0;
  // Reads up to length bytes at the file position (a pipe or device has no
  // other); done receives how many, 0 at the end.
  virtual int Read(int fd, char* out, std::size_t length,
                   std::size_t& done) = 0;
  // Whether this process may use path as how asks (access(2)'s R_OK, W_OK,
  // X_OK): 0 when it may, else EACCES, EROFS, ENOENT ...
  virtual int Access(const std::filesystem::path& path, int how) = 0;
  virtual int MakeDirectory(const std::filesystem::path& path,
                            unsigned mode) = 0;
  // Removes an empty directory.
  virtual int RemoveDirectory(const std::filesystem::path& path) = 0;
  // Gives path (a link followed) this modification time; its access time
  // stays.
  virtual int SetModified(const std::filesystem::path& path,
                          std::time_t seconds, long nanoseconds) = 0;
  // ListNames without a copy where the names are kept (a directory of
  // 100 000 files is looked through several times in one operation).
  virtual int SharedNames(
      const std::filesystem::path& dir,
      std::shared_ptr<const std::vector<HostDirItem>>& items) {
    auto listed = std::make_shared<std::vector<HostDirItem>>();
    const int result = ListNames(dir, *listed);
    items = std::move(listed);
    return result;
  }
  // The entries of ListNames whose CaseFreeKey is key, in the listing's
  // order: the candidates of a letter-case-free look-up, found without
  // looking through every name where the names are kept.
  virtual int NamesWithKey(const std::filesystem::path& dir,
                           std::string_view key,
                           std::vector<HostDirItem>& items);
};

// The POSIX file system of the machine the program runs on.
HostFs& PosixHostFs();

}  // namespace ddz

#endif  // DDZ_OS_FILES_HOST_FS_H_

// A host file system for tests that stands in front of another one (the
// POSIX one) and counts its calls. Armed, it fails one chosen call with a
// chosen errno, or simulates a crash there: every byte written since the
// file's last sync is dropped, and from then on every call fails as on a
// machine that has stopped.
#ifndef DDZ_OS_TESTING_FAULTY_HOST_FS_H_
#define DDZ_OS_TESTING_FAULTY_HOST_FS_H_

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "os/files/host_fs.h"

namespace ddz {

class FaultyHostFs : public HostFs {
 public:
  explicit FaultyHostFs(HostFs& real = PosixHostFs()) : real_(real) {}

  // Calls made since the last Reset, and among them directory listings.
  int calls() const { return calls_; }
  int listings() const { return listings_; }
  // Forgets the count, the armed fault and the crash.
  void Reset();
  // Call n (from 1, counted from the last Reset) fails with errno_value and
  // does nothing, except that a failing write has written the first half of
  // its bytes (a disk that filled up part-way). The call after it works.
  void FailCall(int n, int errno_value);
  // Call n is not made: the machine crashes before it. Every file loses
  // what was written to it since its last successful sync, and that call
  // and every later one fail with EIO without effect, as if the program
  // had stopped there (descriptors are still released, so that the test
  // process does not run out of them).
  void CrashAtCall(int n);
  bool crashed() const { return crashed_; }
  // A read-only file system (or a read-only directory of read-only files,
  // as a user who is not root sees it): opening for writing, creating,
  // renaming and deleting fail with EACCES; reading works.
  void SetReadOnly(bool read_only) { read_only_ = read_only; }
  // Whether the armed call has been reached.
  bool fault_hit() const { return fault_hit_; }

  int Open(const std::filesystem::path& path, int flags, int& fd) override;
  int ReadAt(int fd, char* out, std::size_t length, std::uintmax_t offset,
             std::size_t& done) override;
  int WriteAt(int fd, const char* bytes, std::size_t length,
              std::uintmax_t offset, std::size_t& done) override;
  int Write(int fd, const char* bytes, std::size_t length,
            std::size_t& done) override;
  int Sync(int fd) override;
  int Truncate(int fd, std::uintmax_t length) override;
  int Close(int fd) override;
  int FileStat(int fd, HostStat& stat) override;
  int SetMode(int fd, unsigned mode) override;
  int LockExclusive(int fd) override;
  int Stat(const std::filesystem::path& path, HostStat& stat) override;
  int LinkStat(const std::filesystem::path& path, HostStat& stat) override;
  int RealPath(const std::filesystem::path& path,
               std::filesystem::path& real) override;
  int Rename(const std::filesystem::path& from,
             const std::filesystem::path& to) override;
  int RenameNoReplace(const std::filesystem::path& from,
                      const std::filesystem::path& to) override;
  int Unlink(const std::filesystem::path& path) override;
  int SyncDirectory(const std::filesystem::path& dir) override;
  int List(const std::filesystem::path& dir,
           std::vector<HostDirItem>& items) override;
  int ListNames(const std::filesystem::path& dir,
                std::vector<HostDirItem>& items) override;

 private:
  // Counts a call; the errno it is to fail with, or 0 when it is made.
  int Next();
  // The content a file had at its last sync, kept from its first change
  // after it.
  struct Synced {
    std::filesystem::path path;  // where the file is now
    std::string bytes;
  };
  using FileId = std::pair<std::uint64_t, std::uint64_t>;  // device, inode
  bool IdOf(int fd, FileId& id);
  int Move(const std::filesystem::path& from, const std::filesystem::path& to,
           bool no_replace);
  void Renamed(const std::filesystem::path& from,
               const std::filesystem::path& to);
  void RememberBeforeChange(int fd);
  void Crash();

  HostFs& real_;
  int calls_ = 0;
  int listings_ = 0;
  int armed_ = 0;
  int errno_ = 0;
  bool crash_ = false;
  bool crashed_ = false;
  bool fault_hit_ = false;
  bool read_only_ = false;
  std::map<int, std::filesystem::path> open_;  // descriptor -> path opened
  std::map<FileId, Synced> unsynced_;
};

}  // namespace ddz

#endif  // DDZ_OS_TESTING_FAULTY_HOST_FS_H_

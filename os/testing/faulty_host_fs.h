// A host file system for tests that stands in front of another one (the
// POSIX one) and counts its calls. Armed, it fails one chosen call with a
// chosen errno, or simulates a crash there: every byte written since the
// file's last sync is dropped, every create, rename and unlink since the
// last sync of its directory is undone, and from then on every call fails
// as on a machine that has stopped. A crash can also come in the middle of
// a write that the storage tears: part of that write reaches the disk.
#ifndef DDZ_OS_TESTING_FAULTY_HOST_FS_H_
#define DDZ_OS_TESTING_FAULTY_HOST_FS_H_

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "os/files/host_fs.h"

namespace ddz {

class FaultyHostFs : public HostFs {
 public:
  explicit FaultyHostFs(HostFs& real = PosixHostFs()) : real_(real) {}

  // Calls made since the last Reset, and among them directory listings and
  // writes (Write and WriteAt).
  int calls() const { return calls_; }
  int writes() const { return writes_; }
  int listings() const { return listings_; }
  // Forgets the count, the armed fault and the crash.
  void Reset();
  // Call n (from 1, counted from the last Reset) fails with errno_value and
  // does nothing, except that a failing write has written the first half of
  // its bytes (a disk that filled up part-way). The call after it works.
  void FailCall(int n, int errno_value);
  // Call n is not made: the machine crashes before it. Every file loses
  // what was written to it since its last successful sync; every file
  // created, renamed or unlinked since the last sync of its directory is
  // gone again, back under its old name or back again (a rename into
  // another directory needs the sync of both). That call and every later
  // one fail with EIO without effect, as if the program had stopped there
  // (descriptors are still released, so that the test process does not run
  // out of them).
  void CrashAtCall(int n);
  // Write n (from 1, counting Write and WriteAt calls) is torn by the
  // storage: the machine loses power while it is written. Everything is
  // lost as at a crash, except that the first half of that write's bytes
  // has reached the disk, over what the file had at its last sync. The
  // write and every later call fail with EIO.
  void TearWrite(int n);
  // The machine loses power now, as at CrashAtCall.
  void PowerOff();
  bool crashed() const { return crashed_; }
  // A read-only file system (or a read-only directory of read-only files,
  // as a user who is not root sees it): opening for writing, creating,
  // renaming and deleting fail with EACCES; reading works.
  void SetReadOnly(bool read_only) { read_only_ = read_only; }
  // Stat of path reports these change times (modification and change, no
  // fraction of a second) in place of its own, as a file system whose
  // clock stood still would; nothing gives its own times back.
  void SetStatTimes(const std::filesystem::path& path,
                    std::optional<std::time_t> seconds);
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
  int OpenCreating(const std::filesystem::path& path, int flags, unsigned mode,
                   int& fd) override;
  int SetOwner(int fd, unsigned owner, unsigned group) override;
  int DeviceFacts(int fd, HostDevice& device) override;
  int PollWritable(int fd, std::chrono::milliseconds timeout,
                   short& revents) override;
  int PrinterStatus(int fd, int& status) override;
  int Read(int fd, char* out, std::size_t length, std::size_t& done) override;
  int Access(const std::filesystem::path& path, int how) override;
  int MakeDirectory(const std::filesystem::path& path, unsigned mode) override;
  int RemoveDirectory(const std::filesystem::path& path) override;
  int SetModified(const std::filesystem::path& path, std::time_t seconds,
                  long nanoseconds) override;

 private:
  // Counts a call; the errno it is to fail with, or 0 when it is made.
  int Next();
  // Open, or OpenCreating with mode, noting a file it creates.
  int OpenNoting(const std::filesystem::path& path, int flags,
                 std::optional<unsigned> mode, int& fd);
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
  // Tears the armed write: see TearWrite. offset is where the write was
  // to go; nothing for a write at the descriptor's position.
  int Tear(int fd, const char* bytes, std::size_t length,
           std::optional<std::uintmax_t> offset);

  // What a directory entry held before a change that may be undone.
  struct Entry {
    bool is_link = false;
    std::filesystem::path link_target;
    std::string bytes;  // a file's content at its last sync
    unsigned mode = 0644;
  };
  // A change of directory entries since the last sync of the directories
  // it touched.
  struct DirChange {
    enum class Kind { kCreate, kUnlink, kRename } kind = Kind::kCreate;
    std::filesystem::path path = {};  // the entry made, removed, renamed to
    std::filesystem::path from = {};  // a rename's old name
    FileId id = {};                   // the file created, removed or renamed
    // What an unlink removed or a rename replaced.
    std::optional<Entry> before = std::nullopt;
    std::set<std::filesystem::path> dirs = {};  // still to be synced
  };
  // The entry at path as the disk holds it (with the content of its last
  // sync); nothing when there is none.
  std::optional<Entry> EntryAt(const std::filesystem::path& path);
  void Restore(const std::filesystem::path& path, const Entry& entry);
  void Undo(const DirChange& change);
  void NoteChange(DirChange change);

  HostFs& real_;
  int calls_ = 0;
  int listings_ = 0;
  int writes_ = 0;
  int armed_ = 0;
  int torn_ = 0;
  int errno_ = 0;
  bool crash_ = false;
  bool crashed_ = false;
  bool fault_hit_ = false;
  bool read_only_ = false;
  std::map<std::filesystem::path, std::time_t> stat_times_;
  std::map<int, std::filesystem::path> open_;  // descriptor -> path opened
  std::map<FileId, Synced> unsynced_;
  std::vector<DirChange> dir_changes_;
};

}  // namespace ddz

#endif  // DDZ_OS_TESTING_FAULTY_HOST_FS_H_

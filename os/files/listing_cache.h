// A host file system in front of another that, while told to keep them,
// reads each directory's names once: the letter-case-free look-ups of one
// operation (the start, the quit, a command) then cost one directory read
// together, however many there are, and each look-up finds its candidates
// by their CaseFreeKey without going through every name. The program's own
// changes through it (files created, renamed, deleted) keep the kept names
// current.
//
// Whenever the program waits for the user, another program may change a
// directory; the owner then calls Recheck. A kept listing is used again
// after that only when the directory is the same one with the same change
// times (st_mtim and st_ctim) as at its read, and only when that read came
// clearly after the directory's last change: a change in the same tick of
// the file system's clock as the one before leaves the times as they were
// (the "racy" case git knows for its index), so a listing read within
// kRacyWindow of the directory's last change, or changed by the program
// itself since, is read again at its next use.
#ifndef DDZ_OS_FILES_LISTING_CACHE_H_
#define DDZ_OS_FILES_LISTING_CACHE_H_

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "os/files/host_fs.h"

namespace ddz {

class ListingCache : public HostFs {
 public:
  // How long after a directory's last change a listing of it is not kept
  // across a wait: more than the two seconds of the coarsest file times
  // (FAT) and the clock tick of the finer ones, with room for a file
  // server's clock that is a little off.
  static constexpr std::time_t kRacyWindow = 3;
  // The time of day now, in seconds since the epoch (the clock the file
  // system stamps its times with).
  using Now = std::function<std::time_t()>;

  explicit ListingCache(HostFs& inner, Now now = {});

  HostFs& inner() const { return *inner_; }
  void SetInner(HostFs& inner) {
    inner_ = &inner;
    Forget();
  }
  // Whether ListNames keeps what it reads; off, every call reads.
  void Keep(bool keep) {
    keep_ = keep;
    if (!keep) Forget();
  }
  bool keeps() const { return keep_; }
  void Forget() { kept_.clear(); }
  // After a wait: every kept listing is checked against its directory at
  // its next use (see above).
  void Recheck();

  int Open(const std::filesystem::path& path, int flags, int& fd) override;
  int ReadAt(int fd, char* out, std::size_t length, std::uintmax_t offset,
             std::size_t& done) override {
    return inner_->ReadAt(fd, out, length, offset, done);
  }
  int WriteAt(int fd, const char* bytes, std::size_t length,
              std::uintmax_t offset, std::size_t& done) override {
    return inner_->WriteAt(fd, bytes, length, offset, done);
  }
  int Write(int fd, const char* bytes, std::size_t length,
            std::size_t& done) override {
    return inner_->Write(fd, bytes, length, done);
  }
  int Sync(int fd) override { return inner_->Sync(fd); }
  int Truncate(int fd, std::uintmax_t length) override {
    return inner_->Truncate(fd, length);
  }
  int Close(int fd) override { return inner_->Close(fd); }
  int FileStat(int fd, HostStat& stat) override {
    return inner_->FileStat(fd, stat);
  }
  int SetMode(int fd, unsigned mode) override {
    return inner_->SetMode(fd, mode);
  }
  int LockExclusive(int fd) override { return inner_->LockExclusive(fd); }
  int Stat(const std::filesystem::path& path, HostStat& stat) override {
    return inner_->Stat(path, stat);
  }
  int LinkStat(const std::filesystem::path& path, HostStat& stat) override {
    return inner_->LinkStat(path, stat);
  }
  int RealPath(const std::filesystem::path& path,
               std::filesystem::path& real) override {
    return inner_->RealPath(path, real);
  }
  int Rename(const std::filesystem::path& from,
             const std::filesystem::path& to) override;
  int RenameNoReplace(const std::filesystem::path& from,
                      const std::filesystem::path& to) override;
  int Unlink(const std::filesystem::path& path) override;
  int SyncDirectory(const std::filesystem::path& dir) override {
    return inner_->SyncDirectory(dir);
  }
  int List(const std::filesystem::path& dir,
           std::vector<HostDirItem>& items) override {
    return inner_->List(dir, items);
  }
  int ListNames(const std::filesystem::path& dir,
                std::vector<HostDirItem>& items) override;
  int SharedNames(
      const std::filesystem::path& dir,
      std::shared_ptr<const std::vector<HostDirItem>>& items) override;
  int NamesWithKey(const std::filesystem::path& dir, std::string_view key,
                   std::vector<HostDirItem>& items) override;
  int OpenCreating(const std::filesystem::path& path, int flags, unsigned mode,
                   int& fd) override;
  int SetOwner(int fd, unsigned owner, unsigned group) override {
    return inner_->SetOwner(fd, owner, group);
  }
  int DeviceFacts(int fd, HostDevice& device) override {
    return inner_->DeviceFacts(fd, device);
  }
  int PollWritable(int fd, std::chrono::milliseconds timeout,
                   short& revents) override {
    return inner_->PollWritable(fd, timeout, revents);
  }
  int PrinterStatus(int fd, int& status) override {
    return inner_->PrinterStatus(fd, status);
  }
  int Read(int fd, char* out, std::size_t length, std::size_t& done) override {
    return inner_->Read(fd, out, length, done);
  }
  int Access(const std::filesystem::path& path, int how) override {
    return inner_->Access(path, how);
  }
  int MakeDirectory(const std::filesystem::path& path, unsigned mode) override;
  int RemoveDirectory(const std::filesystem::path& path) override;
  int SetModified(const std::filesystem::path& path, std::time_t seconds,
                  long nanoseconds) override {
    return inner_->SetModified(path, seconds, nanoseconds);
  }

 private:
  // The names of one directory and what they were read with.
  struct Kept {
    std::shared_ptr<std::vector<HostDirItem>> names;
    HostStat dir;          // the directory at the read
    bool lasting = false;  // may be used after a wait once checked
    bool checked = true;   // no wait since the read or the last check
    // The hash of each name's CaseFreeKey, beside names, made at the first
    // look-up that needs them.
    std::vector<std::uint64_t> key_hashes;
    bool indexed = false;
  };

  // The kept names of dir, checked after a wait; null when none are kept
  // (or they no longer hold).
  Kept* Usable(const std::string& key);
  // Reads dir, keeping the names while told to.
  int Read(const std::filesystem::path& dir,
           std::shared_ptr<std::vector<HostDirItem>>& names, Kept** kept);
  static void Index(Kept& kept);
  // Where the entry called name stands in kept's names; -1 when it is not.
  static long Find(Kept& kept, const std::string& name);
  // The kept names of the directory path's file lies in; null when none
  // are kept. A change in a directory kept under another spelling cannot
  // be told apart, so then every kept listing is forgotten.
  Kept* KeptFor(const std::filesystem::path& path);
  void Added(const std::filesystem::path& path, HostStat::Type type);
  // The type the removed entry had (kFile when it was not kept).
  HostStat::Type Removed(const std::filesystem::path& path);
  int Renamed(int result, const std::filesystem::path& from,
              const std::filesystem::path& to);

  HostFs* inner_;
  Now now_;
  bool keep_ = false;
  std::map<std::string, Kept> kept_;
};

}  // namespace ddz

#endif  // DDZ_OS_FILES_LISTING_CACHE_H_

// A host file system in front of another that, while told to keep them,
// reads each directory's names once: the letter-case-free look-ups of one
// operation (the start, the quit, a command) then cost one directory read
// together, however many there are. The program's own changes through it
// (files created, renamed, deleted) keep the kept names current; the owner
// forgets them whenever the program waits for the user, so that what other
// programs have done meanwhile is seen.
#ifndef DDZ_OS_FILES_LISTING_CACHE_H_
#define DDZ_OS_FILES_LISTING_CACHE_H_

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "os/files/host_fs.h"

namespace ddz {

class ListingCache : public HostFs {
 public:
  explicit ListingCache(HostFs& inner) : inner_(&inner) {}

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
  void Forget() { names_.clear(); }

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
  // The kept names of the directory path's file lies in; null when none
  // are kept. A change in a directory kept under another spelling cannot
  // be told apart, so then every kept listing is forgotten.
  std::vector<HostDirItem>* KeptFor(const std::filesystem::path& path);
  void Added(const std::filesystem::path& path, HostStat::Type type);
  // The type the removed entry had (kFile when it was not kept).
  HostStat::Type Removed(const std::filesystem::path& path);
  int Renamed(int result, const std::filesystem::path& from,
              const std::filesystem::path& to);

  HostFs* inner_;
  bool keep_ = false;
  std::map<std::string, std::shared_ptr<std::vector<HostDirItem>>> names_;
};

}  // namespace ddz

#endif  // DDZ_OS_FILES_LISTING_CACHE_H_

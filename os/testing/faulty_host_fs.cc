#include "os/testing/faulty_host_fs.h"

#include <fcntl.h>

#include <cerrno>

namespace ddz {
namespace fs = std::filesystem;

void FaultyHostFs::Reset() {
  calls_ = 0;
  listings_ = 0;
  armed_ = 0;
  errno_ = 0;
  crash_ = false;
  crashed_ = false;
  fault_hit_ = false;
  unsynced_.clear();
}

void FaultyHostFs::FailCall(int n, int errno_value) {
  armed_ = n;
  errno_ = errno_value;
  crash_ = false;
}

void FaultyHostFs::CrashAtCall(int n) {
  armed_ = n;
  errno_ = EIO;
  crash_ = true;
}

int FaultyHostFs::Next() {
  if (crashed_) return EIO;
  ++calls_;
  if (calls_ != armed_) return 0;
  fault_hit_ = true;
  if (crash_) Crash();
  return errno_;
}

bool FaultyHostFs::IdOf(int fd, FileId& id) {
  HostStat stat;
  if (real_.FileStat(fd, stat) != 0) return false;
  id = {stat.device, stat.inode};
  return true;
}

void FaultyHostFs::RememberBeforeChange(int fd) {
  FileId id;
  if (!IdOf(fd, id) || unsynced_.count(id) != 0) return;
  // Read through a descriptor of its own: fd may be open for writing only.
  std::string bytes;
  int reader = -1;
  if (real_.Open(open_[fd], O_RDONLY, reader) == 0) {
    HostStat stat;
    if (real_.FileStat(reader, stat) == 0) {
      bytes.resize(static_cast<std::size_t>(stat.size));
      std::size_t got = 0;
      real_.ReadAt(reader, bytes.data(), bytes.size(), 0, got);
      bytes.resize(got);
    }
    real_.Close(reader);
  }
  unsynced_[id] = {open_[fd], std::move(bytes)};
}

void FaultyHostFs::Crash() {
  crashed_ = true;
  for (const auto& [id, synced] : unsynced_) {
    int fd = -1;
    if (real_.Open(synced.path, O_WRONLY, fd) != 0) continue;
    FileId now;
    if (IdOf(fd, now) && now == id) {
      std::size_t put = 0;
      real_.Truncate(fd, 0);
      real_.WriteAt(fd, synced.bytes.data(), synced.bytes.size(), 0, put);
      real_.Sync(fd);
    }
    real_.Close(fd);
  }
  unsynced_.clear();
}

int FaultyHostFs::Open(const fs::path& path, int flags, int& fd) {
  fd = -1;
  if (const int error = Next()) return error;
  if (read_only_ && (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0) return EACCES;
  const int error = real_.Open(path, flags, fd);
  if (error == 0) open_[fd] = path;
  return error;
}

int FaultyHostFs::ReadAt(int fd, char* out, std::size_t length,
                         std::uintmax_t offset, std::size_t& done) {
  done = 0;
  if (const int error = Next()) return error;
  return real_.ReadAt(fd, out, length, offset, done);
}

int FaultyHostFs::WriteAt(int fd, const char* bytes, std::size_t length,
                          std::uintmax_t offset, std::size_t& done) {
  done = 0;
  if (const int error = Next()) {
    if (!crashed_) {
      RememberBeforeChange(fd);
      real_.WriteAt(fd, bytes, length / 2, offset, done);
      done = 0;
    }
    return error;
  }
  RememberBeforeChange(fd);
  return real_.WriteAt(fd, bytes, length, offset, done);
}

int FaultyHostFs::Write(int fd, const char* bytes, std::size_t length,
                        std::size_t& done) {
  done = 0;
  if (const int error = Next()) {
    if (!crashed_) {
      RememberBeforeChange(fd);
      real_.Write(fd, bytes, length / 2, done);
      done = 0;
    }
    return error;
  }
  RememberBeforeChange(fd);
  return real_.Write(fd, bytes, length, done);
}

int FaultyHostFs::Sync(int fd) {
  if (const int error = Next()) return error;
  const int error = real_.Sync(fd);
  FileId id;
  if (error == 0 && IdOf(fd, id)) unsynced_.erase(id);
  return error;
}

int FaultyHostFs::Truncate(int fd, std::uintmax_t length) {
  if (const int error = Next()) return error;
  RememberBeforeChange(fd);
  return real_.Truncate(fd, length);
}

int FaultyHostFs::Close(int fd) {
  // A failing close releases the descriptor all the same, as on Linux.
  const int error = Next();
  open_.erase(fd);
  const int closed = real_.Close(fd);
  return error != 0 ? error : closed;
}

int FaultyHostFs::FileStat(int fd, HostStat& stat) {
  if (const int error = Next()) return error;
  return real_.FileStat(fd, stat);
}

int FaultyHostFs::SetMode(int fd, unsigned mode) {
  if (const int error = Next()) return error;
  return real_.SetMode(fd, mode);
}

int FaultyHostFs::LockExclusive(int fd) {
  if (const int error = Next()) return error;
  return real_.LockExclusive(fd);
}

int FaultyHostFs::Stat(const fs::path& path, HostStat& stat) {
  if (const int error = Next()) return error;
  return real_.Stat(path, stat);
}

int FaultyHostFs::LinkStat(const fs::path& path, HostStat& stat) {
  if (const int error = Next()) return error;
  return real_.LinkStat(path, stat);
}

int FaultyHostFs::RealPath(const fs::path& path, fs::path& real) {
  if (const int error = Next()) return error;
  return real_.RealPath(path, real);
}

int FaultyHostFs::Rename(const fs::path& from, const fs::path& to) {
  return Move(from, to, false);
}

int FaultyHostFs::RenameNoReplace(const fs::path& from, const fs::path& to) {
  return Move(from, to, true);
}

int FaultyHostFs::Move(const fs::path& from, const fs::path& to,
                       bool no_replace) {
  if (const int error = Next()) return error;
  if (read_only_) return EACCES;
  const int error =
      no_replace ? real_.RenameNoReplace(from, to) : real_.Rename(from, to);
  if (error == 0) Renamed(from, to);
  return error;
}

void FaultyHostFs::Renamed(const fs::path& from, const fs::path& to) {
  // The file that was at to is gone; the one at from lives on under to.
  std::erase_if(unsynced_,
                [&](const auto& item) { return item.second.path == to; });
  for (auto& [id, synced] : unsynced_) {
    if (synced.path == from) synced.path = to;
  }
  for (auto& [fd, path] : open_) {
    if (path == from) path = to;
  }
}

int FaultyHostFs::Unlink(const fs::path& path) {
  if (const int error = Next()) return error;
  if (read_only_) return EACCES;
  const int error = real_.Unlink(path);
  if (error == 0) {
    std::erase_if(unsynced_,
                  [&](const auto& item) { return item.second.path == path; });
  }
  return error;
}

int FaultyHostFs::SyncDirectory(const fs::path& dir) {
  if (const int error = Next()) return error;
  return real_.SyncDirectory(dir);
}

int FaultyHostFs::List(const fs::path& dir, std::vector<HostDirItem>& items) {
  items.clear();
  ++listings_;
  if (const int error = Next()) return error;
  return real_.List(dir, items);
}

int FaultyHostFs::ListNames(const fs::path& dir,
                            std::vector<HostDirItem>& items) {
  items.clear();
  ++listings_;
  if (const int error = Next()) return error;
  return real_.ListNames(dir, items);
}

}  // namespace ddz

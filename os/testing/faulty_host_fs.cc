/*
 * Passes host file calls on to real_ after asking Next, which decides whether a call fails,
 * crashes the machine or goes ahead. Beside the calls it keeps a journal: unsynced_ holds a
 * changed file's bytes as of its last sync, dir_changes_ the directory entries changed since
 * theirs. Writes, truncations, creating opens, renames and unlinks add to the journal, and
 * successful syncs take away from it. Crash plays what is left back onto the real disk, contents
 * first and then directory entries. The helpers use real_ directly, so their own work is neither
 * counted nor failed.
 */
#include "os/testing/faulty_host_fs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace ddz {
namespace fs = std::filesystem;

// open_, read_only_ and stat_times_ are left alone: descriptors opened before stay open in real_,
// and the two settings hold until they are set again. Clearing unsynced_ and dir_changes_ makes
// the present state the one a later crash returns to.
void FaultyHostFs::Reset() {
  calls_ = 0;
  listings_ = 0;
  writes_ = 0;
  armed_ = 0;
  torn_ = 0;
  errno_ = 0;
  crash_ = false;
  crashed_ = false;
  fault_hit_ = false;
  unsynced_.clear();
  dir_changes_.clear();
}

// n is compared with the count since the last Reset, not since this call: after 5 calls, n = 6
// hits the next one and n = 5 is not reached until a Reset.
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

void FaultyHostFs::PowerOff() {
  if (!crashed_) Crash();
}

void FaultyHostFs::TearWrite(int n) {
  armed_ = 0;
  torn_ = n;
}

// After a crash the count stands still and every call gets EIO. With FailCall(3, ENOSPC) the first
// two calls get 0, the third ENOSPC and the fourth 0 again, since only equality with armed_ sets
// the fault off.
int FaultyHostFs::Next() {
  if (crashed_) return EIO;
  ++calls_;
  if (calls_ != armed_) return 0;
  fault_hit_ = true;
  if (crash_) Crash();
  return errno_;
}

// Files are told apart by device and inode, as a path can come to name another file and a file can
// be renamed.
bool FaultyHostFs::IdOf(int fd, FileId& id) {
  HostStat stat;
  if (real_.FileStat(fd, stat) != 0) return false;
  id = {stat.device, stat.inode};
  return true;
}

// Must run before the bytes change. Only the first change after a sync stores anything; later ones
// find the id in unsynced_ and return, so the stored bytes stay those of the sync. A newly created
// file is stored as empty.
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

// Works through real_, as Next refuses every call from here on. Contents go back before names:
// synced.path is the file's name now, and undoing a rename first would leave it naming nothing or
// another file.
void FaultyHostFs::Crash() {
  crashed_ = true;
  for (const auto& [id, synced] : unsynced_) {
    int fd = -1;
    if (real_.Open(synced.path, O_WRONLY, fd) != 0) continue;
    FileId now;
    // The name may hold another file by now, whose content must not be overwritten.
    if (IdOf(fd, now) && now == id) {
      std::size_t put = 0;
      real_.Truncate(fd, 0);
      real_.WriteAt(fd, synced.bytes.data(), synced.bytes.size(), 0, put);
      real_.Sync(fd);
    }
    real_.Close(fd);
  }
  unsynced_.clear();
  // Newest first, as each undo expects the entries as its change left them: after creating a and
  // renaming it to b, b goes back to a before a is removed.
  for (auto change = dir_changes_.rbegin(); change != dir_changes_.rend();
       ++change)
    Undo(*change);
  dir_changes_.clear();
}

namespace {
// A directory's name in one spelling, with or without a separator at its
// end.
fs::path DirName(const fs::path& dir) {
  // The added x takes the place after a trailing separator: a/b and a/b/ both become a/b/x and
  // then a/b. SyncDirectory matches these names against dirs, so both sides go through here.
  return (dir / "x").lexically_normal().parent_path();
}
fs::path DirOf(const fs::path& path) { return DirName(path.parent_path()); }
}  // namespace

std::optional<FaultyHostFs::Entry> FaultyHostFs::EntryAt(const fs::path& path) {
  HostStat stat;
  if (real_.LinkStat(path, stat) != 0) return std::nullopt;
  Entry entry;
  if (stat.type == HostStat::Type::kLink) {
    std::error_code ec;
    entry.is_link = true;
    entry.link_target = fs::read_symlink(path, ec);
    return entry;
  }
  if (stat.type != HostStat::Type::kFile) return std::nullopt;
  entry.mode = stat.mode;
  // With unsynced changes the file's present bytes are not what the disk would hold, so the
  // remembered ones are taken.
  if (auto synced = unsynced_.find({stat.device, stat.inode});
      synced != unsynced_.end()) {
    entry.bytes = synced->second.bytes;
    return entry;
  }
  int fd = -1;
  if (real_.Open(path, O_RDONLY, fd) == 0) {
    entry.bytes.resize(static_cast<std::size_t>(stat.size));
    std::size_t got = 0;
    real_.ReadAt(fd, entry.bytes.data(), entry.bytes.size(), 0, got);
    entry.bytes.resize(got);
    real_.Close(fd);
  }
  return entry;
}

void FaultyHostFs::Restore(const fs::path& path, const Entry& entry) {
  if (entry.is_link) {
    std::error_code ec;
    fs::create_symlink(entry.link_target, path, ec);
    return;
  }
  int fd = -1;
  if (real_.Open(path, O_WRONLY | O_CREAT | O_EXCL, fd) != 0) return;
  std::size_t put = 0;
  real_.WriteAt(fd, entry.bytes.data(), entry.bytes.size(), 0, put);
  real_.SetMode(fd, entry.mode);
  real_.Sync(fd);
  real_.Close(fd);
}

// A create or rename is undone only while the name still holds the file concerned, an unlink only
// while the name is free.
void FaultyHostFs::Undo(const DirChange& change) {
  HostStat stat;
  const bool there = real_.LinkStat(change.path, stat) == 0;
  const bool same = there && FileId{stat.device, stat.inode} == change.id;
  switch (change.kind) {
    case DirChange::Kind::kCreate:
      // A directory that is lost takes what was made in it along.
      if (same && stat.type == HostStat::Type::kDirectory) {
        std::error_code ec;
        fs::remove_all(change.path, ec);
      } else if (same) {
        real_.Unlink(change.path);
      }
      break;
    case DirChange::Kind::kUnlink:
      if (!there && change.before) Restore(change.path, *change.before);
      break;
    case DirChange::Kind::kRename:
      if (!same) break;
      // Moving the file back frees the name for the entry that the rename replaced.
      real_.Rename(change.path, change.from);
      if (change.before) Restore(change.path, *change.before);
      break;
  }
}

void FaultyHostFs::NoteChange(DirChange change) {
  dir_changes_.push_back(std::move(change));
}

int FaultyHostFs::Open(const fs::path& path, int flags, int& fd) {
  return OpenNoting(path, flags, std::nullopt, fd);
}

int FaultyHostFs::OpenCreating(const fs::path& path, int flags, unsigned mode,
                               int& fd) {
  return OpenNoting(path, flags, mode, fd);
}

int FaultyHostFs::OpenNoting(const fs::path& path, int flags,
                             std::optional<unsigned> mode, int& fd) {
  fd = -1;
  if (const int error = Next()) return error;
  if (read_only_ && (flags & (O_WRONLY | O_RDWR | O_CREAT)) != 0) return EACCES;
  HostStat before;
  // O_CREAT also opens a file that exists; only a name that was absent before the open makes this
  // a create to be undone.
  const bool creates =
      (flags & O_CREAT) != 0 && real_.LinkStat(path, before) == ENOENT;
  const int error = mode ? real_.OpenCreating(path, flags, *mode, fd)
                         : real_.Open(path, flags, fd);
  if (error != 0) return error;
  open_[fd] = path;
  FileId id;
  if (creates && IdOf(fd, id)) {
    NoteChange({.kind = DirChange::Kind::kCreate,
                .path = path,
                .id = id,
                .dirs = {DirOf(path)}});
  }
  return 0;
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
    // When the failure is the crash itself, or comes after it, nothing may reach the disk.
    // Otherwise half the bytes go out, 3 of 7, and done is put back to 0 so that the caller isn't
    // told of them.
    if (!crashed_) {
      RememberBeforeChange(fd);
      real_.WriteAt(fd, bytes, length / 2, offset, done);
      done = 0;
    }
    return error;
  }
  // torn_ is 0 when no tear is armed, which the raised count never equals. Writes that Next fails
  // don't get here and are not in writes_.
  if (++writes_ == torn_) return Tear(fd, bytes, length, offset);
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
  if (++writes_ == torn_) return Tear(fd, bytes, length, std::nullopt);
  RememberBeforeChange(fd);
  return real_.Write(fd, bytes, length, done);
}

// The place of the write is worked out before Crash, which changes file sizes. fd has to be a
// descriptor of the system itself, since fcntl and lseek are called on it directly.
int FaultyHostFs::Tear(int fd, const char* bytes, std::size_t length,
                       std::optional<std::uintmax_t> offset) {
  fault_hit_ = true;
  RememberBeforeChange(fd);
  if (!offset) {
    const int flags = ::fcntl(fd, F_GETFL);
    HostStat stat;
    if (flags >= 0 && (flags & O_APPEND) != 0) {
      offset = real_.FileStat(fd, stat) == 0 ? stat.size : 0;
    } else {
      const off_t at = ::lseek(fd, 0, SEEK_CUR);
      offset = at < 0 ? 0 : static_cast<std::uintmax_t>(at);
    }
  }
  FileId id;
  const bool known = IdOf(fd, id);
  const fs::path path = open_[fd];
  Crash();
  // The half that reached the disk, where the file still is.
  int writer = -1;
  if (known && real_.Open(path, O_WRONLY, writer) == 0) {
    FileId now;
    if (IdOf(writer, now) && now == id) {
      std::size_t put = 0;
      // For a file synced at 100 bytes and grown to 150, an appended write of 10 puts 5 bytes at
      // offset 150; the 50 between read as zeros on a POSIX system.
      real_.WriteAt(writer, bytes, length / 2, *offset, put);
      real_.Sync(writer);
    }
    real_.Close(writer);
  }
  return EIO;
}

int FaultyHostFs::Sync(int fd) {
  if (const int error = Next()) return error;
  const int error = real_.Sync(fd);
  FileId id;
  // Only a successful sync makes the present bytes the ones to return to; the next change stores
  // them anew.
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
  // unsynced_ keeps its record: closing is no sync, and a later crash still takes the file's bytes
  // back.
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

void FaultyHostFs::SetStatTimes(const fs::path& path,
                                std::optional<std::time_t> seconds) {
  // Stat looks up the same normalised form, so a/./b and a/b share one entry.
  const fs::path key = path.lexically_normal();
  if (seconds) {
    stat_times_[key] = *seconds;
  } else {
    stat_times_.erase(key);
  }
}

int FaultyHostFs::Stat(const fs::path& path, HostStat& stat) {
  if (const int error = Next()) return error;
  const int error = real_.Stat(path, stat);
  const auto fake = stat_times_.find(path.lexically_normal());
  if (error == 0 && fake != stat_times_.end()) {
    stat.modified = stat.changed = fake->second;
    stat.modified_nanoseconds = stat.changed_nanoseconds = 0;
  }
  return error;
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
  // before has to be taken ahead of the rename, which destroys the entry at to. dirs is a set, so
  // a rename within one directory waits for a single sync.
  DirChange change{.kind = DirChange::Kind::kRename,
                   .path = to,
                   .from = from,
                   .before = EntryAt(to),
                   .dirs = {DirOf(from), DirOf(to)}};
  HostStat moved;
  const bool known = real_.LinkStat(from, moved) == 0;
  const int error =
      no_replace ? real_.RenameNoReplace(from, to) : real_.Rename(from, to);
  if (error != 0) return error;
  Renamed(from, to);
  if (known) {
    change.id = {moved.device, moved.inode};
    NoteChange(std::move(change));
  }
  return 0;
}

// The erasing comes first, since afterwards the moved file's record carries to as its path as
// well. What the replaced file had at its last sync is already in the change's before.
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
  DirChange change{.kind = DirChange::Kind::kUnlink,
                   .path = path,
                   .before = EntryAt(path),
                   .dirs = {DirOf(path)}};
  HostStat stat;
  if (real_.LinkStat(path, stat) == 0) change.id = {stat.device, stat.inode};
  const int error = real_.Unlink(path);
  if (error != 0) return error;
  std::erase_if(unsynced_,
                [&](const auto& item) { return item.second.path == path; });
  // A file created since the directory's last sync and removed again was
  // never on the disk.
  const auto created = std::find_if(
      dir_changes_.begin(), dir_changes_.end(), [&](const DirChange& c) {
        return c.kind == DirChange::Kind::kCreate && c.id == change.id &&
               c.path == path;
      });
  // Neither the create nor this unlink stays in the list, so a crash has nothing to undo for the
  // pair.
  if (created != dir_changes_.end()) {
    dir_changes_.erase(created);
    return 0;
  }
  NoteChange(std::move(change));
  return 0;
}

int FaultyHostFs::SyncDirectory(const fs::path& dir) {
  if (const int error = Next()) return error;
  const int error = real_.SyncDirectory(dir);
  if (error != 0) return error;
  // What was changed in the directory before the sync is durable now.
  const fs::path synced = DirName(dir);
  // After a/f was renamed to b/f, dirs holds a and b; a sync of a leaves b, and a crash still
  // undoes the rename until b is synced as well.
  for (DirChange& change : dir_changes_) change.dirs.erase(synced);
  std::erase_if(dir_changes_,
                [](const DirChange& change) { return change.dirs.empty(); });
  return 0;
}

// listings_ rises before Next is asked, so a failed listing counts as well, even after a crash,
// when calls_ stands still.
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

int FaultyHostFs::SetOwner(int fd, unsigned owner, unsigned group) {
  if (const int error = Next()) return error;
  return real_.SetOwner(fd, owner, group);
}

int FaultyHostFs::DeviceFacts(int fd, HostDevice& device) {
  if (const int error = Next()) return error;
  return real_.DeviceFacts(fd, device);
}

int FaultyHostFs::PollWritable(int fd, std::chrono::milliseconds timeout,
                               short& revents) {
  if (const int error = Next()) return error;
  return real_.PollWritable(fd, timeout, revents);
}

int FaultyHostFs::PrinterStatus(int fd, int& status) {
  if (const int error = Next()) return error;
  return real_.PrinterStatus(fd, status);
}

int FaultyHostFs::Read(int fd, char* out, std::size_t length,
                       std::size_t& done) {
  done = 0;
  if (const int error = Next()) return error;
  return real_.Read(fd, out, length, done);
}

int FaultyHostFs::Access(const fs::path& path, int how) {
  if (const int error = Next()) return error;
  if (read_only_ && (how & W_OK) != 0) return EACCES;
  return real_.Access(path, how);
}

int FaultyHostFs::MakeDirectory(const fs::path& path, unsigned mode) {
  if (const int error = Next()) return error;
  if (read_only_) return EACCES;
  if (const int error = real_.MakeDirectory(path, mode)) return error;
  HostStat stat;
  if (real_.LinkStat(path, stat) == 0) {
    // Noted like a created file: if the parent isn't synced before a crash, Undo removes the
    // directory with all that is in it.
    NoteChange({.kind = DirChange::Kind::kCreate,
                .path = path,
                .id = {stat.device, stat.inode},
                .dirs = {DirOf(path)}});
  }
  return 0;
}

int FaultyHostFs::RemoveDirectory(const fs::path& path) {
  if (const int error = Next()) return error;
  if (read_only_) return EACCES;
  return real_.RemoveDirectory(path);
}

int FaultyHostFs::SetModified(const fs::path& path, std::time_t seconds,
                              long nanoseconds) {
  if (const int error = Next()) return error;
  if (read_only_) return EACCES;
  return real_.SetModified(path, seconds, nanoseconds);
}

}  // namespace ddz

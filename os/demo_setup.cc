#include "os/demo_setup.h"

#include <fcntl.h>

#include <cerrno>
#include <system_error>

#include "os/program_data.h"

namespace ddz {
namespace fs = std::filesystem;
namespace {

// A failure of the copy: what failed, on which paths, with the errno value.
struct CopyFailure {
  std::string what;
};

[[noreturn]] void Fail(const char* what, int error, const fs::path& from,
                       const fs::path& to = {}) {
  const std::error_code code(error, std::generic_category());
  throw CopyFailure{to.empty()
                        ? fs::filesystem_error(what, from, code).what()
                        : fs::filesystem_error(what, from, to, code).what()};
}

// Copies the demo set into a directory, remembering every name it made so
// that a copy that fails can be taken back. Each file is written under a
// temporary name, flushed and only then given its own, so that even after
// a crash a file of the demo is whole or not there.
class DemoCopy {
 public:
  explicit DemoCopy(HostFs& host) : host_(host) {}

  // Copies the file or directory tree from to to; other kinds of file are
  // left out.
  void Copy(const HostDirItem& item, const fs::path& from, const fs::path& to) {
    if (item.stat.type == HostStat::Type::kDirectory) {
      CopyTree(from, to);
    } else if (item.stat.type == HostStat::Type::kFile) {
      CopyFile(from, to, item.stat.mode);
    } else {
      return;
    }
    // The copy gets its original's file time (the sample diskettes' dates
    // are part of the demo).
    if (const int error = host_.SetModified(to, item.stat.modified,
                                            item.stat.modified_nanoseconds))
      Fail("cannot set write time", error, to);
  }

  // Makes the names made so far durable.
  void SyncDirectories(const fs::path& dir) {
    for (const fs::path& made : made_directories_) {
      if (const int error = host_.SyncDirectory(made))
        Fail("cannot synchronize directory", error, made);
    }
    if (const int error = host_.SyncDirectory(dir))
      Fail("cannot synchronize directory", error, dir);
  }

  // Removes everything the copy made, the newest first.
  void TakeBack() {
    for (auto made = made_.rbegin(); made != made_.rend(); ++made) {
      if (made->is_directory) {
        host_.RemoveDirectory(made->path);
      } else {
        host_.Unlink(made->path);
      }
    }
    made_.clear();
  }

 private:
  struct Made {
    fs::path path;
    bool is_directory;
  };

  void CopyTree(const fs::path& from, const fs::path& to) {
    if (const int error = host_.MakeDirectory(to, 0777))
      Fail("cannot create directory", error, to);
    made_.push_back({to, true});
    made_directories_.push_back(to);
    std::vector<HostDirItem> items;
    if (const int error = host_.List(from, items))
      Fail("directory iterator cannot open directory", error, from);
    for (const HostDirItem& item : items)
      Copy(item, from / item.name, to / item.name);
  }

  void CopyFile(const fs::path& from, const fs::path& to, unsigned mode) {
    const fs::path temp =
        to.parent_path() / ("." + to.filename().string() + ".new");
    host_.Unlink(temp);  // one a crash left behind
    int in = -1;
    int out = -1;
    const auto fail = [&](int error) {
      if (in >= 0) host_.Close(in);
      if (out >= 0) {
        host_.Close(out);
        host_.Unlink(temp);
      }
      Fail("cannot copy file", error, from, to);
    };
    if (const int error = host_.Open(from, O_RDONLY, in)) fail(error);
    if (const int error =
            host_.OpenCreating(temp, O_WRONLY | O_CREAT | O_EXCL, 0600, out)) {
      out = -1;
      fail(error);
    }
    // The copy has its original's permissions.
    if (const int error = host_.SetMode(out, mode)) fail(error);
    std::string buffer(1 << 16, '\0');
    for (std::uintmax_t at = 0;;) {
      std::size_t got = 0;
      if (const int error =
              host_.ReadAt(in, buffer.data(), buffer.size(), at, got))
        fail(error);
      if (got == 0) break;
      at += got;
      for (std::size_t put = 0; put < got;) {
        std::size_t done = 0;
        if (const int error =
                host_.Write(out, buffer.data() + put, got - put, done))
          fail(error);
        put += done;
      }
    }
    if (const int error = host_.Sync(out)) fail(error);
    host_.Close(in);
    in = -1;
    // What was synced is on the disk: a close that fails loses nothing.
    host_.Close(out);
    out = -1;
    int error = host_.RenameNoReplace(temp, to);
    if (error == EINVAL || error == ENOSYS) {
      // A file system that cannot refuse: the name was free a moment ago.
      error = host_.Rename(temp, to);
    }
    if (error != 0) {
      host_.Unlink(temp);
      Fail("cannot copy file", error, from, to);
    }
    made_.push_back({to, false});
  }

  HostFs& host_;
  std::vector<Made> made_;
  std::vector<fs::path> made_directories_;
};

}  // namespace

std::vector<fs::path> DemoSetDirectories() {
  std::vector<fs::path> dirs = ProgramDataDirectories();
  for (fs::path& dir : dirs) dir /= "demo";
  return dirs;
}

std::string SetUpDemo(const std::vector<fs::path>& sources, const fs::path& dir,
                      HostFs& host) {
  const fs::path* source = nullptr;
  DemoCopy copy(host);
  try {
    for (const fs::path& candidate : sources) {
      HostStat stat;
      const int error = host.Stat(candidate, stat);
      if (error == 0 && stat.type == HostStat::Type::kDirectory) {
        source = &candidate;
        break;
      }
      // A demo set that is there but cannot be looked at is no missing one.
      if (error != 0 && error != ENOENT && error != ENOTDIR)
        Fail("cannot open the demo set", error, candidate);
    }
    if (source == nullptr) return "die Beispieldaten sind nicht installiert";
    std::vector<HostDirItem> items;
    if (const int error = host.List(*source, items))
      Fail("directory iterator cannot open directory", error, *source);
    for (const HostDirItem& item : items) {
      const fs::path target = dir / item.name;
      HostStat stat;
      const int error = host.LinkStat(target, stat);
      if (error == 0) {
        return target.string() + " gibt es schon; nichts wurde angelegt";
      }
      if (error != ENOENT) Fail("cannot copy file", error, target);
    }
    for (const HostDirItem& item : items)
      copy.Copy(item, *source / item.name, dir / item.name);
    copy.SyncDirectories(dir);
  } catch (const CopyFailure& failure) {
    // Either the whole demo or none of it.
    copy.TakeBack();
    return failure.what;
  }
  return {};
}

}  // namespace ddz

#include "preview/host_output.h"

#include <fcntl.h>

#include <cerrno>

#include "os/drives/random_names.h"

namespace ddz::preview {
namespace fs = std::filesystem;

int MakeDirectories(HostFs& host, const fs::path& dir) {
  HostStat info;
  int error = host.Stat(dir, info);
  if (error != ENOENT) return error;
  const fs::path parent = dir.parent_path();
  if (!parent.empty() && parent != dir) {
    if ((error = MakeDirectories(host, parent)) != 0) return error;
  }
  error = host.MakeDirectory(dir, 0777);
  if (error == EEXIST) return 0;
  // The new directory lasts, and the files written into it with it.
  if (error == 0) error = host.SyncDirectory(parent.empty() ? "." : parent);
  return error;
}

int CreateTemporary(HostFs& host, const fs::path& dir, std::string_view stem,
                    unsigned mode, fs::path& temp, int& fd) {
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    temp = dir / (std::string(stem) + RandomLetters(6));
    error = host.OpenCreating(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              mode, fd);
  }
  return error;
}

int WriteWhole(HostFs& host, int fd, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t done = 0;
    if (const int error =
            host.Write(fd, bytes.data() + at, bytes.size() - at, done)) {
      return error;
    }
    if (done == 0) return EIO;
    at += done;
  }
  return 0;
}

int ReadWholeFile(HostFs& host, const fs::path& path, std::string& bytes) {
  int fd = -1;
  int error = host.Open(path, O_RDONLY | O_CLOEXEC, fd);
  if (error != 0) return error;
  // In order, from the start: a pipe or a device (process substitution,
  // /dev/stdin) has no offsets to read at. A directory fails the read.
  char buffer[1 << 16];
  for (;;) {
    std::size_t done = 0;
    if ((error = host.Read(fd, buffer, sizeof buffer, done)) != 0 || done == 0)
      break;
    bytes.append(buffer, done);
  }
  const int closed = host.Close(fd);
  return error != 0 ? error : closed;
}

Written WriteTemporary(HostFs& host, const fs::path& dir, std::string_view stem,
                       unsigned mode, std::string_view bytes, fs::path& temp) {
  int fd = -1;
  if (const int error = CreateTemporary(host, dir, stem, mode, temp, fd))
    return {Written::Step::kCreate, error};
  int error = WriteWhole(host, fd, bytes);
  if (error == 0) error = host.Sync(fd);
  const int closed = host.Close(fd);
  if (error == 0) error = closed;
  if (error != 0) {
    host.Unlink(temp);
    return {Written::Step::kWrite, error};
  }
  return {};
}

Written ReplaceFile(HostFs& host, const fs::path& target,
                    std::string_view temp_stem, unsigned mode,
                    std::string_view bytes) {
  const fs::path dir =
      target.has_parent_path() ? target.parent_path() : fs::path(".");
  fs::path temp;
  const Written written =
      WriteTemporary(host, dir, temp_stem, mode, bytes, temp);
  if (written.error != 0) return written;
  if (const int error = host.Rename(temp, target)) {
    host.Unlink(temp);
    return {Written::Step::kRename, error};
  }
  // Makes the rename itself durable; the new version is in place already,
  // so a directory that cannot be synced is no failure of the replacement.
  host.SyncDirectory(dir);
  return {};
}

}  // namespace ddz::preview

/*
 * Reads a regular file into a string through a HostFs: opens it, checks type and size on the open
 * descriptor, then reads by offset up to that size or an early end.
 */
#include "os/files/plain_file.h"

#include <fcntl.h>

#include "os/runtime_error.h"

namespace ddz {

std::string ReadPlainFile(HostFs& host, const std::filesystem::path& path) {
  int fd = -1;
  if (const int error = host.Open(path, O_RDONLY | O_NONBLOCK, fd))
    ThrowErrno(error, path.string());
  // Made once the open has succeeded, so every later throw closes the descriptor too.
  struct Closer {
    HostFs& host;
    int fd;
    ~Closer() { host.Close(fd); }
  } closer{host, fd};
  HostStat stat;
  if (const int error = host.FileStat(fd, stat))
    ThrowErrno(error, path.string());
  if (stat.type != HostStat::Type::kFile)
    throw RuntimeError(err::kPathFileAccessError, path.string());
  // Bytes appended after the FileStat are not read.
  std::string bytes(static_cast<std::size_t>(stat.size), '\0');
  std::size_t have = 0;
  while (have < bytes.size()) {
    std::size_t done = 0;
    if (const int error = host.ReadAt(fd, bytes.data() + have,
                                      bytes.size() - have, have, done))
      ThrowErrno(error, path.string());
    if (done == 0) break;  // it became shorter meanwhile
    have += done;
  }
  bytes.resize(have);
  return bytes;
}

}  // namespace ddz

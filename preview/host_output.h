// The preview's files through the host file seam: directories made, a
// whole file read, and a file replaced in one step (a temporary file
// beside it, synced and renamed over it), so that a crash or a failing
// disk leaves the old file or the new one, never part of one.
#ifndef DDZ_PREVIEW_HOST_OUTPUT_H_
#define DDZ_PREVIEW_HOST_OUTPUT_H_

#include <filesystem>
#include <string>
#include <string_view>

#include "os/files/host_fs.h"

namespace ddz::preview {

// Makes dir and the directories above it that are missing: 0 or the errno
// of the failure.
int MakeDirectories(HostFs& host, const std::filesystem::path& dir);

// Makes a new file "<stem><six random letters>" in dir, open for writing,
// with the permission bits mode (less the umask).
int CreateTemporary(HostFs& host, const std::filesystem::path& dir,
                    std::string_view stem, unsigned mode,
                    std::filesystem::path& temp, int& fd);

// Writes all bytes at the descriptor's position.
int WriteWhole(HostFs& host, int fd, std::string_view bytes);

// The whole content of the file at path (a plain file, a pipe or a
// device): 0 or the errno of the failure.
int ReadWholeFile(HostFs& host, const std::filesystem::path& path,
                  std::string& bytes);

struct Written {
  enum class Step { kNone, kCreate, kWrite, kRename };
  Step failed = Step::kNone;  // the step that failed
  int error = 0;              // its errno; 0 when the file is written
};

// Writes bytes to a new temporary file in dir (see CreateTemporary), synced
// and closed, its name in temp; a failure removes it again.
Written WriteTemporary(HostFs& host, const std::filesystem::path& dir,
                       std::string_view stem, unsigned mode,
                       std::string_view bytes, std::filesystem::path& temp);

// Puts bytes in place of the file target (or as a new one): written to a
// temporary file beside it named after temp_stem and renamed over it, the
// directory synced (where it can be). A failure removes the temporary file
// again.
Written ReplaceFile(HostFs& host, const std::filesystem::path& target,
                    std::string_view temp_stem, unsigned mode,
                    std::string_view bytes);

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_HOST_OUTPUT_H_

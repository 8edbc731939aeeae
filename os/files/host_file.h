// HostFile: an open plain file on the host, read and written through the
// HostFs seam, closed when it goes out of scope.
#ifndef DDZ_OS_FILES_HOST_FILE_H_
#define DDZ_OS_FILES_HOST_FILE_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "os/files/host_fs.h"

namespace ddz {

// An open file on the host, closed when it goes out of scope.
class HostFile {
 public:
  enum class Mode {
    kRead,
    kReadWrite,
    kCreateReadWrite,  // created when missing
    kAppend,           // created when missing
    kCreateNew,        // a new file; refused when the name exists
  };
  // Only plain files are opened; a pipe, device or directory is error 75.
  // A file is never created through a dangling symbolic link (error 75).
  HostFile(const std::filesystem::path& path, Mode mode,
           HostFs& host = PosixHostFs());
  ~HostFile();
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  std::uintmax_t Size() const;
  // Reads up to length bytes at offset (fewer at the end of the file).
  std::string ReadAt(std::uintmax_t offset, std::size_t length) const;
  void WriteAt(std::uintmax_t offset, std::string_view bytes);
  void Write(std::string_view bytes);  // at the end (append) or the position
  void Truncate(std::uintmax_t length);
  void Sync();
  void Close();
  int fd() const { return fd_; }
  const std::filesystem::path& path() const { return path_; }
  HostFs& host() const { return *host_; }

 private:
  std::filesystem::path path_;
  HostFs* host_;
  int fd_ = -1;
};

}  // namespace ddz

#endif  // DDZ_OS_FILES_HOST_FILE_H_

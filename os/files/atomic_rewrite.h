// AtomicRewrite: a new version of a file written beside it and renamed
// over it in one step.
#ifndef DDZ_OS_FILES_ATOMIC_REWRITE_H_
#define DDZ_OS_FILES_ATOMIC_REWRITE_H_

#include <filesystem>
#include <optional>
#include <string_view>

#include "os/files/host_file.h"
#include "os/files/host_fs.h"

namespace ddz {

// Writes a new version of a file beside it and puts it in place in one
// step: a crash leaves the old file or the new one, never neither. The
// temporary file (a stale one is replaced) is flushed to disk before the
// rename; without Commit it is removed again.
class AtomicRewrite {
 public:
  // durable false: a scratch file, put in place by the rename alone,
  // nothing flushed to disk.
  AtomicRewrite(std::filesystem::path target, std::filesystem::path temp,
                HostFs& host = PosixHostFs(), bool durable = true);
  ~AtomicRewrite();
  AtomicRewrite(const AtomicRewrite&) = delete;
  AtomicRewrite& operator=(const AtomicRewrite&) = delete;

  void Write(std::string_view bytes);
  void Commit();
  HostFile& file() { return *file_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  HostFs* host_;
  std::optional<HostFile> file_;
  bool committed_ = false;
  bool durable_ = true;
};

}  // namespace ddz

#endif  // DDZ_OS_FILES_ATOMIC_REWRITE_H_

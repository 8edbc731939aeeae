/*
 * Builds run-time errors from a number and a detail text, and maps the system's errno values to
 * those numbers so that ThrowErrno can raise them.
 */
#include "os/runtime_error.h"

#include <cerrno>

namespace ddz {

// Number 25 with the detail "printer" reads "ERR 25: printer"; with an empty detail it is just
// "ERR 25".
RuntimeError::RuntimeError(int number, const std::string& detail)
    : std::runtime_error("ERR " + std::to_string(number) +
                         (detail.empty() ? "" : ": " + detail)),
      number_(number) {}

int ErrorNumberFromErrno(int errno_value) {
  switch (errno_value) {
    case ENOENT:
      return err::kFileNotFound;
    case ENOTDIR:
      return err::kPathNotFound;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return err::kDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return err::kPermissionDenied;
    case EISDIR:
      return err::kPathFileAccessError;  // a directory where a file belongs
    case EXDEV:
      return err::kRenameAcrossDisks;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return err::kBadFileName;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EAGAIN:
      return err::kDiskNotReady;
    case EEXIST:
      return err::kFileAlreadyExists;
    case ENOMEM:
      return err::kOutOfMemory;
    case EMFILE:
    case ENFILE:
      return 67;  // too many files
    // An errno not listed above, such as EIO, counts as a device I/O error, so each value gets
    // some number.
    default:
      return err::kDeviceIoError;
  }
}

void ThrowErrno(int errno_value, const std::string& detail) {
  throw RuntimeError(ErrorNumberFromErrno(errno_value), detail);
}

}  // namespace ddz

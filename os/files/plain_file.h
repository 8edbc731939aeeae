// A whole plain file read in one go through the host file seam, with as few
// host calls as that takes (open, one look at it, the reads, close): for
// commands that read many files one after another.
#ifndef DDZ_OS_FILES_PLAIN_FILE_H_
#define DDZ_OS_FILES_PLAIN_FILE_H_

#include <filesystem>
#include <string>

#include "os/files/host_fs.h"

namespace ddz {

// The bytes of the file at path. A directory, pipe or device is error 75
// (a pipe does not hold up the open); a host failure its run-time error.
std::string ReadPlainFile(HostFs& host, const std::filesystem::path& path);

}  // namespace ddz

#endif  // DDZ_OS_FILES_PLAIN_FILE_H_

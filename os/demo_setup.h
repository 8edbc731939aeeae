// The demo data of the program: sample catalogues and two sample diskettes,
// copied from the installed demo set into a working directory.
#ifndef DDZ_OS_DEMO_SETUP_H_
#define DDZ_OS_DEMO_SETUP_H_

#include <filesystem>
#include <string>
#include <vector>

#include "os/files/host_fs.h"

namespace ddz {

// Where the demo set is looked for, in order: the demo/ of each of the
// program's data directories.
std::vector<std::filesystem::path> DemoSetDirectories();

// Copies the demo set from the first of sources that exists into dir, file
// times kept (the sample diskettes' dates are part of the demo). Nothing is
// replaced: when a name of the demo already exists in dir, nothing is
// copied, and a copy that fails takes back what it made: the demo is there
// whole or not at all. Returns an error text (UTF-8), empty on success.
std::string SetUpDemo(const std::vector<std::filesystem::path>& sources,
                      const std::filesystem::path& dir,
                      HostFs& host = PosixHostFs());

}  // namespace ddz

#endif  // DDZ_OS_DEMO_SETUP_H_

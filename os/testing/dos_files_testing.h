// Test helpers that give a machine's file services another host file system
// or other data directories, keeping the working directory, the drives and
// everything else as they are.
#ifndef DDZ_OS_TESTING_DOS_FILES_TESTING_H_
#define DDZ_OS_TESTING_DOS_FILES_TESTING_H_

#include <filesystem>
#include <vector>

#include "os/files/dos_files.h"
#include "os/files/host_fs.h"

namespace ddz {

// From now on every host call of files goes through host. The files are
// made anew around it: what was set on them beyond the working directory,
// the drives, mtools, the data directories and whether listings are kept
// (the scratch files, say) is to be set again.
void UseHost(DosFiles& files, HostFs& host);
// From now on the program's read-only data is looked for in dirs only.
void SetDataDirectories(DosFiles& files,
                        std::vector<std::filesystem::path> dirs);

}  // namespace ddz

#endif  // DDZ_OS_TESTING_DOS_FILES_TESTING_H_

#include "os/testing/dos_files_testing.h"

#include <utility>

namespace ddz {

void UseHost(DosFiles& files, HostFs& host) {
  files = DosFiles(files.WorkDir(), files.Drives(), files.mtools(), host,
                   files.DataDirectories());
}

void SetDataDirectories(DosFiles& files,
                        std::vector<std::filesystem::path> dirs) {
  files = DosFiles(files.WorkDir(), files.Drives(), files.mtools(),
                   files.Host(), std::move(dirs));
}

}  // namespace ddz

/*
 * Rebuilds a DosFiles in place with one argument of its constructor replaced.
 */
#include "os/testing/dos_files_testing.h"

#include <utility>

namespace ddz {

void UseHost(DosFiles& files, HostFs& host) {
  // Read before the assignment, which replaces the object holding the setting; it is not among the
  // constructor's arguments.
  const bool keeps = files.KeepsListings();
  files = DosFiles(files.WorkDir(), files.Drives(), files.mtools(), host,
                   files.DataDirectories());
  files.KeepListings(keeps);
}

void SetDataDirectories(DosFiles& files,
                        std::vector<std::filesystem::path> dirs) {
  const bool keeps = files.KeepsListings();
  files = DosFiles(files.WorkDir(), files.Drives(), files.mtools(),
                   files.Host(), std::move(dirs));
  files.KeepListings(keeps);
}

}  // namespace ddz

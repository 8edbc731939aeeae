// The commands of the command line that work on the catalogues without a
// screen (--search, --read-in, --export, --import).
#ifndef DDZ_APP_COLLECTION_RUN_H_
#define DDZ_APP_COLLECTION_RUN_H_

#include "app/command_line.h"
#include "os/files/dos_files.h"
#include "os/settings.h"

namespace ddz {

// Runs the request's command in work_dir, with the drives and the mtools
// search path of the settings, printing to standard output and standard error;
// returns the exit status (a run-time error is reported and gives 1).
int RunCollectionCommand(const StartRequest& request, const Settings& settings,
                         const std::filesystem::path& work_dir);

}  // namespace ddz

#endif  // DDZ_APP_COLLECTION_RUN_H_

// "--read-in FILE.KAT SOURCE...": diskette images, floppy devices or
// directories read into a file catalogue one after another, each as one
// diskette, with the entries the read-in screen stores for it.
#ifndef DDZ_COLLECTION_READ_IN_SOURCES_H_
#define DDZ_COLLECTION_READ_IN_SOURCES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collection/command_context.h"

namespace ddz {

// Whether a disk name (UTF-8) given by the user can be stored as the
// read-in screen stores one: 1 to 8 characters its field accepts, not
// beginning with a blank. Gives why not, or "" when it can.
std::string DiskNameProblem(std::string_view name);

// The disk name of a source without one given: its volume label (CP437),
// else its file name without the extension, in capitals, cut to 8
// characters, characters the read-in refuses replaced by "_".
std::string DiskNameOf(std::string_view volume_label,
                       const std::filesystem::path& source);

// Reads the sources in order into the catalogue (a DOS name of the working
// directory, created when missing), reporting one line per source on
// standard error once its entries are stored. Each diskette's entries are
// appended whole (those of diskettes read within half a second together),
// so a failure leaves the catalogue as it was before the diskettes of that
// append, names the first of them and ends the run. A source that is not
// ready is reported and passed over. The 150th entry ends the run, naming
// the first source not wholly read. name
// (UTF-8, checked by the caller) is the disk name of a single source.
// Returns kExitDone when every source was read, else kExitNothingOrStopped.
int ReadInSources(const CommandContext& context, std::string_view catalogue,
                  const std::vector<std::string>& sources,
                  const std::optional<std::string>& name);

}  // namespace ddz

#endif  // DDZ_COLLECTION_READ_IN_SOURCES_H_

// "--search PATTERN": every file catalogue and label catalogue of the
// working directory searched at once, one line per hit on standard output.
#ifndef DDZ_COLLECTION_SEARCH_CATALOGUES_H_
#define DDZ_COLLECTION_SEARCH_CATALOGUES_H_

#include <string_view>

#include "collection/command_context.h"

namespace ddz {

// pattern (UTF-8) is a DOS wildcard for the name and extension of a file
// entry and a text found anywhere, without regard to case, in the program
// name, version, disk name, category or comments of a label record. Hits
// come by catalogue in name order, then by their place in it. A catalogue
// that cannot be read is reported and passed over. Nothing is written.
// Returns kExitDone when something was found, otherwise
// kExitNothingOrStopped.
int SearchCatalogues(const CommandContext& context, std::string_view pattern);

}  // namespace ddz

#endif  // DDZ_COLLECTION_SEARCH_CATALOGUES_H_

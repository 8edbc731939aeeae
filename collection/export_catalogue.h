// "--export FILE": a label catalogue (.ETT) or a file catalogue (.KAT) as
// CSV on standard output.
#ifndef DDZ_COLLECTION_EXPORT_CATALOGUE_H_
#define DDZ_COLLECTION_EXPORT_CATALOGUE_H_

#include <string_view>

#include "collection/command_context.h"

namespace ddz {

// Writes the catalogue named (UTF-8, a name of the working directory whose
// extension says its kind) as CSV in UTF-8 with CR LF line ends: a header
// row of the column names, then one row per record or entry, every field
// as the screens show it without its trailing blanks. A file entry is
// split into its disk name, file name, extension, size ("<DIR>" for a
// subdirectory), date and time. A missing catalogue is error 53. Nothing
// is written to the disk.
int ExportCatalogue(const CommandContext& context, std::string_view name);

}  // namespace ddz

#endif  // DDZ_COLLECTION_EXPORT_CATALOGUE_H_

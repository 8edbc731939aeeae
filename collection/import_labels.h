// "--import FILE.csv FILE.ETT": the rows of a CSV file appended to a label
// catalogue as records.
#ifndef DDZ_COLLECTION_IMPORT_LABELS_H_
#define DDZ_COLLECTION_IMPORT_LABELS_H_

#include <string_view>

#include "collection/command_context.h"

namespace ddz {

// Reads the CSV file csv_path (a host path, UTF-8, as --export writes it:
// a header row naming the columns in any order, then one row per record)
// and appends a record per row to the catalogue (a DOS name of the working
// directory, created when missing). Every field is checked as the entry
// form checks what is typed into it: no more characters than the field
// holds, only characters its editor accepts, and a record must have a
// DiskNr. Every bad row is reported with its line and reason, and then
// nothing at all is written. The new records are written together with
// the old ones into a new version of the catalogue that replaces it in one
// step, so a failure on the way leaves it as it was.
int ImportLabels(const CommandContext& context, std::string_view csv_path,
                 std::string_view catalogue);

}  // namespace ddz

#endif  // DDZ_COLLECTION_IMPORT_LABELS_H_

// The columns of the CSV form of the catalogues: a label record's twelve
// fields under their own names, and a file entry's columns under the names
// the file search gives them.
#ifndef DDZ_COLLECTION_CSV_COLUMNS_H_
#define DDZ_COLLECTION_CSV_COLUMNS_H_

#include <array>
#include <string_view>

#include "records/label_record.h"

namespace ddz {

// Field 1 to 12 of a label record is column 0 to 11.
inline constexpr std::array<std::string_view, kLabelFieldCount> kLabelColumns =
    {"DiskNr",   "DiskBox",    "ProgrammName", "Version",
     "DiskName", "Kategorie",  "DiskGesamt",   "DiskXvonY",
     "DiskTyp",  "Kommentar1", "Kommentar2",   "Kommentar3"};

inline constexpr std::array<std::string_view, 6> kFileEntryColumns = {
    "Ident", "Dateiname", "Extent", "Grösse", "Datum", "Zeit"};

}  // namespace ddz

#endif  // DDZ_COLLECTION_CSV_COLUMNS_H_

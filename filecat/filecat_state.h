// What the file-catalogue screens keep for the whole run. Each screen that
// uses the table fills it afresh and empties it on every way out.
#ifndef DDZ_FILECAT_FILECAT_STATE_H_
#define DDZ_FILECAT_FILECAT_STATE_H_

#include <string>
#include <vector>

namespace ddz {

// FileEntryTable: file-catalogue entries of 50 characters in slots 1 to 150
// (slot 0 is unused).
using FileEntryTable = std::vector<std::string>;

struct FileCatalogueState {
  FileEntryTable file_entry_table = FileEntryTable(151);
};

}  // namespace ddz

#endif  // DDZ_FILECAT_FILECAT_STATE_H_

// The catalogues of the working directory as the command line finds them:
// file catalogues (*.KAT) and label catalogues (*.ETT), any letter case,
// in name order, and the columns of a file catalogue's entry.
#ifndef DDZ_COLLECTION_CATALOGUE_FILES_H_
#define DDZ_COLLECTION_CATALOGUE_FILES_H_

#include <string>
#include <string_view>
#include <vector>

#include "os/files/dos_files.h"

namespace ddz {

enum class CatalogueKind { kFile, kLabel };

struct CatalogueOnDisk {
  CatalogueKind kind;
  std::string host_name;  // as the directory holds it (UTF-8)
  std::filesystem::path path;
};

// Every catalogue of the working directory, in the directory's name order.
std::vector<CatalogueOnDisk> CataloguesIn(const DosFiles& files);

// The kind a DOS name's extension gives, or nothing for another one.
std::optional<CatalogueKind> KindOfName(std::string_view dos_name);

// The columns of a file entry (CP437, blanks at their ends removed): the
// disk name of columns 1-8, the file name of 10-17, the extension of 19-21,
// the size (or "<DIR>") of 22-30 (or further, for a size of ten digits or
// more), and the date and the time behind them.
struct FileEntryColumns {
  std::string disk;
  std::string name;
  std::string extension;
  std::string size;
  std::string date;
  std::string time;
};
FileEntryColumns ColumnsOfEntry(std::string_view entry);

}  // namespace ddz

#endif  // DDZ_COLLECTION_CATALOGUE_FILES_H_

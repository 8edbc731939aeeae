// File-catalogue files: one entry per CR LF line, the disk name in columns
// 1-8, "/" in column 9 and the directory listing's line for the file from
// column 10 (file name 10-17, extension 19-21, size 22-30, date, time).
// The entry lists of the screens hold 50-column slots, like the table.
#ifndef DDZ_FILECAT_FILE_ENTRIES_H_
#define DDZ_FILECAT_FILE_ENTRIES_H_

#include <string>
#include <string_view>
#include <vector>

#include "filecat/filecat_state.h"
#include "os/files/dos_files.h"

namespace ddz {

inline constexpr int kMaxFileEntries = 150;
inline constexpr std::size_t kEntryWidth = 50;

// The text of a table slot: the entry padded with blanks or cut to 50.
std::string SlotText(std::string_view entry);

// Every entry of the file-catalogue file name, read item by item as the
// program reads its text files. More than 150 items is error 9, a missing
// file error 53.
std::vector<std::string> ReadFileEntries(const DosFiles& files,
                                         std::string_view name);
// The same from the file's bytes, read by the caller, as parts of them
// (the bytes must outlive them); name is for the error only.
std::vector<std::string_view> FileEntryViews(std::string_view bytes,
                                             std::string_view name);

// Rewrites the file name with the entries as 50-column lines, through a
// temporary file renamed over it, so a failure leaves the old file whole.
void RewriteFileEntries(DosFiles& files, std::string_view name,
                        const std::vector<std::string>& entries);

// Fills slots 1 to n of the table with the entries (n = their number) and
// blanks the rest.
void FillTable(FileEntryTable& table, const std::vector<std::string>& entries);

// Empties the table (151 blank slots) when it goes out of scope, on every
// way out of a screen, so that no entry survives into the next one.
class TableEmptier {
 public:
  explicit TableEmptier(FileEntryTable& table) : table_(table) {}
  ~TableEmptier();
  TableEmptier(const TableEmptier&) = delete;
  TableEmptier& operator=(const TableEmptier&) = delete;

 private:
  FileEntryTable& table_;
};

}  // namespace ddz

#endif  // DDZ_FILECAT_FILE_ENTRIES_H_

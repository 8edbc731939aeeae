// The entries one diskette gives a file catalogue: its directory listing
// read item by item, the four header items skipped, one entry per item up
// to the closing line, each the disk name padded to 8, "/" and the item.
#ifndef DDZ_FILECAT_DISKETTE_ENTRIES_H_
#define DDZ_FILECAT_DISKETTE_ENTRIES_H_

#include <string>
#include <string_view>
#include <vector>

namespace ddz {

// The longest disk name of an entry.
inline constexpr std::size_t kDiskNameLength = 8;

struct DisketteEntries {
  std::vector<std::string> entries;
  // The catalogue reached its 150th entry with the last of them; the
  // listing's further items were not taken.
  bool catalogue_full = false;
};

// The entries of the listing file's bytes for a catalogue that holds total
// entries already; total grows by their number. A listing of more than 150
// items is error 9 (nothing is taken).
DisketteEntries EntriesOfListing(std::string_view listing,
                                 std::string_view disk_name, int& total);

// The entries as the catalogue file stores them: each line ended by CR LF.
std::string CatalogueLines(const std::vector<std::string>& entries);

}  // namespace ddz

#endif  // DDZ_FILECAT_DISKETTE_ENTRIES_H_

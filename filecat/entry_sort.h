// The order of "Dateien Sortieren": entries ascending by their whole
// 50-column text, the letters a to z taken as capitals.
#ifndef DDZ_FILECAT_ENTRY_SORT_H_
#define DDZ_FILECAT_ENTRY_SORT_H_

#include <string>
#include <vector>

namespace ddz {

// The key an entry sorts by: its 50-column slot with a to z in capitals;
// keys compare byte by byte as unsigned CP437 codes, so the blanks of the
// padding come before letters and digits, and umlauts after them.
std::string SortKey(const std::string& slot);

// Sorts slots 1 to n (slot 0 is not used) with an iterative quicksort that
// keeps the longer part of each split on a stack. Entries whose keys are
// equal end up in the order this particular partitioning leaves them, which
// users see in the file, so the steps must stay exactly as they are.
void SortEntrySlots(std::vector<std::string>& slots, int n);

}  // namespace ddz

#endif  // DDZ_FILECAT_ENTRY_SORT_H_

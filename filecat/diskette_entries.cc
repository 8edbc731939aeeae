/*
 * Turns a diskette's directory listing into catalogue entries and joins entries into the text a
 * catalogue file holds, while the caller's running total carries the 150-entry limit from diskette
 * to diskette.
 */
#include "filecat/diskette_entries.h"

#include "filecat/file_entries.h"
#include "os/dir_listing.h"
#include "os/files/text_items.h"
#include "os/runtime_error.h"

namespace ddz {
namespace {

// Items 1 to 4 of a listing are its header.
constexpr std::size_t kListingHeader = 4;

}  // namespace

DisketteEntries EntriesOfListing(std::string_view listing,
                                 std::string_view disk_name, int& total) {
  const std::vector<std::string> items = ReadTextItems(listing);
  if (items.size() > kMaxFileEntries) {
    throw RuntimeError(err::kSubscriptOutOfRange, "Datei.INT");
  }
  std::string name(disk_name);
  // Pads or cuts to 8, so that "/" lands in column 9.
  name.resize(kDiskNameLength, ' ');
  DisketteEntries result;
  for (std::size_t k = kListingHeader; k < items.size(); ++k) {
    if (IsClosingLine(items[k])) break;
    result.entries.push_back(name + "/" + items[k]);
    // Tested after the append: a total of 148 takes two more entries, and the second sets
    // catalogue_full even if the listing ends there.
    if (++total >= kMaxFileEntries) {
      result.catalogue_full = true;
      break;
    }
  }
  return result;
}

std::string CatalogueLines(const std::vector<std::string>& entries) {
  std::string lines;
  for (const std::string& entry : entries) lines += entry + "\r\n";
  return lines;
}

}  // namespace ddz

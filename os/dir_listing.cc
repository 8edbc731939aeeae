#include "os/dir_listing.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "os/cp437.h"

namespace ddz {
namespace {

std::string PadRight(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

std::string DateAndTime(std::time_t modified) {
  std::tm local{};
  if (localtime_r(&modified, &local) == nullptr) local = std::tm{};
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%02d  %02d:%02d", local.tm_mday,
                local.tm_mon + 1, local.tm_year % 100, local.tm_hour,
                local.tm_min);
  return text;
}

}  // namespace

std::string DirectoryEntryLine(const DosDirEntry& entry) {
  const auto dot = entry.dos_name.find('.');
  std::string base = entry.dos_name.substr(0, dot);
  std::string ext =
      dot == std::string::npos ? std::string{} : entry.dos_name.substr(dot + 1);
  // A size of more digits than the 9 columns keeps one blank before it
  // and takes the columns it needs; the date moves right.
  const std::string digits = std::to_string(entry.size);
  std::string size = entry.is_directory  ? std::string(" <DIR>   ")
                     : digits.size() > 9 ? " " + digits
                                         : PadLeft(digits, 9);
  return PadRight(base, 8) + " " + PadRight(ext, 3) + size + "  " +
         DateAndTime(entry.modified);
}

std::vector<std::string> DirectoryListingLines(char drive,
                                               std::vector<DosDirEntry> entries,
                                               std::uintmax_t free_bytes,
                                               std::string_view volume_label) {
  const std::string letter(1, ToUpperAZ(drive));
  // The listing is read back item by item, and a comma ends an item: a
  // label with one (a FAT label may have it) would make the header five
  // items long and its rest an entry.
  std::string label(volume_label);
  std::replace(label.begin(), label.end(), ',', ' ');
  std::vector<std::string> lines = {
      "",
      " Datenträger in Laufwerk "_cp + letter +
          (label.empty() ? std::string(" hat keine Bezeichnung")
                         : " ist " + label),
      " Verzeichnis von " + letter + ":\\",
      "",
  };
  std::stable_partition(entries.begin(), entries.end(),
                        [](const DosDirEntry& e) { return e.is_directory; });
  for (const DosDirEntry& entry : entries)
    lines.push_back(DirectoryEntryLine(entry));
  if (entries.empty()) {
    lines.push_back("Datei nicht gefunden");
  } else {
    lines.push_back(PadLeft(std::to_string(entries.size()), 9) + " Datei(en) " +
                    PadLeft(" " + std::to_string(free_bytes), 10) +
                    " Bytes frei");
  }
  return lines;
}

std::optional<std::vector<std::string>> ListDrive(const DosFiles& files,
                                                  char drive) {
  const std::optional<DosDirectory> root =
      files.ListDirectory(std::string(1, drive) + ":\\");
  if (!root) return std::nullopt;
  return DirectoryListingLines(drive, root->entries, root->free_bytes,
                               root->volume_label);
}

bool IsClosingLine(std::string_view item) {
  return item.size() > 3 && item.substr(3, 6).find('e') != std::string::npos;
}

}  // namespace ddz

/*
 * Turns the text mdir prints into an ImageListing, and the error text of a failed command into a
 * run-time error number. ParseMdirListing converts each line to CP437, where a character is one
 * byte, so that the fixed column offsets hold; it then tries the line as label, directory line,
 * free space and finally entry. The helpers report a mismatch by false or nullopt, and lines that
 * fit nothing are skipped. The string views they pass around point into the caller's text, which
 * must outlive them.
 */
#include "os/drives/mtools_output.h"

#include <cctype>
#include <charconv>

#include "os/cp437.h"
#include "os/files/dos_names.h"
#include "os/runtime_error.h"

namespace ddz {
namespace {

// A final newline adds no empty line: "a\n" gives one line, "a\n\nb" gives three.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Trimming on each round makes a run of spaces count as one separator.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (true) {
    text = Trim(text);
    if (text.empty()) return words;
    const auto end = text.find(' ');
    words.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return words;
    text.remove_prefix(end);
  }
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  if (text.empty()) return false;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "5x" is refused, although value has been set to 5 by then.
  return ec == std::errc{} && end == text.data() + text.size();
}

// "1994-03-15" and "9:05" (or "21:05").
bool ParseDateAndTime(std::string_view date, std::string_view time,
                      ImageEntry& entry) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return false;
  const auto colon = time.find(':');
  if (colon == std::string_view::npos) return false;
  // The fields are filled from left to right, so a failure can leave entry half filled; ParseEntry
  // then drops it.
  return ParseNumber(date.substr(0, 4), entry.year) &&
         ParseNumber(date.substr(5, 2), entry.month) &&
         ParseNumber(date.substr(8, 2), entry.day) &&
         ParseNumber(time.substr(0, colon), entry.hour) &&
         ParseNumber(time.substr(colon + 1), entry.minute);
}

// An entry line in CP437: the name in columns 1-8, the extension in 10-12,
// then the size or "<DIR>", the date, the time and perhaps the long name.
std::optional<ImageEntry> ParseEntry(std::string_view line) {
  // The leading blank rules out the "3 files" totals line, and the length rules out "No files".
  if (line.size() < 13 || line[8] != ' ' || line[0] == ' ') {
    return std::nullopt;
  }
  const std::vector<std::string_view> rest = Words(line.substr(12));
  if (rest.size() < 3) return std::nullopt;
  ImageEntry entry;
  entry.is_directory = rest[0] == "<DIR>";
  if (!entry.is_directory && !ParseNumber(rest[0], entry.size)) {
    return std::nullopt;
  }
  if (!ParseDateAndTime(rest[1], rest[2], entry)) return std::nullopt;
  // "EINLAN~1 TEX" gives base "EINLAN~1" and ext "TEX", joined as "EINLAN~1.TEX". The words of a
  // long name follow rest[2] and are ignored.
  const std::string base = DosCapitals(Trim(line.substr(0, 8)));
  const std::string ext = DosCapitals(Trim(line.substr(9, 3)));
  entry.name = ext.empty() ? base : base + "." + ext;
  return entry;
}

// "1 406 976 bytes free": the digits before the words.
std::optional<std::uintmax_t> FreeBytes(std::string_view line) {
  constexpr std::string_view kFree = " bytes free";
  if (line.size() < kFree.size() ||
      line.substr(line.size() - kFree.size()) != kFree) {
    return std::nullopt;
  }
  std::string digits;
  // Dropping the blanks between digit groups turns "1 406 976" into "1406976". The cast is needed
  // because isdigit is undefined for negative values, which CP437 bytes above 127 are where char
  // is signed.
  for (char c : line.substr(0, line.size() - kFree.size())) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  std::uintmax_t value = 0;
  if (!ParseNumber(std::string_view(digits), value)) return std::nullopt;
  return value;
}

// The label after "is ": mdir adds " (abbr=AB~CD      )" with the short
// form it stores when the label has characters DOS names may not hold.
std::string_view VolumeLabel(std::string_view text) {
  constexpr std::string_view kAbbreviation = " (abbr=";
  // The search runs from the end because the suffix comes last: "AB CD (abbr=AB~CD      )" becomes
  // "AB CD".
  const auto decoration = text.rfind(kAbbreviation);
  if (decoration != std::string_view::npos && text.ends_with(')'))
    text = text.substr(0, decoration);
  return Trim(text);
}

}  // namespace

std::optional<ImageListing> ParseMdirListing(std::string_view output) {
  ImageListing listing;
  bool directory_line = false;
  std::optional<std::uintmax_t> free_bytes;
  constexpr std::string_view kLabel = " Volume in drive : is ";
  for (std::string_view utf8 : SplitLines(output)) {
    // The views below point into line, which lasts for one round; what is kept is copied into
    // strings.
    const std::string line = Utf8ToCp437(utf8);
    const std::string_view view = line;
    if (view.substr(0, kLabel.size()) == kLabel) {
      listing.volume_label = VolumeLabel(view.substr(kLabel.size()));
    } else if (view.substr(0, 14) == "Directory for ") {
      directory_line = true;
    } else if (auto bytes = FreeBytes(view)) {
      free_bytes = bytes;
    } else if (!directory_line) {
      continue;  // the header's other lines
    } else if (auto entry = ParseEntry(view)) {
      // A FAT root directory has no "." and ".." entries, so either one marks a subdirectory.
      if (entry->name == "." || entry->name == "..") {
        listing.in_subdirectory = true;
      } else {
        listing.entries.push_back(std::move(*entry));
      }
    }
  }
  // The free-space line comes last, so requiring it keeps output that was cut short from passing
  // as a complete listing.
  if (!directory_line || !free_bytes) return std::nullopt;
  listing.free_bytes = *free_bytes;
  return listing;
}

int ErrorOfMtoolsMessage(std::string_view message) {
  // This test comes first and wins when a message also holds one of the texts below. The matching
  // is case-sensitive.
  if (message.find("not found") != std::string_view::npos) {
    return err::kFileNotFound;
  }
  // A device opened read-only refuses the writes with "Operation not
  // permitted".
  if (message.find("Read-only") != std::string_view::npos ||
      message.find("Permission denied") != std::string_view::npos ||
      message.find("Operation not permitted") != std::string_view::npos) {
    return err::kPermissionDenied;
  }
  return err::kDiskNotReady;
}

}  // namespace ddz

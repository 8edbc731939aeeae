/*
 * Splits a DOS directory into two caller-sized lists, subdirectories and files with a matching
 * extension. FindFiles completes the path, resets both counts, reads the directory once and walks
 * its entries twice, passing names through Store, which checks the list size. Three-character
 * masks decide which files match.
 */
#include "ui/file_finder.h"

#include <optional>

#include "os/cp437.h"
#include "os/files/dos_names.h"
#include "os/runtime_error.h"

namespace ddz {
namespace {

// The extension part of a search pattern in the 3-character form DOS
// compares: "*" fills the rest with "?", a short pattern is padded with
// blanks.
std::string ExtensionMask(std::string_view pattern) {
  std::string mask;
  for (char c : pattern) {
    if (mask.size() == 3) break;
    if (c == '*') {
      mask.resize(3, '?');
      break;
    }
    mask += ToUpperAZ(c);
  }
  mask.resize(3, ' ');
  return mask;
}

bool ExtensionMatches(std::string_view dos_name, const std::string& mask) {
  const auto dot = dos_name.find('.');
  std::string ext = dot == std::string_view::npos
                        ? std::string{}
                        : ToUpperAZ(dos_name.substr(dot + 1));
  // Padding lets a name without an extension match blanks or ?, so * finds it too.
  ext.resize(3, ' ');
  for (int i = 0; i < 3; ++i) {
    if (mask[i] != '?' && mask[i] != ext[i]) return false;
  }
  return true;
}

void Store(std::vector<std::string>& list, int& count, std::string name) {
  // A list of size 10 holds 9 names, at 1 to 9. The check precedes the count change, so count
  // stays valid when this throws.
  if (count + 1 >= static_cast<int>(list.size())) {
    throw RuntimeError(err::kSubscriptOutOfRange);
  }
  list[++count] = std::move(name);
}

}  // namespace

std::string TrimAtNul(std::string_view text) {
  const auto nul = text.find('\0');
  // Blanks before a byte 0 are kept; only text without one is trimmed.
  if (nul != std::string_view::npos) return std::string(text.substr(0, nul));
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string{}
                                       : std::string(text.substr(0, end + 1));
}

void FindFiles(Session& s, std::string& path, std::string& extension,
               std::vector<std::string>& files, int& file_count,
               std::vector<std::string>& dirs, int& dir_count) {
  if (extension.empty()) extension = "*";
  if (!path.empty() && path.back() != ':' && path.back() != '\\') {
    path += '\\';
  }
  // Zeroed before the listing, so a missing directory returns with both lists empty.
  dir_count = 0;
  file_count = 0;
  const std::optional<DosDirectory> dir = s.machine.files().ListDirectory(path);
  if (!dir) return;
  const std::vector<DosDirEntry>& entries = dir->entries;

  if (!dir->is_root) Store(dirs, dir_count, "..");
  for (const DosDirEntry& entry : entries) {
    if (entry.is_directory) Store(dirs, dir_count, entry.dos_name);
  }
  const std::string mask = ExtensionMask(extension);
  for (const DosDirEntry& entry : entries) {
    if (!entry.is_directory && ExtensionMatches(entry.dos_name, mask)) {
      Store(files, file_count, entry.dos_name);
    }
  }
}

}  // namespace ddz

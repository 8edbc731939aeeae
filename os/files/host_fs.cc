/*
 * Gives names a key without letter case and supplies the default look-up by that key, which lists
 * the whole directory and filters it.
 */
#include "os/files/host_fs.h"

namespace ddz {
namespace fs = std::filesystem;

std::string CaseFreeKey(std::string_view utf8) {
  std::string key;
  key.reserve(utf8.size());
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    } else if (byte >= 0xC0) {
      key += '\x80';
    }
  }
  return key;
}

int HostFs::NamesWithKey(const fs::path& dir, std::string_view key,
                         std::vector<HostDirItem>& items) {
  std::vector<HostDirItem> all;
  const int result = ListNames(dir, all);
  // Emptied whatever the result, so a failed listing leaves no older entries in items.
  items.clear();
  for (HostDirItem& item : all) {
    if (CaseFreeKey(item.name) == key) items.push_back(std::move(item));
  }
  return result;
}

}  // namespace ddz

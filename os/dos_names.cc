/*
 * Ties drive letters to host directories and gives the files there DOS 8.3 names in CP437. A
 * listing goes through a directory once, keeps the names that already fit, then invents aliases
 * for the rest. The lookup builds that listing anew on every call and compares names with it, so
 * no alias is stored between calls. The drive map is the only lasting state, and the directory
 * functions take a host path, not a drive letter.
 */
#include "os/dos_names.h"

#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <system_error>

#include "os/cp437.h"

namespace ddz {
namespace fs = std::filesystem;
namespace {

// Lower-case a to z is refused, so text has to be in capitals before it is tested.
bool IsDosNameChar(unsigned char c) {
  if (c >= 0x80) return true;  // CP437 letters such as Ä
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= '0' && c <= '9') return true;
  static constexpr std::string_view kSpecial = "!#$%&'()-@^_`{}~";
  return kSpecial.find(static_cast<char>(c)) != std::string_view::npos;
}

// Upper-case CP437 form of a host name, keeping only characters DOS allows.
std::string DosChars(std::string_view utf8) {
  std::string out;
  for (char c : ToUpperAZ(Utf8ToCp437(utf8))) {
    if (IsDosNameChar(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToUpperAZ(a) == ToUpperAZ(b);
}

}  // namespace

void DriveMap::Map(char drive, fs::path root) {
  int index = ToUpperAZ(drive) - 'A';
  if (index >= 0 && index < 26) roots_[index] = std::move(root);
}

// An empty path counts as not mapped, so mapping a drive to an empty path takes it away again.
std::optional<fs::path> DriveMap::Root(char drive) const {
  int index = ToUpperAZ(drive) - 'A';
  if (index < 0 || index >= 26 || roots_[index].empty()) return std::nullopt;
  return roots_[index];
}

DriveMap DriveMap::FromEnvironment(const fs::path& work_dir) {
  DriveMap map;
  auto from_env = [](const char* name, fs::path fallback) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset and gives the fallback.
    return (value != nullptr && *value != '\0') ? fs::path(value) : fallback;
  };
  map.Map('A', from_env("DOROREDIDIZ_DRIVE_A", "/media/floppy0"));
  map.Map('B', from_env("DOROREDIDIZ_DRIVE_B", "/media/floppy1"));
  map.Map('C', from_env("DOROREDIDIZ_DRIVE_C", work_dir));
  return map;
}

// The name is split at its first dot, and a second one fails as a character of the extension.
// Lengths are in bytes, which in CP437 are characters.
bool IsValidDosName(std::string_view name) {
  auto dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext =
      dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  for (std::string_view part : {base, ext}) {
    for (char c : part) {
      if (!IsDosNameChar(static_cast<unsigned char>(c))) return false;
    }
  }
  return true;
}

std::vector<DosDirEntry> ListDosDirectory(const fs::path& dir) {
  std::vector<DosDirEntry> entries;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return entries;
  std::set<std::string> taken;
  std::vector<std::size_t> needs_alias;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string host = it->path().filename().string();
    if (host.empty() || host[0] == '.') continue;
    DosDirEntry entry;
    entry.host_path = it->path();
    std::error_code stat_ec;
    entry.is_directory = it->is_directory(stat_ec);
    if (!entry.is_directory) {
      entry.size = it->file_size(stat_ec);
      // A failed file_size gives the largest possible value, which must not stay as the size.
      if (stat_ec) entry.size = 0;
    }
    struct stat info {};
    if (::stat(it->path().c_str(), &info) == 0) entry.modified = info.st_mtime;
    // A name that fits 8.3 once in capitals is shown in capitals; every
    // other name gets an alias once all plain names are known.
    std::string upper = ToUpperAZ(Utf8ToCp437(host));
    // Equal lengths rule out names that shrink in conversion: Ä is two bytes in UTF-8 but one in
    // CP437, so such a name gets an alias even when it is short enough.
    if (Utf8ToCp437(host).size() == host.size() && IsValidDosName(upper)) {
      entry.dos_name = upper;
      taken.insert(upper);
    } else {
      // Kept as an index, since a pointer would dangle when the vector grows.
      needs_alias.push_back(entries.size());
    }
    entries.push_back(std::move(entry));
  }
  for (std::size_t index : needs_alias) {
    DosDirEntry& entry = entries[index];
    const std::string host = entry.host_path.filename().string();
    auto dot = host.rfind('.');
    std::string base = DosChars(host.substr(0, dot == 0 ? host.size() : dot));
    std::string ext = dot == std::string::npos || dot == 0
                          ? std::string{}
                          : DosChars(host.substr(dot + 1)).substr(0, 3);
    if (base.empty()) base = "_";
    for (int n = 1;; ++n) {
      std::string tail = "~" + std::to_string(n);
      // The base gives way to the tail within eight characters: "archive.tar.gz" becomes
      // ARCHIV~1.GZ, and a tenth clash ARCHI~10.GZ. Numbers follow the order in which the host
      // lists the files.
      std::string alias = base.substr(0, 8 - tail.size()) + tail;
      if (!ext.empty()) alias += "." + ext;
      if (taken.insert(alias).second) {
        entry.dos_name = alias;
        break;
      }
    }
  }
  return entries;
}

// A match on the DOS name wins at once; the first match on the host name is only held back until
// no DOS name has matched. It lets a file listed under an alias be found by its own name too.
std::optional<fs::path> FindDosEntry(const fs::path& dir, std::string_view name) {
  std::optional<fs::path> by_host;
  for (const DosDirEntry& entry : ListDosDirectory(dir)) {
    if (EqualsIgnoringCase(entry.dos_name, name)) return entry.host_path;
    if (!by_host && EqualsIgnoringCase(
                        Utf8ToCp437(entry.host_path.filename().string()), name)) {
      by_host = entry.host_path;
    }
  }
  return by_host;
}

}  // namespace ddz

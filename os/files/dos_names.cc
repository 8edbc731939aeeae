#include "os/files/dos_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <system_error>
#include <tuple>

#include "os/cp437.h"

namespace ddz {
namespace fs = std::filesystem;
namespace {

bool IsDosNameChar(unsigned char c) {
  if (c >= 0x80) return true;  // CP437 letters such as Ä
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= '0' && c <= '9') return true;
  static constexpr std::string_view kSpecial = "!#$%&'()-@^_`{}~";
  return kSpecial.find(static_cast<char>(c)) != std::string_view::npos;
}

// Capitals as DOS stores them in a directory: a-z and the CP437 small
// letters that have a capital in the code page (ä ö ü é å ç æ ñ).
char DosUpper(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0x84:
      return static_cast<char>(0x8E);  // ä Ä
    case 0x94:
      return static_cast<char>(0x99);  // ö Ö
    case 0x81:
      return static_cast<char>(0x9A);  // ü Ü
    case 0x82:
      return static_cast<char>(0x90);  // é É
    case 0x86:
      return static_cast<char>(0x8F);  // å Å
    case 0x87:
      return static_cast<char>(0x80);  // ç Ç
    case 0x91:
      return static_cast<char>(0x92);  // æ Æ
    case 0xA4:
      return static_cast<char>(0xA5);  // ñ Ñ
    default:
      return ToUpperAZ(c);
  }
}

// The DOS name a host name has as it stands (capitals aside), or "" when
// it is not a valid 8.3 name or has characters CP437 lacks.
std::string PlainDosName(const std::string& host) {
  const std::string cp437 = Utf8ToCp437(host);
  if (Cp437ToUtf8(cp437) != host) return {};
  std::string upper = DosCapitals(cp437);
  return IsValidDosName(upper) ? upper : std::string{};
}

// The characters of part of a host name as they go into a short alias:
// blanks and full stops are left out, characters DOS does not allow in a
// name (or CP437 lacks) become "_", small letters become capitals.
std::string AliasChars(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t next = i + 1;
    while (next < utf8.size() &&
           (static_cast<unsigned char>(utf8[next]) & 0xC0) == 0x80) {
      ++next;
    }
    const std::string_view one = utf8.substr(i, next - i);
    i = next;
    if (one == " " || one == ".") continue;
    const std::string cp437 = Utf8ToCp437(one);
    const char c = cp437.size() == 1 ? DosUpper(cp437[0]) : '_';
    out += IsDosNameChar(static_cast<unsigned char>(c)) ? c : '_';
  }
  return out;
}

// The short alias of a host name that has no plain DOS name: up to six
// characters of the name, "~" and the lowest number that makes it unique
// (fewer characters for numbers of two digits and more), and up to three
// characters of the last extension.
std::string MakeAlias(const std::string& host, std::set<std::string>& taken) {
  const auto dot = host.rfind('.');
  std::string base = AliasChars(host.substr(0, dot));
  const std::string ext = dot == std::string::npos
                              ? std::string{}
                              : AliasChars(host.substr(dot + 1)).substr(0, 3);
  if (base.empty()) base = "_";
  for (int n = 1;; ++n) {
    const std::string tail = "~" + std::to_string(n);
    std::string alias = base.substr(0, 8 - tail.size()) + tail;
    if (!ext.empty()) alias += "." + ext;
    if (taken.insert(alias).second) return alias;
  }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToUpperAZ(a) == ToUpperAZ(b);
}

}  // namespace

std::string DosCapitals(std::string_view cp437) {
  std::string out(cp437);
  for (char& c : out) c = DosUpper(c);
  return out;
}

void DriveMap::Map(char drive, fs::path root) {
  int index = ToUpperAZ(drive) - 'A';
  if (index >= 0 && index < 26) roots_[index] = std::move(root);
}

std::optional<fs::path> DriveMap::Root(char drive) const {
  int index = ToUpperAZ(drive) - 'A';
  if (index < 0 || index >= 26 || roots_[index].empty()) return std::nullopt;
  return roots_[index];
}

DriveMap DriveMap::FromEnvironment(const fs::path& work_dir) {
  DriveMap map;
  auto from_env = [](const char* name, fs::path fallback) {
    const char* value = std::getenv(name);
    return (value != nullptr && *value != '\0') ? fs::path(value) : fallback;
  };
  map.Map('A', from_env("DOROREDIDIZ_DRIVE_A", "/media/floppy0"));
  map.Map('B', from_env("DOROREDIDIZ_DRIVE_B", "/media/floppy1"));
  map.Map('C', from_env("DOROREDIDIZ_DRIVE_C", work_dir));
  return map;
}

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
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string host = it->path().filename().string();
    if (host.empty() || host[0] == '.') continue;
    DosDirEntry entry;
    entry.host_path = it->path();
    std::error_code stat_ec;
    entry.is_directory = it->is_directory(stat_ec);
    // DOS knows only files and directories: pipes, sockets, devices and
    // dangling links are left out (reading a pipe would block the program).
    if (!entry.is_directory && !it->is_regular_file(stat_ec)) continue;
    if (!entry.is_directory) {
      entry.size = it->file_size(stat_ec);
      if (stat_ec) entry.size = 0;
    }
    struct stat info {};
    if (::stat(it->path().c_str(), &info) == 0) entry.modified = info.st_mtime;
    entries.push_back(std::move(entry));
  }

  // Names are given in an order that does not depend on the order of the
  // file system, so that every listing of a directory shows the same names:
  // first the host names that are DOS names already, then those that are
  // DOS names once in capitals ("readme.txt" is README.TXT unless a file of
  // that very name exists), then the aliases, each group by host name.
  struct Candidate {
    int group;
    std::string host;
    std::string plain;
    std::size_t index;
  };
  std::vector<Candidate> candidates;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string host = entries[i].host_path.filename().string();
    std::string plain = PlainDosName(host);
    const int group = plain.empty() ? 2 : (Cp437ToUtf8(plain) == host ? 0 : 1);
    candidates.push_back({group, std::move(host), std::move(plain), i});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) {
              return std::tie(a.group, a.host) < std::tie(b.group, b.host);
            });
  std::set<std::string> taken;
  for (const Candidate& candidate : candidates) {
    if (!candidate.plain.empty() && taken.insert(candidate.plain).second) {
      entries[candidate.index].dos_name = candidate.plain;
    }
  }
  for (const Candidate& candidate : candidates) {
    DosDirEntry& entry = entries[candidate.index];
    if (entry.dos_name.empty())
      entry.dos_name = MakeAlias(candidate.host, taken);
  }
  return entries;
}

std::optional<fs::path> FindDosEntry(const fs::path& dir,
                                     std::string_view name) {
  std::optional<fs::path> by_host;
  for (const DosDirEntry& entry : ListDosDirectory(dir)) {
    if (EqualsIgnoringCase(entry.dos_name, name)) return entry.host_path;
    if (by_host) continue;
    // Only a host name CP437 can spell whole counts: "a€b.txt" without its
    // "€" must not stand for a file "AB.TXT".
    const std::string host = entry.host_path.filename().string();
    const std::string cp437 = Utf8ToCp437(host);
    if (Cp437ToUtf8(cp437) == host && EqualsIgnoringCase(cp437, name)) {
      by_host = entry.host_path;
    }
  }
  return by_host;
}

}  // namespace ddz

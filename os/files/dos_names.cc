#include "os/files/dos_names.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <tuple>

#include "os/cp437.h"
#include "os/runtime_error.h"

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

// The characters of a UTF-8 text (the bytes that do not continue one).
std::size_t Utf8Characters(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(
      utf8.begin(), utf8.end(),
      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The DOS name a host name has as it stands (capitals aside), or "" when
// it is not a valid 8.3 name or has characters CP437 lacks.
std::string PlainDosName(const std::string& host) {
  // An 8.3 name has at most 12 characters: most long names are told at once.
  if (Utf8Characters(host) > 12) return {};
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

// The parts of a host name's short alias: up to six characters of the name
// and up to three of the last extension.
struct AliasParts {
  std::string base;
  std::string ext;
  bool own_extension;  // ext is the host name's whole extension
};

AliasParts SplitForAlias(const std::string& host) {
  const auto dot = host.rfind('.');
  AliasParts parts;
  parts.base = AliasChars(host.substr(0, dot)).substr(0, 6);
  if (parts.base.empty()) parts.base = "_";
  const std::string host_ext =
      dot == std::string::npos ? std::string{} : host.substr(dot + 1);
  const std::string ext = AliasChars(host_ext);
  parts.ext = ext.substr(0, 3);
  parts.own_extension = ext.size() <= 3 &&
                        Cp437ToUtf8(Utf8ToCp437(host_ext)) == host_ext &&
                        ext == DosCapitals(Utf8ToCp437(host_ext));
  return parts;
}

// Makes short aliases unique within one directory: "~" and the lowest
// number that no other name has (fewer characters of the name for numbers
// of two digits and more). The next number to try is kept for each name
// part and extension, so that k names of one prefix cost k tries, not k².
class AliasMaker {
 public:
  explicit AliasMaker(std::set<std::string>& taken) : taken_(taken) {}

  std::string Make(const AliasParts& parts) {
    int& next = next_[parts.base + "." + parts.ext];
    for (int n = next + 1;; ++n) {
      const std::string tail = "~" + std::to_string(n);
      std::string alias = parts.base.substr(0, 8 - tail.size()) + tail;
      if (!parts.ext.empty()) alias += "." + parts.ext;
      if (taken_.insert(alias).second) {
        next = n;
        return alias;
      }
    }
  }

 private:
  std::set<std::string>& taken_;
  std::map<std::string, int> next_;  // last number given per prefix
};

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

void DriveMap::SetFormatSize(char drive, std::string kb) {
  int index = ToUpperAZ(drive) - 'A';
  if (index >= 0 && index < 26) format_sizes_[index] = std::move(kb);
}

std::string_view DriveMap::FormatSize(char drive) const {
  int index = ToUpperAZ(drive) - 'A';
  if (index < 0 || index >= 26) return {};
  return format_sizes_[index];
}

DriveMap DriveMap::FromSettings(const Settings& settings,
                                const fs::path& work_dir) {
  DriveMap map;
  auto root = [](const std::optional<std::string>& value, fs::path fallback) {
    return value && !value->empty() ? fs::path(*value) : fallback;
  };
  map.Map('A', root(settings.drive_a, "/media/floppy0"));
  map.Map('B', root(settings.drive_b, "/media/floppy1"));
  map.Map('C', root(settings.drive_c, work_dir));
  map.SetFormatSize('A', std::string(ValueOrEmpty(settings.drive_a_size)));
  map.SetFormatSize('B', std::string(ValueOrEmpty(settings.drive_b_size)));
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

std::string WithoutEmptyExtension(std::string_view name) {
  if (name.size() > 1 && name.back() == '.' &&
      name.find_first_not_of('.') != std::string_view::npos) {
    name.remove_suffix(1);
  }
  return std::string(name);
}

namespace {

// Hidden entries (a leading dot) are not shown, and DOS knows only files and
// directories: pipes, sockets, devices and dangling links are left out
// (reading a pipe would block the program).
bool DosShows(const HostDirItem& item) {
  if (item.name.empty() || item.name[0] == '.') return false;
  return item.stat.type == HostStat::Type::kFile ||
         item.stat.type == HostStat::Type::kDirectory;
}

// Fills entries; gives 0 or the errno of a listing that failed.
int ListInto(const fs::path& dir, HostFs& host,
             std::vector<DosDirEntry>& entries) {
  std::vector<HostDirItem> items;
  if (const int error = host.List(dir, items)) return error;
  for (HostDirItem& item : items) {
    if (!DosShows(item)) continue;
    const HostStat::Type type = item.stat.type;
    DosDirEntry entry;
    entry.host_name = std::move(item.name);
    entry.is_directory = type == HostStat::Type::kDirectory;
    if (!entry.is_directory) entry.size = item.stat.size;
    entry.modified = item.stat.modified;
    entries.push_back(std::move(entry));
  }

  // Names are given in an order that does not depend on the order of the
  // file system, so that every listing of a directory shows the same names:
  // first the host names that are DOS names already, then those that are
  // DOS names once in capitals ("readme.txt" is README.TXT unless a file of
  // that very name exists), then the aliases, each group by host name.
  struct Candidate {
    int group;
    const std::string* host;
    std::string plain;
    std::size_t index;
  };
  std::vector<Candidate> candidates;
  candidates.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& host = entries[i].host_name;
    std::string plain = PlainDosName(host);
    const int group = plain.empty() ? 2 : (Cp437ToUtf8(plain) == host ? 0 : 1);
    candidates.push_back({group, &host, std::move(plain), i});
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) {
              return std::tie(a.group, *a.host) < std::tie(b.group, *b.host);
            });
  std::set<std::string> taken;
  for (const Candidate& candidate : candidates) {
    if (!candidate.plain.empty() && taken.insert(candidate.plain).second) {
      entries[candidate.index].dos_name = candidate.plain;
    }
  }
  AliasMaker aliases(taken);
  for (const Candidate& candidate : candidates) {
    DosDirEntry& entry = entries[candidate.index];
    if (!entry.dos_name.empty()) continue;
    const AliasParts parts = SplitForAlias(*candidate.host);
    entry.dos_name = aliases.Make(parts);
    entry.own_extension = parts.own_extension;
  }
  return 0;
}

// Whether the host name is name in other letter case. Only a host name CP437
// can spell whole counts: "a€b.txt" without its "€" must not stand for a
// file "AB.TXT".
bool IsHostSpelling(const std::string& host_name, std::string_view name) {
  // One CP437 character for each character of the host name.
  if (Utf8Characters(host_name) != name.size()) return false;
  const std::string cp437 = Utf8ToCp437(host_name);
  return Cp437ToUtf8(cp437) == host_name && EqualsIgnoringCase(cp437, name);
}

// The host entry spelt exactly so, when it is a file or a directory DOS
// would list.
std::optional<fs::path> DirectEntry(const fs::path& dir,
                                    const std::string& host_name,
                                    HostFs& host) {
  if (host_name.empty() || host_name[0] == '.') return std::nullopt;
  const fs::path path = dir / fs::path(host_name);
  HostStat stat;
  if (host.Stat(path, stat) != 0) return std::nullopt;
  if (stat.type != HostStat::Type::kFile &&
      stat.type != HostStat::Type::kDirectory)
    return std::nullopt;
  return path;
}

}  // namespace

std::vector<DosDirEntry> ListDosDirectory(const fs::path& dir, HostFs& host) {
  std::vector<DosDirEntry> entries;
  if (ListInto(dir, host, entries) != 0) entries.clear();
  return entries;
}

std::optional<std::vector<DosDirEntry>> ReadDosDirectory(const fs::path& dir,
                                                         HostFs& host,
                                                         int* error) {
  std::vector<DosDirEntry> entries;
  const int failure = ListInto(dir, host, entries);
  if (error != nullptr) *error = failure;
  if (failure != 0) return std::nullopt;
  return entries;
}

void SortByDosName(std::vector<DosDirEntry>& entries) {
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i)
    keys.emplace_back(ToUpperAZ(entries[i].dos_name), i);
  // std::string compares its bytes as unsigned codes.
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return entries[a.second].host_name < entries[b.second].host_name;
  });
  std::vector<DosDirEntry> sorted;
  sorted.reserve(entries.size());
  for (const auto& key : keys) sorted.push_back(std::move(entries[key.second]));
  entries = std::move(sorted);
}

std::optional<fs::path> FindDosEntry(const fs::path& dir, std::string_view name,
                                     HostFs& host) {
  // A host name that is the DOS name itself owns that DOS name: no other
  // entry can have it, so no listing is needed.
  const std::string upper = ToUpperAZ(name);
  if (PlainDosName(Cp437ToUtf8(upper)) == upper) {
    if (auto found = DirectEntry(dir, Cp437ToUtf8(upper), host)) return found;
  }
  // Every alias has a "~"; a name without one can only be a plain DOS name,
  // which needs no aliases worked out: it belongs to the host name spelt so
  // in capitals, else to the first host name that is it in other letter case.
  // Either is among the names of the same case-free key, which a kept
  // listing finds without looking through all of them.
  if (name.find('~') == std::string_view::npos) {
    std::vector<HostDirItem> items;
    // A directory that cannot be read is a failure, not a name that is
    // free: taking it for one would create a second file beside the one
    // meant.
    if (const int error =
            host.NamesWithKey(dir, CaseFreeKey(Cp437ToUtf8(name)), items);
        error != 0 && error != ENOENT && error != ENOTDIR) {
      ThrowErrno(error, dir.string());
    }
    const HostDirItem* owner = nullptr;
    int owner_group = 2;
    const HostDirItem* by_host = nullptr;
    for (const HostDirItem& item : items) {
      if (!DosShows(item)) continue;
      const std::string plain = PlainDosName(item.name);
      if (!plain.empty() && EqualsIgnoringCase(plain, name)) {
        const int group = Cp437ToUtf8(plain) == item.name ? 0 : 1;
        if (owner == nullptr || group < owner_group ||
            (group == owner_group && item.name < owner->name)) {
          owner = &item;
          owner_group = group;
        }
      } else if (by_host == nullptr && IsHostSpelling(item.name, name)) {
        by_host = &item;
      }
    }
    if (owner == nullptr) owner = by_host;
    if (owner == nullptr) return std::nullopt;
    return dir / owner->name;
  }
  std::vector<DosDirEntry> entries;
  if (const int error = ListInto(dir, host, entries);
      error != 0 && error != ENOENT && error != ENOTDIR) {
    ThrowErrno(error, dir.string());
  }
  std::optional<fs::path> by_host;
  for (const DosDirEntry& entry : entries) {
    if (EqualsIgnoringCase(entry.dos_name, name)) return dir / entry.host_name;
    if (!by_host && IsHostSpelling(entry.host_name, name))
      by_host = dir / entry.host_name;
  }
  return by_host;
}

}  // namespace ddz

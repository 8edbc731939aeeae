#include "collection/catalogue_files.h"

#include <algorithm>
#include <optional>

#include "os/cp437.h"
#include "os/runtime_error.h"

namespace ddz {
namespace {

std::string Column(std::string_view entry, std::size_t from,
                   std::size_t width) {
  if (from >= entry.size()) return {};
  return Trimmed(entry.substr(from, width));
}

}  // namespace

std::optional<CatalogueKind> KindOfName(std::string_view dos_name) {
  const auto dot = dos_name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string extension = ToUpperAZ(dos_name.substr(dot + 1));
  if (extension == "KAT") return CatalogueKind::kFile;
  if (extension == "ETT") return CatalogueKind::kLabel;
  return std::nullopt;
}

std::vector<CatalogueOnDisk> CataloguesIn(const DosFiles& files) {
  // The names and types alone, as the directory gives them without a look
  // at every file: a search over a thousand catalogues is mostly the
  // reading of them.
  std::vector<HostDirItem> items;
  if (const int error = files.Host().ListNames(files.WorkDir(), items))
    ThrowErrno(error, files.WorkDir().string());
  struct Keyed {
    std::string key;
    CatalogueOnDisk catalogue;
  };
  std::vector<Keyed> found;
  for (HostDirItem& item : items) {
    if (item.name.empty() || item.name[0] == '.' ||
        item.stat.type != HostStat::Type::kFile)
      continue;
    if (const auto kind = KindOfName(item.name)) {
      const std::filesystem::path path =
          files.WorkDir() / std::filesystem::path(item.name);
      found.push_back({ToUpperAZ(Utf8ToCp437(item.name)),
                       {*kind, std::move(item.name), path}});
    }
  }
  // Name order, as the catalogue chooser lists them.
  std::sort(found.begin(), found.end(), [](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.catalogue.host_name < b.catalogue.host_name;
  });
  std::vector<CatalogueOnDisk> catalogues;
  catalogues.reserve(found.size());
  for (Keyed& keyed : found) catalogues.push_back(std::move(keyed.catalogue));
  return catalogues;
}

FileEntryColumns ColumnsOfEntry(std::string_view entry) {
  FileEntryColumns columns;
  columns.disk = Column(entry, 0, 8);
  columns.name = Column(entry, 9, 8);
  columns.extension = Column(entry, 18, 3);
  // A size of ten digits or more fills the field's last column and runs
  // on behind it (the listing then moves the date right).
  std::size_t size_end = 30;
  if (entry.size() > 30 && entry[29] != ' ') {
    while (size_end < entry.size() && entry[size_end] != ' ') ++size_end;
  }
  columns.size = Column(entry, 21, size_end - 21);
  const std::string rest = Column(entry, size_end, std::string_view::npos);
  const auto blank = rest.find(' ');
  columns.date = rest.substr(0, blank);
  if (blank != std::string::npos) columns.time = Trimmed(rest.substr(blank));
  return columns;
}

}  // namespace ddz

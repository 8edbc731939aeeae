#include "collection/catalogue_files.h"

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
  const std::optional<DosDirectory> dir = files.ListDirectory("");
  if (!dir) throw RuntimeError(err::kPathNotFound, files.WorkDir().string());
  std::vector<CatalogueOnDisk> found;
  for (const DosDirEntry& entry : dir->entries) {
    if (entry.is_directory || !entry.own_extension) continue;
    if (const auto kind = KindOfName(entry.dos_name)) {
      found.push_back(
          {*kind, entry.host_name,
           files.WorkDir() / std::filesystem::path(entry.host_name)});
    }
  }
  return found;
}

std::string ReadHostBytes(const DosFiles& files,
                          const std::filesystem::path& path) {
  HostFile file(path, HostFile::Mode::kRead, files.Host());
  return file.ReadAt(0, static_cast<std::size_t>(file.Size()));
}

FileEntryColumns ColumnsOfEntry(std::string_view entry) {
  FileEntryColumns columns;
  columns.disk = Column(entry, 0, 8);
  columns.name = Column(entry, 9, 8);
  columns.extension = Column(entry, 18, 3);
  columns.size = Column(entry, 21, 9);
  const std::string rest = Column(entry, 30, std::string_view::npos);
  const auto blank = rest.find(' ');
  columns.date = rest.substr(0, blank);
  if (blank != std::string::npos) columns.time = Trimmed(rest.substr(blank));
  return columns;
}

}  // namespace ddz

/*
 * Prints one catalogue as CSV, choosing the reader by the extension of its name. Both readers
 * write a header row first and pass every value through Shown, so the CP437 bytes of the catalogue
 * leave as UTF-8 without trailing blanks.
 */
#include "collection/export_catalogue.h"

#include <string>
#include <vector>

#include "collection/catalogue_files.h"
#include "collection/csv.h"
#include "collection/csv_columns.h"
#include "filecat/file_entries.h"
#include "os/cp437.h"
#include "records/catalogue_file.h"

namespace ddz {
namespace {

template <std::size_t N>
std::vector<std::string> Header(const std::array<std::string_view, N>& names) {
  return {names.begin(), names.end()};
}

std::string Shown(std::string_view cp437) {
  return Cp437ToUtf8(WithoutTrailingBlanks(cp437));
}

// The text is gathered whole and written at the end, so a failure while reading entries leaves no
// partial output.
void ExportFileCatalogue(const CommandContext& context,
                         const std::string& name) {
  const std::vector<std::string> entries = ReadFileEntries(context.files, name);
  std::string csv = CsvRecord(Header(kFileEntryColumns));
  for (const std::string& entry : entries) {
    const FileEntryColumns c = ColumnsOfEntry(entry);
    csv += CsvRecord({Shown(c.disk), Shown(c.name), Shown(c.extension),
                      Shown(c.size), Shown(c.date), Shown(c.time)});
  }
  context.out << csv;
}

// Rows go out record by record here, so a failure in a later record comes after earlier rows were
// written.
void ExportLabelCatalogue(const CommandContext& context,
                          const std::string& name) {
  CatalogueFile file(context.files, name, CatalogueFile::Access::kRead);
  context.out << CsvRecord(Header(kLabelColumns));
  // One row serves all records; each pass overwrites all its fields.
  std::vector<std::string> row(kLabelFieldCount);
  for (int n = 1; n <= file.RecordCount(); ++n) {
    for (int field = 1; field <= kLabelFieldCount; ++field)
      row[static_cast<std::size_t>(field - 1)] = Shown(file.FieldOf(n, field));
    context.out << CsvRecord(row);
  }
  file.Close();
}

}  // namespace

int ExportCatalogue(const CommandContext& context, std::string_view name) {
  const std::string dos_name = Utf8ToCp437(name);
  if (!context.files.Exists(dos_name))
    throw RuntimeError(err::kFileNotFound, std::string(name));
  // Any extension but KAT, or none, is read as a label catalogue.
  if (KindOfName(dos_name) == CatalogueKind::kFile) {
    ExportFileCatalogue(context, dos_name);
  } else {
    ExportLabelCatalogue(context, dos_name);
  }
  context.out.flush();
  return kExitDone;
}

}  // namespace ddz

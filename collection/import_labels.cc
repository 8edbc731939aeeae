/*
 * Appends the rows of a CSV file to a label catalogue, all of them or none. ImportLabels parses
 * the whole text, maps the header to field numbers, then builds the record bytes in memory while
 * FieldProblem checks each value and converts it to CP437. Faults in the header end the run before
 * the rows are looked at, and faults in rows end it before the catalogue is read. Old and new
 * records then go through one temporary file.
 */
#include "collection/import_labels.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "collection/catalogue_files.h"
#include "collection/csv.h"
#include "collection/csv_columns.h"
#include "os/cp437.h"
#include "os/files/plain_file.h"
#include "records/catalogue_file.h"
#include "records/label_record.h"
#include "ui/field_editor.h"

namespace ddz {
namespace {

// The temporary file the catalogue's new version is written into.
constexpr std::string_view kImportTemp = "IMPORT.TMP";

// The field number (1 to 12) of a column name, letter case aside.
std::optional<int> FieldOfColumn(std::string_view column) {
  for (std::size_t i = 0; i < kLabelColumns.size(); ++i) {
    if (ToUpperAZ(kLabelColumns[i]) == ToUpperAZ(column))
      return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

// Why the value (UTF-8) cannot go into the field, or "".
std::string FieldProblem(int field, const std::string& value,
                         std::string& cp437) {
  static const std::bitset<256> allowed = AllowedCharacters("A", "");
  const std::string_view column =
      kLabelColumns[static_cast<std::size_t>(field - 1)];
  // Control characters (a line end inside a quoted field, say) would read
  // as CP437 glyphs; the entry form takes none of them.
  for (char c : value) {
    // Without the cast, the bytes of a UTF-8 umlaut would be negative where char is signed and
    // count as control characters.
    if (static_cast<unsigned char>(c) < 0x20) {
      return "Spalte " + std::string(column) +
             ": ein Zeilenende oder Steuerzeichen, das das Eingabefeld nicht "
             "annimmt";
    }
  }
  cp437 = Utf8ToCp437(value);
  // A character lost in the conversion shows when the text is converted back and differs.
  if (Cp437ToUtf8(cp437) != value) {
    return "Spalte " + std::string(column) +
           ": ein Zeichen, das Codepage 437 nicht kennt";
  }
  for (char c : cp437) {
    if (!allowed.test(static_cast<unsigned char>(c))) {
      return "Spalte " + std::string(column) + ": das Zeichen " +
             InGermanQuotes(Cp437ToUtf8(std::string(1, c))) +
             " nimmt das Eingabefeld nicht an";
    }
  }
  const int width = LabelFieldOf(field).width;
  // Counted in CP437 bytes, so "ö" is one character here though it takes two bytes in UTF-8.
  if (static_cast<int>(cp437.size()) > width) {
    return "Spalte " + std::string(column) + ": " +
           std::to_string(cp437.size()) + " Zeichen, höchstens " +
           std::to_string(width);
  }
  // A DiskNr of blanks alone counts as empty. A column missing altogether never gets here;
  // ImportLabels notices that itself.
  if (field == label_field::kDiskNr && WithoutTrailingBlanks(cp437).empty())
    return "Spalte DiskNr ist leer (ein Satz braucht eine DISK.-Nr.)";
  return {};
}

bool IsBlankLine(const CsvRow& row) {
  // ReadCsv gives an empty line as one empty field. In a file with a single column, an empty value
  // looks the same and is skipped too.
  return row.fields.size() == 1 && row.fields[0].empty();
}

}  // namespace

int ImportLabels(const CommandContext& context, std::string_view csv_path,
                 std::string_view catalogue) {
  DosFiles& files = context.files;
  const std::string bytes = ReadPlainFile(
      files.Host(),
      files.WorkDir() / std::filesystem::path(std::string(csv_path)));
  const CsvTable table = ReadCsv(bytes);
  const std::string where = std::string(csv_path) + ", Zeile ";
  auto report = [&](int line, const std::string& reason) {
    context.err << kMessagePrefix << where << line << ": " << reason << '\n';
  };
  if (!table.error.empty()) {
    report(table.error_line, table.error);
    context.err << kMessagePrefix << "nichts importiert\n";
    return kExitNothingOrStopped;
  }
  if (table.rows.empty()) {
    report(1, "keine Kopfzeile mit den Spaltennamen");
    return kExitNothingOrStopped;
  }

  // The header decides which field each column fills.
  const CsvRow& header = table.rows.front();
  // Entry i is the field number that column i of every row fills.
  std::vector<int> fields;
  bool bad = false;
  for (const std::string& column : header.fields) {
    const std::optional<int> field = FieldOfColumn(column);
    if (!field) {
      report(header.line, "unbekannte Spalte " + InGermanQuotes(column) +
                              " (bekannt: DiskNr, DiskBox, ProgrammName, "
                              "Version, DiskName, Kategorie, DiskGesamt, "
                              "DiskXvonY, DiskTyp, Kommentar1, Kommentar2, "
                              "Kommentar3)");
      bad = true;
    } else if (std::find(fields.begin(), fields.end(), *field) !=
               fields.end()) {
      report(header.line, "Spalte " + InGermanQuotes(column) + " doppelt");
      bad = true;
    }
    // An unknown column takes the place of a field with 0, keeping the positions in step while the
    // rest of the header is checked. The 0 never reaches a record, as bad ends the run below.
    fields.push_back(field.value_or(0));
  }
  if (bad) {
    context.err << kMessagePrefix << "nichts importiert\n";
    return kExitNothingOrStopped;
  }

  std::string records;
  int added = 0;
  for (std::size_t r = 1; r < table.rows.size(); ++r) {
    const CsvRow& row = table.rows[r];
    if (IsBlankLine(row)) continue;
    // The loop below indexes row.fields by the header's columns, so a shorter row would be read
    // past its end. The values of such a row are not checked.
    if (row.fields.size() != fields.size()) {
      report(row.line, std::to_string(row.fields.size()) +
                           (row.fields.size() == 1 ? " Feld" : " Felder") +
                           " statt " + std::to_string(fields.size()));
      bad = true;
      continue;
    }
    // Fields whose column the header lacks are never set.
    LabelRecord record;
    bool has_disk_nr = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      std::string cp437;
      const std::string problem = FieldProblem(fields[i], row.fields[i], cp437);
      if (!problem.empty()) {
        report(row.line, problem);
        // The loop goes on after a fault, so one run reports every bad value of the row.
        bad = true;
      }
      if (fields[i] == label_field::kDiskNr) has_disk_nr = true;
      record.Set(fields[i], cp437);
    }
    // Reported once per row, not at the header, so a file with a header alone passes without
    // DiskNr.
    if (!has_disk_nr) {
      report(row.line, "keine Spalte DiskNr (ein Satz braucht eine DISK.-Nr.)");
      bad = true;
    }
    // Bad rows are added and counted too; that does no harm, since bad keeps both records and
    // added from being used.
    record.AppendBytesTo(records);
    ++added;
  }
  if (bad) {
    context.err << kMessagePrefix << "nichts importiert, " << catalogue
                << " bleibt, wie es war\n";
    return kExitNothingOrStopped;
  }

  // The records behind the catalogue's last one, as the entry form appends
  // them (a partial record of 94 bytes or more counts as one).
  const std::string dos_name = Utf8ToCp437(catalogue);
  // Stays empty, with a count of 0, when the catalogue does not exist yet.
  std::string old;
  int count = 0;
  if (files.Exists(dos_name)) {
    CatalogueFile file(files, dos_name, CatalogueFile::Access::kRead);
    count = file.RoundedCount();
    // Copying record by record up to the rounded count makes the new records start right behind
    // the last one counted.
    for (int n = 1; n <= count; ++n) old += file.RecordBytes(n);
    file.Close();
  }
  // Checked before the rewrite starts, so a catalogue that would grow too long is left alone.
  if (count + added > kMaxLabelRecords) {
    context.err << kMessagePrefix << catalogue << " hätte " << count + added
                << " Sätze, mehr als " << kMaxLabelRecords
                << "; nichts importiert\n";
    return kExitNothingOrStopped;
  }
  // Reached with no new records as well: the old ones are then written back by themselves.
  AtomicRewrite rewrite = files.Rewrite(dos_name, kImportTemp);
  rewrite.Write(old);
  rewrite.Write(records);
  rewrite.Commit();
  context.err << catalogue << ": ";
  if (added == 0) {
    context.err << "keine Sätze in " << csv_path << '\n';
  } else {
    // With 10 old records and 3 new ones this reads "Satz 11 bis 13".
    context.err << added << (added == 1 ? " Satz" : " Sätze")
                << " importiert (Satz " << count + 1 << " bis " << count + added
                << ")\n";
  }
  return kExitDone;
}

}  // namespace ddz

/*
 * Loads, edits and rewrites label definitions held in one file of fixed-size records and two text
 * files whose lines start with a label name and a slash. The trimmed name is the only tie between
 * a record and its lines, so changing a record does not touch the lines; a caller has to pair the
 * two. Edits read the whole file into memory, alter the list and write all of it back.
 * WriteBuiltInLabel does this for all three files in one call.
 */
#include "labels/definition_files.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "os/cp437.h"
#include "ui/session.h"

namespace ddz {
namespace {

// Sends the lowest byte first whatever the host's own byte order: 1.0F has the bits 0x3F800000 and
// is stored as 00 00 80 3F.
void AppendSingle(std::string& bytes, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) {
    bytes += static_cast<char>((bits >> shift) & 0xFF);
  }
}

// The caller must make sure that four bytes follow offset, since the indexing is unchecked. Going
// through unsigned char keeps bytes from 0x80 up from turning negative before they are shifted.
float SingleAt(std::string_view bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    bits |= std::uint32_t{static_cast<unsigned char>(bytes[offset + i])}
            << (8 * i);
  }
  return std::bit_cast<float>(bits);
}

// Every line of a text definition file; a missing file has none.
std::vector<std::string> LinesOf(const DosFiles& files, std::string_view file) {
  if (!files.Exists(file)) return {};
  return files.ReadLines(file);
}

// The lines of file that do not belong to label.
std::vector<std::string> LinesWithout(const DosFiles& files,
                                      std::string_view file,
                                      std::string_view label) {
  std::vector<std::string> kept = LinesOf(files, file);
  std::erase_if(kept, [&](const std::string& line) {
    return BelongsToLabel(line, label);
  });
  return kept;
}

// Puts the built-in label's values behind the other labels' lines.
void WriteBuiltInLines(DosFiles& files, std::string_view file,
                       const std::vector<std::string>& values) {
  std::vector<std::string> lines = LinesWithout(files, file, kBuiltInLabelName);
  for (const std::string& value : values) {
    lines.push_back(LabelLine(kBuiltInLabelName, value));
  }
  files.WriteWorkFile(file, JoinCrLf(lines));
}

// Every record of the size file, also beyond the table's 30 entries.
LabelTable AllRecords(DosFiles& files) {
  LabelTable records;
  RecordFile file = files.OpenRecords(kLabelSizeFile, LabelSizeRecord::kBytes);
  for (int n = 1, count = LabelRecordCount(file.Size()); n <= count; ++n) {
    records.push_back(LabelSizeRecord::FromBytes(file.Read(n)));
  }
  file.Close();
  return records;
}

LabelSizeRecord BuiltInRecord() {
  LabelSizeRecord record;
  record.name = StoredLabelName(kBuiltInLabelName);
  record.length = 10.4F;
  record.width = 4.4F;
  return record;
}

}  // namespace

std::string LabelSizeRecord::Name() const {
  return WithoutTrailingBlanks(name);
}

std::string LabelSizeRecord::ToBytes() const {
  // Cutting or filling the name first keeps the four sizes at offsets 20, 24, 28 and 32, where
  // FromBytes looks for them. The order of the loop below is part of the file format.
  std::string bytes = StoredLabelName(name);
  for (float value : {length, width, left_margin, right_margin}) {
    AppendSingle(bytes, value);
  }
  return bytes;
}

LabelSizeRecord LabelSizeRecord::FromBytes(std::string_view bytes) {
  std::string full(bytes.substr(0, std::min(bytes.size(), kBytes)));
  // Filling up to a whole record makes the fixed offsets below valid for input of any length; a
  // size that was cut off entirely reads as 0.0.
  full.resize(kBytes, '\0');
  LabelSizeRecord record;
  record.name = full.substr(0, kNameWidth);
  record.length = SingleAt(full, 20);
  record.width = SingleAt(full, 24);
  record.left_margin = SingleAt(full, 28);
  record.right_margin = SingleAt(full, 32);
  return record;
}

std::string StoredLabelName(std::string_view name) {
  std::string stored(
      name.substr(0, std::min(name.size(), LabelSizeRecord::kNameWidth)));
  stored.resize(LabelSizeRecord::kNameWidth, ' ');
  return stored;
}

bool IsProtectedLabel(std::string_view name) {
  return ToUpperAZ(WithoutTrailingBlanks(name)) == ToUpperAZ(kBuiltInLabelName);
}

LabelNameFault CheckLabelName(const LabelTable& table, int n,
                              std::string_view name) {
  if (name.find('/') != std::string_view::npos) return LabelNameFault::kSlash;
  const std::string folded = ToUpperAZ(WithoutTrailingBlanks(name));
  for (std::size_t i = 0; i < table.size(); ++i) {
    // An entry may keep its own name or change just its letter case; without this skip it would
    // count as taken by itself.
    if (static_cast<int>(i) + 1 == n) continue;
    if (ToUpperAZ(table[i].Name()) == folded) return LabelNameFault::kTaken;
  }
  return LabelNameFault::kNone;
}

int LabelRecordCount(std::uintmax_t length) {
  // A tail longer than half a record counts as a record: 89 bytes give 2.47 and count 2, 91 give
  // 2.53 and count 3. An exact half goes to the even number, so 18 bytes count 0 but 54 count 2.
  return static_cast<int>(
      RoundHalfEven(static_cast<double>(length) /
                    static_cast<double>(LabelSizeRecord::kBytes)));
}

int LoadLabelTable(DosFiles& files, LabelTable& table,
                   std::vector<std::string>& names) {
  RecordFile file = files.OpenRecords(kLabelSizeFile, LabelSizeRecord::kBytes);
  // Records past the cap stay in the file but not in table. Writing a capped table back with
  // RewriteLabelSizes would drop them, which is why the functions that change a single record
  // start from AllRecords.
  const int count = std::min(LabelRecordCount(file.Size()), kLabelTableSize);
  table.clear();
  names.clear();
  for (int n = 1; n <= count; ++n) {
    table.push_back(LabelSizeRecord::FromBytes(file.Read(n)));
    names.push_back(table.back().name);
  }
  file.Close();
  return count;
}

void WriteLabelRecord(DosFiles& files, int n, const LabelSizeRecord& record) {
  // The file is small: the whole of it is rewritten, so that a write torn
  // by the storage never leaves half a record behind the others.
  LabelTable records = AllRecords(files);
  // A number below 1 is taken as record 1. With 2 records and n = 5 the index is 4: the list grows
  // to 5, records 3 and 4 stay zero-filled, and record 5 is set below.
  const auto index = static_cast<std::size_t>(std::max(n, 1) - 1);
  if (records.size() <= index) {
    // Records between the end and n read as zero bytes, as a file extended
    // by writing behind its end holds them.
    records.resize(index + 1, LabelSizeRecord::FromBytes({}));
  }
  records[index] = record;
  RewriteLabelSizes(files, records);
}

void RewriteLabelSizes(DosFiles& files, const LabelTable& table) {
  AtomicRewrite rewrite = files.RewriteWorkFile(kLabelSizeFile, kLabelSizeTemp);
  for (const LabelSizeRecord& record : table) rewrite.Write(record.ToBytes());
  // Commit belongs after the last Write; an error thrown while writing skips it.
  rewrite.Commit();
}

void DeleteLabelRecord(DosFiles& files, int n) {
  LabelTable records = AllRecords(files);
  // A number outside the file changes nothing and causes no rewrite.
  if (n < 1 || n > static_cast<int>(records.size())) return;
  records.erase(records.begin() + (n - 1));
  RewriteLabelSizes(files, records);
}

bool BelongsToLabel(std::string_view line, std::string_view label) {
  // A label name holds no "/": the line's name is all before its first one.
  const std::string name = WithoutTrailingBlanks(label);
  // The slash must stand exactly where the name ends: for the label "Box", "Box/a/b" belongs, but
  // "Boxer/a" does not, its slash being at 5 and not 3. A line without a slash never matches.
  // Letter case counts here, unlike in CheckLabelName.
  return line.find('/') == name.size() && line.starts_with(name);
}

std::string LabelLine(std::string_view label, std::string_view value) {
  return WithoutTrailingBlanks(label) + "/" + std::string(value);
}

std::vector<std::string> ReadLabelLines(const DosFiles& files,
                                        std::string_view file,
                                        std::string_view label) {
  // The extra 1 is the slash. BelongsToLabel has already proved it is there, so substr stays
  // within the line, and "Box/" yields an empty value.
  const std::size_t skip = WithoutTrailingBlanks(label).size() + 1;
  std::vector<std::string> values;
  for (const std::string& line : LinesOf(files, file)) {
    if (BelongsToLabel(line, label)) values.push_back(line.substr(skip));
  }
  return values;
}

// With the lines A/1, B/1, A/2, B/2 and the values x, y, z for A, the result is A/x, B/1, A/y,
// A/z, B/2. Other labels' lines keep their order.
std::vector<std::string> ReplaceLabelLines(
    const std::vector<std::string>& file_lines, std::string_view label,
    const std::vector<std::string>& values) {
  std::vector<std::string> lines;
  std::size_t next = 0;
  // Stands just behind the label's last line in the output. The starting value is used only when
  // the label has no line; every line has then been copied, so it equals the output's size.
  std::size_t insert_at = file_lines.size();
  for (const std::string& line : file_lines) {
    if (!BelongsToLabel(line, label)) {
      lines.push_back(line);
      continue;
    }
    lines.push_back(
        LabelLine(label, next < values.size() ? values[next] : std::string{}));
    ++next;
    insert_at = lines.size();
  }
  std::vector<std::string> rest;
  for (; next < values.size(); ++next) {
    rest.push_back(LabelLine(label, values[next]));
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at),
               rest.begin(), rest.end());
  return lines;
}

void RewriteWithoutLabel(DosFiles& files, std::string_view file,
                         std::string_view temp_file, std::string_view label) {
  // A missing file counts as having no lines and is still rewritten, whereas RenameLabelLines
  // returns early and leaves it missing.
  const std::vector<std::string> kept = LinesWithout(files, file, label);
  AtomicRewrite rewrite = files.RewriteWorkFile(file, temp_file);
  rewrite.Write(JoinCrLf(kept));
  rewrite.Commit();
}

void RenameLabelLines(DosFiles& files, std::string_view file,
                      std::string_view temp_file, std::string_view old_name,
                      std::string_view new_name) {
  if (!files.Exists(file)) return;
  const std::size_t skip = WithoutTrailingBlanks(old_name).size() + 1;
  std::vector<std::string> lines;
  for (const std::string& line : files.ReadLines(file)) {
    // The two names must differ once trimmed: this test comes first, so with equal names it would
    // drop the lines that are to be kept.
    if (BelongsToLabel(line, new_name)) continue;
    lines.push_back(BelongsToLabel(line, old_name)
                        ? LabelLine(new_name, line.substr(skip))
                        : line);
  }
  AtomicRewrite rewrite = files.Rewrite(file, temp_file);
  rewrite.Write(JoinCrLf(lines));
  rewrite.Commit();
}

std::string LineStyleTable::Style(int line, int slot) const {
  if (line < 1 || line > kStyledLines || slot < 1 || slot > 2) return {};
  return styles[static_cast<std::size_t>(line - 1)]
               [static_cast<std::size_t>(slot - 1)];
}

void LineStyleTable::SetStyle(int line, int slot, std::string style) {
  // Numbers out of range are ignored silently, which lets Fill pass on a list of any length.
  if (line < 1 || line > kStyledLines || slot < 1 || slot > 2) return;
  styles[static_cast<std::size_t>(line - 1)]
        [static_cast<std::size_t>(slot - 1)] = std::move(style);
}

void LineStyleTable::Clear() {
  for (auto& line : styles) line.fill(std::string{});
}

void LineStyleTable::Fill(const std::vector<std::string>& values) {
  // Without this, a short list would leave styles of the label filled in before.
  Clear();
  for (std::size_t i = 0; i < values.size(); ++i) {
    SetStyle(static_cast<int>(i / 2) + 1, static_cast<int>(i % 2) + 1,
             values[i]);
  }
}

PrintDefaults ReadPrintDefaults(const DosFiles& files, std::string_view label) {
  std::vector<std::string> values =
      ReadLabelLines(files, kPrintDefaultsFile, label);
  PrintDefaults defaults;
  // True even if the label's only line has an empty value, so an empty merge_file does not by
  // itself mean that the label has no defaults.
  defaults.found = !values.empty();
  if (!values.empty()) defaults.merge_file = values[0];
  if (values.size() > 1) defaults.spacing = values[1];
  if (values.size() > 2)
    defaults.styles.assign(values.begin() + 2, values.end());
  return defaults;
}

void WriteBuiltInLabel(DosFiles& files) {
  for (std::string_view file :
       {kLabelSizeFile, kLabelContentFile, kPrintDefaultsFile})
    files.RemoveLink(file);
  // A leftover file keeps every record, also beyond the table's room.
  LabelTable table = AllRecords(files);
  std::erase_if(table, [](const LabelSizeRecord& record) {
    return record.Name() == kBuiltInLabelName;
  });
  // The built-in label becomes record 1 wherever an old copy stood; in the two text files its
  // lines go to the end instead.
  table.insert(table.begin(), BuiltInRecord());
  RewriteLabelSizes(files, table);
  WriteBuiltInLines(files, kLabelContentFile, BuiltInContentLines());
  WriteBuiltInLines(files, kPrintDefaultsFile, BuiltInPrintDefaults());
}

const std::vector<std::string>& BuiltInContentLines() {
  // The position in this list is the content line's number, so the empty value has to stay.
  // Slashes inside a value do no harm, as only the first slash of a stored line ends the name.
  static const std::vector<std::string> lines = {
      "* ProgrammName* * Ver*",
      std::string(36, '-'),
      "Disc.-Bez. : * DISK-Name*",
      "Kommentar  : * Kommentar  1*",
      "Disc.-Box : *DB* // Format : * DTyp*",
      "Disk #*#X* von *Dg* // D.-Nr.: *DN*",
      "",
      "       DOROREDIDIZ 2.00a",
  };
  return lines;
}

const std::vector<std::string>& BuiltInPrintDefaults() {
  static const std::vector<std::string> values = [] {
    std::vector<std::string> v = {"Testrun",   "1",     "DBreit$",
                                  "Schatten$", "Fett$", "Fett$"};
    v.insert(v.end(), 10, "Normal$");
    v.push_back("Schmal$");
    v.push_back("Fett$");
    return v;
  }();
  return values;
}

}  // namespace ddz

/*
 * Looks for one pattern in the catalogues of the working directory, as a DOS wildcard in file
 * catalogues and as plain text in label catalogues. SearchCatalogues converts the pattern to CP437
 * once, then passes each catalogue's bytes to the routine for its kind, which writes the hits to
 * context.out and returns their number. Matching runs on the CP437 bytes as stored; text becomes
 * UTF-8 only on its way out. The sum of the hits decides the exit code.
 */
#include "collection/search_catalogues.h"

#include <string>
#include <vector>

#include "collection/catalogue_files.h"
#include "collection/dos_wildcard.h"
#include "filecat/file_entries.h"
#include "os/cp437.h"
#include "os/files/plain_file.h"
#include "os/files/record_journal.h"
#include "records/label_record.h"

namespace ddz {
namespace {

// The label fields a search looks into.
constexpr int kSearchedFields[] = {
    label_field::kProgrammName, label_field::kVersion,
    label_field::kDiskName,     label_field::kKategorie,
    label_field::kKommentar1,   label_field::kKommentar2,
    label_field::kKommentar3};

// "DISK1    WORD     EXE   123456  01.02.90  12:00": the entry with a
// blank for the "/" behind the disk name.
std::string FileHitText(std::string_view entry) {
  std::string text = WithoutTrailingBlanks(entry);
  // Column 9 is index 8 only while each character is one byte, so this must come before the
  // conversion to UTF-8.
  if (text.size() > 8 && text[8] == '/') text[8] = ' ';
  return text;
}

// Appends the UTF-8 form of CP437 text, without a string of its own.
void AppendUtf8Of(std::string& out, std::string_view cp437) {
  // char may be signed; the cast hands codes from 128 up on as 128 to 255, not as negative
  // numbers.
  for (const char c : cp437)
    AppendUtf8(out, Cp437Glyph(static_cast<std::uint8_t>(c)));
}

// "#12 [Disk 7, Box 2]: Word 5.5 / Programm".
std::string LabelHitText(int number, const LabelRecord& record) {
  auto field = [&](int n) { return Trimmed(record.Get(n)); };
  std::string text = " #" + std::to_string(number) + " [Disk " +
                     field(label_field::kDiskNr) + ", Box " +
                     field(label_field::kDiskBox) + "]: ";
  std::string title = field(label_field::kProgrammName);
  const std::string version = field(label_field::kVersion);
  // The separators depend on what is there already: a version alone gives "5.5", a category alone
  // "/ Programm".
  if (!version.empty()) title += (title.empty() ? "" : " ") + version;
  const std::string category = field(label_field::kKategorie);
  if (!category.empty()) title += (title.empty() ? "/ " : " / ") + category;
  return text + title;
}

int SearchFileCatalogue(const CommandContext& context,
                        const CatalogueOnDisk& catalogue,
                        const std::string& bytes, const DosWildcard& wildcard) {
  int hits = 0;
  std::string lines;
  // The views point into bytes, not into the converted name, which is gone once the range is
  // built. More than 150 entries throw here, before a line is collected.
  for (const std::string_view entry :
       FileEntryViews(bytes, Utf8ToCp437(catalogue.host_name))) {
    // Offsets 9 and 18 are columns 10 and 19. The size checks keep substr from throwing on a short
    // line, which then has an empty name and is passed over.
    const std::string_view name = entry.size() > 9 ? entry.substr(9, 8) : "";
    const std::string_view extension =
        entry.size() > 18 ? entry.substr(18, 3) : "";
    if (name.empty() || !wildcard.Matches(name, extension)) continue;
    lines += catalogue.host_name;
    lines += ": ";
    AppendUtf8Of(lines, FileHitText(entry));
    lines += '\n';
    ++hits;
  }
  context.out << lines;
  return hits;
}

int SearchLabelCatalogue(const CommandContext& context,
                         const CatalogueOnDisk& catalogue,
                         const std::string& bytes, const std::string& text) {
  int hits = 0;
  // The division drops an incomplete record at the end, so each substr below yields a full one.
  const std::size_t count = bytes.size() / kLabelRecordLength;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view raw = std::string_view(bytes).substr(
        i * kLabelRecordLength, kLabelRecordLength);
    bool found = false;
    for (int field : kSearchedFields) {
      const LabelFieldLayout layout = LabelFieldOf(field);
      // The field loses its trailing blanks but the pattern keeps its own: "word " finds "Word
      // 5.5", not a field ending in "Word". Only a to z are folded, so umlauts must match exactly.
      const std::string value = ToUpperAZ(WithoutTrailingBlanks(
          raw.substr(static_cast<std::size_t>(layout.offset),
                     static_cast<std::size_t>(layout.width))));
      if (value.find(text) != std::string::npos) {
        found = true;
        break;
      }
    }
    if (!found) continue;
    context.out << catalogue.host_name
                << Cp437ToUtf8(LabelHitText(static_cast<int>(i) + 1,
                                            LabelRecord::FromBytes(raw)))
                << '\n';
    ++hits;
  }
  return hits;
}

}  // namespace

int SearchCatalogues(const CommandContext& context, std::string_view pattern) {
  const std::string cp437 = Utf8ToCp437(pattern);
  const DosWildcard wildcard(cp437);
  const std::string text = ToUpperAZ(cp437);
  int hits = 0;
  for (const CatalogueOnDisk& catalogue : CataloguesIn(context.files)) {
    try {
      std::string bytes = ReadPlainFile(context.files.Host(), catalogue.path);
      if (catalogue.kind == CatalogueKind::kFile) {
        hits += SearchFileCatalogue(context, catalogue, bytes, wildcard);
      } else {
        // A record write a crash interrupted counts as undone, as the
        // screens find it, though the search writes nothing back.
        bytes = AsItsNextOpeningFindsIt(context.files.Host(), catalogue.path,
                                        std::move(bytes));
        hits += SearchLabelCatalogue(context, catalogue, bytes, text);
      }
    } catch (const RuntimeError& error) {
      context.err << kMessagePrefix << catalogue.host_name << ": "
                  << context.describe(error) << '\n';
    }
  }
  context.out.flush();
  return hits > 0 ? kExitDone : kExitNothingOrStopped;
}

}  // namespace ddz

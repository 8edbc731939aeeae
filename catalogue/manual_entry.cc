// "Etiketten-Eingabe": new label records typed one after the other into the
// form, each appended behind the last record of the catalogue.
#include <array>
#include <string>

#include "catalogue/commands.h"
#include "os/cp437.h"
#include "records/catalogue_file.h"
#include "ui/entry_form.h"
#include "ui/field_editor.h"
#include "ui/input.h"
#include "ui/key_bar.h"
#include "ui/screen_primitives.h"
#include "ui/select_catalogue.h"

namespace ddz {
namespace {

using Values =
    std::array<std::string, kLabelFieldCount + 1>;  // entries 1 to 12

// Tells the user whether records will be added to a filled catalogue, which waits for a key, or to
// one without a whole record, which goes on after 2 seconds.
void ShowOpening(Session& s, const CatalogueFile& file) {
  s.Color(s.pal.bright_white, s.pal.white);
  OpenBox(s, 10, 15, 65, 17);
  if (file.RecordCount() >= 1) {
    s.Color(s.pal.black, s.pal.white);
    s.PrintAt(16, 14, "Datei bereits vorhanden..." + file.name());
    s.Color(s.pal.bright_white, s.pal.white);
    s.PrintAt(22, 5, std::string(72, ' '));
    s.Color(s.pal.black, s.pal.white);
    s.PrintAt(22, 30, "Weiter mit einer Taste....           ");
    std::string k;
    WaitKey(s, k);
  } else {
    s.Color(s.pal.black, s.pal.white);
    s.PrintAt(16, 14, std::string(50, ' '));
    s.PrintAt(16, 14, "Datei wird eröffnet..."_cp + file.name());
    Delay(s, 2);
  }
}

void DrawEntryScreen(Session& s) {
  s.Color(s.pal.bright_white, s.pal.blue);
  s.Cls();
  s.PrintAt(2, 7, " Manuelle Eingabe in   V U V A Z A Z O V A V   2.00a");
  EntryForm(s);
  ShowKeyBar(s, "MEingabe");
}

// A catalogue with the greatest record number takes no further record.
void ShowCatalogueFull(Session& s) {
  s.Color(s.pal.bright_white, s.pal.white);
  OpenBox(s, 10, 15, 65, 17);
  s.Color(s.pal.black, s.pal.white);
  s.PrintAt(16, 14, std::string(50, ' '));
  s.PrintAt(16, 14, "Katalog voll: höchstens 32767 Etiketten"_cp);
  Delay(s, 2);
}

enum class Outcome { kRecord, kEnd };

// Edits the twelve fields of one record; kEnd when the user stops.
Outcome EnterRecord(Session& s, Values& current, Values& previous) {
  // Holds the number of the field last finished; the loop raises it before each edit, so fields
  // run from 1 to 12.
  int field = 0;
  while (field < kLabelFieldCount) {
    ++field;
    if (field == 1) {
      s.Color(s.pal.white, s.pal.blue);
      s.PrintAt(21, 5, "< CR >");
      s.Color(s.pal.bright_white, s.pal.blue);
      s.Print("  Beenden");
    }
    int row = 0;
    int column = 0;
    int width = 0;
    std::string type;
    EntryFieldLayout(row, column, width, field, type);
    std::string value;
    std::string exit_key;
    EditField(s, row, column, type, width,
              current[static_cast<std::size_t>(field)], "", value, exit_key);
    if (exit_key == "ESC") return Outcome::kEnd;
    // F5 takes over the same field of the previous record. This comes before the value is stored
    // and tested, so F5 in field 1 of the first record, where previous is still empty, ends the
    // entry.
    if (exit_key == "F5") {
      value = previous[static_cast<std::size_t>(field)];
      s.Color(s.pal.yellow, s.pal.blue);
      s.PrintAt(row, column, std::string(static_cast<std::size_t>(width), ' '));
      s.PrintAt(row, column, value);
    }
    current[static_cast<std::size_t>(field)] = value;
    // Finishing field 12 makes this record the source for F5 in the next one.
    if (field == kLabelFieldCount) previous = current;
    if (field == 1) {
      s.Color(s.pal.white, s.pal.blue);
      s.PrintAt(21, 5, std::string(25, ' '));
      // An empty first field ends the entry whatever key left it, since this test comes before the
      // one for the up key.
      if (value.empty()) return Outcome::kEnd;
    }
    // Two back, because the loop adds one: from field 5 to 3, then 4 is edited. From field 1 the
    // result is 0, so field 1 is edited again.
    if (exit_key == key::kUp) field = std::max(0, field - 2);
  }
  return Outcome::kRecord;
}

}  // namespace

void ManualEntry(Session& s) {
  std::string name;
  SelectCatalogueFile(s, name, "ETT", 1);
  if (name.empty()) return;
  CatalogueFile file(s.machine.files(), name);
  ShowOpening(s, file);
  // New records go behind a last record that is at least half there. A shorter remainder is
  // overwritten: with 467 bytes the count is 2, and record 3 is written at byte 374, over the 93
  // spare bytes.
  int count = file.RoundedCount();
  DrawEntryScreen(s);

  Values previous;
  for (;;) {
    // Tested before count is raised, so the record numbered kMaxLabelRecords can still be entered.
    if (count >= kMaxLabelRecords) {
      ShowCatalogueFull(s);
      break;
    }
    Values current;
    ++count;
    s.PrintAt(21, 30, "SatzNr. : ");
    s.Color(s.pal.yellow, s.pal.red);
    s.Print(FormatNumber(count));
    if (EnterRecord(s, current, previous) == Outcome::kEnd) break;

    LabelRecord record;
    for (int n = 1; n <= kLabelFieldCount; ++n)
      record.Set(n, current[static_cast<std::size_t>(n)]);
    // Each record is written as soon as its last field is done, so stopping later loses only the
    // unfinished one.
    file.Write(count, record);

    s.Color(s.pal.white, s.pal.blue);
    BlankFormFields(s);
  }
  file.Close();
}

}  // namespace ddz

// "Suchen / Ändern": the records of a catalogue one at a time on the entry
// form, with paging, search by the start of one of the first six fields,
// change in place and deletion.
#include <string>
#include <vector>

#include "catalogue/catalogue_open.h"
#include "catalogue/commands.h"
#include "os/cp437.h"
#include "records/catalogue_file.h"
#include "ui/click_zones.h"
#include "ui/entry_form.h"
#include "ui/field_editor.h"
#include "ui/input.h"
#include "ui/key_bar.h"
#include "ui/label_search.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

// The browse's mouse zones, over the captions of its key bar.
constexpr ClickZone kBrowseZones[] = {
    {21, 5, 8, "DOWN"}, {22, 5, 8, "UP"},   {21, 24, 28, "ESC"},
    {21, 44, 47, "F3"}, {21, 62, 65, "F5"}, {22, 62, 65, "F4"},
};

void DrawBrowseScreen(Session& s) {
  s.Color(s.pal.bright_white, s.pal.blue);
  s.Cls();
  s.PrintAt(2, 7, " Suchen & Ändern in   V U V A Z A Z O V A V   2.00a"_cp);
  EntryForm(s);
  ShowKeyBar(s, "SuchAend");
}

// Shows the current record (kept at the last one) with its number.
void ShowCurrent(Session& s, CatalogueFile& file, int& current) {
  if (current > file.RecordCount()) {
    --current;
    s.Color(s.pal.light_blue, s.pal.red);
    s.PrintAt(22, 34, "  Letzter Eintrag  ");
    Delay(s, 1);
    s.Color(s.pal.white, s.pal.blue);
    s.PrintAt(22, 34, std::string(20, ' '));
  }
  s.Color(s.pal.black, s.pal.white);
  ShowRecordOnForm(s, file.Read(current));
  s.Color(s.pal.yellow, s.pal.blue);
  s.PrintAt(22, 31, "   SatzNr. : ");
  s.Color(s.pal.black, s.pal.green);
  s.Print(" " + FormatNumber(current) + " ");
}

// The change dialogue on the record shown: F10 writes it in place.
void Change(Session& s, CatalogueFile& file, int current) {
  ShowKeyBar(s, "Ändern"_cp);
  s.Color(s.pal.yellow, s.pal.blue);
  s.PrintAt(22, 31, "   SatzNr. : ");
  s.Color(s.pal.bright_white, s.pal.blue);
  s.Print(" " + FormatNumber(current) + " ");

  LabelRecord record = file.Read(current);
  int field = 0;
  for (;;) {
    ++field;
    int row = 0;
    int column = 0;
    int width = 0;
    std::string type;
    EntryFieldLayout(row, column, width, field, type);
    const std::string shown = s.screen.TextAt(row, column, width);
    std::string value;
    std::string exit_key;
    EditField(s, row, column, type, width, shown, "", value, exit_key);
    if (exit_key == "ESC") return;
    record.Set(field, value);
    if (exit_key == "F10") {
      file.Write(current, record);
      return;
    }
    if (exit_key == key::kUp) {
      field -= 2;
      if (field < 0) field = kLabelFieldCount - 1;
    } else if (field == kLabelFieldCount) {
      field = 0;
    }
  }
}

// The delete question; any key but ESC rebuilds the catalogue without the
// current record.
void Delete(Session& s, CatalogueFile& file, int current) {
  std::vector<std::string> kept;
  for (int row = 8; row <= 13; ++row)
    kept.push_back(s.screen.TextAt(row, 18, 43));

  s.Color(s.pal.yellow, s.pal.red);
  OpenWindow(s, 18, 8, 58, 12);
  s.Color(s.pal.yellow, s.pal.red);
  s.PrintAt(8, 33, "  ACHTUNG  ");
  s.Color(s.pal.bright_white, s.pal.red);
  s.PrintAt(9, 28, " Eintrag löschen ???"_cp);
  s.PrintAt(10, 28, "Weiter mit einer Taste.");
  s.PrintAt(11, 28, "   <ESC> Abbruch");
  std::string k;
  WaitKey(s, k);
  s.Color(s.pal.white, s.pal.blue);
  for (int row = 8; row <= 13; ++row)
    s.PrintAt(row, 18, kept[static_cast<std::size_t>(row - 8)]);
  if (k == key::kEsc) return;
  file.DeleteRecord(current);
}

}  // namespace

void SearchAndChange(Session& s) {
  std::string name;
  std::optional<CatalogueFile> file = ChooseCatalogueForReading(
      s, name, /*with_box=*/true, MissingCatalogue::kKept);
  if (!file) return;

  DrawBrowseScreen(s);
  int current = 1;
  for (;;) {
    if (file->RecordCount() < 1) {
      // The last record has been deleted: the empty catalogue is reported
      // and kept, as label printing keeps it.
      ReportMissingCatalogue(s, *file, /*with_box=*/true,
                             MissingCatalogue::kKept);
      return;
    }
    ShowCurrent(s, *file, current);
    std::string k;
    int row = 0;
    int column = 0;
    GetListInput(s, k, row, column);
    const std::string pressed = KeyOfInput(kBrowseZones, k, row, column);
    if (pressed == "UP") {
      current = std::max(1, current - 1);
    } else if (pressed == "DOWN") {
      ++current;
    } else if (pressed == "F4") {
      SearchLabelRecords(s, *file, current);
      s.Color(s.pal.white, s.pal.blue);
      s.PrintAt(22, 25, std::string(30, ' '));
      ShowKeyBar(s, "SuchAend");
    } else if (pressed == "F5") {
      Change(s, *file, current);
      ShowKeyBar(s, "SuchAend");
    } else if (pressed == "F3") {
      Delete(s, *file, current);
    } else if (pressed == "ESC") {
      file->Close();
      return;
    }
  }
}

}  // namespace ddz

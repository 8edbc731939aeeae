// "Suchen / Ändern": the records of a catalogue one at a time on the entry
// form, with paging, search by the start of one of the first six fields,
// change in place and deletion.
#include <string>
#include <vector>

#include "catalogue/catalogue_file.h"
#include "catalogue/catalogue_open.h"
#include "catalogue/commands.h"
#include "catalogue/entry_form.h"
#include "os/cp437.h"
#include "ui/click_zones.h"
#include "ui/field_editor.h"
#include "ui/input.h"
#include "ui/key_bar.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

constexpr int kSearchableFields = 6;

// The browse's mouse zones, over the captions of its key bar.
constexpr ClickZone kBrowseZones[] = {
    {21, 5, 8, "DOWN"}, {22, 5, 8, "UP"},   {21, 24, 28, "ESC"},
    {21, 44, 47, "F3"}, {21, 62, 65, "F5"}, {22, 62, 65, "F4"},
};

std::string WithoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string{}
                                        : std::string(text.substr(0, last + 1));
}

void HideCursor(Session& s) { s.screen.ShowCursor(false); }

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

// Whether the field of the record starts with the key (capitals a-z only,
// the field without its trailing blanks).
bool Matches(std::string_view field, const std::string& upper_key) {
  const std::string value = ToUpperAZ(WithoutTrailingBlanks(field));
  if (value.empty() || value.size() < upper_key.size()) return false;
  return value.compare(0, upper_key.size(), upper_key) == 0;
}

// The search dialogue: may set current to the record found.
void Search(Session& s, CatalogueFile& file, int& current) {
  s.Color(s.pal.white, s.pal.blue);
  BlankFormFields(s);
  s.PrintAt(21, 4, std::string(72, ' '));
  s.PrintAt(22, 4, std::string(72, ' '));
  ShowKeyBar(s, "Suchen");

  int field = 0;
  std::string text;
  for (;;) {
    s.Color(s.pal.white, s.pal.blue);
    HideCursor(s);
    s.PrintAt(22, 25, std::string(20, ' '));
    field = field % kSearchableFields + 1;
    int row = 0;
    int column = 0;
    int width = 0;
    std::string type;
    EntryFieldLayout(row, column, width, field, type);
    std::string exit_key;
    EditField(s, row, column, type, width, "", "", text, exit_key);
    if (!text.empty()) break;
    if (exit_key == key::kUp) {
      field = std::max(0, field - 2);
    } else if (exit_key == "ESC") {
      return;
    }
  }

  const std::string search_key = ToUpperAZ(text);
  int last_shown = 1;
  bool first_scan = true;
  for (;;) {
    HideCursor(s);
    if (first_scan) current = 0;
    first_scan = false;
    s.PrintAt(22, 25, std::string(20, ' '));
    const int count = file.RecordCount();
    bool found = false;
    while (current < count) {
      ++current;
      if (Matches(file.FieldOf(current, field), search_key)) {
        found = true;
        break;
      }
    }
    if (!found) {
      s.Color(s.pal.light_blue, s.pal.red);
      s.PrintAt(22, 25, "     Label nicht gefunden     ");
      Delay(s, 2);
      s.Color(s.pal.bright_white, s.pal.blue);
      s.PrintAt(22, 25, std::string(35, ' '));
      current = last_shown;
      return;
    }
    s.Color(s.pal.black, s.pal.white);
    ShowRecordOnForm(s, file.Read(current));
    last_shown = current;
    s.Color(s.pal.bright_white, s.pal.green);
    s.PrintAt(22, 25, "    Weiter Suchen  < J/N >    ");
    std::string answer;
    WaitKey(s, answer);
    if (answer != "J" && answer != "j") return;
  }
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
  std::optional<CatalogueFile> file =
      ChooseCatalogueForReading(s, name, /*with_box=*/true);
  if (!file) return;

  DrawBrowseScreen(s);
  int current = 1;
  for (;;) {
    if (file->RecordCount() < 1) {
      // The last record has been deleted: the empty catalogue goes the
      // way of every catalogue without a whole record.
      ReportMissingCatalogue(s, *file, /*with_box=*/true);
      return;
    }
    ShowCurrent(s, *file, current);
    std::string k;
    int row = 0;
    int column = 0;
    GetInput(s, k, row, column);
    const std::string pressed = KeyOfInput(kBrowseZones, k, row, column);
    if (pressed == "UP") {
      current = std::max(1, current - 1);
    } else if (pressed == "DOWN") {
      ++current;
    } else if (pressed == "F4") {
      Search(s, *file, current);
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

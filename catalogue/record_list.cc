// "Etiketten-Liste" of the menu "Etikett": the first six fields of the
// records as a table, thirteen records to a page.
#include <string>

#include "catalogue/catalogue_open.h"
#include "catalogue/commands.h"
#include "os/cp437.h"
#include "records/catalogue_file.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/key_bar.h"

namespace ddz {
namespace {

// The value of line_counter that ends a page. It is tested before a line is printed, so 13 records
// are shown.
constexpr int kPageComplete = 14;

struct Column {
  int field;
  int column;
};
// The columns of the values only; DrawListScreen places the headings by its own numbers, so moving
// a column means changing both.
constexpr Column kColumns[] = {
    {label_field::kDiskNr, 2},        {label_field::kDiskBox, 9},
    {label_field::kProgrammName, 18}, {label_field::kVersion, 37},
    {label_field::kDiskName, 45},     {label_field::kKategorie, 64},
};

void DrawListScreen(Session& s) {
  s.Color(s.pal.bright_white, s.pal.blue);
  s.Cls();
  s.PrintAt(2, 3,
            "Liste der Manuellen Eingabe in   V U V A Z A Z O V A V   2.00a");
  s.PrintAt(5, 1, "DskNr");
  s.PrintAt(5, 8, "DskBox");
  s.PrintAt(5, 18, "ProgrammName");
  s.PrintAt(5, 37, "Vers");
  s.PrintAt(5, 45, "DksName");
  s.PrintAt(5, 64, "Kategorie");
  s.Color(s.pal.light_green, s.pal.blue);
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "═"_cp;
  s.PrintAt(6, 1, rule);
  ShowKeyBar(s, "Listen");
}

// Shows the page that starts behind record_counter; afterwards the counter
// holds the record after the last one shown.
void ShowPage(Session& s, CatalogueFile& file, int& record_counter) {
  s.Color(s.pal.white, s.pal.blue);
  for (int row = 7; row <= 20; ++row) s.PrintAt(row, 1, std::string(80, ' '));
  // Raised before each record is printed, so records fill rows 8 to 20 and row 7 stays blank.
  int next_row = 7;
  int line_counter = 0;
  for (;;) {
    ++record_counter;
    ++line_counter;
    // Tested before the page-full check, so the note also appears when the last record exactly
    // fills the page: with 13 records the counter reaches 14 here. Setting line_counter then ends
    // the page early.
    if (record_counter > file.RecordCount()) {
      s.Color(s.pal.light_blue, s.pal.red);
      s.PrintAt(22, 32, " Letzter Eintrag ");
      Delay(s, 1);
      s.Color(s.pal.bright_white, s.pal.blue);
      s.PrintAt(22, 32, std::string(20, ' '));
      line_counter = kPageComplete;
    }
    if (line_counter == kPageComplete) return;
    ++next_row;
    s.Color(s.pal.white, s.pal.blue);
    for (const Column& c : kColumns) {
      s.PrintAt(next_row, c.column, file.FieldOf(record_counter, c.field));
    }
  }
}

// The list's mouse zones, over the captions of its key bar.
constexpr ClickZone kListZones[] = {
    {22, 6, 11, "DOWN"},
    {22, 61, 66, "UP"},
    {23, 33, 37, "ESC"},
};

}  // namespace

void RecordList(Session& s) {
  std::string name;
  // A catalogue without a whole record is not just reported here but also deleted.
  std::optional<CatalogueFile> file = ChooseCatalogueForReading(
      s, name, /*with_box=*/false, MissingCatalogue::kDeleted);
  if (!file) return;

  DrawListScreen(s);
  int record_counter = 0;
  ShowPage(s, *file, record_counter);
  for (;;) {
    std::string k;
    int row = 0;
    int column = 0;
    GetListInput(s, k, row, column);
    const std::string pressed = KeyOfInput(kListZones, k, row, column);
    if (pressed == "DOWN") {
      // The counter stands on the first record not yet shown, and ShowPage raises it before
      // printing. After records 1 to 13 it is 14, so 13 is passed and the next page starts with
      // 14. Past the last record this gives an empty table and the note again.
      record_counter = std::max(0, record_counter - 1);
      ShowPage(s, *file, record_counter);
    } else if (pressed == "UP") {
      // Back by two pages of 13, and by one more because ShowPage raises the counter first. After
      // records 14 to 26 it is 27, which gives 0, and the page starts with record 1. Smaller
      // results are held at 0, so the list never starts before record 1.
      record_counter = std::max(0, record_counter - 26 - 1);
      ShowPage(s, *file, record_counter);
    } else if (pressed == "ESC") {
      file->Close();
      s.Cls();
      return;
    }
  }
}

}  // namespace ddz

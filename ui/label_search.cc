/*
 * Runs the search in two loops. The first moves through the searchable fields until one of them is
 * left with text in it; the second scans the catalogue for that text in the same field, shows a
 * match and asks whether to go on. The caller's record number doubles as the scan position, so
 * each further scan resumes right behind the match on display.
 */
#include "ui/label_search.h"

#include <algorithm>
#include <string>

#include "os/cp437.h"
#include "ui/entry_form.h"
#include "ui/field_editor.h"
#include "ui/input.h"
#include "ui/key_bar.h"

namespace ddz {
namespace {

constexpr int kSearchableFields = 6;

void HideCursor(Session& s) { s.screen.ShowCursor(false); }

// Whether the field of the record starts with the key (capitals a-z only,
// the field without its trailing blanks).
bool Matches(std::string_view field, const std::string& upper_key) {
  // Both sides pass through ToUpperAZ, so letter case does not matter; a blank field matches no
  // key.
  const std::string value = ToUpperAZ(WithoutTrailingBlanks(field));
  if (value.empty() || value.size() < upper_key.size()) return false;
  return value.compare(0, upper_key.size(), upper_key) == 0;
}

}  // namespace

void SearchLabelRecords(Session& s, CatalogueFile& file, int& current) {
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
    // Steps 1 to 6 and round again: 6 % 6 + 1 is 1.
    field = field % kSearchableFields + 1;
    int row = 0;
    int column = 0;
    int width = 0;
    std::string type;
    EntryFieldLayout(row, column, width, field, type);
    std::string exit_key;
    EditField(s, row, column, type, width, "", "", text, exit_key);
    // Text is tested before the exit key, so Esc cancels only while the field is empty.
    if (!text.empty()) break;
    if (exit_key == key::kUp) {
      // The loop head adds 1 again: Up in field 3 sets 1 and lands on 2, while field 1 gives 0 and
      // stays on 1.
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
    // The first scan covers the whole catalogue, whichever record was current.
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

}  // namespace ddz

#include "filecat/entry_pager.h"

#include <algorithm>
#include <string>

#include "filecat/file_entries.h"
#include "ui/input.h"

namespace ddz {

const PagerLayout kShowPager = {.end_note_row = 16,
                                .clears_end_note_row = false,
                                .up = {17, 47, 50},
                                .down = {17, 16, 19},
                                .print = {18, 16, 21},
                                .erase = {},
                                .end = {18, 46, 50},
                                .can_delete = false};

const PagerLayout kSearchPager = {.end_note_row = 18,
                                  .clears_end_note_row = true,
                                  .up = {19, 47, 50},
                                  .down = {19, 16, 19},
                                  .print = {20, 6, 12},
                                  .erase = {20, 34, 40},
                                  .end = {20, 61, 65},
                                  .can_delete = true};

namespace {

constexpr int kPageRows = 10;
constexpr int kFirstRow = 6;
constexpr int kEntryColumn = 15;
constexpr int kEndNoteColumn = 30;

bool Hit(const std::string& key, int row, int column, const ClickZone& zone) {
  return key == "MausL" && row == zone.row && column >= zone.first &&
         column <= zone.last;
}

// One pass: the page of first, pulled back onto the entries when it lies
// behind them.
void ShowPage(Session& s, const FileEntryTable& table, int n,
              const PagerLayout& layout, int& first) {
  s.Color(s.pal.black, s.pal.cyan);
  s.PrintAt(16, 25, std::string(25, ' '));
  if (layout.clears_end_note_row) {
    s.PrintAt(layout.end_note_row, kEndNoteColumn, std::string(15, ' '));
  }
  first = std::max(first, 1);
  if (n < first + kPageRows - 1) {
    s.Color(s.pal.light_blue, s.pal.green);
    s.PrintAt(layout.end_note_row, kEndNoteColumn, "Letzter Eintrag");
    first = std::max(n - kPageRows + 1, 1);
  }
  s.Color(s.pal.black, s.pal.cyan);
  for (int i = 0; i < kPageRows; ++i) {
    const int k = first + i;
    const bool filled = k <= n && static_cast<std::size_t>(k) < table.size();
    s.PrintAt(
        kFirstRow + i, kEntryColumn,
        filled ? SlotText(table[static_cast<std::size_t>(k)]) : SlotText(""));
  }
}

}  // namespace

PagerAction PageEntries(Session& s, const FileEntryTable& table, int n,
                        const PagerLayout& layout, int& first) {
  for (;;) {
    ShowPage(s, table, n, layout, first);
    for (;;) {
      std::string key;
      int row = 0;
      int column = 0;
      GetInput(s, key, row, column);
      if (key == key::kUp || Hit(key, row, column, layout.up)) {
        first -= kPageRows;
        break;
      }
      if (key == key::kDown || Hit(key, row, column, layout.down)) {
        first += kPageRows;
        break;
      }
      if (key == key::F(2) || Hit(key, row, column, layout.print)) {
        return PagerAction::kPrint;
      }
      if (layout.can_delete &&
          (key == key::F(3) || Hit(key, row, column, layout.erase))) {
        return PagerAction::kDelete;
      }
      if (key == key::kEsc || Hit(key, row, column, layout.end)) {
        return PagerAction::kEnd;
      }
    }
  }
}

}  // namespace ddz

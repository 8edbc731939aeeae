/*
 * Shows the entry table a page at a time and turns keys and clicks into paging or an action for
 * the caller. PageEntries moves first by ten without checking the range; ShowPage, which runs
 * before each wait for input, pulls it back and draws. The caller therefore gets back a corrected
 * first and can resume on the same page.
 */
#include "filecat/entry_pager.h"

#include <algorithm>
#include <string>

#include "filecat/file_entries.h"
#include "ui/input.h"

namespace ddz {

namespace {

constexpr ClickZone kShowZones[] = {
    {17, 47, 50, "UP"},
    {17, 16, 19, "DOWN"},
    {18, 16, 21, "F2"},
    {18, 46, 50, "ESC"},
};

constexpr ClickZone kSearchZones[] = {
    {19, 47, 50, "UP"}, {19, 16, 19, "DOWN"}, {20, 6, 12, "F2"},
    {20, 34, 40, "F3"}, {20, 61, 65, "ESC"},
};

constexpr int kPageRows = 10;
constexpr int kFirstRow = 6;
constexpr int kEntryColumn = 15;
constexpr int kEndNoteColumn = 30;

}  // namespace

const PagerLayout kShowPager = {.end_note_row = 16,
                                .clears_end_note_row = false,
                                .zones = kShowZones,
                                .can_delete = false};

const PagerLayout kSearchPager = {.end_note_row = 18,
                                  .clears_end_note_row = true,
                                  .zones = kSearchZones,
                                  .can_delete = true};

namespace {

// One pass: the page of first, pulled back onto the entries when it lies
// behind them.
void ShowPage(Session& s, const FileEntryTable& table, int n,
              const PagerLayout& layout, int& first) {
  s.Color(s.pal.black, s.pal.cyan);
  // Row 16 is also where the output screen's note stands, so this wipes it there; the search
  // screen has its note in row 18 and needs the separate clearing below.
  s.PrintAt(16, 25, std::string(25, ' '));
  if (layout.clears_end_note_row) {
    s.PrintAt(layout.end_note_row, kEndNoteColumn, std::string(15, ' '));
  }
  first = std::max(first, 1);
  // Fewer than ten entries remain from first on, so the page is moved back to end with the last
  // one: with n = 23, first = 21 becomes 14 and slots 14 to 23 are shown. With n below 10, first
  // becomes 1 and the spare rows are drawn blank.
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
    // Other input stays in this inner loop without a redraw; a break leaves it and draws the new
    // page.
    for (;;) {
      std::string key;
      int row = 0;
      int column = 0;
      GetListInput(s, key, row, column);
      const std::string pressed = KeyOfInput(layout.zones, key, row, column);
      // Up and Down page here, so the page keys do the same.
      if (pressed == "UP" || pressed == "PGUP") {
        first -= kPageRows;
        break;
      }
      if (pressed == "DOWN" || pressed == "PGDN") {
        first += kPageRows;
        break;
      }
      if (pressed == "F2") return PagerAction::kPrint;
      // The key can be pressed on the output screen too, where it has no caption and must do
      // nothing.
      if (pressed == "F3" && layout.can_delete) {
        return PagerAction::kDelete;
      }
      if (pressed == "ESC") return PagerAction::kEnd;
    }
  }
}

}  // namespace ddz

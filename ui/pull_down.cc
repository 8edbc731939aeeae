/*
 * Paints the list once, then loops: highlight the current item, read one input, and either move
 * the highlight or leave. The screen row and the item index change together while the cursor keys
 * move, so that row stays top + index - 1. The second overload only unpacks the named settings and
 * collects the results.
 */
#include "ui/pull_down.h"

#include <algorithm>

#include "os/runtime_error.h"
#include "ui/input.h"

namespace ddz {
namespace {

// Checked access, so a list shorter than its count raises a runtime error instead of reading past
// the span.
const std::string& Item(std::span<std::string> items, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
    throw RuntimeError(err::kSubscriptOutOfRange, "menu item");
  }
  return items[static_cast<std::size_t>(index)];
}

}  // namespace

void PullDown(Session& s, int n, std::span<std::string> items, int& column,
              std::string& key, int& row, int fg, int bg, int hfg, int hbg,
              int& index, int skip, bool wheel) {
  // The incoming index is ignored; the highlight starts on the first item.
  index = 1;
  const int top = row;
  const int bottom = row + n - 1;
  s.Color(fg, bg);
  for (int i = 1; i <= n; ++i) {
    if (!Item(items, i).empty()) s.PrintAt(top + i - 1, column, Item(items, i));
  }
  // Moves row and index by step, wrapping around the list.
  auto step = [&](int delta) {
    // With top 9 and n 3, Up from row 9, index 1 gives 8 and 0, which wrap to 11 and 3. One
    // correction is enough only while a step is no longer than n.
    row += delta;
    index += delta;
    if (row < top) row += n;
    if (row > bottom) row -= n;
    if (index < 1) index += n;
    if (index > n) index -= n;
  };
  for (;;) {
    s.Color(hfg, hbg);
    // Needs an entry 1 even when n is 0.
    s.PrintAt(row, column, Item(items, index));
    std::string k;
    int mouse_row = 0;
    int mouse_col = 0;
    if (wheel) {
      GetListInput(s, k, mouse_row, mouse_col);
    } else {
      GetInput(s, k, mouse_row, mouse_col);
    }
    if (k == key::kMouseLeft && mouse_row <= bottom) {
      // With top 9, a click on row 11 is item 3; a click above the list counts as item 1, although
      // row still receives the clicked row.
      const int clicked = std::max(1, mouse_row - top + 1);
      if (Item(items, clicked).empty()) continue;  // a separator
      index = clicked;
      row = mouse_row;
      column = mouse_col;
    } else if (k == key::kMouseLeft) {
      // Below the list the index stays on the highlighted item, and only row tells the caller
      // where the click was.
      row = mouse_row;
      column = mouse_col;
    }
    key = k;
    if (key != key::kUp && key != key::kDown) break;
    // An empty list has nothing to move to: wrapping by n = 0 would walk
    // the index out of the list and end the caller with an index error.
    if (n < 1) continue;
    s.Color(fg, bg);
    s.PrintAt(row, column, Item(items, index));
    const int direction = key == key::kUp ? -1 : 1;
    step(direction);
    // The landing item is not tested again, so two separators in a row need a skip of 2.
    if (Item(items, index).empty()) step(direction * skip);
  }
  // The first item decides for the whole list; a chosen item of nothing but blanks becomes empty.
  if (Item(items, 1).find('.') != std::string::npos) {
    std::string& chosen = items[static_cast<std::size_t>(index)];
    chosen.erase(0, chosen.find_first_not_of(' ') == std::string::npos
                        ? chosen.size()
                        : chosen.find_first_not_of(' '));
  }
}

PullDownChoice PullDown(Session& s, const PullDownList& list) {
  PullDownChoice choice{"", 1, list.row, list.column};
  PullDown(s, list.count, list.items, choice.column, choice.key, choice.row,
           list.fg, list.bg, list.highlight_fg, list.highlight_bg, choice.index,
           list.skip, list.wheel);
  return choice;
}

}  // namespace ddz

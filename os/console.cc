/*
 * Writes characters into the cells from the cursor onward, bypassing Print so that attributes stay
 * and nothing scrolls.
 */
#include "os/console.h"

#include <algorithm>
#include <cstdint>

namespace ddz {

void ConsoleWrite(CellScreen& screen, std::string_view text) {
  int row = screen.CursorRow();
  int col = screen.CursorCol();
  for (char c : text) {
    if (c == '\n') {
      row = std::min(row + 1, kScreenRows);
      col = 1;
      continue;
    }
    // Wrapping only when another character follows lets a line end after column 80 advance one
    // row, not two.
    if (col > kScreenCols) {
      row = std::min(row + 1, kScreenRows);
      col = 1;
    }
    screen.At(row, col).ch = static_cast<std::uint8_t>(c);
    ++col;
  }
  if (col > kScreenCols) {
    row = std::min(row + 1, kScreenRows);
    col = 1;
  }
  screen.Locate(row, col);
  screen.Touch();
}

}  // namespace ddz

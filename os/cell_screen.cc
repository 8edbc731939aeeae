/*
 * Holds the screen as one row-major array of cells and turns printed text into cell writes and
 * cursor moves. Print does the cursor arithmetic; PrintLine builds on it and on NewLine, which
 * scrolls at the bottom. Two flags carry state between calls: last_print_wrapped_ tells PrintLine
 * that the cursor may have moved on already, and wrap_pending_ holds back the scroll after the
 * last cell is filled.
 */
#include "os/cell_screen.h"

#include <algorithm>

namespace ddz {

// Colours 20 on 1 give 4 | 10h, and the blink bit makes it 94h.
std::uint8_t MakeAttribute(int foreground, int background) {
  int fg = foreground & 0x1F;
  int attr = (fg & 0x0F) | ((background & 0x07) << 4);
  if (fg >= 16) attr |= 0x80;
  return static_cast<std::uint8_t>(attr);
}

CellScreen::CellScreen() { cells_.fill(Cell{}); }

Cell& CellScreen::At(int row, int col) {
  row = std::clamp(row, 1, kScreenRows);
  col = std::clamp(col, 1, kScreenCols);
  // The caller may write through the reference later, unseen here, so merely asking for it counts
  // as a change.
  ++generation_;
  return cells_[(row - 1) * kScreenCols + (col - 1)];
}

const Cell& CellScreen::At(int row, int col) const {
  row = std::clamp(row, 1, kScreenRows);
  col = std::clamp(col, 1, kScreenCols);
  return cells_[(row - 1) * kScreenCols + (col - 1)];
}

void CellScreen::SetColor(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
}

void CellScreen::Locate(int row, int col) {
  wrap_pending_ = false;
  cursor_.row = std::clamp(row, 1, kScreenRows);
  cursor_.col = std::clamp(col, 1, kScreenCols);
  ++generation_;
}

void CellScreen::SetCursorShape(int start, int end) {
  cursor_.shape_start = start;
  cursor_.shape_end = end;
  ++generation_;
}

void CellScreen::Print(std::string_view cp437) {
  const std::uint8_t attr = Attribute();
  bool wrapped_at_end = false;
  if (wrap_pending_ && !cp437.empty()) NewLine();
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    cells_[(cursor_.row - 1) * kScreenCols + (cursor_.col - 1)] =
        Cell{static_cast<std::uint8_t>(cp437[i]), attr};
    // The last character's wrap is left to the code after the loop, where row 25 must not scroll.
    if (++cursor_.col > kScreenCols && i + 1 < cp437.size()) NewLine();
  }
  ++generation_;
  // After the last column the cursor moves on to the next row (on row 25 it
  // stays on column 80).
  if (cursor_.col > kScreenCols) {
    wrapped_at_end = true;
    if (cursor_.row < kScreenRows) {
      cursor_.col = 1;
      ++cursor_.row;
    } else {
      cursor_.col = kScreenCols;
      wrap_pending_ = true;
    }
  }
  last_print_wrapped_ = wrapped_at_end;
}

void CellScreen::PrintLine(std::string_view cp437) {
  Print(cp437);
  // A text that filled the row up to column 80 has moved on already.
  if (!(last_print_wrapped_ && cursor_.col == 1)) NewLine();
}

void CellScreen::PrintAt(int row, int col, std::string_view cp437) {
  Locate(row, col);
  Print(cp437);
}

void CellScreen::Clear() {
  cells_.fill(Cell{' ', Attribute()});
  wrap_pending_ = false;
  cursor_.row = 1;
  cursor_.col = 1;
  ++generation_;
}

std::string CellScreen::TextAt(int row, int col, int length) const {
  std::string out;
  // From row 25, column 79, the index is 1998, so a length of 5 yields only 2 characters.
  int index = (row - 1) * kScreenCols + (col - 1);
  for (int i = 0; i < length && index + i < kScreenCells; ++i) {
    if (index + i >= 0) out += static_cast<char>(cells_[index + i].ch);
  }
  return out;
}

void CellScreen::NewLine() {
  wrap_pending_ = false;
  cursor_.col = 1;
  if (cursor_.row < kScreenRows) {
    ++cursor_.row;
  } else {
    ScrollUp();
  }
  ++generation_;
}

void CellScreen::ScrollUp() {
  // Copying forward is right for these overlapping ranges, since the destination starts before the
  // source.
  std::copy(cells_.begin() + kScreenCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kScreenCols, cells_.end(), Cell{' ', Attribute()});
}

}  // namespace ddz

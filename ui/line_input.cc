/*
 * Two line editors that wait for raw keys and differ in how they keep the screen right. The boxed
 * one redraws its whole field before every key and can therefore edit anywhere in the text. The
 * plain one only appends or removes at the end, echoes as it goes and works out cell positions
 * from where it started, so its text may run over several rows.
 */
#include "ui/line_input.h"

#include <algorithm>

#include "ui/input.h"

namespace ddz {
namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;

// Puts the cursor on the cell of the character at index within the line,
// which runs on from the start cell row by row (held at the last cell).
void LocateCharacter(Session& s, int start_cell, int index) {
  // Cells count from 0, rows and columns from 1: with 80 columns, cell 85 is row 2, column 6.
  int cell = start_cell + index;
  if (cell >= kScreenCells) cell = kScreenCells - 1;
  s.Locate(cell / kScreenCols + 1, cell % kScreenCols + 1);
}

}  // namespace

std::optional<std::string> LineInputInBox(Session& s, int width) {
  const int row = s.screen.CursorRow();
  const int column = s.screen.CursorCol();
  // Cuts the field at the right screen edge: from column 30 of 80 at most 51 cells remain.
  width = std::clamp(width, 1, kScreenCols - column + 1);
  std::string text;
  int at = 0;  // the cursor's index within the text
  s.screen.ShowCursor(true);
  std::optional<std::string> result;
  for (;;) {
    // The full redraw also wipes what a deletion left behind. The text must stay shorter than
    // width, or the unsigned count of blanks would wrap around.
    s.PrintAt(row, column, text + std::string(width - text.size(), ' '));
    s.Locate(row, column + std::min(at, width - 1));
    const std::string raw = s.machine.WaitForKey();
    if (raw == key::kEnter) {
      result = text;
      break;
    }
    if (raw == key::kEsc) break;
    const auto index = static_cast<std::size_t>(at);
    if (raw == key::kLeft) {
      at = std::max(at - 1, 0);
    } else if (raw == key::kRight) {
      at = std::min(at + 1, static_cast<int>(text.size()));
    } else if (raw == key::kHome) {
      at = 0;
    } else if (raw == key::kEnd) {
      at = static_cast<int>(text.size());
    } else if (raw == key::kBackspace) {
      // The index moves first, so the character before the cursor goes: at 3 removes index 2.
      if (at > 0) text.erase(static_cast<std::size_t>(--at), 1);
    } else if (raw == key::kDel) {
      if (index < text.size()) text.erase(index, 1);
    } else if (raw.size() == 1 && static_cast<unsigned char>(raw[0]) >= 32) {
      // The last cell stays free for the cursor behind the text.
      if (static_cast<int>(text.size()) >= width - 1) {
        s.machine.Beep();
        continue;
      }
      text.insert(index, raw);
      ++at;
    }
  }
  s.Locate(row, column + std::min(static_cast<int>(text.size()), width - 1));
  s.screen.ShowCursor(false);
  return result;
}

std::string LineInput(Session& s, int max_length) {
  std::string text;
  // Kept as a zero-based cell number so that Backspace can find its way back across a row end.
  const int start_cell =
      (s.screen.CursorRow() - 1) * kScreenCols + s.screen.CursorCol() - 1;
  s.screen.ShowCursor(true);
  for (;;) {
    const std::string raw = s.machine.WaitForKey();
    // Also keeps raw[0] below within a string of exactly one character.
    if (raw.size() != 1) continue;  // extended keys
    const char c = raw[0];
    if (c == kEnter) break;
    if (c == kBackspace) {
      if (text.empty()) continue;
      text.pop_back();
      const int index = static_cast<int>(text.size());
      // Printing the blank moves the cursor on, so it is placed twice: once to erase, once to type
      // on from there.
      LocateCharacter(s, start_cell, index);
      s.Print(" ");
      LocateCharacter(s, start_cell, index);
      continue;
    }
    // Without the cast, codes from 128 up, such as CP437 umlauts, would be negative where char is
    // signed and be dropped here.
    if (static_cast<unsigned char>(c) < 32) continue;  // other control keys
    if (static_cast<int>(text.size()) >= max_length) {
      s.machine.Beep();
      continue;
    }
    text += c;
    s.Print(std::string(1, c));
  }
  s.screen.ShowCursor(false);
  return text;
}

}  // namespace ddz

#include "ui/line_input.h"

namespace ddz {
namespace {

constexpr char kBackspace = 8;
constexpr char kEnter = 13;

// Puts the cursor on the cell of the character at index within the line,
// which runs on from the start cell row by row (held at the last cell).
void LocateCharacter(Session& s, int start_cell, int index) {
  int cell = start_cell + index;
  if (cell >= kScreenCells) cell = kScreenCells - 1;
  s.Locate(cell / kScreenCols + 1, cell % kScreenCols + 1);
}

}  // namespace

std::string LineInput(Session& s, int max_length) {
  std::string text;
  const int start_cell =
      (s.screen.CursorRow() - 1) * kScreenCols + s.screen.CursorCol() - 1;
  s.screen.ShowCursor(true);
  for (;;) {
    const std::string raw = s.machine.WaitForKey();
    if (raw.size() != 1) continue;  // extended keys
    const char c = raw[0];
    if (c == kEnter) break;
    if (c == kBackspace) {
      if (text.empty()) continue;
      text.pop_back();
      const int index = static_cast<int>(text.size());
      LocateCharacter(s, start_cell, index);
      s.Print(" ");
      LocateCharacter(s, start_cell, index);
      continue;
    }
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

// The fewest bytes that bring the terminal's cursor from one cell to
// another: an absolute move, or, where terminfo says the terminal has
// them, a move right (cuf, cuf1), to a column of the same row (hpa), a
// carriage return (cr) and a line feed (cud1); or, rightwards in a row, the
// cells in between sent again as they stand. Only the ANSI forms are sent,
// so each is used only when terminfo gives exactly that form.
#ifndef DDZ_OS_TERMINAL_CURSOR_MOVE_H_
#define DDZ_OS_TERMINAL_CURSOR_MOVE_H_

#include <functional>
#include <optional>
#include <string>

namespace ddz {

struct CursorMoves {
  bool right = false;   // cuf: ESC [ n C
  bool right1 = false;  // cuf1: ESC [ C
  bool column = false;  // hpa: ESC [ n G
  bool cr_lf = false;   // cr: CR, cud1: LF (the column stays)
};

// The bytes that show cells from..to-1 of a row again as they stand, when
// that is possible with the pen in force; nothing otherwise.
using GapBytes =
    std::function<std::optional<std::string>(int row, int from, int to)>;

// Appends the shortest move from (from_row, from_col) to (row, col) to out;
// from_row 0 is a cursor whose place is unknown. Rows and columns from 1.
void AppendCursorMove(int from_row, int from_col, int row, int col,
                      const CursorMoves& moves, const GapBytes& gap,
                      std::string& out);

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_CURSOR_MOVE_H_

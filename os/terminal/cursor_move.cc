#include "os/terminal/cursor_move.h"

namespace ddz {
namespace {

std::string Csi(int n, char final) {
  return "\x1b[" + std::to_string(n) + final;
}

void KeepShorter(std::string candidate, std::optional<std::string>& best) {
  if (!best || candidate.size() < best->size()) best = std::move(candidate);
}

// The shortest way along a row from column from to column to.
std::optional<std::string> AlongRow(int row, int from, int to,
                                    const CursorMoves& moves,
                                    const GapBytes& gap) {
  if (from == to) return std::string();
  std::optional<std::string> best;
  if (moves.column) KeepShorter(Csi(to, 'G'), best);
  if (moves.cr_lf && to == 1) KeepShorter("\r", best);
  if (to > from) {
    if (moves.right1 && to == from + 1) KeepShorter("\x1b[C", best);
    if (moves.right) KeepShorter(Csi(to - from, 'C'), best);
    if (gap && (!best || static_cast<std::size_t>(to - from) < best->size())) {
      // Each cell is at least a byte: a gap longer than the best move so
      // far cannot win, and is not worked out.
      if (std::optional<std::string> cells = gap(row, from, to))
        KeepShorter(std::move(*cells), best);
    }
  }
  return best;
}

}  // namespace

void AppendCursorMove(int from_row, int from_col, int row, int col,
                      const CursorMoves& moves, const GapBytes& gap,
                      std::string& out) {
  if (from_row == row && from_col == col) return;
  std::optional<std::string> best =
      "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
  if (from_row == row) {
    if (auto along = AlongRow(row, from_col, col, moves, gap))
      KeepShorter(std::move(*along), best);
  } else if (from_row != 0 && row == from_row + 1 && moves.cr_lf) {
    // A line feed keeps the column; with a carriage return first the row
    // is entered at column 1.
    if (auto along = AlongRow(row, 1, col, moves, gap))
      KeepShorter("\r\n" + *along, best);
    if (auto along = AlongRow(row, from_col, col, moves, gap))
      KeepShorter("\n" + *along, best);
  }
  out += *best;
}

}  // namespace ddz

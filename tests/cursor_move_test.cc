// The shortest cursor move: a move right, to a column, a carriage return
// and line feed, or the cells in between sent again, each only where the
// terminal offers it, else the absolute move.
#include "os/terminal/cursor_move.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "os/terminal/terminfo.h"

namespace ddz {

TEST(CursorMoveTest, TakesTheShortestOfferedWay) {
  const CursorMoves all{true, true, true, true};
  const CursorMoves none{};
  struct Case {
    const char* what;
    int from_row, from_col, row, col;
    CursorMoves moves;
    bool gap_sendable;  // the cells in between can be sent again
    const char* want;
  };
  const Case cases[] = {
      {"standing there", 5, 7, 5, 7, all, true, ""},
      {"unknown place", 0, 0, 5, 7, all, true, "\x1b[5;7H"},
      {"nothing offered", 5, 1, 5, 30, none, true, "\x1b[5;30H"},
      {"one cell: sent again", 5, 10, 5, 11, all, true, "c"},
      {"one cell, another pen", 5, 10, 5, 11, all, false, "\x1b[C"},
      {"three cells: sent again", 5, 10, 5, 13, all, true, "ccc"},
      {"three cells, with cuf only",
       5,
       10,
       5,
       13,
       {true, false, false, false},
       false,
       "\x1b[3C"},
      {"four cells: a move right", 5, 10, 5, 14, all, true, "\x1b[4C"},
      {"far right: the column", 5, 2, 5, 70, all, true, "\x1b[70G"},
      {"cuf shorter than the column", 5, 65, 5, 70, all, false, "\x1b[5C"},
      {"back left: the column", 5, 40, 5, 3, all, true, "\x1b[3G"},
      {"back to column 1: CR", 5, 40, 5, 1, all, true, "\r"},
      {"next row, column 1: CR LF", 5, 40, 6, 1, all, true, "\r\n"},
      {"next row, same column: LF", 5, 40, 6, 40, all, true, "\n"},
      {"next row, near the start", 5, 40, 6, 3, all, true, "\r\ncc"},
      {"next row, without cr and cud1",
       5,
       40,
       6,
       1,
       {true, true, true, false},
       true,
       "\x1b[6;1H"},
      {"two rows down", 5, 1, 7, 1, all, true, "\x1b[7;1H"},
      {"up a row", 5, 1, 4, 1, all, true, "\x1b[4;1H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GapBytes gap = [&c](int, int from, int to) {
      return c.gap_sendable
                 ? std::optional<std::string>(std::string(to - from, 'c'))
                 : std::nullopt;
    };
    std::string out = "<";
    AppendCursorMove(c.from_row, c.from_col, c.row, c.col, c.moves, gap, out);
    EXPECT_EQ(out, std::string("<") + c.want);
  }
}

TEST(CursorMoveTest, AGapOfWideGlyphsLosesToTheMove) {
  // Three box characters are nine bytes in UTF-8.
  const GapBytes gap = [](int, int from, int to) {
    std::string bytes;
    for (int i = from; i < to; ++i) bytes += "\u2550";
    return std::optional<std::string>(bytes);
  };
  std::string out;
  AppendCursorMove(3, 10, 3, 13, CursorMoves{true, true, true, true}, gap, out);
  EXPECT_EQ(out, "\x1b[3C");
}

TEST(CursorMoveTest, OnlyTheExactAnsiFormsOfTheEntryCount) {
  struct Case {
    const char *cuf, *cuf1, *hpa, *cr, *cud1;
    bool right, right1, column, cr_lf;
  };
  const Case cases[] = {
      // xterm, tmux, the Linux console
      {"\x1b[%p1%dC", "\x1b[C", "\x1b[%i%p1%dG", "\r", "\n", true, true, true,
       true},
      // vt100: cuf1 with padding, no hpa
      {"\x1b[%p1%dC", "\x1b[C$<2>", nullptr, "\r", "\n", true, false, false,
       true},
      // a terminal whose line feed is not a plain LF
      {nullptr, nullptr, "\x1b[%p1%dG", "\r", "\x1b[B", false, false, false,
       false},
  };
  for (const Case& c : cases) {
    const CursorMoves moves = MovesOf(c.cuf, c.cuf1, c.hpa, c.cr, c.cud1);
    EXPECT_EQ(moves.right, c.right);
    EXPECT_EQ(moves.right1, c.right1);
    EXPECT_EQ(moves.column, c.column);
    EXPECT_EQ(moves.cr_lf, c.cr_lf);
  }
}

}  // namespace ddz

// Turns the cell screen into the bytes that show it on an ANSI terminal.
// It keeps the last frame it produced and sends only the cells that have
// changed since, each run of them after the shortest cursor move the
// terminal offers (or the unchanged cells before it sent again, when that is
// shorter), and only the SGR parameters that differ from the ones in force.
// Colours: DOS foreground 0-7 as SGR 30-37, 8-15 as the bright 90-97,
// background 40-47, or with true colour the CGA palette's RGB values
// (38;2;r;g;b and 48;2;r;g;b); attribute bit 7 as blink (5); on a monochrome
// terminal bright is bold and a light background reverse video. Writes into
// a string, so it works (and is measured) without a terminal.
#ifndef DDZ_OS_TERMINAL_FRAME_WRITER_H_
#define DDZ_OS_TERMINAL_FRAME_WRITER_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "os/cell_screen.h"
#include "os/terminal/cursor_move.h"

namespace ddz {

// The ANSI colour (0-7) of a DOS colour 0-7: red and blue change places,
// and so do brown and cyan.
int AnsiColour(int dos_colour);

struct WriterOptions {
  bool monochrome = false;
  // DECSCUSR for underline and block cursors (not on the Linux console).
  bool cursor_shapes = true;
  // EL (ESC [ K) for blanks to the end of a row: only where the terminal
  // erases in the current background colour (terminfo "el" and "bce").
  bool erase_line = false;
  // REP (ESC [ n b) for a run of one character (terminfo "rep").
  bool repeat = false;
  // The colours as RGB values rather than the terminal's palette.
  bool true_colour = false;
  // The relative moves beside the absolute one (terminfo "cuf", "cuf1",
  // "hpa", "cr" and "cud1").
  CursorMoves moves = {};
};

class FrameWriter {
 public:
  explicit FrameWriter(WriterOptions options = {});

  // Appends to out what brings the terminal from the last frame to this
  // one (nothing when nothing changed).
  void Render(const CellScreen& screen, std::string& out);
  // The terminal's contents are unknown (first frame, resize, return from
  // suspension): the next Render sends every cell.
  void Invalidate() { valid_ = false; }

 private:
  // What the terminal draws with.
  struct Pen {
    int fg = -1;  // DOS colour 0-15, -1 the terminal's default
    int bg = -1;  // DOS colour 0-7, -1 the terminal's default
    bool blink = false;
    bool bold = false;
    bool reverse = false;
    friend bool operator==(const Pen&, const Pen&) = default;
  };

  Pen PenOf(std::uint8_t attr) const;
  void SetPen(const Pen& pen, std::string& out);
  // The SGR parameters of a colour (-1: the default one).
  void AddColour(std::string& out, bool& first, int dos_colour,
                 bool background) const;
  void MoveTo(int row, int col, std::string& out);
  // Cells from..to-1 of the row as the terminal shows them, sent again with
  // the pen in force; nothing when one of them needs another pen.
  std::optional<std::string> Resent(int row, int from, int to) const;
  void SetCursor(const CursorState& cursor, std::string& out);
  // Draws the changed cells of one row.
  void RenderRow(const Cell* cells, int row, std::string& out);
  // The cell at (row, col) on its way out: shown_ and the cursor follow.
  void Drawn(const Cell& cell, int row, int col);

  WriterOptions options_;
  bool valid_ = false;
  std::array<Cell, kScreenCells> shown_{};
  Pen pen_;
  bool pen_known_ = false;
  int row_ = 0;  // where the terminal's cursor stands; 0: unknown
  int col_ = 0;
  bool cursor_visible_ = false;
  int cursor_shape_ = -1;  // DECSCUSR value sent last
};

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_FRAME_WRITER_H_

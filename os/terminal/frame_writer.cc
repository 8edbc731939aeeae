#include "os/terminal/frame_writer.h"

#include <algorithm>

#include "os/cp437.h"
#include "os/terminal/colour_mode.h"

namespace ddz {
namespace {

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// Adds one SGR parameter to a list that begins with "ESC [".
void AddParameter(std::string& out, bool& first, int n) {
  if (!first) out += ';';
  first = false;
  AppendNumber(out, n);
}

}  // namespace

int AnsiColour(int dos_colour) {
  // DOS: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 white.
  // ANSI: 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white.
  static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kMap[dos_colour & 7];
}

FrameWriter::FrameWriter(WriterOptions options) : options_(options) {}

FrameWriter::Pen FrameWriter::PenOf(std::uint8_t attr) const {
  Pen pen;
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  pen.blink = (attr & 0x80) != 0;
  if (options_.monochrome) {
    pen.bold = fg >= 8;
    pen.reverse = bg != 0;
  } else {
    pen.fg = fg;
    pen.bg = bg;
  }
  return pen;
}

void FrameWriter::AddColour(std::string& out, bool& first, int dos_colour,
                            bool background) const {
  if (dos_colour < 0) {
    AddParameter(out, first, background ? 49 : 39);
  } else if (options_.true_colour) {
    const std::uint32_t rgb = CgaRgb(dos_colour);
    AddParameter(out, first, background ? 48 : 38);
    AddParameter(out, first, 2);
    AddParameter(out, first, static_cast<int>(rgb >> 16));
    AddParameter(out, first, static_cast<int>((rgb >> 8) & 0xFF));
    AddParameter(out, first, static_cast<int>(rgb & 0xFF));
  } else if (background) {
    AddParameter(out, first, 40 + AnsiColour(dos_colour));
  } else {
    AddParameter(out, first,
                 dos_colour < 8 ? 30 + AnsiColour(dos_colour)
                                : 90 + AnsiColour(dos_colour - 8));
  }
}

void FrameWriter::SetPen(const Pen& pen, std::string& out) {
  if (pen_known_ && pen == pen_) return;
  out += "\x1b[";
  bool first = true;
  Pen from = pen_;
  if (!pen_known_) {
    AddParameter(out, first, 0);
    from = Pen{};
  }
  if (pen.fg != from.fg) AddColour(out, first, pen.fg, /*background=*/false);
  if (pen.bg != from.bg) AddColour(out, first, pen.bg, /*background=*/true);
  if (pen.bold != from.bold) AddParameter(out, first, pen.bold ? 1 : 22);
  if (pen.reverse != from.reverse)
    AddParameter(out, first, pen.reverse ? 7 : 27);
  if (pen.blink != from.blink) AddParameter(out, first, pen.blink ? 5 : 25);
  out += 'm';
  pen_ = pen;
  pen_known_ = true;
}

std::optional<std::string> FrameWriter::Resent(int row, int from,
                                               int to) const {
  if (!valid_ || !pen_known_) return std::nullopt;
  std::string bytes;
  for (int col = from; col < to; ++col) {
    const Cell& cell =
        shown_[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)];
    if (!(PenOf(cell.attr) == pen_)) return std::nullopt;
    AppendUtf8(bytes, Cp437Glyph(cell.ch));
  }
  return bytes;
}

void FrameWriter::MoveTo(int row, int col, std::string& out) {
  if (row == row_ && col == col_) return;
  AppendCursorMove(
      row_, col_, row, col, options_.moves,
      [this](int r, int from, int to) { return Resent(r, from, to); }, out);
  row_ = row;
  col_ = col;
}

void FrameWriter::SetCursor(const CursorState& cursor, std::string& out) {
  if (!cursor.visible) {
    if (cursor_visible_) out += "\x1b[?25l";
    cursor_visible_ = false;
    return;
  }
  if (options_.cursor_shapes) {
    // A cursor that starts in the upper half of the cell is a block; the
    // usual two scan lines at the bottom are an underline. Both blink, as
    // the DOS cursor does.
    const int shape = cursor.shape_start <= 3 ? 1 : 3;
    if (shape != cursor_shape_) {
      out += "\x1b[";
      AppendNumber(out, shape);
      out += " q";
      cursor_shape_ = shape;
    }
  }
  MoveTo(cursor.row, cursor.col, out);
  if (!cursor_visible_) out += "\x1b[?25h";
  cursor_visible_ = true;
}

void FrameWriter::Drawn(const Cell& cell, int row, int col) {
  shown_[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)] = cell;
  // Autowrap is off: at the last column the cursor stays put.
  if (col < kScreenCols) {
    row_ = row;
    col_ = col + 1;
  } else {
    row_ = 0;
    col_ = 0;
  }
}

void FrameWriter::RenderRow(const Cell* cells, int row, std::string& out) {
  Cell* shown = &shown_[static_cast<std::size_t>((row - 1) * kScreenCols)];
  const bool short_forms = options_.erase_line || options_.repeat;
  int run_last = 0;  // the last column of the run of equal cells at col
  for (int col = 1; col <= kScreenCols; ++col) {
    const Cell& cell = cells[col - 1];
    if (valid_ && cell == shown[col - 1]) continue;
    MoveTo(row, col, out);
    const Pen pen = PenOf(cell.attr);
    SetPen(pen, out);
    if (short_forms && col > run_last) {
      run_last = col;
      while (run_last < kScreenCols && cells[run_last] == cell) ++run_last;
    }
    const int copies = short_forms ? run_last - col : 0;
    // Erasing leaves the background and no blink or reverse video; it pays
    // when more than its three bytes' worth of cells would be sent.
    if (options_.erase_line && run_last == kScreenCols && cell.ch == ' ' &&
        !pen.blink && !pen.reverse &&
        std::count_if(&shown[col - 1], &shown[kScreenCols], [&](const Cell& c) {
          return !valid_ || c != cell;
        }) > 3) {
      out += "\x1b[K";
      std::fill(&shown[col - 1], &shown[kScreenCols], cell);
      break;  // the rest of the row is done; the cursor has not moved
    }
    std::string glyph;
    AppendUtf8(glyph, Cp437Glyph(cell.ch));
    out += glyph;
    Drawn(cell, row, col);
    // Repeating costs ESC [ n b; it pays when the copies cost more. Only
    // ASCII is repeated: terminals that claim xterm's repeat (tmux among
    // them) repeat nothing else, so a frame line of box characters would
    // come out as one character.
    if (options_.repeat && copies > 0 && glyph.size() == 1 &&
        static_cast<std::size_t>(copies) > 3 + std::to_string(copies).size()) {
      out += "\x1b[";
      AppendNumber(out, copies);
      out += 'b';
      for (int c = col + 1; c <= col + copies; ++c) Drawn(cell, row, c);
      col += copies;
    }
  }
}

void FrameWriter::Render(const CellScreen& screen, std::string& out) {
  const auto cells = screen.Cells();
  if (!valid_) {
    // Everything anew: the pen, the cursor and every cell are unknown.
    out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    pen_known_ = false;
    cursor_visible_ = false;
    cursor_shape_ = -1;
    row_ = 1;
    col_ = 1;
  }
  bool drawing = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::size_t row_start =
        static_cast<std::size_t>((row - 1) * kScreenCols);
    if (valid_ && std::equal(&cells[row_start], &cells[row_start] + kScreenCols,
                             &shown_[row_start])) {
      continue;  // the common case: a row without changes
    }
    if (!drawing) {
      // The cursor is hidden while cells are drawn, so that it does not
      // flicker across the screen.
      if (cursor_visible_) out += "\x1b[?25l";
      cursor_visible_ = false;
      drawing = true;
    }
    RenderRow(&cells[row_start], row, out);
  }
  valid_ = true;
  SetCursor(screen.Cursor(), out);
}

}  // namespace ddz

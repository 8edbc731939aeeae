// The 80 x 25 text screen: cells of CP437 character and attribute byte, the
// text cursor and the current colours, with BASIC's PRINT semantics.
#ifndef DDZ_OS_CELL_SCREEN_H_
#define DDZ_OS_CELL_SCREEN_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ddz {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr int kScreenCells = kScreenRows * kScreenCols;

// Attribute byte: foreground in bits 0-3, background in bits 4-6, blink in 7.
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Builds an attribute from BASIC colour numbers: foreground 0-31 (16 and
// above blink), background 0-15 (only 0-7 are backgrounds).
std::uint8_t MakeAttribute(int foreground, int background);

struct CursorState {
  int row = 1;
  int col = 1;
  bool visible = false;
  int shape_start = 6;  // scan lines of the cursor block
  int shape_end = 7;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

class CellScreen {
 public:
  CellScreen();

  // Rows 1-25 and columns 1-80; positions outside are clamped.
  Cell& At(int row, int col);
  const Cell& At(int row, int col) const;
  std::span<Cell, kScreenCells> Cells() { return cells_; }
  std::span<const Cell, kScreenCells> Cells() const { return cells_; }

  // COLOR foreground, background.
  void SetColor(int foreground, int background);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  std::uint8_t Attribute() const {
    return MakeAttribute(foreground_, background_);
  }

  // LOCATE row, column.
  void Locate(int row, int col);
  const CursorState& Cursor() const { return cursor_; }
  int CursorRow() const { return cursor_.row; }
  int CursorCol() const { return cursor_.col; }
  void ShowCursor(bool visible) { cursor_.visible = visible; }
  void SetCursorShape(int start, int end);

  // PRINT text; - writes at the cursor in the current colours. A text that
  // passes column 80 continues on the next row; past row 25 the screen
  // scrolls up one row. Filling the last cell of row 25 does not scroll by
  // itself: the cursor stays there, and the next text printed without a
  // LOCATE first scrolls and starts at column 1.
  void Print(std::string_view cp437);
  // PRINT text - as Print, then the cursor goes to column 1 of the next row.
  void PrintLine(std::string_view cp437 = {});
  void PrintAt(int row, int col, std::string_view cp437);

  // CLS: every cell blank in the current colours, cursor at (1, 1).
  void Clear();

  // Characters of the run at (row, col), CP437, read linearly.
  std::string TextAt(int row, int col, int length) const;

  // Counts every change since construction; a frame writer compares it to
  // know whether anything is to be sent at all.
  std::uint64_t Generation() const { return generation_; }
  void Touch() { ++generation_; }

 private:
  void NewLine();
  void ScrollUp();

  std::array<Cell, kScreenCells> cells_;
  CursorState cursor_;
  int foreground_ = 7;
  int background_ = 0;
  std::uint64_t generation_ = 0;
  bool last_print_wrapped_ = false;
  bool wrap_pending_ = false;  // the last cell of row 25 was just filled
};

}  // namespace ddz

#endif  // DDZ_OS_CELL_SCREEN_H_

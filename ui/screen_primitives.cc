/*
 * Draws windows and frames cell by cell and copies the screen to memory or to an image file and
 * back. The drawing goes through Put, which takes the session's current attribute, so colours must
 * be set before a call. A shadow keeps the characters it falls on and changes only their colours.
 * The copies work on the linear cell array instead, and the file functions turn the same cells
 * into pairs of character and attribute bytes behind a short header.
 */
#include "ui/screen_primitives.h"

#include <algorithm>

#include "os/cp437.h"
#include "os/runtime_error.h"

namespace ddz {
namespace {

bool OnScreen(int row, int col) {
  return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
}

// Cells off the screen are skipped, so a window or shadow may reach over the edge and is simply
// cut off.
void Put(Session& s, int row, int col, std::uint8_t ch) {
  if (OnScreen(row, col))
    s.screen.At(row, col) = Cell{ch, s.screen.Attribute()};
}

std::uint8_t CharAt(const Session& s, int row, int col) {
  return OnScreen(row, col) ? s.screen.At(row, col).ch : ' ';
}

// No attribute is kept, because the shadow replaces it.
struct ShadowCell {
  int row, col;
  std::uint8_t ch;
};

// The characters under a shadow whose right strip starts at first_col and
// whose bottom strip runs from left + 2 to first_col + 1.
std::vector<ShadowCell> RememberShadow(const Session& s, int left, int top,
                                       int first_col, int bottom) {
  // For OpenWindow(20, 10, 60, 14) first_col is 61: the right strip is columns 61 and 62 in rows
  // 11 to 14, the bottom strip columns 22 to 62 in row 15.
  std::vector<ShadowCell> cells;
  for (int row = top + 1; row <= bottom; ++row) {
    for (int col = first_col; col <= first_col + 1; ++col) {
      cells.push_back({row, col, CharAt(s, row, col)});
    }
  }
  for (int col = left + 2; col <= first_col + 1; ++col) {
    cells.push_back({bottom + 1, col, CharAt(s, bottom + 1, col)});
  }
  return cells;
}

void DrawShadow(Session& s, const std::vector<ShadowCell>& cells) {
  s.Color(s.IsMonochrome() ? 7 : 8, 0);
  for (const ShadowCell& cell : cells) Put(s, cell.row, cell.col, cell.ch);
}

// last_col is included.
void FillBlank(Session& s, int left, int top, int last_col, int bottom) {
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= last_col; ++col) Put(s, row, col, ' ');
  }
}

struct FrameChars {
  const char* top_left;
  const char* top;
  const char* top_right;
  const char* left;
  const char* right;
  const char* bottom_left;
  const char* bottom;
  const char* bottom_right;
};

// Style n is entry n - 1; the glyphs are UTF-8 and go through Code before they reach a cell.
constexpr FrameChars kStyles[] = {
    {"╔", "═", "╗", "║", "║", "╚", "═", "╝"},
    {"┌", "─", "╖", "│", "║", "╘", "═", "╝"},
    {"┌", "─", "┐", "│", "│", "└", "─", "┘"},
    {"╒", "═", "╕", "│", "│", "╘", "═", "╛"},
    {"╓", "─", "╖", "║", "║", "╙", "─", "╜"},
};

std::uint8_t Code(const char* utf8) {
  return static_cast<std::uint8_t>(Utf8ToCp437(utf8).at(0));
}

// Cuts at the first full stop, so an old number is replaced and not added to: "Bild.3" gives
// "Bild".
std::string BaseName(const std::string& name, const char* empty_name) {
  std::string base = name.empty() ? empty_name : name;
  return base.substr(0, base.find('.'));
}

}  // namespace

void OpenWindow(Session& s, int left, int top, int right, int bottom) {
  // The shadow is drawn last because it changes the current colours, which the fill and the frame
  // still need.
  auto shadow = RememberShadow(s, left, top, right + 1, bottom);
  FillBlank(s, left, top, right - 1, bottom);
  DrawFrame(s, left, top, right, bottom, 1);
  DrawShadow(s, shadow);
}

void OpenBox(Session& s, int left, int top, int right, int bottom) {
  // Unlike a window, a box ends one column before right, and its shadow starts in right itself:
  // for 10 to 65 the box fills columns 10 to 64 and the shadow takes 65 and 66.
  auto shadow = RememberShadow(s, left, top, right, bottom);
  FillBlank(s, left, top, right - 1, bottom);
  DrawShadow(s, shadow);
}

void DrawFrame(Session& s, int left, int top, int right, int bottom,
               int style) {
  FrameChars codes{"\0", "\0", "\0", "\0", "\0", "\0", "\0", "\0"};
  const bool known = style >= 1 && style <= 5;
  if (known) codes = kStyles[style - 1];
  // For an unknown style the glyphs are never converted; the cell code is 0 directly.
  auto code = [&](const char* glyph) -> std::uint8_t {
    return known ? Code(glyph) : 0;
  };
  for (int col = left + 1; col <= right - 1; ++col) {
    Put(s, top, col, code(codes.top));
    Put(s, bottom, col, code(codes.bottom));
  }
  for (int row = top + 1; row <= bottom - 1; ++row) {
    Put(s, row, left, code(codes.left));
    Put(s, row, right, code(codes.right));
  }
  Put(s, top, left, code(codes.top_left));
  Put(s, top, right, code(codes.top_right));
  Put(s, bottom, left, code(codes.bottom_left));
  Put(s, bottom, right, code(codes.bottom_right));
}

void SaveRestoreScreen(Session& s, int flag) {
  if (flag != 0) {
    // The copy needs 80 * 24 = 1920 cells. Another save overwrites the earlier one.
    s.desktop.assign(1921, Cell{});
    CopyScreenToBuffer(s, 0, 0, 80, 24, s.desktop);
  } else {
    // A buffer of fewer than 1920 cells is refused with an error, so a save has to come first.
    CopyBufferToScreen(s, 0, 0, 80, 24, s.desktop);
  }
}

void CopyScreenToBuffer(Session& s, int col, int row, int width, int height,
                        std::vector<Cell>& buffer) {
  auto cells = s.screen.Cells();
  // Tested before the first cell is copied, so a failure leaves the buffer as it was.
  if (buffer.size() < static_cast<std::size_t>(width * height)) {
    throw RuntimeError(err::kSubscriptOutOfRange, "screen buffer");
  }
  std::size_t out = 0;
  for (int run = 0; run < height; ++run) {
    // A run is not cut at the right edge: col 70 with width 20 goes on into the first ten cells of
    // the next row.
    int start = (row + run) * kScreenCols + col;
    for (int i = 0; i < width; ++i, ++out) {
      int index = start + i;
      // Cells beyond the screen are stored as default cells, which keeps every run at its place in
      // the buffer.
      buffer[out] =
          (index >= 0 && index < kScreenCells) ? cells[index] : Cell{};
    }
  }
}

void CopyBufferToScreen(Session& s, int col, int row, int width, int height,
                        const std::vector<Cell>& buffer) {
  if (buffer.size() < static_cast<std::size_t>(width * height)) {
    throw RuntimeError(err::kSubscriptOutOfRange, "screen buffer");
  }
  auto cells = s.screen.Cells();
  std::size_t in = 0;
  for (int run = 0; run < height; ++run) {
    int start = (row + run) * kScreenCols + col;
    for (int i = 0; i < width; ++i, ++in) {
      int index = start + i;
      // The buffer position also advances over skipped cells, matching the layout
      // CopyScreenToBuffer writes.
      if (index >= 0 && index < kScreenCells) cells[index] = buffer[in];
    }
  }
  s.screen.Touch();
}

int VideoSegment(const Session& s) {
  return s.IsMonochrome() ? 0xB000 : 0xB800;
}

void SaveScreenToFile(Session& s, std::string& name, int number) {
  name = BaseName(name, "Bild.") + "." + std::to_string(number);
  const int segment = VideoSegment(s);
  std::string image;
  // 7 header bytes and 4000 screen bytes. The header follows BASIC's BSAVE layout: a marker, then
  // segment, offset and length, each low byte first, so 4000 is stored as A0h 0Fh.
  image.reserve(4007);
  image += static_cast<char>(0xFD);
  image += static_cast<char>(segment & 0xFF);
  image += static_cast<char>(segment >> 8);
  image += '\0';
  image += '\0';
  image += static_cast<char>(4000 & 0xFF);
  image += static_cast<char>(4000 >> 8);
  for (const Cell& cell : s.screen.Cells()) {
    image += static_cast<char>(cell.ch);
    image += static_cast<char>(cell.attr);
  }
  s.machine.files().WriteWorkFile(name, image);
}

void LoadScreenFromFile(Session& s, std::string& name, int number) {
  // Set before the read, so the caller has the full file name even when loading fails.
  name = BaseName(name, "Bild") + "." + std::to_string(number);
  const std::string image = s.machine.files().ReadAll(name);
  // A file without the image header is no screen image: it is refused
  // (bad file mode) rather than painted onto the screen.
  constexpr std::size_t kHeader = 7;
  // The stored segment and offset are not looked at, so an image saved on one adapter type also
  // loads on the other.
  if (image.size() < kHeader || static_cast<unsigned char>(image[0]) != 0xFD) {
    throw RuntimeError(err::kBadFileMode, name);
  }
  // The header's length says how many screen bytes follow; no more than the
  // screen holds and the file has are copied.
  const std::size_t length =
      static_cast<unsigned char>(image[5]) |
      static_cast<std::size_t>(static_cast<unsigned char>(image[6])) << 8;
  // A header length of 4000 in a file of 2007 bytes copies 2000 bytes, that is 1000 cells; the
  // rest of the screen stays as it is.
  const std::size_t count =
      std::min({length, image.size() - kHeader,
                static_cast<std::size_t>(2 * kScreenCells)});
  auto cells = s.screen.Cells();
  for (std::size_t i = 0; i < count; ++i) {
    const auto byte = static_cast<std::uint8_t>(image[kHeader + i]);
    // Even bytes are characters, odd ones attributes: byte 5 is the attribute of cell 2.
    Cell& cell = cells[i / 2];
    (i % 2 == 0 ? cell.ch : cell.attr) = byte;
  }
  s.screen.Touch();
}

}  // namespace ddz

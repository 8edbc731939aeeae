#include "preview/box_drawing.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ddz::preview {
namespace {

// The arms of a box character: 0 none, 1 single line, 2 double line.
struct Arms {
  int up = 0;
  int down = 0;
  int left = 0;
  int right = 0;
};

// Codes B3h to DAh, arms as "up down left right".
constexpr std::array<std::string_view, 40> kBoxArms = {
    "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200",  // B3-BA
    "0220", "2020", "2010", "1020", "0110", "1001", "1011", "0111",  // BB-C2
    "1101", "0011", "1111", "1102", "2201", "2002", "0202", "2022",  // C3-CA
    "0222", "2202", "0022", "2222", "1022", "2011", "0122", "0211",  // CB-D2
    "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",  // D3-DA
};

Arms ArmsOf(std::uint8_t code) {
  const std::string_view arms = kBoxArms[code - 0xB3];
  return {arms[0] - '0', arms[1] - '0', arms[2] - '0', arms[3] - '0'};
}

// One character's geometry: the centre of its cell, the stroke and the
// distance of a double line's strokes from the centre.
struct Pen {
  InkTarget& page;
  const CellBox& cell;
  int stroke;
  int cx;
  int cy;
  int gap;

  // How far an arm's stroke reaches back over the centre, for a stroke that
  // meets the crossing line at `offset` from the centre (-gap, 0 or +gap).
  int Back(int offset) const { return stroke / 2 + stroke % 2 - offset; }

  // A horizontal stroke at `offset` from the centre line, from the centre
  // (less `back`) to the cell's left or right edge.
  void Horizontal(bool to_right, int offset, int back) {
    const int y = cy + offset - stroke / 2;
    if (to_right) {
      page.Fill(cx - back, y, cell.right, y + stroke, 255);
    } else {
      page.Fill(cell.left, y, cx + back, y + stroke, 255);
    }
  }
  void Vertical(bool to_bottom, int offset, int back) {
    const int x = cx + offset - stroke / 2;
    if (to_bottom) {
      page.Fill(x, cy - back, x + stroke, cell.bottom, 255);
    } else {
      page.Fill(x, cell.top, x + stroke, cy + back, 255);
    }
  }
};

// Where an arm starts, seen from the centre, given the arm opposite it and
// the two arms across it (on the side of its first and its second stroke).
struct ArmStart {
  int first;   // offset of the line the first stroke meets
  int second;  // the same for the second stroke (double arms only)
};

ArmStart StartOf(int weight, int opposite, int across_first, int across_second,
                 int gap) {
  const bool double_across = across_first == 2 || across_second == 2;
  if (weight == 1) {
    if (!double_across) return {0, 0};
    // Through a double line when the arm goes on at its other side, up to
    // its inner stroke when the double line passes by, else to its far
    // stroke (a corner).
    if (opposite != 0) return {-gap, 0};
    if (across_first == 2 && across_second == 2) return {gap, 0};
    return {-gap, 0};
  }
  auto start = [&](int near_arm, int far_arm) {
    if (near_arm != 0) return near_arm == 2 ? gap : 0;
    if (far_arm != 0) return far_arm == 2 ? -gap : 0;
    return 0;
  };
  return {start(across_first, across_second),
          start(across_second, across_first)};
}

void DrawArm(Pen& pen, bool horizontal, bool forward, int weight,
             const ArmStart& start) {
  auto stroke = [&](int offset, int meets) {
    if (horizontal) {
      pen.Horizontal(forward, offset, pen.Back(meets));
    } else {
      pen.Vertical(forward, offset, pen.Back(meets));
    }
  };
  if (weight == 1) {
    stroke(0, start.first);
  } else if (weight == 2) {
    stroke(-pen.gap, start.first);
    stroke(pen.gap, start.second);
  }
}

void DrawBox(InkTarget& page, std::uint8_t code, const CellBox& cell,
             int stroke) {
  const Arms arms = ArmsOf(code);
  const int width = cell.right - cell.left;
  const int height = cell.bottom - cell.top;
  // Double strokes sit a stroke and a half from the centre, closer in a
  // narrow (condensed) cell.
  const int gap = std::max(1, std::min(stroke + stroke / 2, width / 4));
  Pen pen{page, cell, stroke, cell.left + width / 2, cell.top + height / 2,
          gap};
  // For a horizontal arm the first stroke is the upper one, for a vertical
  // arm the left one.
  DrawArm(pen, true, true, arms.right,
          StartOf(arms.right, arms.left, arms.up, arms.down, gap));
  DrawArm(pen, true, false, arms.left,
          StartOf(arms.left, arms.right, arms.up, arms.down, gap));
  DrawArm(pen, false, true, arms.down,
          StartOf(arms.down, arms.up, arms.left, arms.right, gap));
  DrawArm(pen, false, false, arms.up,
          StartOf(arms.up, arms.down, arms.left, arms.right, gap));
}

}  // namespace

bool IsDrawnByHand(std::uint8_t code) { return code >= 0xB0 && code <= 0xDF; }

void DrawByHand(PageImage& page, std::uint8_t code, const CellBox& cell,
                int stroke) {
  struct OnPage : InkTarget {
    explicit OnPage(PageImage& image) : image(image) {}
    void Fill(int x0, int y0, int x1, int y1, std::uint8_t ink) override {
      image.Fill(x0, y0, x1, y1, ink);
    }
    PageImage& image;
  } target(page);
  DrawByHand(target, code, cell, stroke);
}

void DrawByHand(InkTarget& page, std::uint8_t code, const CellBox& cell,
                int stroke) {
  const int mid_x = (cell.left + cell.right) / 2;
  const int mid_y = (cell.top + cell.bottom) / 2;
  switch (code) {
    case 0xB0:
      return page.Fill(cell.left, cell.top, cell.right, cell.bottom, 64);
    case 0xB1:
      return page.Fill(cell.left, cell.top, cell.right, cell.bottom, 128);
    case 0xB2:
      return page.Fill(cell.left, cell.top, cell.right, cell.bottom, 192);
    case 0xDB:
      return page.Fill(cell.left, cell.top, cell.right, cell.bottom, 255);
    case 0xDC:
      return page.Fill(cell.left, mid_y, cell.right, cell.bottom, 255);
    case 0xDD:
      return page.Fill(cell.left, cell.top, mid_x, cell.bottom, 255);
    case 0xDE:
      return page.Fill(mid_x, cell.top, cell.right, cell.bottom, 255);
    case 0xDF:
      return page.Fill(cell.left, cell.top, cell.right, mid_y, 255);
    default:
      return DrawBox(page, code, cell, stroke);
  }
}

}  // namespace ddz::preview

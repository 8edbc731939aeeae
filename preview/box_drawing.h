// The box-drawing, shade and block characters of code page 437, drawn by
// hand to the edges of their cell, so that frames join across characters and
// lines as on the printer's paper.
#ifndef DDZ_PREVIEW_BOX_DRAWING_H_
#define DDZ_PREVIEW_BOX_DRAWING_H_

#include <cstdint>

#include "preview/page_image.h"

namespace ddz::preview {

// A character cell in pixels: [left, right) × [top, bottom).
struct CellBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// What the characters are drawn on: rectangles [x0, x1) × [y0, y1) of
// ink, 0 for bare paper up to 255 for full ink.
class InkTarget {
 public:
  virtual ~InkTarget() = default;
  virtual void Fill(int x0, int y0, int x1, int y1, std::uint8_t ink) = 0;
};

// Whether a CP437 code is one of the characters drawn here (B0h-DFh).
bool IsDrawnByHand(std::uint8_t code);

// Draws one of them into its cell; `stroke` is the width of a line in
// pixels.
void DrawByHand(InkTarget& target, std::uint8_t code, const CellBox& cell,
                int stroke);
void DrawByHand(PageImage& page, std::uint8_t code, const CellBox& cell,
                int stroke);

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_BOX_DRAWING_H_

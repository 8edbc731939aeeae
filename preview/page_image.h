// A page as the printer inks it: one byte a pixel, 0 for bare paper up to
// 255 for full ink.
#ifndef DDZ_PREVIEW_PAGE_IMAGE_H_
#define DDZ_PREVIEW_PAGE_IMAGE_H_

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ddz::preview {

struct PageImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;  // row by row

  PageImage() = default;
  PageImage(int w, int h)
      : width(w), height(h), ink(static_cast<std::size_t>(w) * h, 0) {}

  // Bare paper of this size again, in the memory the page already has: a
  // run of pages reuses one buffer instead of faulting in a fresh one for
  // every page.
  void Clear(int w, int h) {
    width = w;
    height = h;
    ink.assign(static_cast<std::size_t>(w) * h, 0);
  }

  bool Contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height;
  }
  std::uint8_t At(int x, int y) const {
    return ink[static_cast<std::size_t>(y) * width + x];
  }
  // Ink adds up as the printer's does: a dot printed twice stays one dot.
  void Stamp(int x, int y, std::uint8_t value) {
    if (!Contains(x, y)) return;
    std::uint8_t& cell = ink[static_cast<std::size_t>(y) * width + x];
    cell = std::max(cell, value);
  }
  // Fills the rectangle [x0, x1) × [y0, y1), clipped to the page.
  void Fill(int x0, int y0, int x1, int y1, std::uint8_t value) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) Stamp(x, y, value);
    }
  }
};

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_PAGE_IMAGE_H_

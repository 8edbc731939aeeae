#include "preview/page_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "os/cp437.h"
#include "preview/box_drawing.h"

namespace ddz::preview {
namespace {

using escp::Has;
using escp::Style;

int Round(double value) { return static_cast<int>(std::lround(value)); }

// A copy of a glyph with `margin` blank pixels on every side.
GlyphBitmap Widened(const GlyphBitmap& glyph, int margin) {
  GlyphBitmap out;
  out.left = glyph.left - margin;
  out.top = glyph.top + margin;
  out.width = glyph.width + 2 * margin;
  out.rows = glyph.rows + 2 * margin;
  out.coverage.assign(static_cast<std::size_t>(out.width) * out.rows, 0);
  return out;
}

std::uint8_t& CoverageAt(GlyphBitmap& glyph, int x, int y) {
  return glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x];
}

// Calls `ink(page cell, glyph coverage)` for every pixel of a glyph placed
// with its pen position at (x, baseline) that lies on the page.
template <typename Ink>
void ForEachPixel(PageImage& image, const GlyphBitmap& glyph, int x,
                  int baseline, Ink ink) {
  const int x0 = x + glyph.left;
  const int y0 = baseline - glyph.top;
  const int first_col = std::max(0, -x0);
  const int end_col = std::min(glyph.width, image.width - x0);
  const int first_row = std::max(0, -y0);
  const int end_row = std::min(glyph.rows, image.height - y0);
  for (int row = first_row; row < end_row; ++row) {
    // The row's start, not the glyph's: a glyph may begin left of the page.
    std::uint8_t* cells =
        image.ink.data() + static_cast<std::size_t>(y0 + row) * image.width;
    const std::uint8_t* coverage =
        glyph.coverage.data() + static_cast<std::size_t>(row) * glyph.width;
    for (int col = first_col; col < end_col; ++col) {
      ink(cells[x0 + col], coverage[col]);
    }
  }
}

// Inks a glyph; `level` scales it.
void Stamp(PageImage& image, const GlyphBitmap& glyph, int x, int baseline,
           int level = 255) {
  ForEachPixel(image, glyph, x, baseline,
               [level](std::uint8_t& cell, std::uint8_t coverage) {
                 const auto value =
                     static_cast<std::uint8_t>(coverage * level / 255);
                 cell = std::max(cell, value);
               });
}

// Clears the paper under a glyph (the hollow inside of outline print).
void Erase(PageImage& image, const GlyphBitmap& glyph, int x, int baseline) {
  ForEachPixel(image, glyph, x, baseline,
               [](std::uint8_t& cell, std::uint8_t coverage) {
                 cell = std::min<std::uint8_t>(cell, 255 - coverage);
               });
}

}  // namespace

PageRenderer::PageRenderer(const PageGeometry& geometry, GlyphFont& font)
    : geometry_(geometry),
      font_(font),
      stroke_(std::max(1, Round(geometry.dpi / 90.0))) {}

PageImage PageRenderer::Render(const escp::Page& page) {
  PageImage image;
  Render(page, image);
  return image;
}

void PageRenderer::Render(const escp::Page& page, PageImage& image) {
  image.Clear(geometry_.WidthPixels(), geometry_.HeightPixels());
  for (const escp::Run& run : page.runs) DrawRun(image, run);
}

void PageRenderer::DrawRun(PageImage& image, const escp::Run& run) {
  const int pitch = run.pitch();
  const int lines = Has(run.style, Style::kDoubleHeight) ? 2 : 1;
  const CellSize size{
      .width_64 = Round(pitch * 64.0 * geometry_.dpi / escp::kUnitsPerInch),
      .height_64 = Round(lines * 64.0 * geometry_.dpi / escp::kLinesPerInch),
      .italic = Has(run.style, Style::kItalic)};
  // Double height grows upwards from the line's baseline, which stays
  // where it is.
  const CellSize line_size{size.width_64, size.height_64 / lines, false};
  int baseline = geometry_.YPixels(run.line) + font_.Baseline(line_size);
  int top = baseline - font_.Baseline(size);
  if (top < 0) {
    // On the page's first line double height keeps its upper half: it
    // grows down from the top of the paper instead.
    baseline -= top;
    top = 0;
  }
  const int bottom = top + Round(size.height_64 / 64.0);
  for (std::size_t i = 0; i < run.text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(run.text[i]);
    const int units = run.x + static_cast<int>(i) * pitch;
    const CellBox cell{geometry_.XPixels(units), top,
                       geometry_.XPixels(units + pitch), bottom};
    if (IsDrawnByHand(code)) {
      DrawByHand(image, code, cell, stroke_);
    } else if (code != ' ') {
      DrawGlyph(image, font_.Glyph(Cp437Glyph(code), size), cell.left, baseline,
                run.style);
    }
    if (Has(run.style, Style::kUnderline)) {
      const int y = baseline + 2 * stroke_;
      image.Fill(cell.left, y, cell.right, y + stroke_, 255);
    }
  }
}

void PageRenderer::DrawGlyph(PageImage& image, const GlyphBitmap& glyph,
                             int pen_x, int baseline, Style style) {
  // Outline and shadow print in letter quality only, as on the printer.
  const bool outline = Has(style, Style::kOutline);
  const bool smooth =
      Has(style, Style::kNlq) || outline || Has(style, Style::kShadow);
  const GlyphBitmap& shape = smooth ? glyph : Dotted(glyph);
  // Emphasized print strikes each dot again a little to the right, double
  // strike a little lower.
  const int dx = std::max(1, Round(geometry_.dpi / 120.0));
  const int dy = std::max(1, Round(geometry_.dpi / 180.0));
  struct Offset {
    int x;
    int y;
  };
  Offset strikes[4] = {{0, 0}};
  int count = 1;
  const bool emphasized = Has(style, Style::kEmphasized);
  const bool double_strike = Has(style, Style::kDoubleStrike);
  if (emphasized) strikes[count++] = {dx, 0};
  if (double_strike) strikes[count++] = {0, dy};
  if (emphasized && double_strike) strikes[count++] = {dx, dy};

  if (Has(style, Style::kShadow)) {
    // The shadow falls to the lower right; grey behind a solid letter, black
    // behind a hollow one.
    const int shift = std::max(2, Round(geometry_.dpi / 60.0));
    for (int i = 0; i < count; ++i) {
      Stamp(image, shape, pen_x + strikes[i].x + shift,
            baseline + strikes[i].y + shift, outline ? 255 : 128);
    }
  }
  for (int i = 0; i < count; ++i) {
    const int x = pen_x + strikes[i].x;
    const int y = baseline + strikes[i].y;
    if (outline) {
      Erase(image, shape, x, y);
      Stamp(image, Contour(shape), x, y);
    } else {
      Stamp(image, shape, x, y);
    }
  }
}

// Draft print: the glyph as the dots of a 9-pin head, in rows 1/72 inch
// apart and 1/120 inch apart along a row.
const GlyphBitmap& PageRenderer::Dotted(const GlyphBitmap& glyph) {
  if (auto it = dotted_.find(&glyph); it != dotted_.end()) return it->second;
  const double row_step = geometry_.dpi / 72.0;
  const double col_step = geometry_.dpi / 120.0;
  if (glyph.width == 0 || row_step < 2.5) {
    // Too fine a resolution for dots to show: the smooth glyph.
    return dotted_[&glyph] = glyph;
  }
  const double radius = row_step * 0.42;
  const int reach = static_cast<int>(std::ceil(radius)) + 1;
  GlyphBitmap dots = Widened(glyph, reach);
  // A dot is printed where the letter covers its place; the grid is fixed
  // to the pen position, so all characters of a line share its rows.
  auto covered = [&](double cx, double cy) {
    const int x0 = std::max(0, static_cast<int>(std::floor(cx - 0.5)));
    const int x1 =
        std::min(glyph.width - 1, static_cast<int>(std::floor(cx + 0.5)));
    const int y0 = std::max(0, static_cast<int>(std::floor(cy - 0.5)));
    const int y1 =
        std::min(glyph.rows - 1, static_cast<int>(std::floor(cy + 0.5)));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        if (glyph.At(x, y) >= 128) return true;
      }
    }
    return false;
  };
  const int first_col = static_cast<int>(std::floor(glyph.left / col_step));
  const int last_col =
      static_cast<int>(std::ceil((glyph.left + glyph.width) / col_step));
  const int first_row = static_cast<int>(std::floor(-glyph.top / row_step));
  const int last_row =
      static_cast<int>(std::ceil((glyph.rows - glyph.top) / row_step));
  for (int j = first_row; j <= last_row; ++j) {
    for (int i = first_col; i <= last_col; ++i) {
      const double cx = i * col_step - glyph.left;  // in the glyph's pixels
      const double cy = j * row_step + glyph.top;
      if (!covered(cx, cy)) continue;
      const int sx = static_cast<int>(std::floor(cx));
      const int sy = static_cast<int>(std::floor(cy));
      for (int y = sy - reach; y <= sy + reach; ++y) {
        for (int x = sx - reach; x <= sx + reach; ++x) {
          const int dot_x = x + reach;
          const int dot_y = y + reach;
          if (dot_x < 0 || dot_y < 0 || dot_x >= dots.width ||
              dot_y >= dots.rows) {
            continue;
          }
          const double dist = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
          const double ink = std::clamp(radius + 0.5 - dist, 0.0, 1.0);
          if (ink <= 0) continue;
          std::uint8_t& cell = CoverageAt(dots, dot_x, dot_y);
          cell = std::max(cell, static_cast<std::uint8_t>(ink * 255));
        }
      }
    }
  }
  return dotted_[&glyph] = std::move(dots);
}

// Outline print: a line around the letter, its inside left blank.
const GlyphBitmap& PageRenderer::Contour(const GlyphBitmap& glyph) {
  if (auto it = contours_.find(&glyph); it != contours_.end()) {
    return it->second;
  }
  const int reach = std::max(1, Round(geometry_.dpi / 120.0));
  GlyphBitmap contour = Widened(glyph, reach);
  for (int y = 0; y < contour.rows; ++y) {
    for (int x = 0; x < contour.width; ++x) {
      int around = 0;
      for (int v = -reach; v <= reach; ++v) {
        for (int u = -reach; u <= reach; ++u) {
          const int gx = x - reach + u;
          const int gy = y - reach + v;
          if (gx < 0 || gy < 0 || gx >= glyph.width || gy >= glyph.rows) {
            continue;
          }
          around = std::max<int>(around, glyph.At(gx, gy));
        }
      }
      const int gx = x - reach;
      const int gy = y - reach;
      const int inside =
          gx >= 0 && gy >= 0 && gx < glyph.width && gy < glyph.rows
              ? glyph.At(gx, gy)
              : 0;
      CoverageAt(contour, x, y) =
          static_cast<std::uint8_t>(std::max(0, around - inside));
    }
  }
  return contours_[&glyph] = std::move(contour);
}

}  // namespace ddz::preview

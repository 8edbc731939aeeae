/*
 * Converts paper sizes in inches and printer positions into pixels, and gives the ESC/P reader its
 * line width.
 */
#include "preview/page_geometry.h"

#include <algorithm>
#include <cmath>

namespace ddz::preview {
namespace {

constexpr double kNarrowCarriage = 8.0;  // inches of print line
constexpr double kWideCarriage = 13.6;   // inches of print line
constexpr double kWidePaperFrom = 14.0;  // inches of paper
constexpr double kMetresPerInch = 0.0254;

int Round(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// Paper 8.27 inches wide gets an 8 inch line, 7 inch paper one of 7 inches.
double PageGeometry::PrintableWidth() const {
  const double line =
      paper_width >= kWidePaperFrom ? kWideCarriage : kNarrowCarriage;
  return std::min(line, paper_width);
}

// The cast cuts off, so the small addition saves a product that lands just below a whole number.
escp::PaperSetup PageGeometry::Paper() const {
  return {.lines_per_page = lines_per_page,
          .line_width =
              static_cast<int>(PrintableWidth() * escp::kUnitsPerInch + 1e-6)};
}

int PageGeometry::WidthPixels() const { return Round(paper_width * dpi); }
int PageGeometry::HeightPixels() const { return Round(paper_height * dpi); }

// Each position is rounded from the paper's edge, so rounding errors do not add up along a line.
int PageGeometry::XPixels(int units) const {
  return Round(
      (LeftMargin() + static_cast<double>(units) / escp::kUnitsPerInch) * dpi);
}

int PageGeometry::YPixels(int line) const {
  return Round(static_cast<double>(line) * dpi / escp::kLinesPerInch);
}

int PageGeometry::PixelsPerMetre() const { return Round(dpi / kMetresPerInch); }

}  // namespace ddz::preview

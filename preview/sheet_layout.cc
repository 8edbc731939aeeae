/*
 * Turns the printed pages of a label job into places on sheets, in three steps. SliceLabels cuts
 * the pages into line ranges, ExtentOf measures the text of one range in points, and LayOutSheet
 * matches those extents by index with the cells that SheetCells returns in filling order. A slice
 * points into the caller's page vector, so that vector must stay alive and unchanged while slices
 * are in use.
 */
#include "preview/sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace ddz::preview {
namespace {

constexpr double kPointsPerLine = 72.0 / escp::kLinesPerInch;
constexpr double kPointsPerUnit = 72.0 / escp::kUnitsPerInch;
// Lengths in the files are rounded: cells whose tops differ by less than
// this stand in one row, and text this much past a cell still fits.
constexpr double kTolerance = 0.01;

}  // namespace

std::vector<LabelSlice> SliceLabels(const std::vector<escp::Page>& pages,
                                    int label_lines) {
  std::vector<LabelSlice> labels;
  if (label_lines < 1) return labels;
  for (const escp::Page& page : pages) {
    // Stays -1 for a page without runs, so the loop below makes no label for it.
    int last = -1;
    for (const escp::Run& run : page.runs) last = std::max(last, run.line);
    for (int first = 0; first <= last; first += label_lines) {
      labels.push_back({&page, first, first + label_lines});
    }
  }
  return labels;
}

LabelExtent ExtentOf(const LabelSlice& label) {
  LabelExtent extent;
  for (const escp::Run& run : label.page->runs) {
    if (run.line < label.first_line || run.line >= label.end_line) continue;
    extent.width =
        std::max(extent.width, (run.x + run.width()) * kPointsPerUnit);
    extent.height = std::max(
        extent.height, (run.line - label.first_line + 1) * kPointsPerLine);
  }
  return extent;
}

std::vector<PointBox> SheetCells(const LabelTemplate& sheet) {
  std::vector<PointBox> cells;
  for (const TemplateLayout& layout : sheet.layouts) {
    for (int row = 0; row < layout.ny; ++row) {
      for (int column = 0; column < layout.nx; ++column) {
        cells.push_back({layout.x0 + column * layout.dx,
                         layout.y0 + row * layout.dy, sheet.label_width,
                         sheet.label_height});
      }
    }
  }
  std::stable_sort(cells.begin(), cells.end(),
                   [](const PointBox& a, const PointBox& b) {
                     // Tops of 100.000 and 100.004 count as one row, so the left edge decides
                     // between them.
                     if (std::abs(a.y - b.y) > kTolerance) return a.y < b.y;
                     return a.x < b.x - kTolerance;
                   });
  return cells;
}

std::vector<LabelPlace> LayOutSheet(const LabelTemplate& sheet,
                                    std::span<const LabelExtent> labels,
                                    const SheetJob& job) {
  const std::vector<PointBox> cells = SheetCells(sheet);
  std::vector<LabelPlace> places;
  if (cells.empty()) return places;
  const auto per_sheet = static_cast<int>(cells.size());
  const int skip = std::max(0, job.skip);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const int index = skip + static_cast<int>(i);
    LabelPlace place;
    // With 8 cells and 3 skipped, the sixth label (i = 5) gets index 8: sheet 1, cell 0.
    place.sheet = index / per_sheet;
    place.cell = cells[static_cast<std::size_t>(index % per_sheet)];
    place.cell.x += job.offset_x;
    place.cell.y += job.offset_y;
    place.text_left = place.cell.x + sheet.margin;
    place.text_top = place.cell.y + sheet.margin;
    // Only the left and top margins count, so text may run into the opposite ones before it is
    // clipped.
    place.clipped =
        sheet.margin + labels[i].width > sheet.label_width + kTolerance ||
        sheet.margin + labels[i].height > sheet.label_height + kTolerance;
    places.push_back(place);
  }
  return places;
}

}  // namespace ddz::preview

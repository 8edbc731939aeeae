#include "preview/pdf_document.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>

#include "os/cp437.h"
#include "preview/box_drawing.h"

namespace ddz::preview {
namespace {

using escp::Has;
using escp::Style;

// Inside a block of lines the drawing unit is 1/720 inch: a column of
// 1/120 inch is 6 of them, a line of 1/6 inch 120.
constexpr double kUnitsPerPoint = 10;
constexpr int kPerColumnUnit = 6;
constexpr int kPerLine = 120;
constexpr int kStroke = 8;  // a printed line, 0.8 pt as in the page images
constexpr char kFontFamily[] = "DejaVu Sans Mono";

cairo_status_t AppendToString(void* closure, const unsigned char* data,
                              unsigned int length) {
  static_cast<std::string*>(closure)->append(
      reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Box characters as filled rectangles of grey.
class CairoInk : public InkTarget {
 public:
  explicit CairoInk(cairo_t* cr) : cr_(cr) {}
  void Fill(int x0, int y0, int x1, int y1, std::uint8_t ink) override {
    if (x1 <= x0 || y1 <= y0) return;
    cairo_set_source_rgb(cr_, 1 - ink / 255.0, 1 - ink / 255.0,
                         1 - ink / 255.0);
    cairo_rectangle(cr_, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr_);
  }

 private:
  cairo_t* cr_;
};

// The font's proportions at size 1: its cell is ascent + descent high and
// one advance wide.
struct FontShape {
  double ascent = 0.8;
  double descent = 0.2;
  double advance = 0.6;
};

}  // namespace

struct PdfDocument::Cairo {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  bool page_open = false;
  FontShape shape[2];  // regular, bold

  void SetFont(bool bold) {
    cairo_select_font_face(
        cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
        bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  }

  void MeasureFonts() {
    for (int bold = 0; bold < 2; ++bold) {
      SetFont(bold != 0);
      cairo_set_font_size(cr, 1);
      cairo_font_extents_t font;
      cairo_font_extents(cr, &font);
      cairo_text_extents_t m;
      cairo_text_extents(cr, "M", &m);
      if (font.ascent > 0 && font.descent >= 0 && m.x_advance > 0) {
        shape[bold] = {font.ascent, font.descent, m.x_advance};
      }
    }
  }

  // Characters that start at or right of `right` (in drawing units) are
  // left out, so that text past a clip is not in the text either.
  void DrawRun(const escp::Run& run, int line, int area_top, double right);
};

PdfDocument::PdfDocument(std::string& out) : cairo_(new Cairo) {
  // The page size is set for every page before it is drawn on.
  cairo_->surface = cairo_pdf_surface_create_for_stream(
      AppendToString, &out, kPointsPerInch, kPointsPerInch);
  cairo_pdf_surface_set_metadata(cairo_->surface, CAIRO_PDF_METADATA_CREATOR,
                                 "dororedidiz-preview");
  cairo_->cr = cairo_create(cairo_->surface);
  cairo_->MeasureFonts();
}

PdfDocument::~PdfDocument() {
  cairo_destroy(cairo_->cr);
  cairo_surface_destroy(cairo_->surface);
  // The fonts cairo found through fontconfig are cached for the whole
  // process; one document is all the program writes, so they go with it.
  cairo_debug_reset_static_data();
  FcFini();
}

void PdfDocument::BeginPage(double width, double height) {
  if (cairo_->page_open) cairo_show_page(cairo_->cr);
  cairo_pdf_surface_set_size(cairo_->surface, width, height);
  cairo_->page_open = true;
}

void PdfDocument::Draw(const PlacedLines& lines, const PointBox* clip) {
  cairo_t* cr = cairo_->cr;
  cairo_save(cr);
  if (clip != nullptr) {
    cairo_rectangle(cr, clip->x, clip->y, clip->width, clip->height);
    cairo_clip(cr);
  }
  cairo_translate(cr, lines.left, lines.top);
  cairo_scale(cr, 1 / kUnitsPerPoint, 1 / kUnitsPerPoint);
  double right = 1e12;
  double bottom = 1e12;
  if (clip != nullptr) {
    right = (clip->x + clip->width - lines.left) * kUnitsPerPoint;
    bottom = (clip->y + clip->height - lines.top) * kUnitsPerPoint;
  }
  for (const escp::Run& run : lines.page->runs) {
    if (run.line < lines.first_line || run.line >= lines.end_line) continue;
    const int line = run.line - lines.first_line;
    if (line * kPerLine >= bottom) continue;
    cairo_->DrawRun(run, line, 0, right);
  }
  cairo_restore(cr);
}

void PdfDocument::Cairo::DrawRun(const escp::Run& run, int line, int area_top,
                                 double right) {
  const bool bold = Has(run.style, Style::kEmphasized) ||
                    Has(run.style, Style::kDoubleStrike);
  const FontShape& font = shape[bold ? 1 : 0];
  const int pitch = run.pitch() * kPerColumnUnit;
  const int lines = Has(run.style, Style::kDoubleHeight) ? 2 : 1;
  // The font fills the printer's cell: its advance the pitch, ascent and
  // descent the line (or two for double height, growing up from the
  // baseline, but never above the top of the paper or label).
  const double size = kPerLine * lines / (font.ascent + font.descent);
  const double line_top = line * kPerLine;
  double baseline =
      line_top + font.ascent * kPerLine / (font.ascent + font.descent);
  double top = baseline - font.ascent * size;
  if (top < area_top) {
    baseline += area_top - top;
    top = area_top;
  }
  const double bottom = top + kPerLine * lines;
  cairo_matrix_t matrix;
  const double slant = Has(run.style, Style::kItalic) ? -0.2 * size : 0;
  cairo_matrix_init(&matrix, pitch / font.advance, 0, slant, size, 0, 0);
  SetFont(bold);
  cairo_set_font_matrix(cr, &matrix);

  const bool outline = Has(run.style, Style::kOutline);
  const bool shadow = Has(run.style, Style::kShadow);
  const double shift = 2.5 * kStroke / 2;
  auto show = [&](int x, const std::string& utf8) {
    if (utf8.empty()) return;
    if (shadow) {
      cairo_move_to(cr, x + shift, baseline + shift);
      cairo_text_path(cr, utf8.c_str());
      const double grey = outline ? 0 : 0.5;
      cairo_set_source_rgb(cr, grey, grey, grey);
      cairo_fill(cr);
    }
    // The text itself, searchable; hollow letters are white text inside
    // their drawn contour.
    cairo_set_source_rgb(cr, outline ? 1 : 0, outline ? 1 : 0, outline ? 1 : 0);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, utf8.c_str());
    if (outline) {
      cairo_move_to(cr, x, baseline);
      cairo_text_path(cr, utf8.c_str());
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, kStroke / 2.0);
      cairo_stroke(cr);
    }
  };

  CairoInk ink(cr);
  const int x0 = run.x * kPerColumnUnit;
  std::string segment;
  int segment_x = x0;
  for (std::size_t i = 0; i < run.text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(run.text[i]);
    const int x = x0 + static_cast<int>(i) * pitch;
    if (x >= right) break;
    if (IsDrawnByHand(code)) {
      show(segment_x, segment);
      segment.clear();
      segment_x = x + pitch;
      DrawByHand(ink, code,
                 CellBox{x, static_cast<int>(top), x + pitch,
                         static_cast<int>(bottom)},
                 kStroke);
    } else {
      AppendUtf8(segment, Cp437Glyph(code));
    }
  }
  show(segment_x, segment);
  if (Has(run.style, Style::kUnderline)) {
    ink.Fill(x0, static_cast<int>(baseline) + 2 * kStroke,
             x0 + pitch * static_cast<int>(run.text.size()),
             static_cast<int>(baseline) + 3 * kStroke, 255);
  }
}

void PdfDocument::Outline(const PointBox& box) {
  cairo_t* cr = cairo_->cr;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_set_line_width(cr, 0.25);
  cairo_rectangle(cr, box.x, box.y, box.width, box.height);
  cairo_stroke(cr);
  cairo_restore(cr);
}

bool PdfDocument::Finish(std::string& error) {
  if (cairo_->page_open) cairo_show_page(cairo_->cr);
  cairo_->page_open = false;
  cairo_surface_finish(cairo_->surface);
  const cairo_status_t status = cairo_surface_status(cairo_->surface);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  error = status == CAIRO_STATUS_WRITE_ERROR ? "Schreibfehler"
                                             : cairo_status_to_string(status);
  return false;
}

}  // namespace ddz::preview

// Draws the pages the ESC/P reader found as the printer would ink them:
// glyphs of a monospace font in the printer's cells, box characters drawn to
// the cell edges, and the type styles as a dot-matrix printer shows them
// (emphasized and double strike printed twice, slanted italics, hollow
// outline, shadow, dotted draft against smooth letter quality).
#ifndef DDZ_PREVIEW_PAGE_RENDERER_H_
#define DDZ_PREVIEW_PAGE_RENDERER_H_

#include <map>

#include "preview/escp_reader.h"
#include "preview/glyph_font.h"
#include "preview/page_geometry.h"
#include "preview/page_image.h"

namespace ddz::preview {

class PageRenderer {
 public:
  PageRenderer(const PageGeometry& geometry, GlyphFont& font);

  PageImage Render(const escp::Page& page);
  // The same into an image that is reused from page to page.
  void Render(const escp::Page& page, PageImage& image);

 private:
  void DrawRun(PageImage& image, const escp::Run& run);
  void DrawGlyph(PageImage& image, const GlyphBitmap& glyph, int pen_x,
                 int baseline, escp::Style style);
  const GlyphBitmap& Dotted(const GlyphBitmap& glyph);
  const GlyphBitmap& Contour(const GlyphBitmap& glyph);

  PageGeometry geometry_;
  GlyphFont& font_;
  int stroke_;  // a printed line, in pixels
  std::map<const GlyphBitmap*, GlyphBitmap> dotted_;
  std::map<const GlyphBitmap*, GlyphBitmap> contours_;
};

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_PAGE_RENDERER_H_

// The paper the preview prints on and the resolution of its images.
#ifndef DDZ_PREVIEW_PAGE_GEOMETRY_H_
#define DDZ_PREVIEW_PAGE_GEOMETRY_H_

#include "preview/escp_reader.h"

namespace ddz::preview {

struct PageGeometry {
  // By default continuous paper: 8.5 × 12 in, 72 lines, at 180 dpi.
  int dpi = 180;
  double paper_width = 8.5;  // inches
  double paper_height = 12;  // inches
  int lines_per_page = 72;

  // A4 single sheets, 70 lines.
  static PageGeometry A4() { return {180, 8.27, 11.69, 70}; }
  // US Letter single sheets, 66 lines.
  static PageGeometry Letter() { return {180, 8.5, 11, 66}; }

  // The printable width: 8 in (80 columns) on a narrow-carriage printer,
  // 13.6 in on a wide one, never more than the paper.
  double PrintableWidth() const;
  // The print head starts this far from the paper's left edge (the printable
  // width is centred on the paper).
  double LeftMargin() const { return (paper_width - PrintableWidth()) / 2; }
  escp::PaperSetup Paper() const;

  int WidthPixels() const;
  int HeightPixels() const;
  // Pixels from the paper's edges of a horizontal position in 1/120 inch
  // and of a line (its top).
  int XPixels(int units) const;
  int YPixels(int line) const;
  // Pixels per metre, for the image's resolution record.
  int PixelsPerMetre() const;
};

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_PAGE_GEOMETRY_H_

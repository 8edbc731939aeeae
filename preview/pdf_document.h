// Pages of printed lines as one PDF through cairo: every character is real
// text at its printed place (searchable, and given back by text extraction
// line by line), in the type styles of the stream; box characters are drawn
// to their cell edges so that frames join.
#ifndef DDZ_PREVIEW_PDF_DOCUMENT_H_
#define DDZ_PREVIEW_PDF_DOCUMENT_H_

#include <memory>
#include <string>

#include "preview/escp_reader.h"
#include "preview/point_box.h"

namespace ddz::preview {

// The lines [first_line, end_line) of a printed page, placed with the left
// end of the print line of first_line's top at (left, top).
struct PlacedLines {
  const escp::Page* page = nullptr;
  int first_line = 0;
  int end_line = 0;
  double left = 0;
  double top = 0;
};

class PdfDocument {
 public:
  // Appends the document's bytes to `out` as cairo makes them.
  explicit PdfDocument(std::string& out);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Starts a page of this size (the one before is finished).
  void BeginPage(double width, double height);
  // Draws the lines; with a clip box nothing outside it.
  void Draw(const PlacedLines& lines, const PointBox* clip = nullptr);
  // A thin line round the box.
  void Outline(const PointBox& box);
  // Ends the last page and the document; false with a reason in `error`
  // when cairo failed.
  bool Finish(std::string& error);

 private:
  struct Cairo;
  std::unique_ptr<Cairo> cairo_;
};

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_PDF_DOCUMENT_H_

// One merged label as the byte stream for a dot-matrix printer: the label
// size in printer columns and lines, the optional frame, the style strings
// in front of each line and the switch-off strings behind it, and the
// spacing to the next label.
#ifndef DDZ_LABELS_LABEL_OUTPUT_H_
#define DDZ_LABELS_LABEL_OUTPUT_H_

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "labels/definition_files.h"
#include "labels/label_merge.h"
#include "labels/printer_codes.h"
#include "os/printer/print_job.h"

namespace ddz {

enum class LabelFrame { kNone, kSingle, kDouble };

// A label on paper: 4 columns and 2 lines to the centimetre.
struct PrintGeometry {
  int columns;  // C
  int lines;    // P, the lines printed for every label
  int inset;    // M, the text starts M - 1 blanks in (at least 1)
};

// From the label's length, width and left margin in cm (halves to even);
// the right margin takes no part on paper.
PrintGeometry PrintGeometryOf(double length, double width, double left_margin);

// What stays the same for every label of one visit of the printing screen.
struct LabelRunSettings {
  LabelFrame frame = LabelFrame::kNone;
  bool italics = false;  // on for the whole run: no ItalicOff behind lines
  PrinterCodeSet codes;
};

// The printer lines from one label's first line to the next label's first
// line: the printed lines, the frame's top and bottom lines and the spacing
// behind the label, as PrintOneLabel sends them.
int LabelLines(const PrintGeometry& geometry, int spacing, LabelFrame frame);

// Sends one label: P lines, line k being lines[k - 1] (an empty text when
// there are fewer), each sent whole, with the styles of content line k in
// front. spacing: the CR LFs sent behind the
// label when above 1. line_open tells whether the printer line is still
// open behind the last unframed label line; it carries from one label to
// the next for the whole run, also across jobs. stop_requested is asked
// after every line; when it answers yes, the switch-off strings are sent
// and the label is left unfinished. Returns whether the label was printed
// completely.
bool PrintOneLabel(PrintJob& job, const PrintGeometry& geometry,
                   std::span<const std::string> lines,
                   const LineStyleTable& styles, int spacing,
                   const LabelRunSettings& run, bool& line_open,
                   const std::function<bool()>& stop_requested);

// PrintOneLabel for every label of a run: the bytes all labels share (the
// frame's top and bottom lines, the codes in front of and behind each
// printed line) are made once, together with the text of the label's
// content lines, so that a label costs the appends of its field values.
class LabelPrinter {
 public:
  // content: the lines that print, content line k on printed line k (the
  // printed lines behind them stay empty).
  LabelPrinter(const PrintGeometry& geometry, const LineStyleTable& styles,
               int spacing, const LabelRunSettings& run,
               std::span<const MergeTemplate> content);

  // Sends one label, its lines merged with the record held in its 187
  // bytes, as PrintOneLabel does.
  bool Print(PrintJob& job, std::string_view record, bool& line_open,
             const std::function<bool()>& stop_requested);

 private:
  const bool framed_;
  const int spacing_;
  const bool italics_;
  const PrinterCodeSet codes_;
  std::string top_;   // the frame's top line and its CR LF
  std::string end_;   // the bottom line and the spacing
  std::string stop_;  // the switch-offs behind a stopped label
  // Printed lines 1 to P with their codes, to the end of what goes out
  // with each.
  std::vector<MergeTemplate> lines_;
  std::string out_;  // the bytes of one write, kept for room
};

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_OUTPUT_H_

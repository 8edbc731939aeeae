// Where the labels of a label job go on a sheet of labels: the job's lines
// cut into labels of a fixed height, and one label per cell of the sheet,
// filled across, then down, sheet after sheet. Pure functions, no drawing.
#ifndef DDZ_PREVIEW_SHEET_LAYOUT_H_
#define DDZ_PREVIEW_SHEET_LAYOUT_H_

#include <span>
#include <vector>

#include "preview/escp_reader.h"
#include "preview/label_templates.h"
#include "preview/point_box.h"

namespace ddz::preview {

// The lines [first_line, end_line) of a page that make one label.
struct LabelSlice {
  const escp::Page* page = nullptr;
  int first_line = 0;
  int end_line = 0;
};

// The labels of a job: every `label_lines` lines from the top of each page
// are one label, up to the last printed line (paper fed out behind the last
// label makes no label).
std::vector<LabelSlice> SliceLabels(const std::vector<escp::Page>& pages,
                                    int label_lines);

// How far a label's printed text reaches from its first line's left end,
// in points.
struct LabelExtent {
  double width = 0;
  double height = 0;
};
LabelExtent ExtentOf(const LabelSlice& label);

// The user's settings for one job on the sheet, in points.
struct SheetJob {
  int skip = 0;         // cells of the first sheet left empty
  double offset_x = 0;  // everything shifted right
  double offset_y = 0;  // and down
};

// One label on its sheet.
struct LabelPlace {
  int sheet = 0;  // from 0
  PointBox cell;
  double text_left = 0;  // where the label's first line starts
  double text_top = 0;
  bool clipped = false;  // the text reaches past the cell

  bool operator==(const LabelPlace&) const = default;
};

// The cells of one sheet in the order they are filled: all layouts of the
// template, across, then down.
std::vector<PointBox> SheetCells(const LabelTemplate& sheet);

// Every label's place, in order.
std::vector<LabelPlace> LayOutSheet(const LabelTemplate& sheet,
                                    std::span<const LabelExtent> labels,
                                    const SheetJob& job);

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_SHEET_LAYOUT_H_

// Where a label stands on the screen: the box that the content and the
// printing screens draw at the label's real proportions, 4 columns and 2
// rows to the centimetre.
#ifndef DDZ_LABELS_LABEL_BOX_H_
#define DDZ_LABELS_LABEL_BOX_H_

#include "labels/definition_files.h"

namespace ddz {

struct LabelBox {
  static constexpr int kLeft = 2;
  static constexpr int kTop = 3;
  static constexpr int kFirstTextRow = 4;

  int right = 0;        // box right column
  int bottom = 0;       // box bottom row
  int text_column = 0;  // the first column of the text rows
  int text_width = 0;   // characters per text row

  // Text rows 4 to bottom - 1, one content line each.
  int TextRows() const { return bottom - kFirstTextRow; }
};

// The label with its sizes held to what the size screen accepts: 2 to 19
// cm long, 2 to 9 cm wide, margins 0 to 19 cm; what is no number counts as
// the smallest value. A file edited by hand, or a size saved without its
// check, is so drawn and printed within the screen and the paper.
LabelSizeRecord WithinLimits(const LabelSizeRecord& label);

// The box of a label: right column 2 + 4 L, bottom row 3 + 2 B, left inset
// 4 LR (at least 1) and right inset 4 RR, each to the nearest whole number
// (halves to even), from the sizes held WithinLimits; the margins leave at
// least one text column.
LabelBox LabelBoxOf(const LabelSizeRecord& label);

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_BOX_H_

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

// The box of a label: right column 2 + 4 L, bottom row 3 + 2 B, left inset
// 4 LR (at least 1) and right inset 4 RR, each to the nearest whole number
// (halves to even). Sizes outside what the size screen accepts (a file
// edited by hand, a size saved without its check) are held to 2 to 19 cm
// long and 2 to 9 cm wide, and the margins leave at least one text column.
LabelBox LabelBoxOf(const LabelSizeRecord& label);

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_BOX_H_

// What the label screens keep for the whole run. The tables are refilled
// from the definition files by every screen that uses them.
#ifndef DDZ_LABELS_LABEL_STATE_H_
#define DDZ_LABELS_LABEL_STATE_H_

#include <string>
#include <vector>

#include "labels/definition_files.h"

namespace ddz {

struct LabelState {
  LabelTable label_table;
  std::vector<std::string> label_names;  // the stored names of the table
  LineStyleTable line_style_table;
  // The insert mode of LabelFieldEditor: off at start, then kept from one
  // edit to the next.
  bool insert_mode = false;
};

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_STATE_H_

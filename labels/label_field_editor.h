// The one-line editor of the label screens and the list of the twelve
// field placeholders that a label line can hold.
#ifndef DDZ_LABELS_LABEL_FIELD_EDITOR_H_
#define DDZ_LABELS_LABEL_FIELD_EDITOR_H_

#include <array>
#include <string>
#include <string_view>

#include "labels/label_list.h"
#include "ui/session.h"

namespace ddz {

// A placeholder of the list: its list entry and the name that stands
// between its two stars ("*DN*", "* DISK-Name*"; trailing blanks of the
// name are not part of the placeholder).
struct Placeholder {
  std::string_view entry;
  std::string_view name;
};
const std::array<Placeholder, 12>& Placeholders();
// "*" + name without trailing blanks + "*".
std::string PlaceholderText(std::string_view name);

// Edits a field of type "A" (codes 15 to 154 and ß), "N" (digits . + -) or
// "L" (J j N n; length 1) at (row, column) from initial; a row outside 1 to
// 24 means the cursor row, a column below 0 or one that would let the field
// pass column 80 becomes 1, a length outside 1 to 80 becomes 80. The text
// shows in e2 on e4 (the colours c2 and c4), " Einfg " in e1 on e3.
//   F5 puts a placeholder chosen from the list at the cursor, if the text
//   then still fits; key becomes "F5".
//   Enter ends; key becomes "DOWN" for an empty text, else stays as it was.
//   Esc, F3, F10 end with their names; Down, PgDn, Ctrl+Home, Ctrl+End end
//   with "DOWN"; Up and PgUp with the raw cursor-up key.
// insert_mode is the run-long insert setting, switched by Ins.
void LabelFieldEditor(Session& s, bool& insert_mode, int row, int column,
                      std::string_view type, int length,
                      std::string_view initial, std::string& result,
                      std::string& key, const LabelColours& e);

// The placeholder list in a window at columns 58 to 77, rows 4 to 18; the
// covered cells are put back before it returns. result: the chosen
// placeholder's name, or an empty text after Esc.
void ChoosePlaceholder(Session& s, const LabelColours& e, std::string& result);

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_FIELD_EDITOR_H_

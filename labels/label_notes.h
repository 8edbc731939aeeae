// The notes, questions and the label choice the label design screens
// share.
#ifndef DDZ_LABELS_LABEL_NOTES_H_
#define DDZ_LABELS_LABEL_NOTES_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "labels/label_list.h"
#include "labels/label_state.h"
#include "ui/session.h"

namespace ddz {

// The note that new labels are made only in "Etiketten-Größe": a window on
// rows 16 to 18 in fg on bg, its text in text_fg on bg, shown for seconds.
void ShowNewEntryRefused(Session& s, int fg, int bg, int text_fg,
                         double seconds);

// "A C H T U N G" over the lines (CP437) in a window from column 15, row 10
// (fg on bg, the text in text_fg on bg), "Weiter mit einer Taste." below;
// waits for a key.
void ShowAttention(Session& s, int fg, int bg, int text_fg,
                   std::initializer_list<std::string_view> lines);

// The attention note of a label the user may not change.
void ShowProtectedLabel(Session& s, int fg, int bg, int text_fg);

// Loads the label table and lets the user choose a label; the new entry is
// refused with the note for seconds. Returns the entry, or 0 for none.
int ChooseDefinedLabel(Session& s, LabelState& state, const LabelColours& c,
                       double seconds);

// The question before a label or its print defaults are deleted: a window
// from (left, top) to (right, top + 11) in fg on bg, with the name centred
// on a run of name_width columns. Returns the key read; Esc keeps.
std::string AskBeforeDeleting(Session& s, int left, int top, int right, int fg,
                              int bg, std::string_view name, int name_width);

// The cells of a screen area (columns left to right, rows top to bottom),
// kept to be put back after a note or a list has covered them.
class KeptArea {
 public:
  KeptArea(Session& s, int left, int top, int right, int bottom);
  void Restore();

 private:
  Session& s_;
  int left_, top_, width_, height_;
  std::vector<Cell> cells_;
};

// The label's name without trailing blanks, centred: it starts at column
// (width - length) / 2 + 13.
int CentredNameColumn(std::string_view name, int width);

}  // namespace ddz

#endif  // DDZ_LABELS_LABEL_NOTES_H_

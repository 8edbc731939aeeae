/*
 * Puts up the windows the label design screens share and, for the list choice, loads the table
 * first. The notes do not put back what they cover; a KeptArea does that, and it must be built
 * before the window opens, since its constructor takes the copy.
 */
#include "labels/label_notes.h"

#include <string>

#include "os/cp437.h"
#include "ui/input.h"
#include "ui/key_bar.h"
#include "ui/screen_primitives.h"

namespace ddz {

void ShowNewEntryRefused(Session& s, int fg, int bg, int text_fg,
                         double seconds) {
  s.Color(fg, bg);
  OpenWindow(s, 2, 16, 78, 18);
  s.Color(text_fg, bg);
  s.PrintAt(17, 6,
            "< Neu -Eingabe > ist nur unter der Option \"Etiketten-Größe\" "
            "möglich."_cp);
  Delay(s, seconds);
}

void ShowAttention(Session& s, int fg, int bg, int text_fg,
                   std::initializer_list<std::string_view> lines) {
  const int count = static_cast<int>(lines.size());
  s.Color(fg, bg);
  // Two lines fill rows 13 and 14, row 15 stays blank, the prompt stands on row 16 and the window
  // ends on row 17, which is 15 + count.
  OpenWindow(s, 15, 10, 50, 15 + count);
  s.Color(text_fg, bg);
  s.PrintAt(11, 17, "        A C H T U N G");
  s.PrintAt(12, 17, "        -------------");
  int row = 13;
  for (std::string_view line : lines) s.PrintAt(row++, 17, line);
  s.PrintAt(14 + count, 17, "    Weiter mit einer Taste.");
  std::string key;
  WaitKey(s, key);
}

void ShowProtectedLabel(Session& s, int fg, int bg, int text_fg) {
  ShowAttention(
      s, fg, bg, text_fg,
      {"Keine Änderungen in diesem Format"_cp, "           möglich!!"_cp});
}

int ChooseDefinedLabel(Session& s, LabelState& state, const LabelColours& c,
                       double seconds) {
  const int count =
      LoadLabelTable(s.machine.files(), state.label_table, state.label_names);
  // Loading has to come first, as it fills the names shown here and gives the count that marks a
  // new entry: with 2 labels, 3 is refused and returned as 0, just like leaving.
  const int chosen = ChooseLabel(s, c, state.label_names);
  if (chosen > count) {
    ShowNewEntryRefused(s, c.c2, c.c1, c.c3, seconds);
    return 0;
  }
  return chosen;
}

std::string AskBeforeDeleting(Session& s, int left, int top, int right, int fg,
                              int bg, std::string_view name, int name_width) {
  s.Color(fg, bg);
  OpenWindow(s, left, top, right, top + 11);
  s.Color(fg, bg);
  const int column = left + 4;
  s.PrintAt(top + 1, column, "       A C H T U N G ");
  s.PrintAt(top + 2, column, "       -------------");
  s.PrintAt(top + 3, column, "Wenn Sie jetzt weiter machen,");
  s.PrintAt(top + 4, column, "   löschen sie das Etikett"_cp);
  // The name's column follows from name_width alone, not from left, so callers must choose the two
  // to match.
  s.PrintAt(top + 6, CentredNameColumn(name, name_width), name);
  s.PrintAt(top + 8, column, "   Weiter mit einer Taste");
  s.PrintAt(top + 9, column, "     Abbruch mit < ESC >");
  std::string key;
  WaitKey(s, key);
  return key;
}

// Both corners belong to the area, hence the + 1: columns 20 to 62 and rows 9 to 14 keep 43 * 6 =
// 258 cells.
KeptArea::KeptArea(Session& s, int left, int top, int right, int bottom)
    : s_(s),
      left_(left),
      top_(top),
      width_(right - left + 1),
      height_(bottom - top + 1),
      cells_(static_cast<std::size_t>(width_ * height_)) {
  CopyScreenToBuffer(s_, left_ - 1, top_ - 1, width_, height_, cells_);
}

void KeptArea::Restore() {
  CopyBufferToScreen(s_, left_ - 1, top_ - 1, width_, height_, cells_);
}

int CentredNameColumn(std::string_view name, int width) {
  const auto end = name.find_last_not_of(' ');
  const int length =
      end == std::string_view::npos ? 0 : static_cast<int>(end) + 1;
  // For width 35 a name of 5 characters starts at (35 - 5) / 2 + 13 = 28; a blank name counts as
  // length 0 and gives 30.
  return (width - length) / 2 + 13;
}

}  // namespace ddz

/*
 * Lets the user edit the text lines of one label inside a box drawn to the label's size.
 * EditLabelContent has a label chosen, reads its lines, prints what fits into the box and hands
 * over to EditRows. While editing, the screen itself carries the text: EditRows takes each field's
 * starting text from the cells and reads the result back from them. Nothing is written until the
 * editing has ended: F10 stores the rows by way of StoredLines, F3 removes the label's lines, and
 * Esc leaves the file alone.
 */
#include <string>
#include <vector>

#include "labels/definition_files.h"
#include "labels/label_box.h"
#include "labels/label_definition.h"
#include "labels/label_field_editor.h"
#include "labels/label_notes.h"
#include "os/cp437.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

// Clears the whole screen, so the label's lines can only be printed after it.
void DrawContentScreen(Session& s, const LabelColours& c, const LabelBox& box) {
  s.Color(c.c1, c.c4);
  s.Cls();
  s.PrintAt(1, 27, "Label-Inhalt-Definieren");
  s.PrintAt(2, 27, "=======================");
  s.PrintAt(21, 1, std::string(80, '\xC4'));
  s.PrintAt(22, 5, "<DOWN> Vor");
  s.PrintAt(22, 30, "<UP> Zurück"_cp);
  s.PrintAt(22, 50, "<ESC> Beenden ohne Speichern");
  s.PrintAt(23, 5, "<F3> Löschen"_cp);
  s.PrintAt(23, 30, "<F5> Einfügen"_cp);
  s.PrintAt(23, 50, "<F10> Speichern");
  DrawFrame(s, LabelBox::kLeft, LabelBox::kTop, box.right, box.bottom, 3);
}

// Edits the rows; returns the key that ended the screen (F10, F3, ESC).
std::string EditRows(Session& s, LabelState& state, const LabelColours& c,
                     const LabelBox& box, std::vector<std::string>& rows) {
  // Row box.bottom belongs to the frame. A label 5 cm wide has bottom 13, so its text rows are 4
  // to 12.
  const int last_row = box.bottom - 1;
  int row = LabelBox::kFirstTextRow;
  for (;;) {
    // Going down from the last text row leads back to the first.
    if (row >= box.bottom) row = LabelBox::kFirstTextRow;
    const std::string shown =
        s.screen.TextAt(row, box.text_column, box.text_width);
    std::string text;
    std::string key;
    LabelFieldEditor(s, state.insert_mode, row, box.text_column, "A",
                     box.text_width, shown, text, key, c);
    s.Color(c.c2, c.c4);
    // The blanks come first so that no end of a longer earlier text stays visible behind a shorter
    // one.
    if (!text.empty()) {
      s.PrintAt(row, box.text_column,
                std::string(static_cast<std::size_t>(box.text_width), ' '));
      s.PrintAt(row, box.text_column, text);
    }
    std::string& stored =
        rows[static_cast<std::size_t>(row - LabelBox::kFirstTextRow)];
    // Stored before the key is looked at, so F10 also saves the row the cursor was in.
    stored = WithoutTrailingBlanks(
        s.screen.TextAt(row, box.text_column, box.text_width));
    s.PrintAt(row, box.text_column, stored);
    if (key == "F10" || key == "F3" || key == "ESC") return key;
    if (key == key::kUp) {
      // Up from the first row goes to the last one.
      row = row == LabelBox::kFirstTextRow ? last_row : row - 1;
    } else {
      // Down moves on, and so does Enter, which may leave key empty or at "F5".
      ++row;
    }
  }
}

// What F10 stores for the label: the rows as edited, except that a line
// wider than the box (it was made narrower) keeps its text where its row
// was left as shown. Lines below the box (it was made lower) are emptied:
// no screen shows them, so none of them prints.
std::vector<std::string> StoredLines(const std::vector<std::string>& rows,
                                     const std::vector<std::string>& lines,
                                     int width) {
  std::vector<std::string> stored = rows;
  const auto shown_width = static_cast<std::size_t>(width);
  // A label may have fewer or more lines than the box has rows; the result keeps the size of rows.
  for (std::size_t i = 0; i < lines.size() && i < stored.size(); ++i) {
    if (lines[i].size() > shown_width &&
        stored[i] == WithoutTrailingBlanks(lines[i].substr(0, shown_width))) {
      stored[i] = lines[i];
    }
  }
  return stored;
}

}  // namespace

void EditLabelContent(Session& s, LabelState& state, const LabelColours& c) {
  const int chosen = ChooseDefinedLabel(s, state, c, 3);
  // 0 means that no label was chosen; other numbers count from 1, hence the - 1 below.
  if (chosen == 0) return;
  DosFiles& files = s.machine.files();
  const LabelSizeRecord& label =
      state.label_table[static_cast<std::size_t>(chosen - 1)];
  const std::string name = label.Name();
  // The lines of all labels, needed again on F10 to write the file back whole. A file that does
  // not exist yet counts as empty.
  const std::vector<std::string> file_lines =
      files.Exists(kLabelContentFile) ? files.ReadLines(kLabelContentFile)
                                      : std::vector<std::string>{};
  std::vector<std::string> label_lines =
      ReadLabelLines(files, kLabelContentFile, name);

  const LabelBox box = LabelBoxOf(label);
  DrawContentScreen(s, c, box);
  // The held width is at least 2 cm, which gives bottom 7 and so no fewer than three rows.
  std::vector<std::string> rows(static_cast<std::size_t>(box.TextRows()));
  for (std::size_t i = 0; i < rows.size() && i < label_lines.size(); ++i) {
    // A line wider than the box (it was made narrower) shows what fits.
    rows[i] =
        label_lines[i].substr(0, static_cast<std::size_t>(box.text_width));
    s.PrintAt(LabelBox::kFirstTextRow + static_cast<int>(i), box.text_column,
              rows[i]);
  }
  // A protected label is shown until a key is pressed and never reaches EditRows or the writing
  // below.
  if (IsProtectedLabel(name)) {
    std::string key;
    WaitKey(s, key);
    ShowProtectedLabel(s, c.c2, c.c1, c.c3);
    return;
  }
  const std::string key = EditRows(s, state, c, box, rows);
  if (key == "F10") {
    const std::vector<std::string> values =
        StoredLines(rows, label_lines, box.text_width);
    AtomicRewrite rewrite =
        files.RewriteWorkFile(kLabelContentFile, kLabelContentTemp);
    // Only the lines under this label's name are exchanged; Commit follows once the full content
    // is written.
    rewrite.Write(JoinCrLf(ReplaceLabelLines(file_lines, name, values)));
    rewrite.Commit();
  } else if (key == "F3") {
    RewriteWithoutLabel(files, kLabelContentFile, kLabelContentTemp, name);
  }
}

}  // namespace ddz

#include <array>
#include <string>

#include "labels/definition_files.h"
#include "labels/label_definition.h"
#include "labels/label_field_editor.h"
#include "labels/label_notes.h"
#include "labels/label_numbers.h"
#include "os/cp437.h"
#include "ui/input.h"
#include "ui/key_bar.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

struct SizeField {
  int row;
  int column;  // where the editor starts
  int length;
  std::string_view type;
};

// Name, length, width, left and right margin.
constexpr std::array<SizeField, 5> kFields = {{
    {3, 39, 15, "A"},
    {6, 46, 4, "N"},
    {12, 16, 4, "N"},
    {18, 45, 4, "N"},
    {19, 45, 4, "N"},
}};

constexpr float kMaxLength = 19;
constexpr float kMaxWidth = 9;
constexpr float kMinSize = 2;

const SizeField& Field(int n) {
  return kFields[static_cast<std::size_t>(n - 1)];
}

// A size as its field shows it: a blank in front of the field, then the
// number, its sign inside the field, so that passing through the field
// reads the same number back. A leading zero gives way where the number
// would not fit otherwise ("-.25", ".125").
void ShowSize(Session& s, int field, float value) {
  const SizeField& f = Field(field);
  std::string text = FormatSingle(value);
  if (text.front() == ' ') text.erase(0, 1);
  const std::size_t zero = text.front() == '-' ? 1 : 0;
  if (text.size() > static_cast<std::size_t>(f.length) &&
      text.compare(zero, 2, "0.") == 0) {
    text.erase(zero, 1);
  }
  s.PrintAt(f.row, f.column - 1, " " + text);
}

void ShowRecord(Session& s, const LabelSizeRecord& record) {
  s.PrintAt(3, 39, record.name);
  ShowSize(s, 2, record.length);
  ShowSize(s, 3, record.width);
  ShowSize(s, 4, record.left_margin);
  ShowSize(s, 5, record.right_margin);
}

void Store(LabelSizeRecord& record, int field, const std::string& text) {
  const auto value = static_cast<float>(ReadNumber(text));
  switch (field) {
    case 1:
      record.name = StoredLabelName(text);
      break;
    case 2:
      record.length = value;
      break;
    case 3:
      record.width = value;
      break;
    case 4:
      record.left_margin = value;
      break;
    default:
      record.right_margin = value;
      break;
  }
}

void ShowMaximum(Session& s) {
  s.PrintAt(4, 5, "Größtmögliche Länge = 19 cm"_cp);
  s.PrintAt(5, 5, "Größtmögliche Breite = 9 cm"_cp);
  Delay(s, 2);
  s.PrintAt(4, 5, std::string(28, ' '));
  s.PrintAt(5, 5, std::string(28, ' '));
}

// A name the label may not have: "Ungültige Eingabe !!" and why, on the
// rows of the size notes, for 2 seconds.
void ShowNameRefused(Session& s, LabelNameFault fault) {
  s.PrintAt(4, 5, "Ungültige Eingabe !!"_cp);
  s.PrintAt(5, 5,
            fault == LabelNameFault::kSlash ? "Kein \"/\" im Namen"
                                            : "Name schon vergeben");
  Delay(s, 2);
  s.PrintAt(4, 5, std::string(28, ' '));
  s.PrintAt(5, 5, std::string(28, ' '));
}

void ShowMinimum(Session& s, const LabelColours& c) {
  KeptArea kept(s, 20, 9, 62, 14);
  s.Color(c.c2, c.c1);
  OpenWindow(s, 20, 9, 60, 12);
  s.Color(c.c3, c.c1);
  s.PrintAt(10, 26, "Die kleinste Länge = 2 cm"_cp);
  s.PrintAt(11, 26, "Die kleinste Breite = 2 cm");
  Delay(s, 2);
  kept.Restore();
  s.Color(c.c1, c.c4);
}

// Edits the record of entry n's fields until F10 (true: store it) or Esc
// (false). Only values entered during this visit take part in the limit
// test; a name is tested whenever it is stored.
bool EditFields(Session& s, LabelState& state, const LabelColours& c, int n,
                LabelSizeRecord& record) {
  float entered_length = 0;
  float entered_width = 0;
  int field = 1;
  for (;;) {
    const SizeField& f = Field(field);
    const std::string before = s.screen.TextAt(f.row, f.column, f.length);
    std::string text;
    std::string key;
    LabelFieldEditor(s, state.insert_mode, f.row, f.column, f.type, f.length,
                     before, text, key, c);
    s.PrintAt(f.row, f.column,
              std::string(static_cast<std::size_t>(f.length), ' '));
    s.PrintAt(f.row, f.column, text);
    if (key == "ESC") return false;
    if (field == 2) entered_length = static_cast<float>(ReadNumber(text));
    if (field == 3) entered_width = static_cast<float>(ReadNumber(text));
    if (entered_length > kMaxLength || entered_width > kMaxWidth) {
      ShowMaximum(s);
      continue;
    }
    if ((field == 2 && entered_length < kMinSize) ||
        (field == 3 && entered_width < kMinSize)) {
      ShowMinimum(s, c);
      continue;
    }
    if (field == 1 && key != key::kUp) {
      const LabelNameFault fault = CheckLabelName(state.label_table, n, text);
      if (fault != LabelNameFault::kNone) {
        ShowNameRefused(s, fault);
        continue;
      }
    }
    if (key == key::kUp) {
      s.Color(c.c1, c.c4);
      s.PrintAt(f.row, f.column, before);
      field = field == 1 ? 5 : field - 1;
      continue;
    }
    Store(record, field, text);
    s.Color(c.c1, c.c4);
    s.PrintAt(f.row, f.column, text);
    if (key == "F10") return true;
    field = field == 5 ? 1 : field + 1;
  }
}

}  // namespace

void DrawLabelSizeScreen(Session& s, const LabelColours& c) {
  s.Color(c.c1, c.c4);
  s.Cls();
  DrawFrame(s, 2, 1, 78, 20, 3);
  s.PrintAt(3, 25, "Label-Bez. : ");
  s.PrintAt(14, 13, "L-Rand  --->   <---");
  s.PrintAt(14, 49, "--->   <---  R-Rand");
  DrawFrame(s, 25, 8, 55, 16, 3);
  DrawFrame(s, 27, 9, 53, 15, 3);
  s.PrintAt(6, 35, "Länge :"_cp);
  s.PrintAt(7, 25, "│"_cp + std::string(28, '-') + ">│"_cp);
  s.PrintAt(8, 23, "──"_cp);
  s.PrintAt(16, 23, "──"_cp);
  s.PrintAt(9, 23, "^");
  for (int row = 10; row <= 15; ++row) s.PrintAt(row, 23, "|");
  s.PrintAt(12, 5, "Breite :");
  s.PrintAt(18, 30, "Linker Rand  :");
  s.PrintAt(19, 30, "Rechter Rand :");
  s.Color(c.c2, c.c4);
  s.PrintAt(21, 32, "EINGABE IN cm");
  s.Color(c.c1, c.c4);
  s.PrintAt(22, 1, std::string(80, '\xC4'));
  s.PrintAt(23, 1, "<DOWN> Vor");
  s.PrintAt(23, 14, "<UP> Zurück"_cp);
  s.PrintAt(23, 28, "<F10> Speichern");
  s.PrintAt(23, 48, "<ESC> Beenden ohne Speichern");
}

void EditLabelSize(Session& s, LabelState& state, const LabelColours& c) {
  DosFiles& files = s.machine.files();
  const int count = LoadLabelTable(files, state.label_table, state.label_names);
  int chosen = count + 1;
  if (count > 0) {
    chosen = ChooseLabel(s, c, state.label_names);
    if (chosen == 0) return;
    // Only a new label is refused: a file left by a run that did not quit
    // may hold more, and each of them can be opened.
    if (chosen > count && chosen > kMaxLabels) {
      ShowAttention(s, c.c2, c.c6, c.c2,
                    {"Maximum an Einträge erreicht!!!"_cp});
      return;
    }
  }
  DrawLabelSizeScreen(s, c);
  LabelSizeRecord record;
  record.name.clear();
  if (chosen <= count) {
    record = state.label_table[static_cast<std::size_t>(chosen - 1)];
  }
  ShowRecord(s, record);
  if (IsProtectedLabel(record.name)) {
    std::string key;
    WaitKey(s, key);
    ShowProtectedLabel(s, c.c2, c.c6, c.c2);
    return;
  }
  const std::string old_name = record.Name();
  if (!EditFields(s, state, c, chosen, record)) return;
  WriteLabelRecord(files, chosen, record);
  if (chosen <= count && record.Name() != old_name) {
    // The content and print defaults go with the new name.
    RenameLabelLines(files, kLabelContentFile, kLabelContentTemp, old_name,
                     record.Name());
    RenameLabelLines(files, kPrintDefaultsFile, kPrintDefaultsTemp, old_name,
                     record.Name());
  }
}

void DeleteLabel(Session& s, LabelState& state, const LabelColours& c) {
  s.Color(c.c1, c.c4);
  const int chosen = ChooseDefinedLabel(s, state, c, 3);
  if (chosen == 0) return;
  const std::string name =
      state.label_table[static_cast<std::size_t>(chosen - 1)].Name();
  if (AskBeforeDeleting(s, 15, 7, 50, c.c2, c.c6, name, 35) == key::kEsc) {
    return;
  }
  DosFiles& files = s.machine.files();
  DeleteLabelRecord(files, chosen);
  RewriteWithoutLabel(files, kLabelContentFile, kLabelContentTemp, name);
  RewriteWithoutLabel(files, kPrintDefaultsFile, kPrintDefaultsTemp, name);
}

}  // namespace ddz

/*
 * Lets the user edit what is stored for printing one label: a merge-file name, a spacing and two
 * print styles for each content line. EditPrintDefaults has a label chosen and runs a
 * PrintDefaultsScreen, which loads the stored values, draws the frame and loops in EditStyles,
 * after EditSettings if the label has no values yet. Each menu answer goes to Act, which moves the
 * line and slot by reference or ends the visit. Edits stay in the object's members and reach the
 * file only through Save, while a confirmed delete is written at once.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "labels/definition_files.h"
#include "labels/label_definition.h"
#include "labels/label_notes.h"
#include "os/cp437.h"
#include "ui/click_zones.h"
#include "ui/field_editor.h"
#include "ui/input.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

// The style menu: the eight styles with the names stored for them, an
// empty separator, then "SPEICHERN", "ABBRUCH" and "WEITER".
struct Style {
  std::string_view item;
  // StyleCode in printer_codes.cc compares these names whole, the closing "$" included, so a
  // spelling changed here alone finds no code there.
  std::string_view stored;
};
// Menu item n is element n - 1: item 6 stores "DHoch$".
constexpr std::array<Style, 8> kStyles = {{
    {" (N)ORMAL       ", "Normal$"},
    {" (F)ETT         ", "Fett$"},
    {" (D)OPPELBREIT  ", "DBreit$"},
    {" (S)CHMALSCHR   ", "Schmal$"},
    {" (K)URSIVE      ", "Kur$"},
    {" DOPPELT(H)OCH  ", "DHoch$"},
    {" (O)UTLINE      ", "OutSchatt$"},
    {" SCH(A)TTENSCHR ", "Schatten$"},
}};
constexpr std::size_t kStyleWidth = 10;  // the longest, "OutSchatt$"
// Menu positions count from 1: styles 1 to 8, the separator 9, then these two. WEITER, 12, has no
// constant of its own, since Act takes an item it does not match as a step to the next slot. The
// positions must agree with the items filled in EditStyles and with the rows of kMenuZone.
constexpr int kSave = 10;
constexpr int kCancel = 11;
constexpr int kMenuItems = 12;

// The mouse zones over the key line's captions and the merge-file field.
constexpr ClickZone kKeyBarZones[] = {
    {22, 23, 26, "PGUP"},
    {22, 45, 48, "F3"},
    {22, 63, 67, "ESC"},
    {7, 29, 43, "MergeFile"},  // the merge-file field: the settings
};
// The print styles of the menu and its last two items, rows 2 to 13.
constexpr ListZone kMenuZone{2, 13, 53, 66};

// The colours of this screen by their palette names (the caller's c1 to c7).
struct Colours {
  int white, bright_white, black, blue, cyan, red, yellow;
  explicit Colours(const LabelColours& c)
      : white(c.c1),
        bright_white(c.c2),
        black(c.c3),
        blue(c.c4),
        cyan(c.c5),
        red(c.c6),
        yellow(c.c7) {}
};

enum class Outcome { kGoOn, kLeave };

class PrintDefaultsScreen {
 public:
  PrintDefaultsScreen(Session& s, LabelState& state, const LabelColours& c,
                      std::string name)
      : s_(s), state_(state), k_(c), name_(std::move(name)) {}

  void Run();

 private:
  void Load();
  void Draw();
  Outcome EditSettings();
  void EditStyles();
  // The style of the line's slot (1 or 2); SetSlot grows the list as
  // needed.
  std::string Slot(int line, int slot) const;
  void SetSlot(int line, int slot, std::string_view style);
  Outcome Act(const std::string& key, int index, int row, int column, int& line,
              int& slot);
  void Save();
  bool ConfirmLeave();
  bool ConfirmDelete();

  Session& s_;
  LabelState& state_;
  Colours k_;
  // A copy, so the screen keeps its label whatever happens to the shared label table.
  std::string name_;
  // The label's text lines, shown while styles are chosen and not changed here.
  std::vector<std::string> content_;
  bool found_ = false;
  std::string merge_file_;
  std::string spacing_;
  std::vector<std::string> styles_;  // values 3 onwards
};

void PrintDefaultsScreen::Load() {
  DosFiles& files = s_.machine.files();
  content_ = ReadLabelLines(files, kLabelContentFile, name_);
  const PrintDefaults defaults = ReadPrintDefaults(files, name_);
  found_ = defaults.found;
  merge_file_ = defaults.merge_file;
  spacing_ = defaults.spacing;
  styles_ = defaults.styles;
  state_.line_style_table.Fill(styles_);
}

std::string PrintDefaultsScreen::Slot(int line, int slot) const {
  const auto index = static_cast<std::size_t>((line - 1) * 2 + slot - 1);
  return index < styles_.size() ? styles_[index] : std::string{};
}

void PrintDefaultsScreen::SetSlot(int line, int slot, std::string_view style) {
  const auto index = static_cast<std::size_t>((line - 1) * 2 + slot - 1);
  if (styles_.size() <= index) styles_.resize(index + 1);
  styles_[index] = style;
}

void PrintDefaultsScreen::Draw() {
  const std::string caps = ToUpperAZ(name_);
  s_.Color(k_.white, k_.blue);
  s_.Cls();
  s_.PrintAt(1, 5, "Druckvorgaben zum Label  : " + caps);
  s_.PrintAt(2, 32, std::string(caps.size(), '='));
  s_.Color(k_.bright_white, k_.cyan);
  OpenWindow(s_, 5, 14, 76, 20);
  s_.Color(k_.bright_white, k_.white);
  OpenWindow(s_, 50, 1, 68, 14);
  s_.Color(k_.bright_white, k_.white);
  s_.PrintAt(10, 51, std::string(17, '\xC4'));
  s_.Color(k_.white, k_.blue);
  s_.PrintAt(7, 6, "Datei zum mischen  : ");
  s_.PrintAt(9, 6, "Raum zwischen Etiketten : ");
  s_.Color(k_.bright_white, k_.blue);
  s_.PrintAt(21, 1, std::string(80, '\xC4'));
  s_.PrintAt(22, 5, "<PgDn> Vor");
  s_.PrintAt(22, 23, "<PgUp> Zurück"_cp);
  s_.PrintAt(22, 45, "<F3> Löschen"_cp);
  s_.PrintAt(22, 63, "<ESC> Abbruch");
  auto show = [&](int row, int column, const std::string& value, int width) {
    if (value.empty()) {
      s_.Color(k_.black, k_.white);
      s_.PrintAt(row, column,
                 std::string(static_cast<std::size_t>(width), ' '));
    } else {
      s_.Color(k_.bright_white, k_.blue);
      s_.PrintAt(row, column, value.substr(0, static_cast<std::size_t>(width)));
    }
  };
  // A label without stored values gets no fields here, because Run sends it straight into
  // EditSettings.
  if (found_) {
    show(7, 29, merge_file_, 15);
    show(9, 33, spacing_, 2);
  }
}

// The field number is raised at the top of each pass, so Up takes 2 away: from field 2 it goes to
// 0 and then 1, and from field 1 to -1 and then 0, which is put back to 1.
Outcome PrintDefaultsScreen::EditSettings() {
  int field = 0;
  for (;;) {
    ++field;
    if (field > 2 || field < 1) field = 1;
    int row = field == 1 ? 7 : 9;
    int column = field == 1 ? 29 : 33;
    int length = field == 1 ? 15 : 2;
    std::string& value = field == 1 ? merge_file_ : spacing_;
    std::string result;
    std::string key;
    EditField(s_, row, column, field == 1 ? "A" : "N", length, value, "",
              result, key);
    value = result;
    if (key == key::kUp) {
      field -= 2;
    } else if (field == 2) {
      return Outcome::kGoOn;
    } else if (key == "ESC") {
      return Outcome::kLeave;
    }
  }
}

Outcome PrintDefaultsScreen::Act(const std::string& key, int index, int row,
                                 int column, int& line, int& slot) {
  const std::string pressed = KeyOfInput(kKeyBarZones, key, row, column);
  const int clicked = ItemOfClick(kMenuZone, key, row, column);
  // A click names its item directly; otherwise the highlighted item counts only if Enter was
  // pressed. With 0, no item, the key decides.
  const int item = clicked != 0 ? clicked : (pressed == "CR" ? index : 0);
  if (item >= 1 && item <= static_cast<int>(kStyles.size())) {
    SetSlot(line, slot, kStyles[static_cast<std::size_t>(item - 1)].stored);
  } else if (item == kSave) {
    Save();
    return Outcome::kLeave;
  } else if (item == kCancel || pressed == "ESC") {
    if (ConfirmLeave()) return Outcome::kLeave;
    slot = 3;  // on with slot 1 of the next line
    return Outcome::kGoOn;
  } else if (pressed == "MergeFile") {
    // The settings, then line 1 again.
    line = 0;
    slot = 3;
    return EditSettings();
  } else if (pressed == "F3") {
    if (ConfirmDelete()) {
      RewriteWithoutLabel(s_.machine.files(), kPrintDefaultsFile,
                          kPrintDefaultsTemp, name_);
      return Outcome::kLeave;
    }
  }
  ++slot;
  if (pressed == "PGUP") {
    slot = std::max(1, slot - 2);
    --line;
    if (line < 1) {
      line = 0;
      slot = 3;
      return EditSettings();
    }
  }
  return Outcome::kGoOn;
}

void PrintDefaultsScreen::EditStyles() {
  const std::string caps = ToUpperAZ(name_);
  const int line_count = static_cast<int>(content_.size());
  int line = 0;
  int slot = 3;
  for (;;) {
    if (slot > 2) {
      ++line;
      slot = 1;
      if (line > line_count || line < 1) line = 1;
      s_.Color(k_.black, k_.cyan);
      s_.PrintAt(14, 22, " Label-Name : " + caps + " ");
      // The captions in the colours of the name above them.
      s_.PrintAt(16, 8, "Zeile Nr.: ");
      s_.PrintAt(16, 25, " //");
      s_.PrintAt(16, 30, "Schrift Nr.: ");
      s_.PrintAt(16, 56, "Art : ");
    }
    // The items belong to the session, not to this screen, so they are filled again before each
    // menu. Clearing them first leaves item 9 empty as the separator.
    s_.menu_items.fill(std::string{});
    for (std::size_t i = 0; i < kStyles.size(); ++i) {
      s_.menu_items[i + 1] = std::string(kStyles[i].item);
    }
    s_.menu_items[10] = " SPEICHERN      ";
    s_.menu_items[11] = " ABBRUCH        ";
    s_.menu_items[12] = " WEITER         ";

    s_.Color(k_.cyan, k_.blue);
    // The full bar comes first, or a shorter text would leave the end of the previous one
    // standing.
    s_.PrintAt(18, 8, std::string(68, '\xDB'));
    s_.Color(k_.yellow, k_.red);
    const std::string text =
        line <= line_count ? content_[static_cast<std::size_t>(line - 1)] : "";
    s_.PrintAt(18, 8, text.substr(0, 68));
    // With the blank behind, " 1 " covers the second digit of " 10 ".
    s_.PrintAt(16, 21, FormatNumber(line));
    s_.PrintAt(16, 43, FormatNumber(slot));
    s_.PrintAt(16, 62, Slot(line, slot).substr(0, kStyleWidth));

    const auto [key, index, row, column] =
        PullDown(s_, {.count = kMenuItems,
                      .items = s_.menu_items,
                      .row = 2,
                      .column = 52,
                      .fg = k_.black,
                      .bg = k_.white,
                      .highlight_fg = k_.bright_white,
                      .highlight_bg = k_.blue});
    s_.Color(k_.white, k_.cyan);
    // Without these blanks "Kur$" would leave the tail of an "OutSchatt$" shown before it.
    s_.PrintAt(16, 62, std::string(kStyleWidth, ' '));
    if (Act(key, index, row, column, line, slot) == Outcome::kLeave) return;
  }
}

void PrintDefaultsScreen::Save() {
  const int line_count = static_cast<int>(content_.size());
  std::vector<std::string> values = {merge_file_, spacing_};
  // Every stored pair, and a pair for each content line that has none yet.
  const std::size_t pairs =
      std::max(styles_.size(), static_cast<std::size_t>(line_count) * 2);
  // With 5 content lines, 4 stored styles grow to 10, while 12 stored styles stay 12, so this
  // never cuts the list.
  styles_.resize(pairs);
  values.insert(values.end(), styles_.begin(), styles_.end());
  DosFiles& files = s_.machine.files();
  // A missing file counts as an empty one, so a first save works too. The old lines are read
  // before the rewrite begins.
  const std::vector<std::string> file_lines =
      files.Exists(kPrintDefaultsFile) ? files.ReadLines(kPrintDefaultsFile)
                                       : std::vector<std::string>{};
  AtomicRewrite rewrite =
      files.RewriteWorkFile(kPrintDefaultsFile, kPrintDefaultsTemp);
  rewrite.Write(JoinCrLf(ReplaceLabelLines(file_lines, name_, values)));
  rewrite.Commit();
}

// True means leave and lose the edits. ESC confirms; another key puts the covered cells back and
// stays.
bool PrintDefaultsScreen::ConfirmLeave() {
  KeptArea kept(s_, 5, 1, 47, 11);
  s_.Color(k_.yellow, k_.red);
  OpenWindow(s_, 5, 1, 45, 10);
  s_.Color(k_.bright_white, k_.red);
  s_.PrintAt(2, 9, "         A C H T U N G ");
  s_.PrintAt(3, 9, "         -------------");
  s_.PrintAt(4, 9, "   Sie verlassen die Option ohne ");
  s_.PrintAt(5, 9, "         zu Speichern!!");
  s_.PrintAt(6, 9, "  Geänderte Daten gehen verlohren."_cp);
  s_.PrintAt(8, 9, "      Weiter mit einer Taste");
  s_.PrintAt(9, 9, "       Abbruch mit < ESC >");
  std::string key;
  WaitKey(s_, key);
  if (key == key::kEsc) return true;
  kept.Restore();
  return false;
}

// Here ESC is the refusal, the reverse of ConfirmLeave.
bool PrintDefaultsScreen::ConfirmDelete() {
  KeptArea kept(s_, 5, 1, 47, 13);
  if (AskBeforeDeleting(s_, 5, 1, 45, k_.bright_white, k_.red, name_, 20) !=
      key::kEsc) {
    return true;
  }
  kept.Restore();
  return false;
}

// Leaving the settings of a new label skips the styles, and nothing is stored. The style table is
// shared through LabelState, so what Load put there is cleared on the way out.
void PrintDefaultsScreen::Run() {
  Load();
  Draw();
  if (found_ || EditSettings() == Outcome::kGoOn) EditStyles();
  state_.line_style_table.Clear();
}

}  // namespace

void EditPrintDefaults(Session& s, LabelState& state, const LabelColours& c) {
  s.Color(c.c1, c.c4);
  s.Cls();
  // The choice counts from 1, and 0 means that no label was chosen.
  const int chosen = ChooseDefinedLabel(s, state, c, 6);
  if (chosen == 0) return;
  PrintDefaultsScreen(
      s, state, c,
      state.label_table[static_cast<std::size_t>(chosen - 1)].Name())
      .Run();
}

}  // namespace ddz

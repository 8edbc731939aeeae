#include "ui/select_catalogue.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "os/cp437.h"
#include "os/runtime_error.h"
#include "ui/click_zones.h"
#include "ui/file_finder.h"
#include "ui/input.h"
#include "ui/key_bar.h"
#include "ui/line_input.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

// The "<ESC>" and "<F10>" captions below the list.
constexpr ClickZone kCaptionZones[] = {{21, 17, 21, "ESC"},
                                       {21, 35, 40, "F10"}};

// Names shown at once: rows 6 to 20 of the list window.
constexpr int kPageSize = 15;
constexpr int kListRow = 6;
constexpr int kListColumn = 16;
constexpr int kNameWidth = 14;
constexpr int kMaxBaseName = 8;
constexpr int kBoxRight = 65;  // the new-name box's right frame

// Every matching file of the working directory (entries from 1), taken in
// one pass over the directory however many there are.
std::vector<std::string> CollectNames(Session& s, std::string_view extension) {
  std::string path;
  std::string ext(extension);
  std::vector<std::string> names = {std::string{}};
  for (std::string& name : FindAllFiles(s, path, ext).files) {
    if (name.find('.') != std::string::npos && name.size() < kNameWidth)
      name.resize(kNameWidth, ' ');
    names.push_back(std::move(name));
  }
  return names;
}

void HideCursor(Session& s) {
  s.Locate(1, 1);
  s.screen.ShowCursor(false);
  s.screen.SetCursorShape(6, 7);
}

void DrawListWindow(Session& s, std::string_view extension, int offer_new,
                    int count) {
  s.Color(s.pal.red, s.pal.white);
  OpenWindow(s, 10, 4, 62, 22);
  s.Color(s.pal.black, s.pal.white);
  s.PrintAt(4, 23,
            extension == "ETT" ? "  Auswahl Etiketten-Verw.  "
                               : "  Auswahl Katalog-Datei  ");
  s.PrintAt(21, 13, "   <ESC> Abbruch");
  if (offer_new == 1) {
    s.Print(std::string(35 - s.screen.CursorCol(), ' '));
    s.Print("<F10> Neue Datei anlegen");
  }
  if (count > kPageSize) s.PrintAt(22, 36, " <PgDn> <PgUp> mehr ");
}

// The names of one page, entries from 1 as PullDown takes them.
std::vector<std::string> PageOf(const std::vector<std::string>& names,
                                int first) {
  std::vector<std::string> page(kPageSize + 1);
  for (int i = 1; i <= kPageSize; ++i) {
    const std::size_t index = static_cast<std::size_t>(first + i - 1);
    if (index < names.size()) page[static_cast<std::size_t>(i)] = names[index];
  }
  return page;
}

enum class Choice { kName, kCancel, kNew };

// The list: returns the choice and, for kName, the chosen name.
Choice ChooseFromList(Session& s, const std::vector<std::string>& names,
                      std::string& chosen) {
  const int count = static_cast<int>(names.size()) - 1;
  int first = 1;  // the name on the top row of the page
  bool redraw = false;
  for (;;) {
    const int visible = std::clamp(count - first + 1, 0, kPageSize);
    std::vector<std::string> page = PageOf(names, first);
    if (redraw) {
      s.Color(s.pal.black, s.pal.white);
      for (int row = kListRow; row < kListRow + kPageSize; ++row) {
        s.PrintAt(row, kListColumn, std::string(kNameWidth, ' '));
      }
      redraw = false;
    }
    auto [k, index, row, column] =
        PullDown(s, {.count = visible,
                     .items = page,
                     .row = kListRow,
                     .column = kListColumn,
                     .fg = s.pal.black,
                     .bg = s.pal.white,
                     .highlight_fg = s.pal.bright_white,
                     .highlight_bg = s.pal.blue,
                     .wheel = true});
    // A click picks a name only on the rows of the list: the menu maps a
    // click above its first row (the title, the empty row below it) to the
    // first name, which would open a catalogue nobody pointed at.
    const ListZone names{kListRow, kListRow + visible - 1, 16, 27};
    const std::string pressed = KeyOfInput(kCaptionZones, k, row, column);
    if (visible > 0 &&
        (k == key::kEnter || ItemOfClick(names, k, row, column) != 0)) {
      chosen = WithoutTrailingBlanks(page[static_cast<std::size_t>(index)]);
      return Choice::kName;
    }
    if (pressed == "ESC") return Choice::kCancel;
    if (pressed == "F10") return Choice::kNew;
    if (k == key::kPgDn && first + kPageSize <= count) {
      first += kPageSize;
      redraw = true;
    } else if (k == key::kPgUp && first > 1) {
      first = std::max(1, first - kPageSize);
      redraw = true;
    }
  }
}

void ShowNote(Session& s, std::string_view note) {
  s.PrintAt(16, 15, std::string(50, ' '));
  s.PrintAt(16, 15, note);
  Delay(s, 2);
}

// The warning for a new name that is already listed; false when the user
// cancels with ESC.
bool AcceptExisting(Session& s, const std::string& upper_name) {
  s.Color(s.pal.yellow, s.pal.red);
  OpenWindow(s, 15, 9, 65, 15);
  s.Color(s.pal.alert, s.pal.red);
  s.PrintAt(9, 35, "  ACHTUNG  ");
  s.Color(s.pal.bright_white, s.pal.red);
  s.PrintAt(10, 20, "Die Datei  < " + upper_name + " >  ist bereits ");
  s.PrintAt(11, 20, "               existent ");
  s.PrintAt(14, 17, "Abbruch mit < ESC >  //  Weiter mit einer Taste");
  std::string k;
  WaitKey(s, k);
  return k != key::kEsc;
}

// The new-file dialogue; false when the user cancels with ESC, at the
// prompt or at the warning.
bool AskNewName(Session& s, const std::vector<std::string>& names,
                std::string_view extension, std::string& file_name) {
  for (;;) {
    s.Color(s.pal.bright_white, s.pal.white);
    OpenBox(s, 10, 15, 65, 17);
    s.Color(s.pal.black, s.pal.white);
    s.PrintAt(16, 15, "Bitte Dateinamen eingeben :  ");
    // The input stays inside the box, up to its right frame.
    const std::optional<std::string> typed =
        LineInputInBox(s, kBoxRight - s.screen.CursorCol());
    if (!typed) return false;
    const std::string& input = *typed;
    if (input.empty()) {
      file_name.clear();
      return true;
    }
    // Besides the characters no catalogue name has, a path ("sub/x",
    // "..\\x") or a drive ("C:") would name a file outside the working
    // directory, or none with a base name.
    if (input.find_first_of(". ,/\\:") != std::string::npos) {
      ShowNote(s, "Ungültige Eingabe !!"_cp);
      continue;
    }
    if (input.size() > kMaxBaseName) {
      ShowNote(s, "Dateiname zu lang. Bitte neue Eingabe.");
      continue;
    }
    const std::string name = input + "." + std::string(extension);
    const std::string upper = ToUpperAZ(name);
    const bool listed =
        std::any_of(names.begin() + 1, names.end(),
                    [&](const std::string& n) { return Trimmed(n) == upper; });
    if (listed && !AcceptExisting(s, upper)) return false;
    file_name = WithoutTrailingBlanks(name);
    return true;
  }
}

}  // namespace

void SelectCatalogueFile(Session& s, std::string& file_name,
                         std::string_view extension, int offer_new) {
  s.Color(s.pal.yellow, s.pal.red);
  OpenWindow(s, 22, 10, 55, 12);
  s.Color(s.pal.bright_white, s.pal.red);
  s.PrintAt(11, 25, "Bitte warten, ich lade !!!");
  HideCursor(s);
  s.machine.ShowScreen();

  const std::vector<std::string> names = CollectNames(s, extension);
  const int count = static_cast<int>(names.size()) - 1;
  DrawListWindow(s, extension, offer_new, count);

  std::string chosen;
  const Choice choice = ChooseFromList(s, names, chosen);
  if (choice == Choice::kCancel) return;
  if (!s.desktop.empty()) SaveRestoreScreen(s, 0);
  if (choice == Choice::kName) {
    file_name = chosen;
    return;
  }
  AskNewName(s, names, extension, file_name);
}

}  // namespace ddz

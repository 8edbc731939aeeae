/*
 * Runs the pull-down menus from fixed tables: each public function hands its definition to one
 * shared loop, which draws the menu, waits in PullDown and acts on the key or click that comes
 * back. Choosing an item runs its command or shows help at once. Moving to another bar entry only
 * sets preselected and returns, leaving the caller to open that entry. The item texts pass through
 * s.menu_items, which the menus share.
 */
#include "app/menus.h"

#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/help.h"
#include "os/cp437.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

// One line of a menu: a command item, the Hilfe item (no command) or a
// separator (empty text).
struct MenuLine {
  std::string text;
  // Empty for Hilfe and for separators alike, so the text has to be tested before the command.
  std::optional<Command> command;
};

struct Menu {
  int bar_position;
  // The lines start at kFirstItemRow and the frame needs the row below the last one: six lines
  // fill rows 4 to 9, so bottom is 10.
  int left, top, right, bottom;  // the window
  int item_column;
  // Narrower than the item texts: in the Etikett menu these cover columns 3 to 24, but clicks
  // count from 5 to 19.
  int click_from, click_to;  // columns in which a click picks an item
  std::vector<MenuLine> lines;
  // A separator fills the window between its side frames: left 1 and right 26 give column 2 and
  // length 24.
  int separator_column;
  int separator_length;
  // Bar positions that cursor-left and cursor-right lead to. The ring closes through Quit, which
  // lies left of Etikett and right of Hilfsprogramme.
  int left_neighbour;
  int right_neighbour;
  std::string help_context;
  bool is_disk_menu = false;
};

// The row below the window's top frame. Separators, PullDown and the click test all count from it,
// so they stay in step.
constexpr int kFirstItemRow = 4;

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// text with an umlaut goes through _cp because CP437 has one byte per character, which keeps it 22
// cells wide like its neighbours.
const Menu& EtikettDefinition() {
  static const Menu menu{
      .bar_position = kBarEtikett,
      .left = 1,
      .top = 3,
      .right = 26,
      .bottom = 10,
      .item_column = 3,
      .click_from = 5,
      .click_to = 19,
      .lines = {{" Etiketten-Eingabe    ", Command::kLabelEntry},
                {" Suchen / Ändern      "_cp, Command::kLabelSearch},
                {" Etiketten-Liste      ", Command::kLabelList},
                {" Etiketten-Definieren ", Command::kLabelDefinition},
                {"", std::nullopt},
                {" Hilfe                ", std::nullopt}},
      .separator_column = 2,
      .separator_length = 24,
      .left_neighbour = kBarQuit,
      .right_neighbour = kBarDiskDatei,
      .help_context = "Datei"};
  return menu;
}

// is_disk_menu makes RunMenu put the desktop back after each choice and reopen the menu after a
// command.
const Menu& DiskDateiDefinition() {
  static const Menu menu{
      .bar_position = kBarDiskDatei,
      .left = 14,
      .top = 3,
      .right = 36,
      .bottom = 11,
      .item_column = 16,
      .click_from = 17,
      .click_to = 33,
      .lines = {{" Dateien Einlesen  ", Command::kReadInFiles},
                {"", std::nullopt},
                {" Dateien Ausgabe   ", Command::kShowFiles},
                {" Dateien Suchen    ", Command::kSearchFiles},
                {" Dateien Sortieren ", Command::kSortFiles},
                {"", std::nullopt},
                {" Hilfe             ", std::nullopt}},
      .separator_column = 15,
      .separator_length = 21,
      .left_neighbour = kBarEtikett,
      .right_neighbour = kBarDrucken,
      .help_context = "Disk",
      .is_disk_menu = true};
  return menu;
}

// Seven lines are the most RunMenu copies into s.menu_items; an eighth would have no text there.
const Menu& DruckenDefinition() {
  static const Menu menu{
      .bar_position = kBarDrucken,
      .left = 32,
      .top = 3,
      .right = 55,
      .bottom = 11,
      .item_column = 34,
      .click_from = 35,
      .click_to = 51,
      .lines = {{" Etiketten          ", Command::kPrintLabels},
                {" Einstecker         ", Command::kPrintInserts},
                {" Etiketten-Liste    ", Command::kPrintLabelList},
                {"", std::nullopt},
                {" Drucker-Install    ", Command::kInstallPrinter},
                {"", std::nullopt},
                {" Hilfe              ", std::nullopt}},
      .separator_column = 33,
      .separator_length = 22,
      .left_neighbour = kBarDiskDatei,
      .right_neighbour = kBarHilfsprogramme,
      .help_context = "Druck"};
  return menu;
}

const Menu& HilfsprogrammeDefinition() {
  static const Menu menu{.bar_position = kBarHilfsprogramme,
                         .left = 48,
                         .top = 3,
                         .right = 66,
                         .bottom = 10,
                         .item_column = 50,
                         .click_from = 50,
                         .click_to = 62,
                         .lines = {{" Verzeichnis   ", Command::kDirectory},
                                   {" Formatieren   ", Command::kFormat},
                                   {" Umbenennen    ", Command::kRename},
                                   {" Löschen       "_cp, Command::kDelete},
                                   {"", std::nullopt},
                                   {" Hilfe         ", std::nullopt}},
                         .separator_column = 49,
                         .separator_length = 17,
                         .left_neighbour = kBarDrucken,
                         .right_neighbour = kBarQuit,
                         .help_context = "Hilfs"};
  return menu;
}

// Draws the highlighted bar title, the window and the separators; the items themselves are left to
// PullDown, which must therefore come after it.
void DrawMenu(Session& s, const Menu& menu) {
  const Palette& p = s.pal;
  s.Color(p.bright_white, p.white);
  const BarEntry& title = BarEntryAt(menu.bar_position);
  s.PrintAt(kBarRow, title.highlight_column, title.highlight);
  s.Color(p.black, p.green);
  OpenWindow(s, menu.left, menu.top, menu.right, menu.bottom);
  s.Color(p.black, p.green);
  // Taking the single CP437 byte makes the string's length equal the number of cells it covers.
  const std::string separator(static_cast<std::size_t>(menu.separator_length),
                              "─"_cp[0]);
  for (std::size_t i = 0; i < menu.lines.size(); ++i) {
    // The index counts separators and items alike: the Etikett menu's separator has index 4 and so
    // lands in row 8.
    if (!menu.lines[i].text.empty()) continue;
    s.PrintAt(kFirstItemRow + static_cast<int>(i), menu.separator_column,
              separator);
  }
}

// preselected changes only when the user moves to another bar entry; after a command, help or any
// other key it keeps the value it came with.
void RunMenu(Session& s, const Menu& menu, int& preselected,
             const MenuCommands& commands) {
  const Palette& p = s.pal;
  const int n = static_cast<int>(menu.lines.size());
  for (;;) {
    // MenuItems 1 to 7 hold this menu's items (a six-item menu leaves 7
    // empty).
    for (std::size_t i = 1; i <= 7; ++i) {
      // Refilled on every pass, so the menu does not depend on what a command has left in the
      // shared array.
      s.menu_items[i] = i <= menu.lines.size() ? menu.lines[i - 1].text : "";
    }
    DrawMenu(s, menu);
    const auto [key, index, row, column] =
        PullDown(s, {.count = n,
                     .items = s.menu_items,
                     .row = kFirstItemRow,
                     .column = menu.item_column,
                     .fg = p.black,
                     .bg = p.green,
                     .highlight_fg = p.yellow,
                     .highlight_bg = p.magenta});
    // Comes before the key is examined, so the desktop is back however the menu was left and a
    // command starts on it.
    if (menu.is_disk_menu) SaveRestoreScreen(s, 0);
    if (key == key::kLeft) {
      preselected = menu.left_neighbour;
      return;
    }
    if (key == key::kRight) {
      preselected = menu.right_neighbour;
      return;
    }
    const ListZone items{kFirstItemRow, kFirstItemRow + n - 1, menu.click_from,
                         menu.click_to};
    const int clicked = ItemOfClick(items, key, row, column);
    bool ran_command = false;
    for (int k = 1; k <= n; ++k) {
      const MenuLine& line = menu.lines[k - 1];
      // A separator has no command either; without this test a click on its row would open the
      // help.
      if (line.text.empty()) continue;
      const bool chosen = (key == key::kEnter && index == k) || clicked == k;
      if (!chosen) continue;
      if (line.command) {
        commands(s, *line.command);
        ran_command = true;
      } else {
        ShowHelp(s, menu.help_context, p.white, p.blue, p.yellow);
      }
    }
    // A click that picked an item lies in row 4 or below, so it cannot also hit the bar in row 2.
    // With Disk/Datei open, a click in row 2, column 40 sets preselected to 3, Drucken.
    if (key == key::kMouseLeft) {
      const int entry = BarPositionOf(key, row, column, menu.bar_position);
      if (entry != 0) preselected = entry;
    }
    // Hilfe does not count as a command, so it closes the Disk/Datei menu too; the other menus end
    // after a single pass.
    if (!(menu.is_disk_menu && ran_command)) return;
    // Removes what the command left on the screen before the next pass draws the menu again.
    SaveRestoreScreen(s, 0);
  }
}

}  // namespace

void EtikettMenu(Session& s, int& preselected, const MenuCommands& commands) {
  RunMenu(s, EtikettDefinition(), preselected, commands);
}

void DiskDateiMenu(Session& s, int& preselected, const MenuCommands& commands) {
  RunMenu(s, DiskDateiDefinition(), preselected, commands);
}

void DruckenMenu(Session& s, int& preselected, const MenuCommands& commands) {
  RunMenu(s, DruckenDefinition(), preselected, commands);
}

void HilfsprogrammeMenu(Session& s, int& preselected,
                        const MenuCommands& commands) {
  RunMenu(s, HilfsprogrammeDefinition(), preselected, commands);
}

}  // namespace ddz

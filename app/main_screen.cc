#include "app/main_screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/help.h"
#include "app/menus.h"
#include "app/quit_dialog.h"
#include "os/cp437.h"
#include "os/machine_facts.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

constexpr int kMaxMemoryKB = 99999;
constexpr std::size_t kMaxMachineType = 7;

struct BarEntry {
  int column;                  // in the plain bar
  std::string_view text;       // in the plain bar
  int highlight_column;        // of the highlighted entry
  std::string_view highlight;  // its text
  char letter;                 // selection code of Enter and cursor-down
};

constexpr std::array<BarEntry, 5> kBar = {{
    {3, " Etikett ", 2, "  Etikett  ", 'E'},
    {15, "    Disk/Datei    ", 15, "    Disk/Datei    ", 'S'},
    {36, " Drucken ", 33, "    Drucken   ", 'A'},
    {49, " Hilfsprogramme ", 49, " Hilfsprogramme ", 'H'},
    {69, "  Quit  ", 67, "    Quit   ", 'Q'},
}};

void DrawMenuBarLine(Session& s) {
  std::string bar(79, ' ');
  for (const BarEntry& entry : kBar) {
    bar.replace(static_cast<std::size_t>(entry.column - 1), entry.text.size(),
                entry.text);
  }
  s.Color(s.pal.cyan, s.pal.blue);
  s.PrintAt(2, 1, bar);
}

void DrawMainScreen(Session& s) {
  const Palette& p = s.pal;
  const std::string block = "█"_cp;
  s.Color(p.green, p.white);
  s.PrintAt(1, 1, std::string(10, block[0]));
  s.Color(p.light_blue, p.red);
  s.PrintAt(1, 11,
            " V   U   V   A   Z   A   Z   O   V   A   V      2 . 0 0 a ");
  s.Color(p.green, p.white);
  s.PrintAt(1, 69, std::string(12, block[0]));
  s.Color(p.bright_white, p.white);
  for (int row = 21; row <= 24; ++row) s.PrintAt(row, 1, std::string(80, ' '));
  DrawFrame(s, 2, 21, 79, 23, 3);
  s.PrintAt(21, 33, "  INFO - FELD  ");
  s.Color(p.black, p.white);
  s.PrintAt(22, 4, "  ↑↓   <─ ─>  <─┘     <F1> Hilfe   "_cp);
  int memory = 0;
  MemorySizeKB(memory);
  s.PrintAt(22, 58, "RAM-Speicher: " + std::to_string(memory) + "KB");
  std::string type;
  MachineType(type);
  s.PrintAt(22, 43, "R.-Typ: " + type);
  DrawMenuBarLine(s);
  s.Color(p.bright_white, p.cyan);
  const std::string desktop(80, "░"_cp[0]);
  for (int row = 3; row <= 20; ++row) s.PrintAt(row, 1, desktop);
  SaveRestoreScreen(s, 1);
}

bool EndsBarChoice(const std::string& code) {
  static const std::array<std::string_view, 13> kCodes = {
      "E", "S", "A", "H", "Q", "e", "s", "a", "h", "q", "F1", "MausL", "MausR"};
  return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

// Runs what the selection code asks for: a menu, the quit dialog or the
// main screen's help.
void Dispatch(Session& s, const std::string& code, int row, int column,
              int& preselected, const MenuCommands& commands) {
  const bool left_click = code == "MausL";
  const bool click = left_click || code == "MausR";
  auto on_bar = [&](int from, int to) {
    return row == 2 && column >= from && column <= to;
  };
  if (code == "E" || code == "e" || (left_click && on_bar(1, 9))) {
    EtikettMenu(s, preselected, commands);
  } else if (code == "S" || code == "s" || (click && on_bar(19, 29))) {
    DiskDateiMenu(s, preselected, commands);
  } else if (code == "A" || code == "a" || (click && on_bar(37, 44))) {
    DruckenMenu(s, preselected, commands);
  } else if (code == "H" || code == "h" || (click && on_bar(50, 60))) {
    HilfsprogrammeMenu(s, preselected, commands);
  } else if (code == "Q" || code == "q" || (click && on_bar(71, 74))) {
    QuitDialog(s, preselected);
  } else if (code == "F1" ||
             (left_click && row == 22 && column >= 26 && column <= 29)) {
    ShowHelp(s, "Haupt", s.pal.white, s.pal.blue, s.pal.yellow);
  }
}

}  // namespace

void MemorySizeKB(int& size) {
  size = static_cast<int>(
      std::clamp<long long>(InstalledMemoryKB(), 0, kMaxMemoryKB));
}

void MachineType(std::string& type) {
  type = MachineName().substr(0, kMaxMachineType);
  if (type.empty()) type = "?";
}

void MenuBar(Session& s, std::string& code, int& position) {
  if (code == key::kRight) ++position;
  if (code == key::kLeft) --position;
  if (position > 5) position = 1;
  if (position < 1) position = 5;
  const BarEntry& entry = kBar[static_cast<std::size_t>(position - 1)];
  s.Color(s.pal.blue, s.pal.cyan);
  s.PrintAt(2, entry.highlight_column, entry.highlight);
  if (code == key::kEnter || code == key::kDown) {
    code = std::string(1, entry.letter);
  } else if (code == key::F(1)) {
    code = "F1";
  }
}

void MainScreen(Session& s, int& bar_position, int& preselected,
                const MenuCommands& commands) {
  DrawMainScreen(s);
  for (;;) {
    SaveRestoreScreen(s, 0);
    std::string code;
    int row = 0;
    int column = 0;
    if (preselected >= 1 && preselected <= 5) {
      code = std::string(
          1, kBar[static_cast<std::size_t>(preselected - 1)].letter);
    } else {
      for (;;) {
        DrawMenuBarLine(s);
        MenuBar(s, code, bar_position);
        if (EndsBarChoice(code)) break;
        GetInput(s, code, row, column);
      }
    }
    preselected = 0;
    Dispatch(s, code, row, column, preselected, commands);
  }
}

}  // namespace ddz

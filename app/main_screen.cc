/*
 * Draws the main screen and runs the menu bar in an endless loop. Each round of MainScreen brings
 * back the drawn screen, obtains a selection code from the bar or from a preselected menu, and
 * gives it to Dispatch. The menus and the quit dialog receive preselected by reference and can so
 * name the entry that opens next. The loop has no exit of its own; it is left by an exception.
 */
#include "app/main_screen.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/help.h"
#include "app/menu_bar.h"
#include "app/menus.h"
#include "app/quit_dialog.h"
#include "os/cp437.h"
#include "os/machine_facts.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

// Five digits are what the info field holds: "RAM-Speicher: 99999KB" runs from column 58 to 78,
// just inside the frame at 79.
constexpr int kMaxMemoryKB = 99999;
// The label "R.-Typ: " starts in column 43, so 7 characters end in column 57, right before the
// memory size.
constexpr std::size_t kMaxMachineType = 7;

// The "<F1>" of the info field.
constexpr ClickZone kHelpZone{22, 26, 29, "F1"};

void DrawMenuBarLine(Session& s) {
  // Repainting the whole bar also wipes the previous highlight. Entry columns count from 1, string
  // positions from 0.
  std::string bar(79, ' ');
  for (const BarEntry& entry : kMenuBar) {
    bar.replace(static_cast<std::size_t>(entry.column - 1), entry.text.size(),
                entry.text);
  }
  s.Color(s.pal.cyan, s.pal.blue);
  s.PrintAt(2, 1, bar);
}

void DrawMainScreen(Session& s) {
  const Palette& p = s.pal;
  // In code page 437 the block is a single byte, so block[0] is the whole character and can be
  // repeated.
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
  // Keeps the finished screen for the call with 0 that starts each round of MainScreen.
  SaveRestoreScreen(s, 1);
}

// Position 0, 0 lies off the screen, so only the code itself can match an entry. A mouse button
// ends the choice wherever it was pressed; Dispatch then finds out what was hit, and a click on
// nothing just starts a new round.
bool EndsBarChoice(const std::string& code) {
  return BarPositionOf(code, 0, 0) != 0 || code == "F1" ||
         code == key::kMouseLeft || code == key::kMouseRight;
}

// Runs what the selection code asks for: a menu, the quit dialog or the
// main screen's help.
void Dispatch(Session& s, const std::string& code, int row, int column,
              int& preselected, const MenuCommands& commands) {
  switch (BarPositionOf(code, row, column)) {
    case kBarEtikett:
      return EtikettMenu(s, preselected, commands);
    case kBarDiskDatei:
      return DiskDateiMenu(s, preselected, commands);
    case kBarDrucken:
      return DruckenMenu(s, preselected, commands);
    case kBarHilfsprogramme:
      return HilfsprogrammeMenu(s, preselected, commands);
    case kBarQuit:
      return QuitDialog(s, preselected);
  }
  if (code == "F1" || (code == key::kMouseLeft && Hits(kHelpZone, row, column)))
    ShowHelp(s, "Haupt", s.pal.white, s.pal.blue, s.pal.yellow);
}

}  // namespace

void MemorySizeKB(int& size) {
  // Clamped before the conversion, so that a large amount of memory cannot overflow the int.
  size = static_cast<int>(
      std::clamp<long long>(InstalledMemoryKB(), 0, kMaxMemoryKB));
}

void MachineType(std::string& type) {
  type = MachineName().substr(0, kMaxMachineType);
  if (type.empty()) type = "?";
}

// Moves the highlight and translates keys. Right from 5 wraps to 1 and Left from 1 to 5; Enter or
// Down is replaced by the key of the highlighted entry, as if that had been pressed. An empty code
// only draws the highlight.
void MenuBar(Session& s, std::string& code, int& position) {
  if (code == key::kRight) ++position;
  if (code == key::kLeft) --position;
  if (position > 5) position = 1;
  if (position < 1) position = 5;
  const BarEntry& entry = BarEntryAt(position);
  s.Color(s.pal.blue, s.pal.cyan);
  s.PrintAt(2, entry.highlight_column, entry.highlight);
  if (code == key::kEnter || code == key::kDown) {
    code = std::string(entry.zone.key);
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
    // A preselected entry from 1 to 5 opens without waiting for input; other values let the user
    // choose on the bar.
    if (preselected >= 1 && preselected <= 5) {
      code = std::string(BarEntryAt(preselected).zone.key);
    } else {
      for (;;) {
        DrawMenuBarLine(s);
        // Comes before GetInput so that the highlight is visible while waiting; the key read there
        // is handled in the next pass.
        MenuBar(s, code, bar_position);
        if (EndsBarChoice(code)) break;
        GetInput(s, code, row, column);
      }
    }
    // Reset before Dispatch, because the menu may set it anew. Without the reset the same menu
    // would open again and again.
    preselected = 0;
    Dispatch(s, code, row, column, preselected, commands);
  }
}

}  // namespace ddz

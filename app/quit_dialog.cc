/*
 * Asks for confirmation and ends the program by throwing ProgramExit, which passes up through the
 * menu loops to the caller of RunProgram. The work files are deleted first; that step is also
 * usable alone, for a run whose terminal is gone.
 */
#include "app/quit_dialog.h"

#include "os/runtime_error.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

constexpr std::string_view kYes = "    JA    ";
constexpr std::string_view kNo = "   NEIN   ";
// A click on the middle of the "JA" button quits whichever is highlighted.
constexpr ClickZone kQuitZones[] = {{6, 53, 58, "JA"}};

// choice is 1 for JA; any other value draws NEIN.
void DrawButton(Session& s, int choice, int fg, int bg) {
  s.Color(fg, bg);
  if (choice == 1) {
    s.PrintAt(6, 51, kYes);
  } else {
    s.PrintAt(6, 61, kNo);
  }
}

}  // namespace

void QuitDialog(Session& s, int&) {
  const Palette& p = s.pal;
  s.Color(p.bright_white, p.white);
  s.PrintAt(2, 67, "    QUIT   ");
  s.Color(p.light_green, p.red);
  OpenWindow(s, 46, 3, 78, 7);
  s.Color(p.white, p.red);
  s.PrintAt(4, 48, "Sie beenden nun das Programm.");
  s.PrintAt(5, 53, "Sind Sie sicher? ");
  s.PrintAt(6, 51, kYes);
  s.PrintAt(6, 61, kNo);
  int choice = 1;
  std::string key;
  // Only cursor-left and cursor-right keep the dialog open; Enter on NEIN or any other input
  // returns to the caller.
  do {
    DrawButton(s, choice, p.yellow, p.magenta);
    int row = 0;
    int column = 0;
    GetInput(s, key, row, column);
    if (KeyOfInput(kQuitZones, key, row, column) == "JA") {
      key = key::kEnter;
      choice = 1;
    }
    if (key == key::kRight || key == key::kLeft) {
      DrawButton(s, choice, p.white, p.red);
      // Swaps 1 and 2, so both cursor keys do the same.
      choice = 3 - choice;
    }
    if (key == key::kEnter && choice == 1) Quit(s);
  } while (key == key::kRight || key == key::kLeft);
}

void DeleteWorkFiles(Session& s, bool quietly) {
  for (std::string_view name : kWorkFiles) {
    try {
      s.machine.files().DeleteIfExists(name);
    } catch (const RuntimeError&) {
      // Without quietly, the first failure ends the loop and the later files stay.
      if (!quietly) throw;
    }
  }
}

void Quit(Session& s) {
  DeleteWorkFiles(s);
  s.Color(s.pal.white, s.pal.black);
  s.Cls();
  throw ProgramExit{0};
}

}  // namespace ddz

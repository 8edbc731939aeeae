// The settings every screen shares for one run: the machine, the display
// mode and colour palette, the menu items, the error flag and menu state
// kept across errors, and the desktop buffer of SaveRestoreScreen. What a
// subsystem keeps for the run lives in its own folder's state struct.
#ifndef DDZ_UI_SESSION_H_
#define DDZ_UI_SESSION_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "os/cell_screen.h"
#include "os/machine.h"

namespace ddz {

inline constexpr std::string_view kMonochrome = "SchwarzWeiss";

struct Palette {
  int black, blue, green, cyan, red, magenta, brown, white, grey, light_blue,
      light_green, light_cyan, light_red, light_magenta, yellow, bright_white,
      alert;
  static Palette Colour();
  static Palette Monochrome();
};

class Session {
 public:
  explicit Session(Machine& machine);

  Machine& machine;
  CellScreen& screen;

  std::string display_mode;  // "SchwarzWeiss" or empty
  Palette pal = Palette::Colour();
  std::array<std::string, 21> menu_items;  // MenuItems, entries 0 to 20
  int error_flag = 0;
  // Menu-bar position and preselected menu for re-entering the main screen
  // after an error.
  int recovery_bar_position = 0;
  int recovery_preselected = 0;
  // The one buffer of SaveRestoreScreen (rows 1 to 24).
  std::vector<Cell> desktop;

  bool IsMonochrome() const { return display_mode == kMonochrome; }
  // Sets DisplayMode and the palette from the machine's adapter.
  void DetectDisplayMode();

  // Shorthands for drawing in the current colours. Texts are CP437.
  void Color(int foreground, int background) {
    screen.SetColor(foreground, background);
  }
  void Locate(int row, int col) { screen.Locate(row, col); }
  void Print(std::string_view text) { screen.Print(text); }
  void PrintLine(std::string_view text = {}) { screen.PrintLine(text); }
  void PrintAt(int row, int col, std::string_view text) {
    screen.PrintAt(row, col, text);
  }
  void Cls() { screen.Clear(); }
};

// Numbers on screen and paper: a blank before a non-negative value and one
// behind it (7 is " 7 ", -3 is "-3 ").
std::string FormatNumber(long long value);
// Nearest whole number, halves to even.
long long RoundHalfEven(double value);

}  // namespace ddz

#endif  // DDZ_UI_SESSION_H_

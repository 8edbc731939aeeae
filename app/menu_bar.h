// The main screen's menu bar as one table: each entry's texts, the letter
// that opens it and the cells of row 2 a click on it hits. The main screen
// and the pull-down menus both read it.
#ifndef DDZ_APP_MENU_BAR_H_
#define DDZ_APP_MENU_BAR_H_

#include <array>
#include <string_view>

#include "ui/click_zones.h"

namespace ddz {

// Bar positions of the menu bar's entries.
inline constexpr int kBarEtikett = 1;
inline constexpr int kBarDiskDatei = 2;
inline constexpr int kBarDrucken = 3;
inline constexpr int kBarHilfsprogramme = 4;
inline constexpr int kBarQuit = 5;

inline constexpr int kBarRow = 2;

struct BarEntry {
  int position;
  // The cells a click on the entry hits; the zone's key is the entry's
  // letter, which opens it typed in either case.
  ClickZone zone;
  bool answers_right_click;    // a right click opens it too
  int column;                  // in the plain bar
  std::string_view text;       // in the plain bar
  int highlight_column;        // of the highlighted entry
  std::string_view highlight;  // its text
};

inline constexpr std::array<BarEntry, 5> kMenuBar = {{
    {kBarEtikett,
     {kBarRow, 1, 9, "E"},
     false,
     3,
     " Etikett ",
     2,
     "  Etikett  "},
    {kBarDiskDatei,
     {kBarRow, 19, 29, "S"},
     true,
     15,
     "    Disk/Datei    ",
     15,
     "    Disk/Datei    "},
    {kBarDrucken,
     {kBarRow, 37, 44, "A"},
     true,
     36,
     " Drucken ",
     33,
     "    Drucken   "},
    {kBarHilfsprogramme,
     {kBarRow, 50, 60, "H"},
     true,
     49,
     " Hilfsprogramme ",
     49,
     " Hilfsprogramme "},
    {kBarQuit, {kBarRow, 71, 74, "Q"}, true, 69, "  Quit  ", 67, "    Quit   "},
}};

// While the Disk/Datei menu is open a click on the Etikett entry hits from
// this column on.
inline constexpr int kEtikettFirstColumnBesideDiskMenu = 2;

// The entry at a bar position (1 to 5).
const BarEntry& BarEntryAt(int position);

// The position of the entry a selection code opens: its letter in either
// case, or a click on it (a right click only where the entry answers one).
// open_menu is the position of the menu open meanwhile (0 none); the clicks
// on its own entry hit nothing. 0 when the code opens no entry.
int BarPositionOf(std::string_view code, int row, int column,
                  int open_menu = 0);

}  // namespace ddz

#endif  // DDZ_APP_MENU_BAR_H_

/*
 * Runs the label design menu and starts the screen that belongs to the chosen item.
 * LabelDefinitionMenu paints the background, lets PullDown handle the list, and after a screen
 * returns it paints the background again and offers the list anew. The LabelState and colours it
 * was given are passed on to each editing screen.
 */
#include <algorithm>
#include <array>

#include "labels/label_definition.h"
#include "os/cp437.h"
#include "ui/click_zones.h"
#include "ui/input.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

// The six items of the menu, rows 10 to 15.
constexpr ListZone kMenuItems{10, 15, 29, 43};

void DrawMenuScreen(Session& s, const LabelColours& c) {
  s.Color(c.c1, c.c4);
  s.Cls();
  DrawFrame(s, 1, 1, 79, 3, 1);
  s.Color(c.c2, c.c4);
  s.PrintAt(2, 27, " Etiketten-Definieren ");
  s.Color(c.c2, c.c1);
  OpenWindow(s, 15, 9, 60, 16);
}

}  // namespace

// The values are matched by position, so their order must follow the members of LabelColours.
LabelColours LabelDesignColours(const Palette& p) {
  return {p.white, p.bright_white, p.black, p.blue, p.cyan, p.red, p.yellow};
}

void LabelDefinitionMenu(Session& s, LabelState& state, const LabelColours& c,
                         HelpViewer show_help) {
  static const std::array<std::string, 6> kItems = {
      "  Etiketten-Größe   "_cp, "  Etiketten-Inhalt  ",
      "  Druckvorgaben     ",    "  Etikett-Löschen   "_cp,
      "  Hilfe             ",    "  Zurück            "_cp};
  DrawMenuScreen(s, c);
  for (;;) {
    // Refilled on each round because ChooseLabel puts label names into the same s.menu_items. Slot
    // 0 stays empty, as items count from 1.
    s.menu_items.fill(std::string{});
    std::copy(kItems.begin(), kItems.end(), s.menu_items.begin() + 1);
    auto [k, item, row, column] = PullDown(s, {.count = 6,
                                               .items = s.menu_items,
                                               .row = 10,
                                               .column = 27,
                                               .fg = c.c3,
                                               .bg = c.c1,
                                               .highlight_fg = c.c2,
                                               .highlight_bg = c.c3});
    if (k == key::kEsc) return;
    if (k == key::kMouseLeft) {
      // The clicked row decides, whatever was highlighted: row 12 means item 3. A click beside the
      // items gives 0 and is ignored.
      item = ItemOfClick(kMenuItems, k, row, column);
      if (item == 0) continue;
    } else if (k != key::kEnter) {
      continue;
    }
    switch (item) {
      case 1:
        EditLabelSize(s, state, c);
        break;
      case 2:
        EditLabelContent(s, state, c);
        break;
      case 3:
        EditPrintDefaults(s, state, c);
        break;
      case 4:
        DeleteLabel(s, state, c);
        break;
      case 5:
        if (show_help != nullptr) {
          show_help(s, "EtDef1", s.pal.white, s.pal.blue, s.pal.yellow);
        }
        // Skips the repainting below, so the help viewer has to leave the menu screen as it found
        // it.
        continue;
      default:
        return;
    }
    DrawMenuScreen(s, c);
  }
}

}  // namespace ddz

/*
 * Looks up entries of the menu bar table and turns a typed letter or a mouse click into the bar
 * position it opens.
 */
#include "app/menu_bar.h"

#include "os/cp437.h"
#include "ui/input.h"

namespace ddz {

// position must be 1 to 5: the index is not checked, and 0, meaning no entry elsewhere, would read
// before the table.
const BarEntry& BarEntryAt(int position) {
  return kMenuBar[static_cast<std::size_t>(position - 1)];
}

int BarPositionOf(std::string_view code, int row, int column, int open_menu) {
  for (const BarEntry& entry : kMenuBar) {
    // The open menu's own letter is passed over too, not just clicks on it.
    if (entry.position == open_menu) continue;
    if (code.size() == 1) {
      if (ToUpperAZ(code[0]) == entry.zone.key[0]) return entry.position;
      continue;
    }
    if (code != key::kMouseLeft &&
        !(code == key::kMouseRight && entry.answers_right_click))
      continue;
    ClickZone zone = entry.zone;
    if (entry.position == kBarEtikett && open_menu == kBarDiskDatei)
      zone.first_col = kEtikettFirstColumnBesideDiskMenu;
    if (Hits(zone, row, column)) return entry.position;
  }
  return 0;
}

}  // namespace ddz

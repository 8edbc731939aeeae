/*
 * Two hit tests turn a left click into a list item number or a zone's key name, while typed keys
 * pass through KeyName.
 */
#include "ui/click_zones.h"

#include "ui/input.h"

namespace ddz {

int ItemOfClick(const ListZone& zone, std::string_view key, int row,
                int column) {
  if (key != key::kMouseLeft || row < zone.first_row || row > zone.last_row ||
      column < zone.first_col || column > zone.last_col) {
    return 0;
  }
  // Counting from 1 keeps 0 free for a miss: with first_row 5, row 7 gives 3.
  return row - zone.first_row + 1;
}

std::string KeyOfInput(std::span<const ClickZone> zones, std::string_view key,
                       int row, int column) {
  if (key.starts_with("Maus")) {
    if (key != key::kMouseLeft) return {};
    for (const ClickZone& zone : zones) {
      if (Hits(zone, row, column)) return std::string(zone.key);
    }
    return {};
  }
  return KeyName(key);
}

}  // namespace ddz

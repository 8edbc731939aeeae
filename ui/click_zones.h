// The mouse zones of a screen as data: each zone is a run of cells on one
// row over a key caption, and a left click in it stands for that key. A
// screen keeps its zones in one table and asks it which key an input means.
#ifndef DDZ_UI_CLICK_ZONES_H_
#define DDZ_UI_CLICK_ZONES_H_

#include <span>
#include <string>
#include <string_view>

namespace ddz {

struct ClickZone {
  int row;
  int first_col;
  int last_col;
  std::string_view key;  // the key's name, as ReadKeyName gives it ("F4")
};

// The items of a list standing one a row from first_row to last_row: a
// left click between first_col and last_col on one of the rows picks that
// row's item.
struct ListZone {
  int first_row;
  int last_row;
  int first_col;
  int last_col;
};

// Whether the cell at row, column lies in the zone.
constexpr bool Hits(const ClickZone& zone, int row, int column) {
  return row == zone.row && column >= zone.first_col && column <= zone.last_col;
}

// The item (1 for the first row) an input from GetInput picks in the list
// zone: a left click on one of its rows inside its columns; otherwise 0.
int ItemOfClick(const ListZone& zone, std::string_view key, int row,
                int column);

// The name of the key an input from GetInput stands for: a typed key's own
// name, the key of the zone a left click ("MausL") hit, or "" for a click
// outside every zone (and for any other button).
std::string KeyOfInput(std::span<const ClickZone> zones, std::string_view key,
                       int row, int column);

}  // namespace ddz

#endif  // DDZ_UI_CLICK_ZONES_H_

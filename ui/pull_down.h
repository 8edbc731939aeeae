// The vertical selection list of every menu and of many other screens.
#ifndef DDZ_UI_PULL_DOWN_H_
#define DDZ_UI_PULL_DOWN_H_

#include <span>
#include <string>

#include "ui/session.h"

namespace ddz {

// Shows items[1..n] in fg on bg from (row, column), the chosen one in hfg on
// hbg, and lets the user move with the cursor keys (empty items are
// separators, stepped over by skip). Returns on any other key or click with
// key, index on the highlighted item and, for a left click, row and column
// of the clicked cell. When items[1] holds a full stop (a list of file
// names), the chosen item loses its leading blanks. A list (wheel true)
// moves with the mouse wheel as with the cursor keys; a menu ignores it.
void PullDown(Session& s, int n, std::span<std::string> items, int& column,
              std::string& key, int& row, int fg, int bg, int hfg, int hbg,
              int& index, int skip, bool wheel = false);

// The same with its settings by name:
//
//   auto [key, index, row, column] = PullDown(
//       s, {.count = 3, .items = items, .row = 9, .column = 28, .fg = ...});
struct PullDownList {
  int count;  // items[1..count] are shown
  std::span<std::string> items;
  int row, column;  // of the first item
  int fg, bg;       // of the items
  int highlight_fg, highlight_bg;
  int skip = 1;        // how far a step over a separator goes on
  bool wheel = false;  // a list that the mouse wheel moves
};
// What the user did: the key, and the index, row and column as above.
struct PullDownChoice {
  std::string key;
  int index;
  int row;
  int column;
};
PullDownChoice PullDown(Session& s, const PullDownList& list);

}  // namespace ddz

#endif  // DDZ_UI_PULL_DOWN_H_

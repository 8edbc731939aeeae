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

}  // namespace ddz

#endif  // DDZ_UI_PULL_DOWN_H_

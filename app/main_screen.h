// The main screen with its menu bar and the four pull-down menus.
#ifndef DDZ_APP_MAIN_SCREEN_H_
#define DDZ_APP_MAIN_SCREEN_H_

#include "ui/session.h"

namespace ddz {

// The program's home; returns only to be entered again (quitting ends the
// program inside the quit dialog).
void MainScreen(Session& s, int& bar_position, int& preselected);

}  // namespace ddz

#endif  // DDZ_APP_MAIN_SCREEN_H_

#include "app/main_screen.h"

#include "os/runtime_error.h"

namespace ddz {

// Until the menus exist, continuing from the title screen ends the program.
void MainScreen(Session&, int&, int&) { throw ProgramExit{0}; }

}  // namespace ddz

// The program's start-up, its resume point after errors, and the title
// screen.
#ifndef DDZ_APP_STARTUP_H_
#define DDZ_APP_STARTUP_H_

#include <array>
#include <string>

#include "app/commands.h"
#include "ui/session.h"

namespace ddz {

// Runs the program: start-up in its order, then the title screen and the
// main screen loop; after a run-time error the error handler resumes here.
// Leaves only through ProgramExit (the quit dialog). The menus run their
// items through commands.
[[noreturn]] void RunProgram(Session& s,
                             const MenuCommands& commands = RunMenuCommand);

// The title screen; waits for a key or click, then runs the main screen for
// ever. Never returns.
[[noreturn]] void TitleScreen(Session& s,
                              const MenuCommands& commands = RunMenuCommand);

// The three rows of the title screen's logo, 23 characters each (CP437).
const std::array<std::string, 3>& TitleLogo();

}  // namespace ddz

#endif  // DDZ_APP_STARTUP_H_

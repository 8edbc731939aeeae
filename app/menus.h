// The four pull-down menus of the main screen's menu bar.
#ifndef DDZ_APP_MENUS_H_
#define DDZ_APP_MENUS_H_

#include "app/commands.h"
#include "app/menu_bar.h"
#include "ui/session.h"

namespace ddz {

// Each shows its menu and runs the command chosen through commands. Moving to a
// neighbouring menu with the cursor keys, or clicking another bar entry, sets
// preselected to that entry's bar position for the main screen to open next.
void EtikettMenu(Session& s, int& preselected,
                 const MenuCommands& commands = RunMenuCommand);
// Puts the desktop back before a command runs and opens again after each of
// its four commands, until it is left without one.
void DiskDateiMenu(Session& s, int& preselected,
                   const MenuCommands& commands = RunMenuCommand);
void DruckenMenu(Session& s, int& preselected,
                 const MenuCommands& commands = RunMenuCommand);
void HilfsprogrammeMenu(Session& s, int& preselected,
                        const MenuCommands& commands = RunMenuCommand);

}  // namespace ddz

#endif  // DDZ_APP_MENUS_H_

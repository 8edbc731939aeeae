// The main screen: title line, menu bar, desktop and info field, and the
// loop that dispatches menu choices.
#ifndef DDZ_APP_MAIN_SCREEN_H_
#define DDZ_APP_MAIN_SCREEN_H_

#include <string>

#include "app/commands.h"
#include "ui/session.h"

namespace ddz {

// The program's home; loops for ever (quitting ends the program inside the
// quit dialog). bar_position is the highlighted bar entry (0 on first
// entry, shown as Quit); preselected is a menu to open at once (0 none,
// 1 to 5), set by the menus and cleared here. The menus run their items
// through commands.
void MainScreen(Session& s, int& bar_position, int& preselected,
                const MenuCommands& commands = RunMenuCommand);

// Moves the bar highlight for cursor-right and cursor-left (wrapping), draws
// it, and turns Enter and cursor-down into the entry's letter ("E", "S",
// "A", "H", "Q") and F1 into "F1"; other codes are left as they are.
void MenuBar(Session& s, std::string& code, int& position);

// The memory size the info field shows, in KB: the machine's installed
// memory, at most 99999 so that the number fits before the field's frame.
void MemorySizeKB(int& size);
// The machine type the info field shows: the hardware name, at most 7
// characters (the room between "R.-Typ: " and "RAM-Speicher:").
void MachineType(std::string& type);

}  // namespace ddz

#endif  // DDZ_APP_MAIN_SCREEN_H_

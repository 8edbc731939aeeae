// The console output of the commands the command interpreter runs: text
// written at the text cursor, as DOS writes it.
#ifndef DDZ_OS_CONSOLE_H_
#define DDZ_OS_CONSOLE_H_

#include <string_view>

#include "os/cell_screen.h"

namespace ddz {

// Writes CP437 text at the cursor: characters only, the attributes of the
// cells stay; a line end moves to column 1 of the next row (the last row
// is written over rather than scrolled).
void ConsoleWrite(CellScreen& screen, std::string_view text);

}  // namespace ddz

#endif  // DDZ_OS_CONSOLE_H_

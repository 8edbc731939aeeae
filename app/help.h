// The help viewer: the lines of one context of "HILFED.ata" in a window over
// the current screen, which is put back exactly afterwards.
#ifndef DDZ_APP_HELP_H_
#define DDZ_APP_HELP_H_

#include <string>
#include <vector>

#include "ui/session.h"

namespace ddz {

inline constexpr int kMaxHelpLines = 20;

// Shows the help of the context (a name at the start of a line, one
// separator character, the text) with the text in text_fg, the window and
// its prompt in frame_fg, both on bg; waits for a key or click and restores
// the screen from "Bild.0". "HILFED.ata" is read from the working directory,
// else from the program's data directories; none is error 53, a 21st line of
// the context error 9.
void ShowHelp(Session& s, const std::string& context, int text_fg, int bg,
              int frame_fg);

// The texts of the context's lines in file order (the help page).
std::vector<std::string> HelpLines(const std::vector<std::string>& file_lines,
                                   const std::string& context);

}  // namespace ddz

#endif  // DDZ_APP_HELP_H_

// The help viewer: the lines of one context of "HILFED.ata" in a window over
// the current screen, which is put back exactly afterwards.
#ifndef DDZ_APP_HELP_H_
#define DDZ_APP_HELP_H_

#include <filesystem>
#include <string>
#include <vector>

#include "ui/session.h"

namespace ddz {

inline constexpr int kMaxHelpLines = 20;

// Shows the help of the context (a name at the start of a line, one
// separator character, the text) with the text in text_fg, the window and
// its prompt in frame_fg, both on bg; waits for a key or click and restores
// the screen from "Bild.0". No "HILFED.ata" is error 53, a 21st line of the
// context error 9.
void ShowHelp(Session& s, const std::string& context, int text_fg, int bg,
              int frame_fg);

// The texts of the context's lines in file order (the help page).
std::vector<std::string> HelpLines(const std::vector<std::string>& file_lines,
                                   const std::string& context);

// Where "HILFED.ata" is looked for when the working directory has none, in
// order: the installed data directory, then the source tree's copy (for a
// program run from its build directory). Tests may change the list.
std::vector<std::filesystem::path>& HelpFileDirectories();

}  // namespace ddz

#endif  // DDZ_APP_HELP_H_

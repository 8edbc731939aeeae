// The quit dialog, the only regular way to end the program.
#ifndef DDZ_APP_QUIT_DIALOG_H_
#define DDZ_APP_QUIT_DIALOG_H_

#include <array>
#include <string_view>

#include "ui/session.h"

namespace ddz {

// The work files the run leaves behind; quitting deletes those that exist.
inline constexpr std::array<std::string_view, 5> kWorkFiles = {
    "DAT.INT", "Bild.0", "LABDEFLI.DAT", "LABINH1.DAT", "DRUCKDEF.DAT"};

// Asks "Sind Sie sicher?" with JA and NEIN; returns when the user does not
// confirm, otherwise quits. The preselected menu is not used.
void QuitDialog(Session& s, int& preselected);

// Deletes the work files, clears the screen White on Black and ends the
// program (throws ProgramExit with code 0).
[[noreturn]] void Quit(Session& s);

// Deletes the work files that exist. With quietly, a file that cannot be
// deleted is left (nobody is there to be told: the terminal has gone).
void DeleteWorkFiles(Session& s, bool quietly = false);

}  // namespace ddz

#endif  // DDZ_APP_QUIT_DIALOG_H_

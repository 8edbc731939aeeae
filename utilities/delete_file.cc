// "Löschen": one file name, checked as typed (blanks and all), a
// confirmation, and the file is deleted.
#include <string>

#include "os/cp437.h"
#include "os/runtime_error.h"
#include "ui/key_bar.h"
#include "ui/screen_primitives.h"
#include "utilities/commands.h"
#include "utilities/file_name_check.h"
#include "utilities/mtools_notice.h"
#include "utilities/name_dialog.h"

namespace ddz {

// Asks for a name until one passes the check or an empty line ends the dialogue, and deletes only
// after a J or j. StartDriveScreen has to run first, so that a delete failing later can be
// explained by TellMissingMtools.
void DeleteFile(Session& s) {
  const Palette& p = s.pal;
  StartDriveScreen(s);
  DrawNameDialog(s, 28, " LÖSCHEN "_cp);
  std::string name;
  for (;;) {
    s.Color(p.black, p.cyan);
    s.PrintAt(7, 18, "Welche Datei soll gelöscht"_cp);
    s.PrintAt(8, 18, "         werden?");
    ShowNamePrompt(s, 10, " Dateiname : ______________    ");
    name = ReadFileName(s, 10, 31);
    if (name.empty()) return;
    if (IsAcceptedFileName(name)) break;
    ShowInvalidName(s, p.bright_white);
  }

  s.Color(p.bright_white, p.blue);
  OpenWindow(s, 12, 8, 48, 13);
  s.Color(p.alert, p.blue);
  s.PrintAt(8, 24, " Löschen "_cp);
  s.Color(p.bright_white, p.blue);
  s.PrintAt(10, 15, "Datei «"_cp + ToUpperAZ(name) + "» löschen ?"_cp);
  s.PrintAt(11, 16, "Sind Sie sicher?  < J/N >");
  if (!AnswerIsYes(s)) return;
  try {
    s.machine.files().Delete(name);
  } catch (const RuntimeError&) {
    // When the missing mtools has been told in its window the command simply ends; any other error
    // goes on to the caller.
    if (TellMissingMtools(s, name)) return;
    throw;
  }
  s.machine.Beep();
  s.PrintAt(10, 15, "Datei " + ToUpperAZ(name) + " ist gelöscht."_cp);
  // The J/N question takes columns 16 to 40; 26 blanks from column 15 cover all of it.
  s.PrintAt(11, 15, std::string(26, ' '));
  Delay(s, 3);
}

}  // namespace ddz

// "Umbenennen": an old and a new file name, both checked, a confirmation,
// and the rename. A new name that another file already has is refused
// (error 58) and nothing is touched.
#include <string>
#include <string_view>

#include "os/cp437.h"
#include "os/runtime_error.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"
#include "utilities/commands.h"
#include "utilities/file_name_check.h"
#include "utilities/mtools_notice.h"
#include "utilities/name_dialog.h"

namespace ddz {
namespace {

constexpr int kNameColumn = 31;

constexpr std::string_view kOldNamePrompt = " Alter Name: ______________";
constexpr std::string_view kNewNamePrompt = " Neuer Name: ______________";

// The new name, asked again while it is not taken; empty when the user
// ends the dialogue.
std::string AskNewName(Session& s) {
  for (;;) {
    std::string name = Trimmed(ReadFileName(s, 9, kNameColumn));
    if (name.empty() || IsAcceptedFileName(name)) return name;
    ShowInvalidName(s, s.pal.black);
    ShowNamePrompt(s, 9, kNewNamePrompt);
  }
}

void DrawConfirmationWindow(Session& s) {
  s.Color(s.pal.black, s.pal.blue);
  OpenWindow(s, 12, 8, 53, 13);
  s.Color(s.pal.alert, s.pal.blue);
  s.PrintAt(8, 25, " UMBENENNEN ");
  s.Color(s.pal.bright_white, s.pal.blue);
}

}  // namespace

void RenameFile(Session& s) {
  StartDriveScreen(s);
  DrawNameDialog(s, 25, " UMBENENNEN ");
  std::string old_name;
  for (;;) {
    ShowNamePrompt(s, 8, kOldNamePrompt);
    ShowNamePrompt(s, 9, kNewNamePrompt);
    old_name = Trimmed(ReadFileName(s, 8, kNameColumn));
    if (old_name.empty()) return;
    if (IsAcceptedFileName(old_name)) break;
    ShowInvalidName(s, s.pal.black);
  }
  const std::string new_name = AskNewName(s);
  if (new_name.empty()) return;

  DrawConfirmationWindow(s);
  s.PrintAt(9, 16, "Datei « "_cp + ToUpperAZ(old_name) + " » umbenennen "_cp);
  s.PrintAt(10, 16, "in    « "_cp + ToUpperAZ(new_name) + " »"_cp);
  s.PrintAt(12, 17, "Sind Sie sicher?  < J/N >");
  if (!AnswerIsYes(s)) return;
  try {
    s.machine.files().Rename(old_name, new_name);
  } catch (const RuntimeError&) {
    if (TellMissingMtools(s, old_name)) return;
    throw;
  }

  DrawConfirmationWindow(s);
  s.PrintAt(9, 18, "Datei « "_cp + ToUpperAZ(old_name) + " » ist "_cp);
  s.PrintAt(10, 18, "in    « "_cp + ToUpperAZ(new_name) + " » "_cp);
  s.PrintAt(11, 19, "      umbenannt  ");
  s.PrintAt(12, 18, "Weiter mit einer Taste");
  std::string key;
  WaitKey(s, key);
}

}  // namespace ddz

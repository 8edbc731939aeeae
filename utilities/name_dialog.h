// What the rename and delete dialogues share: their window, the reading of
// a file name and the note for a name that is not taken.
#ifndef DDZ_UTILITIES_NAME_DIALOG_H_
#define DDZ_UTILITIES_NAME_DIALOG_H_

#include <string>
#include <string_view>

#include "ui/session.h"

namespace ddz {

// The window (16, 5, 52, 15) in Black on Cyan with the title at (5,
// title_column) and "Beenden mit  < CR > " in BrightWhite.
void DrawNameDialog(Session& s, int title_column, std::string_view title);

// A prompt line of the window at (row, 18) in Black on Cyan, on a line
// cleared of a name typed there before.
void ShowNamePrompt(Session& s, int row, std::string_view prompt);

// A name typed at (row, column) and ended with Enter, as typed. It may run
// up to the window's right frame.
std::string ReadFileName(Session& s, int row, int column);

// "Ungültiger Dateiname" at (12, 22) in foreground on Cyan for 2 seconds,
// then cleared.
void ShowInvalidName(Session& s, int foreground);

// Reads one key: "J" or "j" is yes, any other key no.
bool AnswerIsYes(Session& s);

}  // namespace ddz

#endif  // DDZ_UTILITIES_NAME_DIALOG_H_

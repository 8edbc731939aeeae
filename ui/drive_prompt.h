// The drive question of the read-in, the directory display and the envelope
// inserts: one key in a small field, anything but the offered letters
// answered by a note that stays for 2 seconds.
#ifndef DDZ_UI_DRIVE_PROMPT_H_
#define DDZ_UI_DRIVE_PROMPT_H_

#include <optional>
#include <string>
#include <string_view>

#include "ui/session.h"

namespace ddz {

struct DrivePrompt {
  int row, column;           // the 3-column field
  std::string_view letters;  // accepted drive letters, in capitals
  int note_row, note_column;
  std::string_view note;  // shown for a wrong key
  int note_width;         // columns cleared after the note
};

// Asks until a key names one of the letters (in either case) and returns
// the drive text: the key as typed and ":" ("a:", "B:"); nothing when Esc
// ends the question.
std::optional<std::string> AskDrive(Session& s, const DrivePrompt& prompt);

}  // namespace ddz

#endif  // DDZ_UI_DRIVE_PROMPT_H_

/*
 * One loop shows a blank field, reads a key and either returns or shows the note, clears it and
 * asks again.
 */
#include "ui/drive_prompt.h"

#include "os/cp437.h"
#include "ui/input.h"
#include "ui/key_bar.h"

namespace ddz {

std::optional<std::string> AskDrive(Session& s, const DrivePrompt& prompt) {
  const Palette& p = s.pal;
  for (;;) {
    s.Color(p.blue, p.white);
    s.PrintAt(prompt.row, prompt.column, "   ");
    std::string key;
    WaitKey(s, key);
    if (key == key::kEsc) return std::nullopt;
    // The size test keeps two-byte extended keys out. With letters AB, b is found as B, but the
    // result keeps the typed case, b:.
    if (key.size() == 1 &&
        prompt.letters.find(ToUpperAZ(key[0])) != std::string_view::npos) {
      return key + ":";
    }
    s.Color(p.bright_white, p.blue);
    s.PrintAt(prompt.note_row, prompt.note_column, prompt.note);
    Delay(s, 2);
    s.Color(p.white, p.blue);
    s.PrintAt(prompt.note_row, prompt.note_column,
              std::string(static_cast<std::size_t>(prompt.note_width), ' '));
  }
}

}  // namespace ddz

/*
 * Drawing and input pieces the dialogues call in turn: the window first, then prompt and reading
 * for each name, with the invalid note before another try. ReadFileName sets no colours itself.
 */
#include "utilities/name_dialog.h"

#include "os/cp437.h"
#include "ui/input.h"
#include "ui/key_bar.h"
#include "ui/line_input.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

constexpr int kWindowRight = 52;

}  // namespace

void DrawNameDialog(Session& s, int title_column, std::string_view title) {
  s.Color(s.pal.black, s.pal.cyan);
  OpenWindow(s, 16, 5, kWindowRight, 15);
  s.Color(s.pal.bright_white, s.pal.cyan);
  s.PrintAt(5, title_column, title);
  s.PrintAt(14, 22, "Beenden mit  < CR > ");
}

void ShowNamePrompt(Session& s, int row, std::string_view prompt) {
  constexpr int kLeft = 18;
  s.Color(s.pal.black, s.pal.cyan);
  // 34 blanks fill columns 18 to 51 and stop short of the frame at 52.
  s.PrintAt(row, kLeft, std::string(kWindowRight - kLeft, ' '));
  s.PrintAt(row, kLeft, prompt);
}

std::string ReadFileName(Session& s, int row, int column) {
  s.Locate(row, column);
  // From column 31 this leaves 21 characters.
  return LineInput(s, kWindowRight - column);
}

void ShowInvalidName(Session& s, int foreground) {
  s.Color(foreground, s.pal.cyan);
  s.PrintAt(12, 22, "Ungültiger Dateiname"_cp);
  Delay(s, 2);
  s.PrintAt(12, 22, std::string(22, ' '));
}

bool AnswerIsYes(Session& s) {
  std::string key;
  WaitKey(s, key);
  return key == "J" || key == "j";
}

}  // namespace ddz

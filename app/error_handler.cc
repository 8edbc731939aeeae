/*
 * Finds the message for a run-time error number and shows it in a window until a key is pressed.
 * ErrorHandler takes its text from ErrorMessage, and the window stays on the screen when it
 * returns, so the caller has to redraw.
 */
#include "app/error_handler.h"

#include <array>
#include <utility>

#include "os/cp437.h"
#include "ui/screen_primitives.h"

namespace ddz {

std::string ErrorMessage(int number) {
  // The texts are in code page 437 for the screen; output to a terminal must convert them. The
  // array size has to grow with the list.
  static const std::array<std::pair<int, std::string>, 10> kMessages = {{
      {5, "Unzulässiger Funktionsaufruf"_cp},
      {7, "Speicherkapazität reicht nicht aus"_cp},
      {9, "Index außerhalb des Zulässigen Bereichs"_cp},
      {25, "Gerätefehler  - bitte Drucker einschalten !!!"_cp},
      {53, "Datei nicht gefunden."},
      {55, "Datei war bereits geöffnet."_cp},
      {57, "Geräte - E/A - Fehler"_cp},
      {61, "Die Diskette / Festplatte ist voll."},
      {64, "Unzulässiger Dateiname"_cp},
      {71, "Diskette / Festplatte nicht bereit"},
  }};
  for (const auto& [listed, message] : kMessages) {
    if (listed == number) return message;
  }
  return {};
}

void ErrorHandler(Session& s, int number) {
  // Files of the abandoned command (error 55's "close all files" included)
  // were closed as its stack unwound to the resume point.
  const std::string message = ErrorMessage(number);
  // An unlisted number leaves the flag as it was, and the window then shows the number without a
  // message.
  if (!message.empty()) s.error_flag = 1;
  const Palette& p = s.pal;
  s.Color(p.light_blue, p.red);
  OpenWindow(s, 10, 9, 70, 14);
  s.Color(p.alert, p.blue);
  s.PrintAt(9, 37, "Fehler");
  s.Color(p.light_blue, p.red);
  const std::string number_text =
      (number >= 0 ? " " : "") + std::to_string(number);
  const std::string line = "ERR" + number_text + "  " + message;
  const double length = static_cast<double>(line.size());
  // Centres the line: for error 53 it has 29 characters, and 40 - 14.5 + 1 = 26.5 is rounded to
  // the even column 26.
  const int column = static_cast<int>(RoundHalfEven(40 - length / 2 + 1));
  s.PrintAt(11, column, line);
  s.PrintAt(12, 28, "Weiter mit einer Taste !!!");
  s.machine.WaitForKey();
}

}  // namespace ddz

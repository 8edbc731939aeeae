/*
 * Polls the printer and, while it is not ready, redraws the error window and waits for a key
 * before asking again.
 */
#include "ui/printer_check.h"

#include "os/cp437.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"

namespace ddz {

void CheckPrinterReady(Session& s, std::string& key) {
  while (!s.machine.printer().Ready()) {
    s.Color(s.pal.yellow, s.pal.red);
    OpenWindow(s, 20, 10, 60, 14);
    // OpenWindow has left the shadow colours current.
    s.Color(s.pal.yellow, s.pal.red);
    s.PrintAt(10, 35, "  Fehler  ");
    s.Color(s.pal.bright_white, s.pal.red);
    s.PrintAt(11, 25, "Ihr Drucker ist nicht bereit !!!");
    s.PrintAt(12, 25, "Zuerst Drucker einschalten, dann ");
    s.PrintAt(13, 25, "    weiter mit einer Taste");
    WaitKey(s, key);
    if (key == key::kEsc) return;
  }
}

}  // namespace ddz

// The printer-ready check every printout makes before its first byte.
#ifndef DDZ_UI_PRINTER_CHECK_H_
#define DDZ_UI_PRINTER_CHECK_H_

#include <string>

#include "ui/session.h"

namespace ddz {

// Returns at once when the printer is ready. Otherwise shows the "Fehler"
// window and waits for a key, again and again until the printer is ready
// or the key is Esc. key keeps what the caller put in it, or receives the
// last key pressed; the callers print unless it is Esc.
void CheckPrinterReady(Session& s, std::string& key);

}  // namespace ddz

#endif  // DDZ_UI_PRINTER_CHECK_H_

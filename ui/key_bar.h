// Key-help bars of the data-entry and list screens, and timed pauses.
#ifndef DDZ_UI_KEY_BAR_H_
#define DDZ_UI_KEY_BAR_H_

#include <string_view>

#include "ui/session.h"

namespace ddz {

// Draws the key hints of a screen context: "SuchAend", "Suchen", "Ändern"
// (CP437), "MEingabe", "Listen", "AusListe" or "SuchListe". Any other
// context draws nothing (and stops a debug build: it is a slip in the
// program). The colours follow the display mode, not the
// palette; the text colour of the last hint is left current ("SuchAend"
// leaves its key colour current).
void ShowKeyBar(Session& s, std::string_view context);

// Pauses for seconds (fractions allowed) by the time of day, so that a wait
// across midnight still ends. Shows the screen first; keys typed meanwhile
// stay in the keyboard buffer.
void Delay(Session& s, double seconds);

}  // namespace ddz

#endif  // DDZ_UI_KEY_BAR_H_

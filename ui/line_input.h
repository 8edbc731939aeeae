// A plain line input at the cursor, as BASIC's LINE INPUT reads one.
#ifndef DDZ_UI_LINE_INPUT_H_
#define DDZ_UI_LINE_INPUT_H_

#include <string>

#include "ui/session.h"

namespace ddz {

// Reads a line of at most max_length characters at the cursor, echoing each
// typed character in the colours current at the call; Backspace removes the
// last character from the text and the screen, Enter ends the input and is
// not part of the result. Extended keys and other control keys are ignored;
// a key beyond max_length beeps. The cursor is shown while reading and
// stays after the text (hidden) when the input ends.
std::string LineInput(Session& s, int max_length = 255);

}  // namespace ddz

#endif  // DDZ_UI_LINE_INPUT_H_

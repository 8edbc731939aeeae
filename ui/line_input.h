// A plain line input at the cursor, as BASIC's LINE INPUT reads one.
#ifndef DDZ_UI_LINE_INPUT_H_
#define DDZ_UI_LINE_INPUT_H_

#include <optional>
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

// A line input held within width cells from the cursor, for a prompt in a
// box: typed characters are inserted at the cursor, Left, Right, Home and
// End move it within the text, Backspace and Del remove the character
// before and under it, Enter ends the input and ESC cancels it (nothing
// then). A character that would not fit beeps. The cells are drawn in the
// colours current at the call; the cursor is hidden when the input ends.
std::optional<std::string> LineInputInBox(Session& s, int width);

}  // namespace ddz

#endif  // DDZ_UI_LINE_INPUT_H_

// Editing one text field in place: the field line editor of every form.
#ifndef DDZ_UI_FIELD_EDITOR_H_
#define DDZ_UI_FIELD_EDITOR_H_

#include <bitset>
#include <string>

#include "ui/session.h"

namespace ddz {

// Edits a field of type "A" (codes 15-154 and ß), "N" (digits . + -) or
// "L" (J j N n, length 1) at (row, column) with the text initial, less the
// excluded characters. result receives the edited text (also after Esc);
// exit_key becomes "ESC", "F5", "F10", "DOWN" or the raw cursor-up key, and
// stays as the caller set it after Enter.
void EditField(Session& s, int& row, int& column, const std::string& type,
               int& max_length, const std::string& initial,
               const std::string& excluded, std::string& result,
               std::string& exit_key);

// The characters a field of the type allows, less the excluded ones (by
// CP437 code).
std::bitset<256> AllowedCharacters(const std::string& type,
                                   const std::string& excluded);

// Row, column, length and type of the twelve fields of the label form;
// other field numbers leave the arguments unchanged.
void EntryFieldLayout(int& row, int& column, int& length, int field,
                      std::string& type);

}  // namespace ddz

#endif  // DDZ_UI_FIELD_EDITOR_H_

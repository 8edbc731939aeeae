// What the terminfo entry of the terminal's type (TERM) says about the
// terminal: its colours, the sequences of its extended keys, whether it
// offers the two sequences the frame writer may shorten frames with, and its
// relative cursor moves. The writer still sends its own ANSI sequences;
// terminfo only says which of them the terminal knows.
#ifndef DDZ_OS_TERMINAL_TERMINFO_H_
#define DDZ_OS_TERMINAL_TERMINFO_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "os/terminal/cursor_move.h"
#include "os/terminal/key_table.h"

namespace ddz {

struct TerminfoFacts {
  bool found = false;  // setupterm knew the terminal
  int colors = -1;     // tigetnum("colors"); -1 when absent
  // "el" is ESC [ K and "bce" says it erases in the current background.
  bool erase_line = false;
  // "rep" is the character and ESC [ n-1 b (the ECMA-48 REP).
  bool repeat = false;
  // 24-bit colour: the flag "RGB" (ncurses' direct-colour entries) or
  // "Tc" (tmux's), or a "setrgbf" sequence.
  bool rgb = false;
  // The relative cursor moves the entry gives in their ANSI forms.
  CursorMoves moves = {};
  // Key sequence and raw key text, for the keys the program knows.
  std::vector<std::pair<std::string, std::string>> keys;
};

// The moves of the capabilities' values (null where the entry has none):
// each only in the exact form the frame writer sends.
CursorMoves MovesOf(const char* cuf, const char* cuf1, const char* hpa,
                    const char* cr, const char* cud1);

// Reads the entry of the terminal type term for the terminal on fd; an
// empty term is no terminal terminfo knows.
TerminfoFacts ReadTerminfo(int fd, std::string_view term);

// The built-in table with the terminal's own sequences added.
KeyTable KeyTableFor(const TerminfoFacts& facts);

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_TERMINFO_H_

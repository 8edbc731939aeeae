// What the terminfo entry of $TERM says about the terminal: its colours, the
// sequences of its extended keys, and whether it offers the two sequences
// the frame writer may shorten frames with. The writer still sends its own
// ANSI sequences; terminfo only says which of them the terminal knows.
#ifndef DDZ_OS_TERMINAL_TERMINFO_H_
#define DDZ_OS_TERMINAL_TERMINFO_H_

#include <string>
#include <utility>
#include <vector>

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
  // Key sequence and raw key text, for the keys the program knows.
  std::vector<std::pair<std::string, std::string>> keys;
};

// Reads the entry of $TERM for the terminal on fd.
TerminfoFacts ReadTerminfo(int fd);

// The built-in table with the terminal's own sequences added.
KeyTable KeyTableFor(const TerminfoFacts& facts);

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_TERMINFO_H_

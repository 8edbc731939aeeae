// What the terminfo entry of $TERM says about the terminal: its colours and
// the sequences of its extended keys. Only read, never used for drawing.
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
  // Key sequence and raw key text, for the keys the program knows.
  std::vector<std::pair<std::string, std::string>> keys;
};

// Reads the entry of $TERM for the terminal on fd.
TerminfoFacts ReadTerminfo(int fd);

// The built-in table with the terminal's own sequences added.
KeyTable KeyTableFor(const TerminfoFacts& facts);

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_TERMINFO_H_

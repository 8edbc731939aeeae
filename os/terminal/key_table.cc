#include "os/terminal/key_table.h"

#include <utility>

#include "os/input_events.h"

namespace ddz {
namespace {

struct Builtin {
  const char* sequence;
  int scan;  // 0 with text: an ordinary character
  const char* text;
};

// CSI is ESC [, SS3 is ESC O. Cursor keys come in both forms (normal and
// application cursor mode); "CSI 1;5 X" is xterm's Ctrl modifier.
constexpr Builtin kBuiltin[] = {
    // Cursor keys: xterm, VT100, screen/tmux, Linux console, rxvt.
    {"\x1b[A", scan::kUp, nullptr},
    {"\x1b[B", scan::kDown, nullptr},
    {"\x1b[C", scan::kRight, nullptr},
    {"\x1b[D", scan::kLeft, nullptr},
    {"\x1bOA", scan::kUp, nullptr},
    {"\x1bOB", scan::kDown, nullptr},
    {"\x1bOC", scan::kRight, nullptr},
    {"\x1bOD", scan::kLeft, nullptr},
    // Ctrl+cursor left and right: xterm, older xterm, rxvt.
    {"\x1b[1;5D", scan::kCtrlLeft, nullptr},
    {"\x1b[1;5C", scan::kCtrlRight, nullptr},
    {"\x1b[5D", scan::kCtrlLeft, nullptr},
    {"\x1b[5C", scan::kCtrlRight, nullptr},
    {"\x1bO5D", scan::kCtrlLeft, nullptr},
    {"\x1bO5C", scan::kCtrlRight, nullptr},
    {"\x1bOd", scan::kCtrlLeft, nullptr},
    {"\x1bOc", scan::kCtrlRight, nullptr},
    // Home and End: xterm (CSI/SS3 H F), VT220 and Linux (CSI 1~ 4~),
    // rxvt (CSI 7~ 8~).
    {"\x1b[H", scan::kHome, nullptr},
    {"\x1b[F", scan::kEnd, nullptr},
    {"\x1bOH", scan::kHome, nullptr},
    {"\x1bOF", scan::kEnd, nullptr},
    {"\x1b[1~", scan::kHome, nullptr},
    {"\x1b[4~", scan::kEnd, nullptr},
    {"\x1b[7~", scan::kHome, nullptr},
    {"\x1b[8~", scan::kEnd, nullptr},
    // Ctrl+Home and Ctrl+End.
    {"\x1b[1;5H", scan::kCtrlHome, nullptr},
    {"\x1b[1;5F", scan::kCtrlEnd, nullptr},
    {"\x1b[1;5~", scan::kCtrlHome, nullptr},
    {"\x1b[4;5~", scan::kCtrlEnd, nullptr},
    {"\x1b[7;5~", scan::kCtrlHome, nullptr},
    {"\x1b[8;5~", scan::kCtrlEnd, nullptr},
    {"\x1b[7^", scan::kCtrlHome, nullptr},
    {"\x1b[8^", scan::kCtrlEnd, nullptr},
    {"\x1b[1^", scan::kCtrlHome, nullptr},
    {"\x1b[4^", scan::kCtrlEnd, nullptr},
    // The editing block.
    {"\x1b[2~", scan::kIns, nullptr},
    {"\x1b[3~", scan::kDel, nullptr},
    {"\x1b[5~", scan::kPgUp, nullptr},
    {"\x1b[6~", scan::kPgDn, nullptr},
    // Function keys: VT100/xterm SS3 P-S, xterm CSI P-S, VT220/rxvt
    // CSI 11~-24~, Linux console ESC [[A-E for F1-F5.
    {"\x1bOP", scan::kF1, nullptr},
    {"\x1bOQ", scan::kF1 + 1, nullptr},
    {"\x1bOR", scan::kF1 + 2, nullptr},
    {"\x1bOS", scan::kF1 + 3, nullptr},
    {"\x1b[P", scan::kF1, nullptr},
    {"\x1b[Q", scan::kF1 + 1, nullptr},
    {"\x1b[R", scan::kF1 + 2, nullptr},
    {"\x1b[S", scan::kF1 + 3, nullptr},
    {"\x1b[11~", scan::kF1, nullptr},
    {"\x1b[12~", scan::kF1 + 1, nullptr},
    {"\x1b[13~", scan::kF1 + 2, nullptr},
    {"\x1b[14~", scan::kF1 + 3, nullptr},
    {"\x1b[15~", scan::kF1 + 4, nullptr},
    {"\x1b[17~", scan::kF1 + 5, nullptr},
    {"\x1b[18~", scan::kF1 + 6, nullptr},
    {"\x1b[19~", scan::kF1 + 7, nullptr},
    {"\x1b[20~", scan::kF1 + 8, nullptr},
    {"\x1b[21~", scan::kF1 + 9, nullptr},
    {"\x1b[23~", scan::kF11, nullptr},
    {"\x1b[24~", scan::kF12, nullptr},
    {"\x1b[[A", scan::kF1, nullptr},
    {"\x1b[[B", scan::kF1 + 1, nullptr},
    {"\x1b[[C", scan::kF1 + 2, nullptr},
    {"\x1b[[D", scan::kF1 + 3, nullptr},
    {"\x1b[[E", scan::kF1 + 4, nullptr},
    // Shift+Tab.
    {"\x1b[Z", scan::kShiftTab, nullptr},
    // The numeric keypad in application mode.
    {"\x1bOM", 0, "\r"},
    {"\x1bOj", 0, "*"},
    {"\x1bOk", 0, "+"},
    {"\x1bOm", 0, "-"},
    {"\x1bOn", 0, "."},
    {"\x1bOo", 0, "/"},
    {"\x1bOp", 0, "0"},
    {"\x1bOq", 0, "1"},
    {"\x1bOr", 0, "2"},
    {"\x1bOs", 0, "3"},
    {"\x1bOt", 0, "4"},
    {"\x1bOu", 0, "5"},
    {"\x1bOv", 0, "6"},
    {"\x1bOw", 0, "7"},
    {"\x1bOx", 0, "8"},
    {"\x1bOy", 0, "9"},
};

}  // namespace

KeyTable KeyTable::Builtin() {
  KeyTable table;
  for (const auto& entry : kBuiltin) {
    table.Add(entry.sequence,
              entry.text ? std::string(entry.text) : ExtendedKey(entry.scan));
  }
  return table;
}

void KeyTable::Add(std::string sequence, std::string raw_key) {
  keys_[std::move(sequence)] = std::move(raw_key);
}

std::optional<std::string> KeyTable::Find(std::string_view sequence) const {
  auto it = keys_.find(sequence);
  if (it == keys_.end()) return std::nullopt;
  return it->second;
}

std::size_t KeyTable::LongestMatch(std::string_view bytes) const {
  std::size_t best = 0;
  for (std::size_t n = 1; n <= bytes.size(); ++n) {
    if (keys_.find(bytes.substr(0, n)) != keys_.end()) best = n;
  }
  return best;
}

bool KeyTable::IsProperPrefix(std::string_view bytes) const {
  auto it = keys_.lower_bound(bytes);
  if (it != keys_.end() && it->first == bytes) ++it;
  return it != keys_.end() && it->first.size() > bytes.size() &&
         std::string_view(it->first).substr(0, bytes.size()) == bytes;
}

}  // namespace ddz

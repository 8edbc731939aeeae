// The byte sequences that terminals send for the extended keys, and the raw
// key texts (code 0 and the scan code) they stand for. The built-in table
// knows the usual xterm, VT100/VT220, rxvt, screen/tmux and Linux console
// forms; the entries terminfo gives for the terminal in use are added to it.
#ifndef DDZ_OS_TERMINAL_KEY_TABLE_H_
#define DDZ_OS_TERMINAL_KEY_TABLE_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ddz {

class KeyTable {
 public:
  // The built-in sequences.
  static KeyTable Builtin();

  // Adds (or replaces) one sequence.
  void Add(std::string sequence, std::string raw_key);
  // The raw key text of exactly this sequence.
  std::optional<std::string> Find(std::string_view sequence) const;
  // The longest sequence of the table that the bytes begin with: its
  // length, or 0 when none.
  std::size_t LongestMatch(std::string_view bytes) const;
  // Whether the bytes are the beginning of a longer sequence of the table.
  bool IsProperPrefix(std::string_view bytes) const;
  std::size_t Size() const { return keys_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> keys_;
};

// Scan codes of the keys the program knows.
namespace scan {
inline constexpr int kShiftTab = 15;
inline constexpr int kF1 = 59;  // F1-F10 are 59-68
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPgUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPgDn = 81;
inline constexpr int kIns = 82;
inline constexpr int kDel = 83;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlHome = 119;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
}  // namespace scan

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_KEY_TABLE_H_

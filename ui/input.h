// Reading keys and mouse clicks: GetInput for menus and lists, ReadKeyName
// for the field editors, WaitKey for "press a key" prompts.
#ifndef DDZ_UI_INPUT_H_
#define DDZ_UI_INPUT_H_

#include <string>
#include <string_view>

#include "ui/session.h"

namespace ddz {

// Raw key texts of the keys the program compares against.
namespace key {
inline constexpr std::string_view kBackspace = "\x08";
inline constexpr std::string_view kTab = "\x09";
inline constexpr std::string_view kEnter = "\x0D";
inline constexpr std::string_view kEsc = "\x1B";
inline constexpr std::string_view kCtrlB = "\x02";
std::string Extended(int scan);
inline constexpr std::string_view kUp("\0\x48", 2);
inline constexpr std::string_view kDown("\0\x50", 2);
inline constexpr std::string_view kLeft("\0\x4B", 2);
inline constexpr std::string_view kRight("\0\x4D", 2);
inline constexpr std::string_view kHome("\0\x47", 2);
inline constexpr std::string_view kEnd("\0\x4F", 2);
inline constexpr std::string_view kPgUp("\0\x49", 2);
inline constexpr std::string_view kPgDn("\0\x51", 2);
inline constexpr std::string_view kIns("\0\x52", 2);
inline constexpr std::string_view kDel("\0\x53", 2);
inline constexpr std::string_view kShiftTab("\0\x0F", 2);
// F1 to F10 are scan codes 59 to 68, F11 and F12 133 and 134.
std::string F(int n);
// What GetInput gives for a click of each mouse button.
inline constexpr std::string_view kMouseLeft = "MausL";
inline constexpr std::string_view kMouseRight = "MausR";
inline constexpr std::string_view kMouseMiddle = "MausM";
}  // namespace key

// Waits for a key or a click. key: the raw key text, or "MausL", "MausR",
// "MausM"; row and column: the clicked cell, or for a key the cursor
// position at the call. The text cursor is left at (row, column). The
// mouse wheel means nothing here.
void GetInput(Session& s, std::string& key, int& row, int& column);
// GetInput for the screens that list and page: a notch of the mouse wheel
// comes back as the Up key (turned away from the user) or the Down key, as
// if typed, so that the wheel moves wherever those keys do.
void GetListInput(Session& s, std::string& key, int& row, int& column);

// Waits for a key and returns its name ("ESC", "CR", "CTRL+HOME", a
// one-character text, ...); keys without a name are skipped.
std::string ReadKeyName(Session& s);
// The name of a raw key text, or "" for a key ReadKeyName skips.
std::string KeyName(std::string_view raw);
// The raw key text of a key name (the inverse of KeyName), for scripts.
std::string RawKeyOfName(std::string_view name);

// Waits for any key with the cursor hidden (at row 1, column 1).
void WaitKey(Session& s, std::string& key);

// Shows (on not 0) or hides the mouse pointer.
void MouseCursor(Session& s, int on);
// If a button is held, key becomes its name and row and column the
// pointer's cell (the middle button wins over the right over the left).
void PollMouseButtons(Session& s, std::string& key, int& row, int& column);

}  // namespace ddz

#endif  // DDZ_UI_INPUT_H_

// What the terminal (or a test script) delivers: keys as raw key texts and
// mouse button presses and releases at a cell.
#ifndef DDZ_OS_INPUT_EVENTS_H_
#define DDZ_OS_INPUT_EVENTS_H_

#include <string>

namespace ddz {

// Raw key texts: one character, or code 0 followed by the scan code.
std::string ExtendedKey(int scan_code);

enum class MouseButton { kLeft = 0, kRight = 1, kMiddle = 2 };

struct InputEvent {
  enum class Kind { kKey, kMousePress, kMouseRelease, kMouseMove, kResize };
  Kind kind = Kind::kKey;
  std::string key;  // kKey: the raw key text
  MouseButton button = MouseButton::kLeft;
  int row = 1;  // mouse cell, 1-based
  int col = 1;

  static InputEvent Key(std::string raw) {
    return {Kind::kKey, std::move(raw), MouseButton::kLeft, 1, 1};
  }
  static InputEvent Press(MouseButton b, int row, int col) {
    return {Kind::kMousePress, {}, b, row, col};
  }
  static InputEvent Release(MouseButton b, int row, int col) {
    return {Kind::kMouseRelease, {}, b, row, col};
  }
  static InputEvent Move(int row, int col) {
    return {Kind::kMouseMove, {}, MouseButton::kLeft, row, col};
  }
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace ddz

#endif  // DDZ_OS_INPUT_EVENTS_H_

// What the terminal (or a test script) delivers: keys as raw key texts,
// mouse button presses and releases at a cell, notches of the mouse wheel,
// and the user's request to end the program given while the program's
// screen cannot be shown.
#ifndef DDZ_OS_INPUT_EVENTS_H_
#define DDZ_OS_INPUT_EVENTS_H_

#include <string>

namespace ddz {

// Raw key texts: one character, or code 0 followed by the scan code.
std::string ExtendedKey(int scan_code);

enum class MouseButton { kLeft = 0, kRight = 1, kMiddle = 2 };

struct InputEvent {
  enum class Kind {
    kKey,
    kMousePress,
    kMouseRelease,
    kMouseMove,
    kResize,
    kWheel,
    kQuitRequest
  };
  Kind kind = Kind::kKey;
  std::string key;  // kKey: the raw key text
  MouseButton button = MouseButton::kLeft;
  int row = 1;  // mouse cell, 1-based
  int col = 1;
  int wheel = 0;  // kWheel: -1 a notch up (away from the user), 1 down

  static InputEvent Key(std::string raw) {
    return {Kind::kKey, std::move(raw), MouseButton::kLeft, 1, 1, 0};
  }
  static InputEvent Press(MouseButton b, int row, int col) {
    return {Kind::kMousePress, {}, b, row, col, 0};
  }
  static InputEvent Release(MouseButton b, int row, int col) {
    return {Kind::kMouseRelease, {}, b, row, col, 0};
  }
  static InputEvent Move(int row, int col) {
    return {Kind::kMouseMove, {}, MouseButton::kLeft, row, col, 0};
  }
  static InputEvent Wheel(int direction, int row, int col) {
    return {Kind::kWheel, {}, MouseButton::kLeft, row, col, direction};
  }
  static InputEvent QuitRequest() {
    return {Kind::kQuitRequest, {}, MouseButton::kLeft, 1, 1, 0};
  }
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

}  // namespace ddz

#endif  // DDZ_OS_INPUT_EVENTS_H_

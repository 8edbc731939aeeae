// The keyboard buffer and the mouse driver state that the input decoder (or
// a test script) fills and the program's input routines read.
#ifndef DDZ_OS_KEYBOARD_H_
#define DDZ_OS_KEYBOARD_H_

#include <array>
#include <deque>
#include <optional>
#include <string>

#include "os/input_events.h"

namespace ddz {

class KeyBuffer {
 public:
  void Push(std::string raw_key) { keys_.push_back(std::move(raw_key)); }
  std::optional<std::string> Pop();
  bool Empty() const { return keys_.empty(); }
  std::size_t Size() const { return keys_.size(); }
  void Clear() { keys_.clear(); }

 private:
  std::deque<std::string> keys_;
};

// The services of the mouse driver: buttons held, the pointer position in
// virtual coordinates (8 per text cell), release counts per button, and the
// wheel's notches not yet taken (as wheel mouse drivers count them).
class MouseDriver {
 public:
  void Press(MouseButton button, int row, int col);
  void Release(MouseButton button, int row, int col);
  void MoveTo(int row, int col);
  // A notch of the wheel: -1 up, 1 down.
  void Wheel(int direction) { wheel_ += direction; }

  // Function 3: bit 0 left, bit 1 right, bit 2 middle.
  int ButtonStatus() const { return buttons_; }
  int X() const { return x_; }
  int Y() const { return y_; }
  // Function 6: releases of the button since the last query of it.
  int TakeReleaseCount(MouseButton button);
  // One notch of those counted (-1 up, 1 down), or 0 when there is none.
  int TakeWheelNotch();
  // Forgets the notches counted: the wheel turned where it means nothing.
  void DropWheel() { wheel_ = 0; }
  // Functions 1 and 2.
  void SetPointerVisible(bool visible) { pointer_visible_ = visible; }
  bool PointerVisible() const { return pointer_visible_; }
  int PointerRow() const { return y_ / 8 + 1; }
  int PointerCol() const { return x_ / 8 + 1; }

 private:
  int buttons_ = 0;
  int x_ = 0;
  int y_ = 0;
  std::array<int, 3> releases_{};
  bool pointer_visible_ = false;
  int wheel_ = 0;
};

}  // namespace ddz

#endif  // DDZ_OS_KEYBOARD_H_

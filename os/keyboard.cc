/*
 * Holds input between two sides: arriving events queue keys and update the mouse state, and the
 * program polls both, where Pop and the Take methods use up what they report.
 */
#include "os/keyboard.h"

namespace ddz {

std::string ExtendedKey(int scan_code) {
  std::string raw(1, '\0');
  raw += static_cast<char>(scan_code);
  return raw;
}

std::optional<std::string> KeyBuffer::Pop() {
  if (keys_.empty()) return std::nullopt;
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void MouseDriver::Press(MouseButton button, int row, int col) {
  MoveTo(row, col);
  buttons_ |= 1 << static_cast<int>(button);
}

void MouseDriver::Release(MouseButton button, int row, int col) {
  MoveTo(row, col);
  const int bit = 1 << static_cast<int>(button);
  // A release whose press was not seen moves the pointer but is not counted.
  if (buttons_ & bit) {
    buttons_ &= ~bit;
    ++releases_[static_cast<int>(button)];
  }
}

void MouseDriver::MoveTo(int row, int col) {
  // Cells count from 1, coordinates from 0: column 80 becomes 632.
  x_ = (col - 1) * 8;
  y_ = (row - 1) * 8;
}

int MouseDriver::TakeReleaseCount(MouseButton button) {
  int& count = releases_[static_cast<int>(button)];
  int taken = count;
  count = 0;
  return taken;
}

int MouseDriver::TakeWheelNotch() {
  // Three notches down are handed out as 1 in three calls; opposite turns cancel out beforehand.
  const int notch = wheel_ < 0 ? -1 : wheel_ > 0 ? 1 : 0;
  wheel_ -= notch;
  return notch;
}

}  // namespace ddz

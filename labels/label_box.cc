#include "labels/label_box.h"

#include <algorithm>
#include <cmath>

#include "ui/session.h"

namespace ddz {
namespace {

// value held to [low, high]; what is no number at all counts as low.
double Held(float value, double low, double high) {
  if (std::isnan(value)) return low;
  return std::clamp(static_cast<double>(value), low, high);
}

int Whole(double value) { return static_cast<int>(RoundHalfEven(value)); }

}  // namespace

LabelBox LabelBoxOf(const LabelSizeRecord& label) {
  constexpr double kMaxLength = 19;
  constexpr double kMaxWidth = 9;
  constexpr double kMinSize = 2;
  LabelBox box;
  box.right = Whole(Held(label.length, kMinSize, kMaxLength) * 4 + 2);
  box.bottom = Whole(Held(label.width, kMinSize, kMaxWidth) * 2 + 3);
  // Room inside the frame, with the one text column that must stay.
  const int room = box.right - LabelBox::kLeft - 3;
  const int left_inset =
      std::clamp(Whole(Held(label.left_margin, 0, kMaxLength) * 4), 1, room);
  const int right_inset = std::clamp(
      Whole(Held(label.right_margin, 0, kMaxLength) * 4), 0, room - left_inset);
  box.text_column = LabelBox::kLeft + left_inset;
  box.text_width = box.right - box.text_column - right_inset - 2;
  return box;
}

}  // namespace ddz

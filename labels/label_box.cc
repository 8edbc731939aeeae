#include "labels/label_box.h"

#include <algorithm>
#include <cmath>

#include "ui/session.h"

namespace ddz {
namespace {

// value held to [low, high]; what is no number at all counts as low.
float Held(float value, float low, float high) {
  if (std::isnan(value)) return low;
  return std::clamp(value, low, high);
}

int Whole(double value) { return static_cast<int>(RoundHalfEven(value)); }

}  // namespace

LabelSizeRecord WithinLimits(const LabelSizeRecord& label) {
  constexpr float kMaxLength = 19;
  constexpr float kMaxWidth = 9;
  constexpr float kMinSize = 2;
  LabelSizeRecord held = label;
  held.length = Held(label.length, kMinSize, kMaxLength);
  held.width = Held(label.width, kMinSize, kMaxWidth);
  held.left_margin = Held(label.left_margin, 0, kMaxLength);
  held.right_margin = Held(label.right_margin, 0, kMaxLength);
  return held;
}

LabelBox LabelBoxOf(const LabelSizeRecord& label) {
  const LabelSizeRecord held = WithinLimits(label);
  LabelBox box;
  box.right = Whole(static_cast<double>(held.length) * 4 + 2);
  box.bottom = Whole(static_cast<double>(held.width) * 2 + 3);
  // Room inside the frame, with the one text column that must stay.
  const int room = box.right - LabelBox::kLeft - 3;
  const int left_inset =
      std::clamp(Whole(static_cast<double>(held.left_margin) * 4), 1, room);
  const int right_inset = std::clamp(
      Whole(static_cast<double>(held.right_margin) * 4), 0, room - left_inset);
  box.text_column = LabelBox::kLeft + left_inset;
  box.text_width = box.right - box.text_column - right_inset - 2;
  return box;
}

}  // namespace ddz

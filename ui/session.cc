#include "ui/session.h"

#include <cmath>

#include "os/runtime_error.h"

namespace ddz {

Palette Palette::Colour() {
  return Palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 26};
}

Palette Palette::Monochrome() {
  return Palette{0, 0, 7, 7, 0, 0, 0, 7, 15, 15, 15, 15, 15, 15, 15, 15, 23};
}

Session::Session(Machine& m) : machine(m), screen(m.screen()) {}

void Session::DetectDisplayMode() {
  display_mode =
      machine.Monochrome() ? std::string(kMonochrome) : std::string();
  pal = IsMonochrome() ? Palette::Monochrome() : Palette::Colour();
}

std::string FormatNumber(long long value) {
  return (value >= 0 ? " " : "") + std::to_string(value) + " ";
}

long long RoundHalfEven(double value) {
  const double rounded = std::nearbyint(value);  // FE_TONEAREST
  // A value no whole number of ours can hold (or no number at all) is an
  // overflow, not an undefined conversion.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(rounded >= -kLimit && rounded < kLimit)) {
    throw RuntimeError(err::kOverflow, "rounding");
  }
  return static_cast<long long>(rounded);
}

}  // namespace ddz

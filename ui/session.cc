#include "ui/session.h"

#include <cfloat>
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
  // Below 2^52 a double holds no whole number of more than 52 bits, so
  // adding 2^52 (away from zero) and taking it off again rounds to a whole
  // number by the default rounding, to the nearest and ties to even, as
  // std::nearbyint does; from 2^52 on every double is a whole number. Done
  // here so that the program needs no maths library for this one function:
  // loading it costs 300 KB of memory at every start.
  // Where sums are kept in a wider type (the x87 unit), the trick does not
  // round, and the library does it.
  double rounded = value;
#if FLT_EVAL_METHOD == 0
  constexpr double kTwo52 = 4503599627370496.0;
  if (std::fabs(value) < kTwo52) {
    rounded = value < 0 ? (value - kTwo52) + kTwo52 : (value + kTwo52) - kTwo52;
  }
#else
  rounded = std::nearbyint(value);
#endif
  // A value no whole number of ours can hold (or no number at all) is an
  // overflow, not an undefined conversion.
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  if (!(rounded >= -kLimit && rounded < kLimit)) {
    throw RuntimeError(err::kOverflow, "rounding");
  }
  return static_cast<long long>(rounded);
}

}  // namespace ddz

#include "ui/session.h"

#include <cmath>

namespace ddz {

Palette Palette::Colour() {
  return Palette{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 26};
}

Palette Palette::Monochrome() {
  return Palette{0, 0, 7, 7, 0, 0, 0, 7, 15, 15, 15, 15, 15, 15, 15, 15, 23};
}

Session::Session(Machine& m) : machine(m), screen(m.screen()) {}

void Session::DetectDisplayMode() {
  display_mode = machine.Monochrome() ? std::string(kMonochrome) : std::string();
  pal = IsMonochrome() ? Palette::Monochrome() : Palette::Colour();
}

std::string FormatNumber(long long value) {
  return (value >= 0 ? " " : "") + std::to_string(value) + " ";
}

long long RoundHalfEven(double value) {
  return static_cast<long long>(std::nearbyint(value));  // FE_TONEAREST
}

}  // namespace ddz

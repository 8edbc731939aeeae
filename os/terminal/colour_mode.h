// How the terminal is told the sixteen DOS colours: not at all (fewer than
// eight colours, or NO_COLOR), as the indices of its own sixteen-colour
// palette, or as the exact RGB values of the CGA text palette where it has
// 24-bit colour. Decided in one place from what the settings and the
// terminfo entry say.
#ifndef DDZ_OS_TERMINAL_COLOUR_MODE_H_
#define DDZ_OS_TERMINAL_COLOUR_MODE_H_

#include <cstdint>
#include <string>

#include "os/settings.h"

namespace ddz {

enum class ColourMode { kMonochrome, kPalette, kTrueColour };

// What the decision looks at. The texts are the settings' values, "" when
// unset.
struct ColourFacts {
  std::string term;       // TERM
  std::string colorterm;  // COLORTERM
  std::string setting;    // DOROREDIDIZ_COLORS: "16" or "truecolor"
  bool no_color = false;  // NO_COLOR set and not empty
  bool terminfo_found = false;
  int colors = -1;            // terminfo "colors"
  bool terminfo_rgb = false;  // terminfo "RGB" or "Tc", or a "setrgbf"
};

ColourMode ChooseColourMode(const ColourFacts& facts);

// The facts of the settings, with the terminfo part given.
ColourFacts ColourFactsFrom(const Settings& settings, bool terminfo_found,
                            int colors, bool terminfo_rgb);

// 0xRRGGBB of a DOS colour 0-15 on a CGA/VGA text screen.
std::uint32_t CgaRgb(int dos_colour);

}  // namespace ddz

#endif  // DDZ_OS_TERMINAL_COLOUR_MODE_H_

#include "os/terminal/colour_mode.h"

#include <string_view>

namespace ddz {

ColourMode ChooseColourMode(const ColourFacts& facts) {
  if (facts.no_color) return ColourMode::kMonochrome;
  // The user's own word first: it names what the terminal can show.
  if (facts.setting == "16") return ColourMode::kPalette;
  if (facts.setting == "truecolor") return ColourMode::kTrueColour;
  // A terminal terminfo does not know is taken to have colours; one it
  // knows without a colour count has none.
  if (facts.terminfo_found && facts.colors < 8) {
    return ColourMode::kMonochrome;
  }
  // The Linux console turns RGB into the nearest of its own sixteen
  // colours, which is worse than asking for them by number; a COLORTERM
  // there was inherited from elsewhere.
  if (std::string_view(facts.term).starts_with("linux")) {
    return ColourMode::kPalette;
  }
  if (facts.colorterm == "truecolor" || facts.colorterm == "24bit" ||
      facts.terminfo_rgb) {
    return ColourMode::kTrueColour;
  }
  return ColourMode::kPalette;
}

ColourFacts ColourFactsFrom(const Settings& settings, bool terminfo_found,
                            int colors, bool terminfo_rgb) {
  ColourFacts facts;
  facts.term = ValueOrEmpty(settings.term);
  facts.colorterm = ValueOrEmpty(settings.colorterm);
  facts.setting = ValueOrEmpty(settings.colors);
  facts.no_color = !ValueOrEmpty(settings.no_color).empty();
  facts.terminfo_found = terminfo_found;
  facts.colors = colors;
  facts.terminfo_rgb = terminfo_rgb;
  return facts;
}

std::uint32_t CgaRgb(int dos_colour) {
  static constexpr std::uint32_t kPalette[16] = {
      0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kPalette[dos_colour & 15];
}

}  // namespace ddz

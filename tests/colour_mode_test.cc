// Which colours the terminal is sent: by the environment's word, the
// terminal's name and what its terminfo entry says.
#include "os/terminal/colour_mode.h"

#include <gtest/gtest.h>

namespace ddz {
namespace {

// One row of the table: a label for the test, the facts in the order given above the table, and
// the expected mode.
struct ModeCase {
  const char* name;
  ColourFacts facts;
  ColourMode mode;
};

// GoogleTest finds this by argument-dependent lookup and prints the label on failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ColourModeTest : public ::testing::TestWithParam<ModeCase> {};

// The rows fix an order of precedence. NO_COLOR beats even an explicit truecolor setting. Next
// comes the program's own setting, 16 or truecolor, over all the terminal says; another value such
// as 256 is ignored. After that, an entry with two colours or none means monochrome despite
// COLORTERM, and the Linux console keeps its palette. COLORTERM and the RGB flag decide what
// remains. A colour count of -1 means monochrome only if an entry was found; an unknown terminal
// gets the palette.
TEST_P(ColourModeTest, ChosenFromTheFacts) {
  EXPECT_EQ(ChooseColourMode(GetParam().facts), GetParam().mode);
}

using M = ColourMode;
// TERM, COLORTERM, DOROREDIDIZ_COLORS, NO_COLOR, entry found, colours, RGB.
INSTANTIATE_TEST_SUITE_P(
    Terminals, ColourModeTest,
    ::testing::Values(
        ModeCase{"XtermPalette",
                 {"xterm-256color", "", "", false, true, 256, false},
                 M::kPalette},
        ModeCase{"VteSaysTruecolor",
                 {"xterm-256color", "truecolor", "", false, true, 256, false},
                 M::kTrueColour},
        ModeCase{"KonsoleSays24bit",
                 {"xterm-256color", "24bit", "", false, true, 256, false},
                 M::kTrueColour},
        ModeCase{"OtherColortermIsNoPromise",
                 {"xterm-256color", "yes", "", false, true, 256, false},
                 M::kPalette},
        ModeCase{"DirectEntryRgbFlag",
                 {"xterm-direct", "", "", false, true, 16777216, true},
                 M::kTrueColour},
        ModeCase{"TmuxWithTc",
                 {"tmux-256color", "", "", false, true, 256, true},
                 M::kTrueColour},
        ModeCase{"TmuxWithout",
                 {"tmux-256color", "", "", false, true, 256, false},
                 M::kPalette},
        ModeCase{"LinuxConsoleKeepsItsPalette",
                 {"linux", "truecolor", "", false, true, 8, false},
                 M::kPalette},
        ModeCase{"UnknownTerminalHasColours",
                 {"wondrous", "", "", false, false, -1, false},
                 M::kPalette},
        ModeCase{"UnknownTerminalTruecolor",
                 {"wondrous", "truecolor", "", false, false, -1, false},
                 M::kTrueColour},
        ModeCase{"EntryWithoutColoursIsMonochrome",
                 {"vt100", "", "", false, true, -1, false},
                 M::kMonochrome},
        ModeCase{"TwoColoursAreMonochrome",
                 {"vt220-mono", "truecolor", "", false, true, 2, false},
                 M::kMonochrome},
        ModeCase{
            "NoColorWins",
            {"xterm-256color", "truecolor", "truecolor", true, true, 256, true},
            M::kMonochrome},
        ModeCase{"Setting16KeepsThePalette",
                 {"xterm-256color", "truecolor", "16", false, true, 256, true},
                 M::kPalette},
        ModeCase{"SettingTruecolorForcesRgb",
                 {"linux", "", "truecolor", false, true, 8, false},
                 M::kTrueColour},
        ModeCase{"SettingNamesTheColoursOfAMonoEntry",
                 {"vt100", "", "16", false, true, 2, false},
                 M::kPalette},
        ModeCase{
            "UnknownSettingIsIgnored",
            {"xterm-256color", "truecolor", "256", false, true, 256, false},
            M::kTrueColour}),
    [](const ::testing::TestParamInfo<ModeCase>& info) {
      // The label becomes part of the test's name, so it has to be unique and made of letters and
      // digits.
      return info.param.name;
    });

TEST(CgaPaletteTest, TheSixteenTextColours) {
  // Bit 0 of the index is blue, bit 1 green and bit 2 red, each worth AA; bit 3 adds 55 to all
  // three. So 1 is 0000AA and 9 is 5555FF. Index 6 is the exception: its green is halved, which
  // gives brown, AA5500, instead of a dark yellow.
  constexpr std::uint32_t kWant[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA,
                                       0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                       0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int c = 0; c < 16; ++c) EXPECT_EQ(CgaRgb(c), kWant[c]) << c;
}

}  // namespace
}  // namespace ddz

// The frame writer: the exact bytes of small changes, the colour mapping
// from DOS attributes to SGR, CP437 glyphs as UTF-8, and the cursor.
#include <gtest/gtest.h>

#include <string>

#include "os/cell_screen.h"
#include "os/cp437.h"
#include "os/terminal/frame_writer.h"
#include "os/terminal/too_small_notice.h"

namespace ddz {
namespace {

constexpr std::string_view kFullFramePrefix = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";

// A writer that has already sent a blank screen (light grey on black).
class FrameWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { Render(); }

  std::string Render() {
    std::string out;
    writer_.Render(screen_, out);
    return out;
  }

  CellScreen screen_;
  FrameWriter writer_;
};

TEST_F(FrameWriterTest, UnchangedScreenSendsNothing) {
  EXPECT_EQ(Render(), "");
  screen_.At(3, 3) = Cell{' ', 0x07};  // written, but the same as before
  EXPECT_EQ(Render(), "");
}

TEST_F(FrameWriterTest, OneChangedCellIsMoveColourAndText) {
  screen_.At(5, 10) = Cell{'A', 0x1E};  // yellow on blue
  EXPECT_EQ(Render(), "\x1b[5;10H\x1b[93;44mA");
  // The pen is still yellow on blue; the cell beside needs no move.
  screen_.At(5, 10) = Cell{'B', 0x1E};
  screen_.At(5, 11) = Cell{'C', 0x1E};
  EXPECT_EQ(Render(), "\x1b[5;10HBC");
}

TEST_F(FrameWriterTest, OnlyTheChangedSgrParametersAreSent) {
  screen_.At(2, 1) = Cell{'x', 0x17};  // background only
  screen_.At(2, 2) = Cell{'y', 0x1F};  // then foreground only
  screen_.At(2, 3) = Cell{'z', 0x9F};  // then blink on
  screen_.At(2, 4) = Cell{'w', 0x1F};  // and off again
  EXPECT_EQ(Render(), "\x1b[2;1H\x1b[44mx\x1b[97my\x1b[5mz\x1b[25mw");
}

TEST_F(FrameWriterTest, RunsOnSeveralRowsMoveAbsolutely) {
  screen_.At(1, 80) = Cell{'a', 0x07};
  screen_.At(2, 1) = Cell{'b', 0x07};  // autowrap is off: a move, not a wrap
  screen_.At(25, 79) = Cell{'c', 0x07};
  screen_.At(25, 80) = Cell{'d', 0x07};
  EXPECT_EQ(Render(), "\x1b[1;80Ha\x1b[2;1Hb\x1b[25;79Hcd");
}

TEST_F(FrameWriterTest, Cp437BecomesUtf8Glyphs) {
  screen_.At(1, 1) = Cell{0x00, 0x07};  // code 0 shows as a blank...
  screen_.At(1, 2) = Cell{0x01, 0x07};
  screen_.At(1, 3) = Cell{0x1F, 0x07};
  screen_.At(1, 4) = Cell{0x7F, 0x07};
  screen_.At(1, 5) = Cell{0x84, 0x07};
  screen_.At(1, 6) = Cell{0xC9, 0x07};
  screen_.At(1, 7) = Cell{0xDB, 0x07};
  screen_.At(1, 8) = Cell{0xE1, 0x07};
  // ...but it is a change of the cell all the same.
  EXPECT_EQ(Render(), "\x1b[1;1H ☺▼⌂ä╔█ß");
}

TEST_F(FrameWriterTest, CursorFollowsTheScreen) {
  screen_.Locate(3, 4);
  screen_.ShowCursor(true);  // the default shape: an underline
  EXPECT_EQ(Render(), "\x1b[3 q\x1b[3;4H\x1b[?25h");
  EXPECT_EQ(Render(), "");
  // Drawing hides the cursor meanwhile and puts it back after.
  screen_.At(10, 10) = Cell{'q', 0x07};
  EXPECT_EQ(Render(), "\x1b[?25l\x1b[10;10Hq\x1b[3;4H\x1b[?25h");
  screen_.SetCursorShape(0, 7);  // a block
  EXPECT_EQ(Render(), "\x1b[1 q");
  screen_.ShowCursor(false);
  EXPECT_EQ(Render(), "\x1b[?25l");
}

TEST_F(FrameWriterTest, InvalidateSendsEverythingAgain) {
  screen_.At(7, 7) = Cell{'k', 0x4E};
  Render();
  writer_.Invalidate();
  const std::string full = Render();
  ASSERT_TRUE(full.starts_with(kFullFramePrefix));
  EXPECT_EQ(full.substr(kFullFramePrefix.size(), 11), "\x1b[0;37;40m ");
  // Cell after cell without moves; only the colours change.
  EXPECT_NE(full.find("  \x1b[93;41mk\x1b[37;40m  "), std::string::npos);
  // Autowrap is off: one move at the start of each further row, no more.
  const std::string cells = full.substr(kFullFramePrefix.size());
  EXPECT_EQ(std::count(cells.begin(), cells.end(), 'H'), kScreenRows - 1);
  EXPECT_NE(cells.find("\x1b[25;1H"), std::string::npos);
  EXPECT_EQ(std::count(full.begin(), full.end(), ' '), kScreenCells - 1);
}

struct ColourCase {
  std::uint8_t attr;
  const char* sgr;  // as the first cell of a full frame sets it
};

class ColourMappingTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourMappingTest, AttributeToSgr) {
  CellScreen screen;
  for (Cell& cell : screen.Cells()) cell = Cell{'#', GetParam().attr};
  FrameWriter writer;
  std::string out;
  writer.Render(screen, out);
  ASSERT_TRUE(out.starts_with(kFullFramePrefix));
  EXPECT_EQ(out.substr(kFullFramePrefix.size(),
                       out.find('#') - kFullFramePrefix.size()),
            GetParam().sgr);
}

// DOS colours: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 white,
// 8-15 their bright forms; ANSI has red and blue (and cyan and brown) the
// other way round.
INSTANTIATE_TEST_SUITE_P(
    DosColours, ColourMappingTest,
    ::testing::Values(
        ColourCase{0x00, "\x1b[0;30;40m"}, ColourCase{0x01, "\x1b[0;34;40m"},
        ColourCase{0x02, "\x1b[0;32;40m"}, ColourCase{0x03, "\x1b[0;36;40m"},
        ColourCase{0x04, "\x1b[0;31;40m"}, ColourCase{0x05, "\x1b[0;35;40m"},
        ColourCase{0x06, "\x1b[0;33;40m"}, ColourCase{0x07, "\x1b[0;37;40m"},
        ColourCase{0x08, "\x1b[0;90;40m"}, ColourCase{0x09, "\x1b[0;94;40m"},
        ColourCase{0x0A, "\x1b[0;92;40m"}, ColourCase{0x0B, "\x1b[0;96;40m"},
        ColourCase{0x0C, "\x1b[0;91;40m"}, ColourCase{0x0D, "\x1b[0;95;40m"},
        ColourCase{0x0E, "\x1b[0;93;40m"}, ColourCase{0x0F, "\x1b[0;97;40m"},
        ColourCase{0x10, "\x1b[0;30;44m"}, ColourCase{0x20, "\x1b[0;30;42m"},
        ColourCase{0x30, "\x1b[0;30;46m"}, ColourCase{0x40, "\x1b[0;30;41m"},
        ColourCase{0x50, "\x1b[0;30;45m"}, ColourCase{0x60, "\x1b[0;30;43m"},
        ColourCase{0x70, "\x1b[0;30;47m"},
        // Bit 7 blinks (the program's AlertColour 26: blinking light green).
        ColourCase{0x9A, "\x1b[0;92;44;5m"},
        ColourCase{0xCE, "\x1b[0;93;41;5m"}),
    [](const ::testing::TestParamInfo<ColourCase>& info) {
      return "Attribute" + std::to_string(info.param.attr);
    });

TEST(MonochromeWriterTest, BrightIsBoldLightBackgroundIsReverse) {
  CellScreen screen;
  screen.At(1, 1) = Cell{'a', 0x07};
  screen.At(1, 2) = Cell{'b', 0x0F};
  screen.At(1, 3) = Cell{'c', 0x70};
  screen.At(1, 4) = Cell{'d', 0x87};
  FrameWriter writer(WriterOptions{.monochrome = true});
  std::string out;
  writer.Render(screen, out);
  EXPECT_TRUE(
      out.starts_with(std::string(kFullFramePrefix) +
                      "\x1b[0ma\x1b[1mb\x1b[22;7mc\x1b[27;5md\x1b[25m "))
      << out.substr(0, 60);
}

TEST(TooSmallNoticeTest, AsksForTheSizeInLinesThatFit) {
  const std::string wide = TooSmallNotice(24, 80);
  EXPECT_NE(
      wide.find("\x1b[1;1HBitte das Terminal auf mindestens 80 x 25 Zeichen "
                "vergrößern.\x1b[2;1H(jetzt 80 x 24)"),
      std::string::npos);
  const std::string narrow = TooSmallNotice(10, 30);
  EXPECT_NE(
      narrow.find("\x1b[1;1HBitte das Terminal auf\x1b[2;1Hmindestens 80 x 25 "
                  "Zeichen\x1b[3;1Hvergrößern.\x1b[4;1H(jetzt 30 x 10)"),
      std::string::npos)
      << narrow;
  // Never below the window's last row.
  EXPECT_EQ(TooSmallNotice(2, 30).find("\x1b[3;1H"), std::string::npos);
}

}  // namespace
}  // namespace ddz

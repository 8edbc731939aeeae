/*
 * Checks the two palettes and the start of the program up to its title screen. Most of the title
 * tests run the program with no key scripted, so that it throws ScriptExhausted where it waits at
 * the title and leaves the screen and the files as they are at that moment. Text and colours are
 * then read back by row, column and length, counted from 1. Tests of the monochrome screen have to
 * call UseMonochrome() before the program runs.
 */
#include "app/startup.h"

#include "os/cp437.h"
#include "os/runtime_error.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

class StartupTest : public ScreenTest {};

TEST_F(StartupTest, PaletteOfBothSchemes) {
  const Palette colour = Palette::Colour();
  EXPECT_EQ(colour.blue, 1);
  EXPECT_EQ(colour.brown, 6);
  EXPECT_EQ(colour.light_green, 10);
  EXPECT_EQ(colour.bright_white, 15);
  EXPECT_EQ(colour.alert, 26);
  const Palette mono = Palette::Monochrome();
  // Both arrays are paired by index alone, so a new palette entry has to go to the same place in
  // each, and the loop bound 17 has to grow with them.
  const int expected[] = {0,  0,  7,  7,  0,  0,  0,  7, 15,
                          15, 15, 15, 15, 15, 15, 15, 23};
  const int actual[] = {mono.black,        mono.blue,          mono.green,
                        mono.cyan,         mono.red,           mono.magenta,
                        mono.brown,        mono.white,         mono.grey,
                        mono.light_blue,   mono.light_green,   mono.light_cyan,
                        mono.light_red,    mono.light_magenta, mono.yellow,
                        mono.bright_white, mono.alert};
  for (int i = 0; i < 17; ++i)
    EXPECT_EQ(actual[i], expected[i]) << "entry " << i;
}

TEST_F(StartupTest, DisplayModeFollowsTheAdapter) {
  EXPECT_EQ(s().display_mode, "");
  // One call has to change both the mode text and the palette; 23 is the monochrome alert of the
  // test above.
  UseMonochrome();
  EXPECT_EQ(s().display_mode, "SchwarzWeiss");
  EXPECT_EQ(s().pal.alert, 23);
}

TEST_F(StartupTest, TitleScreenOnAColourScreen) {
  EXPECT_THROW(RunProgram(s()), ScriptExhausted);  // waiting at the title
  EXPECT_TRUE(ColoursAre(1, 1, 80, 7, 1));         // the screen is blue
  EXPECT_EQ(Text(4, 12, 1), "╔");
  EXPECT_EQ(Text(16, 65, 1), "╝");
  // 54 cells are columns 12 to 65, from one corner of the frame to the other.
  EXPECT_TRUE(ColoursAre(4, 12, 54, 10, 4));  // light green frame on red
  EXPECT_EQ(Text(5, 25, 25), " V U V A Z A Z O V A V   ");
  EXPECT_TRUE(ColoursAre(5, 25, 25, 14, 4));
  EXPECT_EQ(Text(6, 27, 11), "        die");
  for (int i = 0; i < 3; ++i) {
    // The logo is kept as code page 437 bytes while Text() gives UTF-8, so the row is converted
    // before the comparison.
    EXPECT_EQ(Text(8 + i, 27, 23), Cp437ToUtf8(TitleLogo()[i]));
    EXPECT_TRUE(ColoursAre(8 + i, 27, 23, 9, 4));
  }
  EXPECT_EQ(Text(12, 27, 22), "  DISKETTENVERWALTUNG ");
  EXPECT_EQ(Text(13, 27, 18), "    Version  2.00a");
  EXPECT_EQ(Text(21, 23, 26), "    Weiter mit einer Taste");
  EXPECT_TRUE(ColoursAre(21, 23, 26, 15, 1));  // below the window, on blue
  // The shadow is looked for one row below the frame, which ends in row 16, and in the two columns
  // right of its edge at 65.
  EXPECT_TRUE(ColoursAre(17, 14, 53, 8, 0));   // the shadow
  EXPECT_TRUE(ColoursAre(5, 66, 2, 8, 0));
}

// The title waits for a key anyway: the label definition files are written
// once its frame is on the terminal, so that the start shows at once.
TEST_F(StartupTest, TheTitleIsShownBeforeTheLabelFilesAreWritten) {
  int frames = 0;
  bool title_without_files = false;
  // Only the first frame is judged, since the files may exist by a later one. The flag starts as
  // false, so the test also fails when no frame is presented at all.
  backend_.on_present = [&](const CellScreen&) {
    if (++frames == 1) {
      title_without_files = Text(12, 27, 22) == "  DISKETTENVERWALTUNG " &&
                            !FileExists("Labdefli.dat") &&
                            !FileExists("LabInh1.DAT");
    }
  };
  EXPECT_THROW(RunProgram(s()), ScriptExhausted);  // waiting at the title
  EXPECT_TRUE(title_without_files);
  // The run stopped at the wait for a key, so the files were written after the first frame and
  // before that wait.
  EXPECT_TRUE(FileExists("Labdefli.dat"));
  EXPECT_TRUE(FileExists("DruckDef.DAT"));
}

TEST_F(StartupTest, LogoRowsAreBlockGraphicsOf23Characters) {
  for (const std::string& row : TitleLogo()) {
    EXPECT_EQ(row.size(), 23u);
    for (char c : row) {
      // Where char is signed, 0xDB would be negative and equal none of the codes below without
      // this cast.
      const auto code = static_cast<unsigned char>(c);
      EXPECT_TRUE(code == ' ' || code == 0xDB || code == 0xDF || code == 0xDC)
          << code;
    }
  }
}

TEST_F(StartupTest, MonochromeTitleScreen) {
  UseMonochrome();
  EXPECT_THROW(RunProgram(s()), ScriptExhausted);
  EXPECT_TRUE(ColoursAre(1, 1, 80, 7, 0));
  EXPECT_TRUE(ColoursAre(5, 25, 25, 15, 0));
  EXPECT_TRUE(ColoursAre(17, 14, 53, 7, 0));
}

TEST_F(StartupTest, AClickContinuesLikeAKey) {
  // Column 10 lies left of the frame, which starts at column 12: a click need not hit the window.
  Click(10, 10);
  // Whatever follows the title screen, it is no longer shown.
  try {
    // The program may return, run out of script or exit here; another exception still fails the
    // test.
    RunProgram(s());
  } catch (const ScriptExhausted&) {
  } catch (const ProgramExit&) {
  }
  EXPECT_NE(Text(12, 27, 22), "  DISKETTENVERWALTUNG ");
}

}  // namespace
}  // namespace ddz

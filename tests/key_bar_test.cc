/*
 * Draws the key bar for various contexts and compares the characters and colours on the screen
 * with a table of hints and with separate checks of titles and blanked areas. Most tests that look
 * for untouched cells first fill the screen with a pattern the bar doesn't use. Contexts are
 * passed in CP437, while the expected texts stay in UTF-8, as Text() returns them. The colours and
 * the cursor position that ShowKeyBar leaves behind are checked too, since later output starts
 * from them.
 */
#include "ui/key_bar.h"

#include <string>
#include <vector>

#include "os/cp437.h"
#include "os/testing/headless.h"
#include "support/screen_test.h"
#include "ui/input.h"

namespace ddz {
namespace {

class KeyBarTest : public ScreenTest {
 protected:
  // Fills 25 rows of 80 cells with x in colours 2 and 4, a pair that no expectation below uses, so
  // an untouched cell differs from a drawn one in both character and colour.
  void FillScreen() {
    s().Color(2, 4);
    for (int row = 1; row <= 25; ++row)
      s().PrintAt(row, 1, std::string(80, 'x'));
  }
};

struct Colours {
  int fg, bg;
};

// One hint of a context: caption and text, with the colours of both
// schemes.
struct HintCase {
  std::string context;  // UTF-8
  // Where the caption begins. The text follows without a gap, so its leading spaces are cells of
  // its own.
  int row, col;
  std::string caption, text;  // UTF-8
  Colours key_colour, text_colour, key_mono, text_mono;
};

// The bar pairs serve the contexts at the foot of the screen, the list pairs AusListe and
// SuchListe. In monochrome a list hint has one pair for both caption and text.
constexpr Colours kBarKey{7, 1}, kBarText{15, 1}, kMonoKey{7, 0},
    kMonoText{15, 0}, kListKey{12, 3}, kListText{15, 3}, kListMono{15, 0};

// clang-format off
std::vector<HintCase> Hints() {
  // The F10 hint of Ändern is the one row with a text colour of its own, 14 instead of 15; in
  // monochrome it looks like the rest.
  return {
      {"SuchAend", 21, 4, "<DOWN>", " Vorwärts", kBarKey, kBarText, kMonoKey, kMonoText},
      {"SuchAend", 21, 43, "< F3 >", " Löschen ", kBarKey, kBarText, kMonoKey, kMonoText},
      {"SuchAend", 22, 61, "< F4 >", " Suchen ", kBarKey, kBarText, kMonoKey, kMonoText},
      {"Suchen", 22, 5, "<  UP  >", "   Zurück", kBarKey, kBarText, kMonoKey, kMonoText},
      {"Suchen", 21, 55, "<  ESC  >", "   Beenden", kBarKey, kBarText, kMonoKey, kMonoText},
      {"Ändern", 21, 60, "< ESC >", "  Beenden", kBarKey, kBarText, kMonoKey, kMonoText},
      {"Ändern", 22, 60, "< F10 >", "  Sichern", kBarKey, {14, 1}, kMonoKey, {15, 0}},
      {"MEingabe", 22, 55, "< F5 >", "  Feld kopieren", kBarKey, kBarText, kMonoKey, kMonoText},
      {"MEingabe", 21, 55, "< UP >", "  Feld zurück", kBarKey, kBarText, kMonoKey, kMonoText},
      {"Listen", 23, 32, "< ESC >", "  Beenden", kBarKey, kBarText, kMonoKey, kMonoText},
      {"Listen", 22, 60, "<  UP  >", "   Zurück", kBarKey, kBarText, kMonoKey, kMonoText},
      {"AusListe", 17, 14, "< DOWN >", "  Fenster vorwärts  ", kListKey, kListText, kListMono, kListMono},
      {"AusListe", 18, 14, "<  F2  >", "  Liste Drucken  ", kListKey, kListText, kListMono, kListMono},
      {"SuchListe", 20, 32, "<  F3  >", "  Liste Löschen ", kListKey, kListText, kListMono, kListMono},
      {"SuchListe", 20, 4, "<  F2  >", "  Liste Drucken  ", kListKey, kListText, kListMono, kListMono},
  };
}
// clang-format on

TEST_F(KeyBarTest, HintsInBothSchemes) {
  // Colour has to come first, because UseMonochrome() is not undone within the loop.
  for (bool mono : {false, true}) {
    if (mono) UseMonochrome();
    for (const HintCase& h : Hints()) {
      SCOPED_TRACE(h.context + " " + h.caption + (mono ? " mono" : " colour"));
      // Filled again for each hint, so that nothing drawn for the previous one can satisfy the
      // checks.
      FillScreen();
      ShowKeyBar(s(), Utf8ToCp437(h.context));
      const Colours key = mono ? h.key_mono : h.key_colour;
      const Colours text = mono ? h.text_mono : h.text_colour;
      const int caption_length =
          static_cast<int>(Utf8ToCp437(h.caption).size());
      // Counted in CP437, where a byte is a screen cell: " Vorwärts" takes 9 cells but 10 bytes in
      // UTF-8, which would shift the comparison.
      const int text_length = static_cast<int>(Utf8ToCp437(h.text).size());
      EXPECT_EQ(Text(h.row, h.col, caption_length), h.caption);
      EXPECT_TRUE(ColoursAre(h.row, h.col, caption_length, key.fg, key.bg));
      EXPECT_EQ(Text(h.row, h.col + caption_length, text_length), h.text);
      EXPECT_TRUE(ColoursAre(h.row, h.col + caption_length, text_length,
                             text.fg, text.bg));
    }
  }
}

TEST_F(KeyBarTest, TitlesAndBlankedAreas) {
  FillScreen();
  ShowKeyBar(s(), "Ändern"_cp);
  EXPECT_EQ(Text(21, 34, 15), "  Ä N D E R N  ");
  EXPECT_TRUE(ColoursAre(21, 34, 15, 0, 2));
  // Rows 21 and 22 from column 4 to 75 are blanked in the key colour.
  EXPECT_EQ(Text(21, 1, 3), "xxx");
  // Column 76 still holds its x, which fixes the right edge of the blanked area at 75.
  EXPECT_EQ(Text(22, 76, 5), "xxxxx");
  EXPECT_EQ(Text(22, 40, 15), std::string(15, ' '));
  EXPECT_TRUE(ColoursAre(22, 40, 15, 7, 1));
  EXPECT_EQ(Text(20, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(Text(23, 1, 80), std::string(80, 'x'));
  // The colours of the last hint stay current.
  EXPECT_EQ(screen().Foreground(), 14);
  EXPECT_EQ(screen().Background(), 1);

  FillScreen();
  ShowKeyBar(s(), "Suchen");
  EXPECT_EQ(Text(21, 32, 15), "  S U C H E N  ");
  EXPECT_TRUE(ColoursAre(21, 32, 15, 0, 2));
  EXPECT_EQ(Text(22, 40, 5), "xxxxx");  // nothing blanked

  FillScreen();
  ShowKeyBar(s(), "Listen");
  // These checks bound the area blanked for Listen: row 22 from column 1, row 23 as far as column
  // 79, with column 80 of row 22 and all of row 24 untouched.
  EXPECT_EQ(Text(22, 1, 4), "    ");
  EXPECT_EQ(Text(23, 70, 10), std::string(10, ' '));
  EXPECT_TRUE(ColoursAre(23, 70, 10, 7, 1));
  EXPECT_EQ(Text(22, 80, 1), "x");
  EXPECT_EQ(Text(24, 1, 80), std::string(80, 'x'));

  FillScreen();
  ShowKeyBar(s(), "SuchAend");
  // One string covers both sides of the edge: column 75 is blanked, 76 is not.
  EXPECT_EQ(Text(22, 75, 2), " x");
  // SuchAend leaves the key colour current.
  EXPECT_EQ(screen().Foreground(), 7);
  EXPECT_EQ(screen().Background(), 1);
}

TEST_F(KeyBarTest, MonochromeTitle) {
  UseMonochrome();
  ShowKeyBar(s(), "Suchen");
  EXPECT_EQ(Fg(21, 32), 0);
  EXPECT_NE(Bg(21, 32),
            0);  // black on bright white (as bright as a background gets)
  // Drawn over the Suchen bar without a fill, as just the colours left current are looked at.
  ShowKeyBar(s(), "AusListe");
  EXPECT_EQ(screen().Foreground(), 15);
  EXPECT_EQ(screen().Background(), 0);
}

TEST_F(KeyBarTest, HintTextEndsTheLine) {
  ShowKeyBar(s(), "MEingabe");  // last hint: (21, 55)
  // Ending the line takes the cursor from row 21 to the start of row 22, so whatever is printed
  // next without a Locate begins there.
  EXPECT_EQ(screen().CursorRow(), 22);
  EXPECT_EQ(screen().CursorCol(), 1);
}

// A context no screen has is a slip in the program: the test build stops
// at it instead of drawing nothing unseen.
TEST_F(KeyBarTest, UnknownContextFailsLoudly) {
  // The threadsafe style starts the test program afresh for each death check instead of going on
  // from a bare fork, which is slower but doesn't depend on other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The UTF-8 spelling of Ändern is not the program's CP437 one.
  for (std::string context : {"", "suchaend", "Andern", "Ändern", "Liste"}) {
    SCOPED_TRACE(context);
    // Names must match exactly: wrong case and the shortened "Liste" fail like the empty one. With
    // NDEBUG set, the macro just runs the call and expects no death.
    EXPECT_DEBUG_DEATH(ShowKeyBar(s(), context), "unknown context");
  }
}

}  // namespace
}  // namespace ddz

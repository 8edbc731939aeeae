/*
 * Feeds typed keys to LineInput and checks the text returned, the cells echoed on the screen, the
 * cursor and the beeps.
 */
#include "ui/line_input.h"

#include "os/cp437.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

class LineInputTest : public ScreenTest {};

// The two backspaces leave "Üb"; the cursor, function, Esc and Tab keys add nothing and do not
// beep. Three characters from column 20 put the cursor at 23.
TEST_F(LineInputTest, EchoesAndEditsInTheCurrentColours) {
  s().Color(14, 4);
  s().Locate(7, 20);
  Type("Über");
  Keys({"BKSPACE", "BKSPACE", "LEFT", "F1", "ESC", "TAB", "s", "CR"});
  EXPECT_EQ(LineInput(s()), "Übs"_cp);
  EXPECT_EQ(Text(7, 20, 5), "Übs  ");
  EXPECT_TRUE(ColoursAre(7, 20, 4, 14, 4));  // the erased cell too
  EXPECT_EQ(screen().CursorRow(), 7);
  EXPECT_EQ(screen().CursorCol(), 23);
  EXPECT_EQ(backend_.beeps, 0);
}

TEST_F(LineInputTest, EnterAloneAndBackspaceOnEmpty) {
  s().Locate(3, 3);
  Keys({"BKSPACE", "CR"});
  EXPECT_EQ(LineInput(s()), "");
  EXPECT_EQ(screen().CursorCol(), 3);
}

TEST_F(LineInputTest, KeysBeyondTheMaximumBeep) {
  s().Locate(1, 1);
  Type("abcd");
  Keys({"CR"});
  EXPECT_EQ(LineInput(s(), 3), "abc");
  EXPECT_EQ(Text(1, 1, 4), "abc ");
  EXPECT_EQ(backend_.beeps, 1);
}

// "a" and "b" fill columns 79 and 80 and "c" wraps to row 6. Erasing "c" and "b" must lead back
// up, so that "Z" lands in column 80.
TEST_F(LineInputTest, BackspaceAcrossTheRowEnd) {
  s().Locate(5, 79);
  Type("abc");
  Keys({"BKSPACE", "BKSPACE", "Z", "CR"});
  EXPECT_EQ(LineInput(s()), "aZ");
  EXPECT_EQ(Text(5, 79, 2), "aZ");
  EXPECT_EQ(Text(6, 1, 1), " ");
}

}  // namespace
}  // namespace ddz

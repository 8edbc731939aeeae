/*
 * Draws windows, boxes and frames on a test screen and reads characters and colours back cell by
 * cell, then checks saving and loading of the screen in memory, in a cell buffer and in an image
 * file. The drawing calls take left column, top row, right column and bottom row, while the checks
 * take row, column and width. Drawing uses the colours set by the last Color call, so the order of
 * Color and the drawing call matters.
 */
#include "ui/screen_primitives.h"

#include "os/cp437.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

class ScreenPrimitivesTest : public ScreenTest {};

TEST_F(ScreenPrimitivesTest, WindowHasFrameInsideAndShadowOverOldText) {
  // The rows are filled before Color is called, so the old text is 7 on 0. That makes the edge of
  // the shadow, 8 on 0, visible in the checks.
  for (int row = 1; row <= 24; ++row) s().PrintAt(row, 1, std::string(80, 'x'));
  s().Color(9, 4);
  OpenWindow(s(), 10, 9, 70, 14);
  EXPECT_EQ(Text(9, 10, 1), "╔");
  EXPECT_EQ(Text(9, 70, 1), "╗");
  EXPECT_EQ(Text(14, 10, 1), "╚");
  EXPECT_EQ(Text(14, 70, 1), "╝");
  EXPECT_EQ(Text(12, 11, 59), std::string(59, ' '));
  EXPECT_TRUE(ColoursAre(12, 10, 61, 9, 4));
  // The shadow: columns 71-72 of rows 10-14 and row 15 from 12 to 72.
  EXPECT_EQ(Text(9, 71, 2), "xx");
  EXPECT_TRUE(ColoursAre(9, 71, 2, 7, 0));
  for (int row = 10; row <= 14; ++row)
    EXPECT_TRUE(ColoursAre(row, 71, 2, 8, 0)) << row;
  EXPECT_EQ(Text(15, 12, 61), std::string(61, 'x'));
  EXPECT_TRUE(ColoursAre(15, 12, 61, 8, 0));
  EXPECT_TRUE(ColoursAre(15, 11, 1, 7, 0));
  EXPECT_TRUE(ColoursAre(15, 73, 1, 7, 0));
  EXPECT_EQ(s().screen.Foreground(), 8);  // the shadow colours stay current
  EXPECT_EQ(s().screen.Background(), 0);
}

TEST_F(ScreenPrimitivesTest, ShadowShowsTheFrameOfAWindowBelow) {
  s().Color(15, 1);
  OpenWindow(s(), 10, 5, 30, 10);
  s().Color(14, 4);
  // This window's shadow covers columns 29 and 30 of rows 4 to 8 and columns 7 to 30 of row 9. It
  // therefore crosses the top right corner and the left edge of the first window, where only the
  // colours may change.
  OpenWindow(s(), 5, 3, 28, 8);  // its shadow falls on the first window's frame
  EXPECT_EQ(Text(5, 29, 2), "═╗");
  EXPECT_TRUE(ColoursAre(5, 29, 2, 8, 0));
  EXPECT_EQ(Text(9, 10, 1), "║");
  EXPECT_TRUE(ColoursAre(9, 7, 24, 8, 0));
}

// A box ends one column before its right value: 10 to 20 fills columns 10 to 19. Its shadow takes
// columns 20 and 21, where a window with the same values would have it in 21 and 22.
TEST_F(ScreenPrimitivesTest, BoxShadowStartsOneColumnFurtherLeft) {
  for (int row = 1; row <= 24; ++row) s().PrintAt(row, 1, std::string(80, 'o'));
  s().Color(0, 2);
  OpenBox(s(), 10, 5, 20, 8);
  EXPECT_EQ(Text(5, 10, 10), std::string(10, ' '));
  EXPECT_EQ(Text(5, 20, 1), "o");
  EXPECT_TRUE(ColoursAre(5, 20, 2, 7, 0));
  EXPECT_TRUE(ColoursAre(6, 20, 2, 8, 0));
  EXPECT_TRUE(ColoursAre(9, 12, 10, 8, 0));
  EXPECT_TRUE(ColoursAre(9, 22, 1, 7, 0));
}

TEST_F(ScreenPrimitivesTest, MonochromeShadowIsWhiteOnBlack) {
  UseMonochrome();
  s().Color(0, 7);
  OpenWindow(s(), 2, 2, 10, 5);
  EXPECT_TRUE(ColoursAre(3, 11, 2, 7, 0));
}

TEST_F(ScreenPrimitivesTest, FrameStyles) {
  struct Case {
    int style;
    const char* corners_and_edges;  // tl top tr left right bl bottom br
  };
  const Case cases[] = {{1, "╔═╗║║╚═╝"},
                        {2, "┌─╖│║╘═╝"},
                        {3, "┌─┐││└─┘"},
                        {4, "╒═╕││╘═╛"},
                        {5, "╓─╖║║╙─╜"}};
  // Each style is drawn over the one before without clearing, so all eight sampled cells must be
  // rewritten every time.
  for (const Case& c : cases) {
    DrawFrame(s(), 1, 1, 5, 4, c.style);
    std::string seen = Text(1, 1, 1) + Text(1, 2, 1) + Text(1, 5, 1) +
                       Text(2, 1, 1) + Text(2, 5, 1) + Text(4, 1, 1) +
                       Text(4, 3, 1) + Text(4, 5, 1);
    EXPECT_EQ(seen, c.corners_and_edges) << "style " << c.style;
  }
}

TEST_F(ScreenPrimitivesTest, FrameStyleZeroWritesCodeZeroInCurrentColours) {
  s().PrintAt(3, 3, "abc");
  s().Color(14, 5);
  DrawFrame(s(), 2, 2, 6, 4, 0);
  EXPECT_EQ(screen().At(2, 2).ch, 0);
  EXPECT_EQ(screen().At(4, 6).ch, 0);
  EXPECT_EQ(screen().At(3, 2).ch, 0);
  EXPECT_TRUE(ColoursAre(2, 2, 5, 14, 5));
  EXPECT_EQ(Text(3, 3, 3), "abc");  // the inside is untouched
}

TEST_F(ScreenPrimitivesTest, SaveRestoreKeepsOnlyTheSecondSaveAndNeverRow25) {
  s().PrintAt(1, 1, "first");
  SaveRestoreScreen(s(), 1);
  s().PrintAt(1, 1, "secnd");
  SaveRestoreScreen(s(), 1);
  s().PrintAt(1, 1, "third");
  // Written after both saves, so it survives only if the restore leaves row 25 alone.
  s().PrintAt(25, 1, "row25");
  SaveRestoreScreen(s(), 0);
  EXPECT_EQ(Text(1, 1, 5), "secnd");
  EXPECT_EQ(Text(25, 1, 5), "row25");
}

TEST_F(ScreenPrimitivesTest, LinearCopyContinuesOnTheNextRow) {
  s().PrintAt(7, 75, "ABCDEFGHIJ");  // wraps onto row 8
  std::vector<Cell> buffer(631);
  // Column 74 and row 6 count from 0 here, while PrintAt counts from 1, so both mean the cell of
  // the A. Six cells fit before the row ends, which puts G at index 6.
  CopyScreenToBuffer(s(), 74, 6, 10, 2, buffer);
  EXPECT_EQ(buffer[0].ch, 'A');
  EXPECT_EQ(buffer[6].ch, 'G');  // row 8, column 1
  s().Cls();
  CopyBufferToScreen(s(), 74, 6, 10, 2, buffer);
  EXPECT_EQ(Text(7, 75, 6), "ABCDEF");
  EXPECT_EQ(Text(8, 1, 4), "GHIJ");
}

TEST_F(ScreenPrimitivesTest, ScreenImageFileByteForByte) {
  s().Color(14, 4);
  s().PrintAt(1, 1, "Ä"_cp);
  std::string name;
  SaveScreenToFile(s(), name, 0);
  EXPECT_EQ(name, "Bild.0");
  const std::string image = ReadFile("Bild.0");
  ASSERT_EQ(image.size(), 4007u);
  // The header holds the marker, the segment B800h, the offset 0 and the length 0FA0h, low byte
  // first. That length is 4000, two bytes for each of 80 x 25 cells, and 7 more make 4007. The
  // explicit 7 is needed because the string contains zero bytes.
  EXPECT_EQ(image.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7));
  EXPECT_EQ(static_cast<unsigned char>(image[7]), 0x8E);  // Ä
  // The attribute is background times 16 plus foreground: 4 x 16 + 14 = 4Eh.
  EXPECT_EQ(static_cast<unsigned char>(image[8]), 0x4E);  // yellow on red
  s().Cls();
  std::string load_name;
  LoadScreenFromFile(s(), load_name, 0);
  EXPECT_EQ(Text(1, 1, 1), "Ä");
  EXPECT_EQ(Attr(1, 1), 0x4E);
}

TEST_F(ScreenPrimitivesTest, ScreenImageNamesAndMonochromeSegment) {
  UseMonochrome();
  std::string name = "HELP.TXT";
  SaveScreenToFile(s(), name, 3);
  // The number replaces the extension, and the resulting name is handed back through the argument.
  EXPECT_EQ(name, "HELP.3");
  EXPECT_EQ(ReadFile("HELP.3").substr(1, 2), std::string("\x00\xB0", 2));
}

// The refusal must come before any cell is changed, so the old text stays. In the second file the
// literal is split after 1F, because a following B would be read as another hex digit.
TEST_F(ScreenPrimitivesTest, AFileWithoutTheImageHeaderIsNotLoaded) {
  s().PrintAt(1, 1, "keep");
  WriteFile("Bild.0", std::string(4007, 'x'));  // no FDh marker
  std::string name;
  EXPECT_EQ(ErrorNumberOf([&] { LoadScreenFromFile(s(), name, 0); }), 54);
  EXPECT_EQ(Text(1, 1, 4), "keep");
  // The header's length decides how much is copied: 3 bytes are one cell
  // and the character of the next.
  WriteFile("Bild.0", std::string("\xFD\x00\xB8\x00\x00\x03\x00", 7) +
                          "A\x1F"
                          "Bzzzz");
  // The bytes A, 1F and B are copied: cell 1 gets character and colour, cell 2 only its character
  // and keeps 07. The z bytes lie beyond the length and are ignored, so "keep" becomes "ABep".
  LoadScreenFromFile(s(), name, 0);
  EXPECT_EQ(Text(1, 1, 4), "ABep");
  EXPECT_EQ(Attr(1, 1), 0x1F);
  EXPECT_EQ(Attr(1, 2), 0x07);
}

TEST_F(ScreenPrimitivesTest, LoadingAMissingImageIsError53) {
  std::string name;
  EXPECT_EQ(ErrorNumberOf([&] { LoadScreenFromFile(s(), name, 7); }), 53);
}

}  // namespace
}  // namespace ddz

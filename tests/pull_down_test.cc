/*
 * Drives the pull-down list with scripted keys and clicks and checks what it returns and what it
 * draws. Input is queued first, then PullDown runs until a key or click ends it, handing back the
 * item in index_, the key in key_ and the position in row_ and column_. These members are shared
 * by successive runs within a test, so the position has to be set back before a further run. Where
 * the drawing itself is checked, the script is left to run out, and the exception ends the wait
 * with the list still on the screen.
 */
#include "ui/pull_down.h"

#include <array>
#include <vector>

#include "os/runtime_error.h"
#include "support/screen_test.h"
#include "ui/input.h"

namespace ddz {
namespace {

// A list of five from row 4, column 10 with separators at 2 and 4, drawn in
// Black on Green with the highlight Yellow on Magenta.
class PullDownTest : public ScreenTest {
 protected:
  PullDownTest() {
    // Items count from 1 and element 0 is unused. Item i stands on row 4 + i - 1, so item 3 is on
    // row 6 and item 5 on row 8.
    items_ = {"", " Eins ", "", " Drei ", "", " Fuenf", "", ""};
  }

  void Run() {
    PullDown(s(), 5, items_, column_, key_, row_, 0, 2, 14, 5, index_, 1);
  }

  std::array<std::string, 8> items_;
  int column_ = 10;
  int row_ = 4;
  int index_ = 0;
  std::string key_;
};

TEST_F(PullDownTest, CursorKeysWrapAndSkipSeparators) {
  struct Case {
    std::vector<std::string_view> keys;
    int index;
    int row;
  };
  const Case cases[] = {
      {{"CR"}, 1, 4},
      {{"DOWN", "CR"}, 3, 6},                  // skips the separator at 2
      {{"DOWN", "DOWN", "CR"}, 5, 8},          // and the one at 4
      {{"DOWN", "DOWN", "DOWN", "CR"}, 1, 4},  // wraps from 5 to 1
      {{"UP", "CR"}, 5, 8},                    // wraps from 1 to 5
      {{"UP", "UP", "CR"}, 3, 6},
      {{"UP", "UP", "UP", "UP", "CR"}, 5, 8},
  };
  for (const Case& c : cases) {
    for (std::string_view k : c.keys) Keys({k});
    // index_ is not set back, because each run starts on item 1 whatever it holds: the third case
    // enters with 3 and still reaches 5 with two DOWNs.
    row_ = 4;
    column_ = 10;
    Run();
    EXPECT_EQ(index_, c.index) << c.keys.size() << " keys";
    EXPECT_EQ(row_, c.row);
    EXPECT_EQ(key_, "\r");
    EXPECT_EQ(column_, 10);
  }
}

TEST_F(PullDownTest, HighlightFollowsTheCursor) {
  Keys({"DOWN"});
  EXPECT_THROW(Run(), ScriptExhausted);
  EXPECT_EQ(Text(4, 10, 6), " Eins ");
  EXPECT_TRUE(ColoursAre(4, 10, 6, 0, 2));  // back in the item colours
  EXPECT_EQ(Text(6, 10, 6), " Drei ");
  EXPECT_TRUE(ColoursAre(6, 10, 6, 14, 5));
  EXPECT_TRUE(ColoursAre(8, 10, 6, 0, 2));
}

TEST_F(PullDownTest, EmptyItemsLeaveWhatIsDrawnUnderThem) {
  s().PrintAt(5, 10, "------");
  EXPECT_THROW(Run(), ScriptExhausted);
  EXPECT_EQ(Text(5, 10, 6), "------");
}

TEST_F(PullDownTest, ClickOnASeparatorIsIgnored) {
  Keys({"DOWN"});
  // Neither ends the list nor moves the highlight; the ESC that follows does the returning, with
  // the position of item 3 and not of the click.
  Click(7, 12);  // the separator at 4
  Keys({"ESC"});
  Run();
  EXPECT_EQ(key_, "\x1B");
  EXPECT_EQ(index_, 3);
  EXPECT_EQ(row_, 6);
  EXPECT_EQ(column_, 10);
}

// Unlike the cursor keys, a left click puts its own cell into row_ and column_, even outside the
// list. DOWN first moves the highlight to 3, which tells "item 1" apart from "unchanged".
TEST_F(PullDownTest, ClicksReturnTheClickedCell) {
  struct Case {
    int row, col;
    int index;  // expected
  };
  const Case cases[] = {
      {6, 15, 3},  // on an item: that item
      {2, 30, 1},  // above the list: item 1
      {20, 3, 3},  // below the list: index unchanged (the highlighted 3)
  };
  for (const Case& c : cases) {
    row_ = 4;
    column_ = 10;
    Keys({"DOWN"});
    Click(c.row, c.col);
    Run();
    EXPECT_EQ(key_, key::kMouseLeft);
    EXPECT_EQ(index_, c.index) << c.row;
    EXPECT_EQ(row_, c.row);
    EXPECT_EQ(column_, c.col);
  }
}

// The click is on item 3, yet index and position stay those of the highlighted item 1.
TEST_F(PullDownTest, RightClickReturnsWithoutMoving) {
  RightClick(6, 12);
  Run();
  EXPECT_EQ(key_, key::kMouseRight);
  EXPECT_EQ(index_, 1);
  EXPECT_EQ(row_, 4);
  EXPECT_EQ(column_, 10);
}

TEST_F(PullDownTest, FileNameListLosesLeadingBlanksOfTheChoice) {
  std::array<std::string, 4> names = {"", "  A.ETT", "  B.ETT", "  C.ETT"};
  Keys({"DOWN", "CR"});
  // A full stop in item 1 marks a list of file names. Only the chosen element is trimmed, in the
  // caller's own array.
  PullDown(s(), 3, names, column_, key_, row_, 0, 2, 14, 5, index_, 1);
  EXPECT_EQ(index_, 2);
  EXPECT_EQ(names[2], "B.ETT");
  EXPECT_EQ(names[1], "  A.ETT");
  // Without a full stop in item 1 nothing is trimmed.
  Keys({"CR"});
  row_ = 4;
  Run();
  EXPECT_EQ(items_[1], " Eins ");
}

// Three items are announced, but the array ends at index 2, so item 3 has to raise the error
// instead of being read past the end.
TEST_F(PullDownTest, ListLongerThanItsItemsIsAnIndexError) {
  std::array<std::string, 3> short_list = {"", " a ", " b "};
  Keys({"CR"});
  EXPECT_EQ(ErrorNumberOf([&] {
              PullDown(s(), 3, short_list, column_, key_, row_, 0, 2, 14, 5,
                       index_, 1);
            }),
            err::kSubscriptOutOfRange);
}

TEST_F(PullDownTest, CursorKeysOnAnEmptyListWaitOn) {
  std::array<std::string, 21> empty_list{};
  // Each round nets one step down, so 25 rounds would run past the last index, 20, if the keys
  // moved anything.
  for (int i = 0; i < 25; ++i) Keys({"UP", "DOWN", "DOWN"});
  Keys({"ESC"});
  EXPECT_EQ(ErrorNumberOf([&] {
              PullDown(s(), 0, empty_list, column_, key_, row_, 0, 2, 14, 5,
                       index_, 1);
            }),
            0);
  EXPECT_EQ(key_, "\x1B");
  EXPECT_EQ(index_, 1);
  EXPECT_EQ(row_, 4);
}

}  // namespace
}  // namespace ddz

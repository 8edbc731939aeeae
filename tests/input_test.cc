/*
 * Scripts keys and mouse events and checks what GetInput, ReadKeyName, WaitKey and
 * PollMouseButtons hand back, as well as the translation between raw keys and key names. The input
 * is queued before the call under test, so a call that waits for more than it was given ends in
 * ScriptExhausted instead of blocking. Where a test calls Get() twice, the second call has to find
 * what the first one left in the queue.
 */
#include "ui/input.h"

#include "os/cp437.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

class InputTest : public ScreenTest {
 protected:
  struct Result {
    std::string key;
    int row = 0;
    int col = 0;
  };
  // Starts from an empty key and position 0, 0, so nothing left over from an earlier call can pass
  // for a result; screen rows and columns count from 1.
  Result Get() {
    Result r;
    GetInput(s(), r.key, r.row, r.col);
    return r;
  }
};

TEST_F(InputTest, KeyReturnsAtOnceWithTheCursorWhereItWas) {
  s().Locate(7, 33);
  Keys({"CR"});
  Result r = Get();
  EXPECT_EQ(r.key, "\r");
  EXPECT_EQ(r.row, 7);
  EXPECT_EQ(r.col, 33);
  EXPECT_EQ(screen().CursorRow(), 7);
  EXPECT_EQ(screen().CursorCol(), 33);
}

TEST_F(InputTest, ExtendedKeysAreCodeZeroAndScanCode) {
  Keys({"F10", "CTRL+HOME"});
  // The explicit length keeps the leading zero byte, at which a plain literal would end. 0x44 is
  // 68 and 0x77 is 119, the codes KeyNameTable lists for F10 and CTRL+HOME.
  EXPECT_EQ(Get().key, std::string("\0\x44", 2));
  EXPECT_EQ(Get().key, std::string("\0\x77", 2));
}

TEST_F(InputTest, CtrlBNeverReachesTheCaller) {
  RawKey("\x02");
  RawKey("\x02");
  Type("x");
  EXPECT_EQ(Get().key, "x");
}

TEST_F(InputTest, KeysBufferedBehindACtrlBAreTakenWithoutWaiting) {
  // Keys that arrived in one burst sit in the buffer together; after the
  // Ctrl+B is dropped the next one is taken, no new input is waited for.
  machine_->keys().Push("\x02");
  // Both keys go straight into the buffer and nothing is scripted, so waiting for new input at
  // this point would throw ScriptExhausted.
  machine_->keys().Push("y");
  EXPECT_EQ(Get().key, "y");
}

TEST_F(InputTest, ClickReturnsButtonAndCellAfterTheRelease) {
  s().Locate(10, 10);
  Click(2, 20);
  Result r = Get();
  EXPECT_EQ(r.key, key::kMouseLeft);
  EXPECT_EQ(r.row, 2);
  EXPECT_EQ(r.col, 20);
  // A click moves the cursor from 10, 10 to the clicked cell, whereas a key leaves it in place.
  EXPECT_EQ(screen().CursorRow(), 2);
  EXPECT_EQ(screen().CursorCol(), 20);
  EXPECT_FALSE(machine_->mouse().PointerVisible());  // shown only while waiting
}

TEST_F(InputTest, RightAndMiddleButtons) {
  RightClick(5, 6);
  MiddleClick(7, 8);
  Result right = Get();
  EXPECT_EQ(right.key, key::kMouseRight);
  EXPECT_EQ(right.row, 5);
  Result middle = Get();
  EXPECT_EQ(middle.key, key::kMouseMiddle);
  EXPECT_EQ(middle.col, 8);
}

TEST_F(InputTest, WhileAButtonIsHeldNothingReturnsAndATypedKeyStaysBuffered) {
  // The key is typed between press and release, yet the click is returned first, with the column
  // of the release (9, not 4).
  Press(MouseButton::kLeft, 3, 4);
  Type("q");
  Release(MouseButton::kLeft, 3, 9);  // the pointer moved while held
  Result r = Get();
  EXPECT_EQ(r.key, key::kMouseLeft);
  EXPECT_EQ(r.row, 3);
  EXPECT_EQ(r.col, 9);
  EXPECT_EQ(Get().key, "q");
}

TEST_F(InputTest, ButtonReleasedBeforeAnotherIsPressed) {
  // Left pressed, right pressed, left let go: the right button is then still
  // down, so its name replaces the left one.
  Press(MouseButton::kLeft, 4, 4);
  Press(MouseButton::kRight, 4, 4);
  // The script has no release for the right button, so Get() must return while that one is still
  // down.
  Release(MouseButton::kLeft, 4, 4);
  EXPECT_EQ(Get().key, key::kMouseRight);
}

TEST_F(InputTest, PressAndReleaseArrivingTogetherAreStillAClick) {
  // If both events are taken in before the button state is looked at, no button shows as down, and
  // the click must still be reported.
  backend_.Add(InputEvent::Press(MouseButton::kLeft, 9, 9));
  backend_.Add(InputEvent::Release(MouseButton::kLeft, 9, 9));
  EXPECT_EQ(Get().key, key::kMouseLeft);
}

TEST_F(InputTest, WaitingWithNothingScriptedNeverHangs) {
  EXPECT_THROW(Get(), ScriptExhausted);
}

TEST_F(InputTest, KeyNameTable) {
  struct Case {
    std::string raw;
    std::string name;
  };
  // Three kinds of rows: keys with a word as their name, keys that name themselves, such as "a"
  // and 0x0F, and keys with an empty name, which ReadKeyName passes over.
  const Case cases[] = {
      {"\x08", "BKSPACE"},
      {"\x09", "TAB"},
      {ExtendedKey(15), "SHTAB"},
      {"\x0D", "CR"},
      {"\x14", "CTRL+T"},
      {"\x19", "CTRL+Y"},
      {"\x1B", "ESC"},
      {ExtendedKey(75), "LEFT"},
      {ExtendedKey(77), "RIGHT"},
      {ExtendedKey(72), "UP"},
      {ExtendedKey(80), "DOWN"},
      {ExtendedKey(71), "HOME"},
      {ExtendedKey(79), "END"},
      {ExtendedKey(73), "PGUP"},
      {ExtendedKey(81), "PGDN"},
      {ExtendedKey(82), "INS"},
      {ExtendedKey(83), "DEL"},
      {ExtendedKey(59), "F1"},
      {ExtendedKey(68), "F10"},
      {ExtendedKey(115), "CTRL+L"},
      {ExtendedKey(116), "CTRL+R"},
      {ExtendedKey(117), "CTRL+END"},
      {ExtendedKey(119), "CTRL+HOME"},
      {ExtendedKey(133), "F11"},
      {ExtendedKey(134), "F12"},
      {"\x0F", "\x0F"},
      {"a", "a"},
      {"\xFE", "\xFE"},
      {"\x01", ""},
      {"\x07", ""},
      {"\x0A", ""},
      {"\x0C", ""},
      {"\x0E", ""},
      {"\xFF", ""},
      {ExtendedKey(30), ""},
      {ExtendedKey(118), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyName(c.raw), c.name) << Cp437ToUtf8(c.raw);
    // Several raw keys share the empty name, so it can't be turned back into one of them.
    if (!c.name.empty()) {
      EXPECT_EQ(RawKeyOfName(c.name), c.raw) << c.name;
    }
  }
}

TEST_F(InputTest, ReadKeyNameSkipsUnnamedKeysAndNeverReadsTheMouse) {
  RawKey("\x01");  // Ctrl+A
  Click(3, 3);
  Type("ä");
  Keys({"CR"});
  // Ctrl+A has no name and the click is no key, so the first name returned is the third input, as
  // its CP437 byte.
  EXPECT_EQ(ReadKeyName(s()), "ä"_cp);
  EXPECT_EQ(ReadKeyName(s()), "CR");
}

TEST_F(InputTest, WaitKeyHidesTheCursorAtTheTopLeft) {
  s().Locate(12, 40);
  screen().ShowCursor(true);
  // The click is queued ahead of ESC and must not end the wait.
  Click(1, 1);
  Keys({"ESC"});
  std::string key;
  WaitKey(s(), key);
  EXPECT_EQ(key, "\x1B");
  EXPECT_FALSE(screen().Cursor().visible);
  EXPECT_EQ(screen().CursorRow(), 1);
  EXPECT_EQ(screen().CursorCol(), 1);
}

TEST_F(InputTest, PollMouseButtonsLeavesKeyAloneWithoutAButton) {
  std::string key = "before";
  int row = -1;
  int col = -1;
  PollMouseButtons(s(), key, row, col);
  EXPECT_EQ(key, "before");
  EXPECT_EQ(row, -1);
  // Sets the buttons on the mouse itself, with no script, because this call reads their present
  // state and returns at once.
  machine_->mouse().Press(MouseButton::kLeft, 6, 7);
  machine_->mouse().Press(MouseButton::kMiddle, 6, 7);
  PollMouseButtons(s(), key, row, col);
  EXPECT_EQ(key, key::kMouseMiddle);  // the middle button wins
  EXPECT_EQ(row, 6);
  EXPECT_EQ(col, 7);
}

}  // namespace
}  // namespace ddz

/*
 * Drives the one-line field editor with scripted keys and checks the text, cursor, colours, beeps
 * and exit key it leaves. Script queues the keys first, then Edit or EditUntilWaiting runs the
 * editor on them. With an exit key in the script the editor returns; without one it runs out of
 * keys and throws, which leaves the screen as it was during editing. The fixture's members receive
 * what the editor writes back, and they keep their values from one call to the next.
 */
#include "ui/field_editor.h"

#include <string>
#include <string_view>
#include <vector>

#include "os/cp437.h"
#include "os/testing/headless.h"
#include "support/screen_test.h"
#include "ui/input.h"

namespace ddz {
namespace {

// Cursor columns in the tables count from kCol: a cursor behind three characters stands at 10 + 3
// = 13.
constexpr int kRow = 5;
constexpr int kCol = 10;

class FieldEditorTest : public ScreenTest {
 protected:
  void Script(const std::vector<std::string>& keys) {
    for (const std::string& name : keys) {
      // A name counts as a key if it is one byte long or survives the trip to a raw key and back.
      // "ä" has two bytes in UTF-8 and names no key, so it is typed as text.
      if (name.size() == 1 || KeyName(RawKeyOfName(name)) == name) {
        RawKey(RawKeyOfName(name));
      } else {
        Type(name);  // a UTF-8 character such as "ä"
      }
    }
  }

  // Runs the editor until it ends; exit_key starts as "preset".
  void Edit(const std::string& type, int max_length, const std::string& initial,
            const std::string& excluded = {}, int row = kRow, int col = kCol) {
    // The editor gets the members rather than the parameters, because it changes row, column and
    // length in place and the tests look at the changed values.
    row_ = row;
    col_ = col;
    max_length_ = max_length;
    EditField(s(), row_, col_, type, max_length_, initial, excluded, result_,
              exit_key_);
  }

  // Runs the editor on a script without an exit key: it is left waiting for
  // the next key with the cursor where the keys put it.
  void EditUntilWaiting(const std::string& type, int max_length,
                        const std::string& initial,
                        const std::string& excluded = {}, int row = kRow,
                        int col = kCol) {
    // ScriptExhausted is the expected end here: it shows that none of the scripted keys closed the
    // field.
    EXPECT_THROW(Edit(type, max_length, initial, excluded, row, col),
                 ScriptExhausted);
  }

  int row_ = 0;
  int col_ = 0;
  int max_length_ = 0;
  std::string result_;
  // Edit does not reset this, so a test that runs several exit keys must set it again before each
  // call.
  std::string exit_key_ = "preset";
};

struct TypingCase {
  const char* what;
  std::string type;
  int max_length;
  std::string initial;
  std::string excluded;
  std::vector<std::string> keys;
  // Without the padding: the test fills it up with blanks to the width of the field.
  std::string shown;  // UTF-8, the field's first cells
  int cursor_col;
  int beeps;
};

// The second case traced: "1", "." and "5" are taken, which puts the cursor at column 13, while
// "+", "-", "a" and the blank are refused with one beep each, 4 in all. A full field differs from
// a refusal: the key is dropped without a beep, even where overwriting would not lengthen the
// text.
TEST_F(FieldEditorTest, KeySequencesGiveTextAndCursor) {
  // clang-format off
  const std::vector<TypingCase> cases = {
      {"trailing blanks of the initial text are removed", "A", 10, "ABC   ",
       "", {}, "ABC", 13, 0},
      {"N without + and - takes digits and the full stop only", "N", 10, "",
       "+-", {"1", ".", "+", "-", "a", "5", " "}, "1.5", 13, 4},
      {"a full field ignores typing without a beep, also in overwrite", "A",
       3, "ABC", "", {"HOME", "X", "END", "Y"}, "ABC", 13, 0},
      {"overwrite replaces the character under the cursor", "A", 10, "ABC",
       "", {"HOME", "X"}, "XBC", 11, 0},
      {"Ins switches to inserting", "A", 10, "ABC", "", {"INS", "HOME", "X"},
       "XABC", 11, 0},
      {"Ins pressed twice overwrites again", "A", 10, "ABC", "",
       {"INS", "INS", "HOME", "X"}, "XBC", 11, 0},
      {"typing at the end appends, also in insert mode", "A", 10, "AB", "",
       {"INS", "C", "D"}, "ABCD", 14, 0},
      {"Ctrl+Right without blanks does nothing", "A", 10, "ABCDEF", "",
       {"HOME", "CTRL+R"}, "ABCDEF", 10, 0},
      {"Ctrl+Right goes to the next word", "A", 10, "AB CD", "",
       {"HOME", "CTRL+R"}, "AB CD", 13, 0},
      {"Ctrl+Right from the last word goes to the start", "A", 10, "AB CD",
       "", {"HOME", "CTRL+R", "CTRL+R"}, "AB CD", 10, 0},
      {"Ctrl+Right at the end does nothing", "A", 10, "AB CD", "",
       {"CTRL+R"}, "AB CD", 15, 0},
      {"Ctrl+Left from the end goes to the last word", "A", 10, "AB CD", "",
       {"CTRL+L"}, "AB CD", 13, 0},
      {"Ctrl+Left from the last word goes to the start", "A", 10, "AB CD", "",
       {"CTRL+L", "CTRL+L"}, "AB CD", 10, 0},
      {"Ctrl+Left without blanks does nothing", "A", 10, "ABCD", "",
       {"CTRL+L"}, "ABCD", 14, 0},
      {"Left stops at the start, Right at the end", "A", 10, "AB", "",
       {"LEFT", "LEFT", "LEFT", "X", "END", "RIGHT", "RIGHT"}, "XB", 12, 0},
      {"Del removes the character under the cursor", "A", 10, "ABCD", "",
       {"HOME", "RIGHT", "DEL"}, "ACD", 11, 0},
      {"Del after the end does nothing", "A", 10, "ABCD", "", {"DEL"}, "ABCD",
       14, 0},
      {"Backspace removes the character left of the cursor", "A", 10, "ABCD",
       "", {"HOME", "RIGHT", "RIGHT", "BKSPACE"}, "ACD", 11, 0},
      {"Backspace at the start does nothing", "A", 10, "ABCD", "",
       {"HOME", "BKSPACE"}, "ABCD", 10, 0},
      {"Ctrl+Y empties the field", "A", 10, "ABCD", "", {"CTRL+Y", "Z"},
       "Z", 11, 0},
      {"L takes one of J j N n and forces the length to 1", "L", 5, "", "",
       {"x", "j", "N"}, "j", 11, 1},
      {"A takes umlauts and ß but no box-drawing character", "A", 10, "", "",
       {"ä", "═", "Ü", "ß", "\x7F"}, "äÜß⌂", 14, 1},
      {"excluded characters are refused", "A", 10, "", "ab", {"a", "b", "c"},
       "c", 11, 2},
      {"an unknown type refuses everything", "X", 10, "", "", {"1", "a"}, "",
       10, 2},
  };
  // clang-format on
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The backend adds up its beeps, so without this a case would also count those of the cases
    // before it.
    backend_.beeps = 0;
    Script(c.keys);
    EditUntilWaiting(c.type, c.max_length, c.initial, c.excluded);
    // Type L cuts the field to one cell whatever length was asked for, 5 in its case.
    const int width = c.type == "L" ? 1 : c.max_length;
    // Converted before padding, so that resize counts screen cells and not UTF-8 bytes: "äÜß⌂" has
    // 9 bytes but fills 4 cells.
    std::string padded = Utf8ToCp437(c.shown);
    padded.resize(width, ' ');
    EXPECT_EQ(Text(kRow, kCol, width), Cp437ToUtf8(padded));
    EXPECT_TRUE(ColoursAre(kRow, kCol, width, s().pal.black, s().pal.white));
    EXPECT_EQ(screen().CursorRow(), kRow);
    EXPECT_EQ(screen().CursorCol(), c.cursor_col);
    EXPECT_TRUE(screen().Cursor().visible);
    EXPECT_EQ(backend_.beeps, c.beeps);
  }
}

struct ExitCase {
  std::string key;
  std::string_view exit_key;  // "preset" when the key leaves it alone
  // Enter belongs to this group although it leaves exit_key alone; only Esc, F5 and F10 keep the
  // Black on White of editing.
  bool moving;                // shown Yellow on Blue afterwards
};

TEST_F(FieldEditorTest, ExitKeysSetExitKeyResultAndColours) {
  // clang-format off
  const std::vector<ExitCase> cases = {
      {"ESC", "ESC", false},         {"F5", "F5", false},
      {"F10", "F10", false},         {"CR", "preset", true},
      {"DOWN", "DOWN", true},        {"PGDN", "DOWN", true},
      {"CTRL+HOME", "DOWN", true},   {"CTRL+END", "DOWN", true},
      {"UP", key::kUp, true},        {"PGUP", key::kUp, true},
  };
  // clang-format on
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.key);
    exit_key_ = "preset";
    s().PrintAt(kRow, kCol + 6,
                "xx");  // within the field: blanked at the start
    // The cursor starts behind "ABC", so Backspace takes the "C" and "Z" is appended, which gives
    // "ABZ".
    Script({"END", "BKSPACE", "Z", c.key});
    Edit("A", 6, "ABC");
    EXPECT_EQ(result_, "ABZ");  // the edited text, also after Esc
    EXPECT_EQ(exit_key_, c.exit_key);
    // The field covers columns 10 to 15 and the marks stand at 16 and 17: the text is padded with
    // blanks up to its length, and the cells behind it stay as they were.
    EXPECT_EQ(Text(kRow, kCol, 8), "ABZ   xx");
    const int fg = c.moving ? s().pal.yellow : s().pal.black;
    const int bg = c.moving ? s().pal.blue : s().pal.white;
    EXPECT_TRUE(ColoursAre(kRow, kCol, 6, fg, bg));
    // The colours stay set on the screen after the return, so whatever the caller prints next
    // appears in them.
    EXPECT_EQ(screen().Foreground(), fg);
    EXPECT_EQ(screen().Background(), bg);
    EXPECT_FALSE(screen().Cursor().visible);
  }
}

// Keys without a meaning here pass silently, unlike a refused character, which beeps.
TEST_F(FieldEditorTest, UnlistedKeysAreIgnored) {
  Script({"TAB", "F1", "CTRL+T", "SHTAB", "ESC"});
  Edit("A", 6, "ABC");
  EXPECT_EQ(result_, "ABC");
  EXPECT_EQ(exit_key_, "ESC");
  EXPECT_EQ(backend_.beeps, 0);
}

TEST_F(FieldEditorTest, InsertIndicatorAtTheBottomRow) {
  Script({"INS"});
  EditUntilWaiting("A", 6, "ABC");
  EXPECT_EQ(Text(25, 70, 5), "Einfg");
  EXPECT_TRUE(ColoursAre(25, 70, 5, 7, 0));
  // The next key is read in Black on White again.
  EXPECT_EQ(screen().Foreground(), s().pal.black);
  EXPECT_EQ(screen().Background(), s().pal.white);

  // Marks in other colours cover the indicator's cells, so finding "Einfg" again proves that the
  // second call drew it.
  s().Color(4, 2);
  s().PrintAt(25, 70, "xxxxx");
  Script({"INS"});
  EditUntilWaiting("A", 6, "ABC");
  EXPECT_EQ(Text(25, 70, 5), "Einfg");
  // The indicator is still on the screen from the call before. The first Ins turns inserting on
  // and the second turns it off, which blanks the five cells.
  Script({"INS", "INS", "ESC"});
  Edit("A", 6, "ABC");
  EXPECT_EQ(Text(25, 70, 5), "     ");
  EXPECT_TRUE(ColoursAre(25, 70, 5, 7, 0));
}

TEST_F(FieldEditorTest, EachCallStartsInOverwriteAndLeavesTheIndicator) {
  Script({"INS", "ESC"});
  Edit("A", 6, "ABC");
  EXPECT_EQ(Text(25, 70, 5), "Einfg");  // not cleared when editing ends
  // In insert mode this would give "XABC"; "XBC" shows that the mode does not carry over, although
  // "Einfg" still stands on the screen.
  Script({"HOME", "X", "ESC"});
  Edit("A", 6, "ABC");
  EXPECT_EQ(result_, "XBC");
}

struct PlaceCase {
  const char* what;
  int row, col, max_length;
  std::string type;
  int cursor_row, cursor_col;  // where the cursor stands before the call
  // What the caller's variables hold afterwards. This can differ from the real place in field_row
  // and field_col: a row or column of 0 means "at the cursor" and stays 0.
  int want_row, want_col, want_length;
  int field_row, field_col;
};

// The limit is column + length: 60 + 20 = 80 stays, 61 + 20 = 81 moves to column 1, although the
// field would just end at column 80. Column 0 takes the row from the cursor as well, so the given
// row 5 has no effect on where the field appears.
TEST_F(FieldEditorTest, RowColumnAndLengthAreNormalised) {
  // clang-format off
  const std::vector<PlaceCase> cases = {
      {"as given", 5, 10, 20, "A", 1, 1, 5, 10, 20, 5, 10},
      {"length 0 is 80 columns from column 1", 5, 10, 0, "A", 1, 1, 5, 1, 80,
       5, 1},
      {"length 120 is 80 columns from column 1", 5, 10, 120, "A", 1, 1, 5, 1,
       80, 5, 1},
      {"a field that fits up to column 79 stays", 5, 60, 20, "A", 1, 1, 5, 60,
       20, 5, 60},
      {"a field passing column 80 starts at column 1", 5, 61, 20, "A", 1, 1,
       5, 1, 20, 5, 1},
      {"a negative column is column 1", 5, -3, 20, "A", 1, 1, 5, 1, 20, 5, 1},
      {"type L has length 1", 5, 10, 20, "L", 1, 1, 5, 10, 1, 5, 10},
      {"row 0 is the cursor row", 0, 10, 20, "A", 12, 40, 0, 10, 20, 12, 10},
      {"row 25 is the cursor row", 25, 10, 20, "A", 12, 40, 0, 10, 20, 12, 10},
      {"column 0 is the cursor position", 5, 0, 20, "A", 12, 40, 5, 0, 20, 12,
       40},
      {"at the cursor a field passing column 80 starts at column 1", 5, 0, 20,
       "A", 12, 70, 5, 0, 20, 12, 1},
  };
  // clang-format on
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before Cls, so that the whole screen has the 7 on 0 that the cells around the field are
    // compared with. Locate comes last, since the editor may take its place from the cursor.
    s().Color(7, 0);
    s().Cls();
    s().Locate(c.cursor_row, c.cursor_col);
    // With an empty initial text the cursor waits on the first cell, so its position is that of
    // the field.
    EditUntilWaiting(c.type, c.max_length, "", {}, c.row, c.col);
    EXPECT_EQ(row_, c.want_row);
    EXPECT_EQ(col_, c.want_col);
    EXPECT_EQ(max_length_, c.want_length);
    EXPECT_EQ(screen().CursorRow(), c.field_row);
    EXPECT_EQ(screen().CursorCol(), c.field_col);
    // The field is the Black on White run, the cells around it untouched.
    EXPECT_TRUE(ColoursAre(c.field_row, c.field_col, c.want_length,
                           s().pal.black, s().pal.white));
    if (c.field_col > 1) {
      EXPECT_TRUE(ColoursAre(c.field_row, c.field_col - 1, 1, 7, 0));
    }
    // A field of 80 columns has no cell to its right: 1 + 80 = 81 is off the screen.
    if (c.field_col + c.want_length <= 80) {
      EXPECT_TRUE(
          ColoursAre(c.field_row, c.field_col + c.want_length, 1, 7, 0));
    }
    EXPECT_TRUE(ColoursAre(c.field_row + 1, 1, 1, 7, 0));
  }
}

TEST_F(FieldEditorTest, EntryFieldLayout) {
  int row = 0, column = 0, length = 0;
  std::string type;
  EntryFieldLayout(row, column, length, 9, type);
  EXPECT_EQ(row, 13);
  EXPECT_EQ(column, 37);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(type, "A");
  EntryFieldLayout(row, column, length, 12, type);
  EXPECT_EQ(row, 18);
  EXPECT_EQ(column, 23);
  EXPECT_EQ(length, 50);
  for (int field : {0, 13}) {
    // Values that no real field would have, so any write to the four outputs for the numbers 0 and
    // 13 would show.
    row = column = length = -1;
    type = "?";
    EntryFieldLayout(row, column, length, field, type);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(type, "?");
  }
}

}  // namespace
}  // namespace ddz

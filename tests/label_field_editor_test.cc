// The label screens' field editor and its placeholder list.
#include "labels/label_field_editor.h"

#include "os/cp437.h"
#include "support/screen_test.h"
#include "ui/input.h"

namespace ddz {
namespace {

// The tests queue all keys first and only then call the editor, which reads them until one of them
// ends the edit. If the queue runs dry before that, ScriptExhausted leaves the call with the
// screen as it stood.
class LabelFieldEditorTest : public ScreenTest {
 protected:
  LabelColours Colours() const {
    const Palette& p = session_->pal;
    return {p.white, p.bright_white, p.black, p.blue, p.cyan, p.red, p.yellow};
  }
  // Edits a field at (5, 10) and returns the result; key_ the ending key.
  std::string Edit(std::string_view initial, int length = 15,
                   std::string_view type = "A") {
    std::string result;
    // Emptied so that a key left over from an earlier Edit in the same test cannot satisfy a check
    // on key_.
    key_.clear();
    LabelFieldEditor(s(), insert_mode_, 5, 10, type, length, initial, result,
                     key_, Colours());
    return result;
  }
  // Chooses placeholder n (from 1) in the list opened by F5.
  void Choose(int n) {
    // Only queues keys, so it must come before Edit. The bar starts on the first entry, so entry n
    // needs n - 1 DOWNs: Choose(5) sends F5, four DOWNs and CR. That CR closes the list; the edit
    // needs a CR of its own.
    Keys({"F5"});
    for (int i = 1; i < n; ++i) Keys({"DOWN"});
    Keys({"CR"});
  }

  // Kept in the fixture and not in Edit, as the mode has to outlast a single edit.
  bool insert_mode_ = false;
  std::string key_;
};

struct KeyCase {
  const char* name;
  const char* initial;
  std::vector<std::string_view> keys;
  const char* result;
  // Empty when CR ends the edit of a text that is not empty; with no text left, the same CR gives
  // "DOWN".
  std::string_view key;
};

// GoogleTest finds this overload by its argument type and names the case in its messages instead
// of dumping the bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class LabelFieldEditorKeys : public LabelFieldEditorTest,
                             public ::testing::WithParamInterface<KeyCase> {};

TEST_P(LabelFieldEditorKeys, EditsAndEnds) {
  const KeyCase& c = GetParam();
  for (std::string_view k : c.keys) Keys({k});
  EXPECT_EQ(Edit(c.initial), c.result);
  EXPECT_EQ(key_, c.key);
  // Compares the whole field, not just the text: "bc" is expected with 13 blanks behind it, so a
  // letter left on the screen after DEL would fail here.
  EXPECT_EQ(Text(5, 10, 15), (c.result + std::string(15, ' ')).substr(0, 15));
}

// Typing overwrites by default, so the "x" in a case shows where the cursor stood: in "ab cd",
// CTRL+R goes to the blank and gives "abxcd", and CTRL+L from the end gives "ab xd". With all 15
// places taken, even an "x" that would only replace the first character is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, LabelFieldEditorKeys,
    ::testing::Values(
        KeyCase{"TypingOverwritesFromTheFieldStart",
                "abcd",
                {"X", "Y", "CR"},
                "XYcd",
                ""},
        KeyCase{"EnterOnAnEmptyFieldIsDown", "", {"CR"}, "", "DOWN"},
        KeyCase{"CtrlYClearsTheText", "abc", {"CTRL+Y", "CR"}, "", "DOWN"},
        KeyCase{
            "EscKeepsTheEditedText", "abc", {"END", "d", "ESC"}, "abcd", "ESC"},
        KeyCase{"F3Ends", "abc", {"F3"}, "abc", "F3"},
        KeyCase{"F10Ends", "abc", {"F10"}, "abc", "F10"},
        KeyCase{"PgDnIsDown", "abc", {"PGDN"}, "abc", "DOWN"},
        KeyCase{"CtrlEndIsDown", "abc", {"CTRL+END"}, "abc", "DOWN"},
        KeyCase{"PgUpIsTheRawUpKey", "abc", {"PGUP"}, "abc", key::kUp},
        KeyCase{"DelPullsTheRestLeft", "abc", {"DEL", "CR"}, "bc", ""},
        KeyCase{"BackspaceDeletesLeftOfTheCursor",
                "abc",
                {"END", "BKSPACE", "BKSPACE", "CR"},
                "a",
                ""},
        KeyCase{"BackspaceAtTheStartDoesNothing",
                "abc",
                {"BKSPACE", "CR"},
                "abc",
                ""},
        KeyCase{"RightStopsBehindTheText",
                "ab",
                {"RIGHT", "RIGHT", "RIGHT", "x", "CR"},
                "abx",
                ""},
        KeyCase{"LeftStopsAtTheStart", "ab", {"LEFT", "x", "CR"}, "xb", ""},
        KeyCase{"CtrlRGoesToTheNextBlank",
                "ab cd",
                {"CTRL+R", "x", "CR"},
                "abxcd",
                ""},
        KeyCase{"CtrlRWithoutABlankAfterGoesToTheStart",
                "ab cd",
                {"END", "LEFT", "CTRL+R", "x", "CR"},
                "xb cd",
                ""},
        KeyCase{"CtrlLGoesToTheWordStart",
                "ab cd",
                {"END", "CTRL+L", "x", "CR"},
                "ab xd",
                ""},
        KeyCase{"CtrlLInTheFirstWordGoesToTheStart",
                "ab cd",
                {"RIGHT", "CTRL+L", "x", "CR"},
                "xb cd",
                ""},
        KeyCase{"AFullTextTakesNoMore",
                "123456789012345",
                {"x", "CR"},
                "123456789012345",
                ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelFieldEditorTest, NumbersRefuseLettersWithABeep) {
  // The four accepted characters fill the length of 4 exactly, so the refused "a" must not use up
  // a place. The one beep belongs to it; filling the last place makes no sound.
  Keys({"-", "1", "a", ".", "5", "CR"});
  EXPECT_EQ(Edit("", 4, "N"), "-1.5");
  EXPECT_EQ(backend_.beeps, 1);
}

TEST_F(LabelFieldEditorTest, APlaceholderGoesAtTheCursorWhenItFits) {
  Choose(5);  // DISK-Name
  Keys({"x", "CR"});
  // The placeholder has 12 characters and leaves the cursor behind it, where the "x" lands.
  EXPECT_EQ(Edit(""), "* DISK-Name*x");
  // CR ended this edit on a text that is not empty, yet the key is not "": once the list was used,
  // F5 is what the caller sees.
  EXPECT_EQ(key_, "F5");
}

TEST_F(LabelFieldEditorTest, APlaceholderThatFitsExactly) {
  // "* Kommentar  1*" has 15 characters, just the length of the field.
  Choose(10);
  Keys({"CR"});
  EXPECT_EQ(Edit(""), "* Kommentar  1*");
}

TEST_F(LabelFieldEditorTest, APlaceholderThatDoesNotFitChangesNothing) {
  // 5 characters and the 15 of the placeholder exceed the length of 15. It is refused as a whole,
  // not cut to fit, and F5 is still reported.
  Choose(10);
  Keys({"CR"});
  EXPECT_EQ(Edit("abcde"), "abcde");
  EXPECT_EQ(key_, "F5");
}

TEST_F(LabelFieldEditorTest, EscInTheListLeavesTextAndScreenAsTheyWere) {
  s().Color(s().pal.yellow, s().pal.red);
  // Lies under the list, whose entries take rows 5 to 16 from column 60, so text and colours must
  // be put back when the list closes.
  s().PrintAt(10, 60, "darunter");
  Keys({"F5", "DOWN", "ESC", "x", "CR"});
  EXPECT_EQ(Edit("ab"), "xb");
  EXPECT_EQ(Text(10, 60, 8), "darunter");
  EXPECT_TRUE(ColoursAre(10, 60, 8, s().pal.yellow, s().pal.red));
  // Above and to the left of the entries: a piece of the list's surroundings left behind would
  // show here.
  EXPECT_EQ(Text(4, 58, 1), " ");
}

TEST_F(LabelFieldEditorTest, TheListShowsTheTwelveFieldsAndTakesAClick) {
  Keys({"F5"});
  // The first entry is in row 5, so row 7 is the third. The click chooses at once; the CR after it
  // ends the edit.
  Click(7, 65);  // " Programm-Name  "
  Keys({"CR"});
  std::string result;
  LabelFieldEditor(s(), insert_mode_, 5, 10, "A", 20, "", result, key_,
                   Colours());
  EXPECT_EQ(result, "* ProgrammName*");
}

TEST_F(LabelFieldEditorTest, ThePlaceholderNamesOfTheList) {
  const std::array<std::string_view, 12> texts = {"*DN*",
                                                  "*DB*",
                                                  "* ProgrammName*",
                                                  "* Ver*",
                                                  "* DISK-Name*",
                                                  "* Kategorie*",
                                                  "*Dg*",
                                                  "*#X*",
                                                  "* DTyp*",
                                                  "* Kommentar  1*",
                                                  "* Kommentar  2*",
                                                  "* Kommentar  3*"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(PlaceholderText(Placeholders()[i].name), texts[i]);
  }
  Keys({"F5"});
  for (int i = 0; i < 3; ++i) Keys({"DOWN"});
  // No key closes the list, so the exception leaves it on the screen for the checks below. Its
  // twelve entries run from row 5 to row 16.
  EXPECT_THROW(Edit(""), ScriptExhausted);
  EXPECT_EQ(Text(5, 60, 16), " DISK.-Nr.      ");
  EXPECT_EQ(Text(16, 60, 16), " Kommentar  3   ");
}

TEST_F(LabelFieldEditorTest, InsertModeLastsFromOneEditToTheNext) {
  // INS switches the mode on and "x" pushes "ab" right. The second edit still inserts without an
  // INS of its own; the INS of the third switches back, and "z" replaces the "e".
  Keys({"INS", "x", "CR"});
  EXPECT_EQ(Edit("ab"), "xab");
  EXPECT_EQ(Text(25, 70, 7), " Einfg ");
  Keys({"y", "CR"});
  EXPECT_EQ(Edit("cd"), "ycd");
  Keys({"INS", "z", "CR"});
  EXPECT_EQ(Edit("ef"), "zf");
  EXPECT_EQ(Text(25, 70, 7), "       ");
  EXPECT_FALSE(insert_mode_);
}

TEST_F(LabelFieldEditorTest, AFieldThatWouldPassColumn80StartsAtColumn1) {
  Keys({"x", "CR"});
  std::string result;
  // 20 places from column 70 would end in column 89, so the field moves to column 1 of the same
  // row.
  LabelFieldEditor(s(), insert_mode_, 3, 70, "A", 20, "", result, key_,
                   Colours());
  EXPECT_EQ(Text(3, 1, 1), "x");
  Keys({"J", "a", "CR"});
  // Type "L" takes the "J" and refuses the "a". The result still holds "x" from the edit before,
  // which must be replaced, not added to.
  LabelFieldEditor(s(), insert_mode_, 4, 5, "L", 10, "", result, key_,
                   Colours());
  EXPECT_EQ(result, "J");
}

}  // namespace
}  // namespace ddz

// The print-defaults screen: the merge catalogue and spacing, the style
// menu with its slot stepping, saving, the leave and delete questions.
#include "label_test_util.h"
#include "labels/definition_files.h"

namespace ddz {
namespace {

using testing_labels::Label;
using testing_labels::LabelScreenTest;
using testing_labels::Lines;

// The keys, typed text and clicks are queued first; EditPrintDefaults then takes them as its
// input. A test therefore prepares its files, queues the whole visit from the label list on, and
// calls Defaults() last.
class PrintDefaultsTest : public LabelScreenTest {
 protected:
  void Defaults() { EditPrintDefaults(s(), state_, Colours()); }
  void Save() { Click(11, 55); }  // " SPEICHERN      "
  // Style item n (from 1) of the menu.
  void Style(int n) {
    // Item 1 needs no DOWN, item 5 needs four. The count holds because the bar stands on item 1
    // whenever the menu waits for a new choice. The CR stores the style and also moves on by one
    // slot.
    for (int i = 1; i < n; ++i) Keys({"DOWN"});
    Keys({"CR"});
  }
  // The line and slot the style menu stands on.
  std::string Position() { return Text(16, 21, 2) + "/" + Text(16, 43, 2); }
};

TEST_F(PrintDefaultsTest, TheBuiltInLabelShowsItsSettingsAndFirstStyles) {
  Keys({"CR"});
  // The script runs out while the screen still waits for a key, so the exception is the expected
  // end and the cells stay as last drawn for the checks below. A test that calls Defaults() bare
  // expects the screen to return by itself.
  EXPECT_THROW(Defaults(), ScriptExhausted);
  EXPECT_EQ(Text(1, 5, 36), "Druckvorgaben zum Label  : STANDART1");
  // The 27 characters before the name put it at column 5 + 27 = 32. The rule below has one sign
  // for each of its nine letters, and the tenth cell shows that it stops there.
  EXPECT_EQ(Text(2, 32, 10), "========= ");
  EXPECT_EQ(Text(7, 29, 7), "Testrun");
  EXPECT_EQ(Text(9, 33, 1), "1");
  EXPECT_EQ(Text(14, 22, 24), " Label-Name : STANDART1 ");
  EXPECT_EQ(Position(), " 1/ 1");
  EXPECT_EQ(Text(16, 62, 7), "DBreit$");
  EXPECT_EQ(Text(18, 8, 22), "* ProgrammName* * Ver*");
  EXPECT_EQ(Text(8, 52, 16), " (O)UTLINE      ");
  EXPECT_EQ(Text(13, 52, 16), " WEITER         ");
}

TEST_F(PrintDefaultsTest, KeyCaptionsTakeClicksFromTheirFirstToLastCell) {
  struct Zone {
    int first, last;
    int row;                // where a click inside shows its effect
    std::string_view seen;  // and what it shows there
  };
  const Zone zones[] = {{23, 26, 16, "Nr.:    1   //  Schrift Nr.:  1"},
                        {45, 48, 5, "löschen sie das Etikett"},
                        {63, 67, 4, "Sie verlassen die Option"}};
  for (const Zone& zone : zones) {
    // One column outside and the edge column inside, at both ends: for 23 to 26 these are 22, 23,
    // 26 and 27.
    for (int col : {zone.first - 1, zone.first, zone.last, zone.last + 1}) {
      SCOPED_TRACE(col);
      Keys({"CR", "PGDN", "PGDN"});  // slot 1 of line 2
      Click(22, col);
      EXPECT_THROW(Defaults(), ScriptExhausted);
      if (col >= zone.first && col <= zone.last) {
        EXPECT_NE(Row(zone.row).find(zone.seen), std::string::npos);
      } else {
        EXPECT_EQ(Position(), " 2/ 2");  // on by one slot like any key
      }
    }
  }
}

// With no values stored for the label, the first input goes to the merge field, not to the style
// menu. "Etikett2" begins with the same letters and must not be taken for "Etikett".
TEST_F(PrintDefaultsTest, ALabelWithoutLinesStartsInTheMergeFieldAndAppends) {
  AddLabels({Label("Etikett", 5, 2)});
  WriteFile("LabInh1.DAT", Lines("Etikett", {"a", "b"}));
  WriteFile("DruckDef.DAT", Lines("Etikett2", {"Kat2"}));
  Keys({"DOWN", "CR"});
  Type("Kat");
  Keys({"CR", "2", "CR"});
  Style(7);  // " (O)UTLINE      " into slot 1 of line 1
  Keys({"PGDN"});
  Style(8);  // " SCH(A)TTENSCHR " into slot 1 of line 2
  Save();
  Defaults();
  EXPECT_EQ(
      ReadFile("DruckDef.DAT"),
      Lines("Etikett2", {"Kat2"}) +
          Lines("Etikett", {"Kat", "2", "OutSchatt$", "", "Schatten$", ""}));
  EXPECT_FALSE(FileExists("DruckDef.INT"));
}

TEST_F(PrintDefaultsTest, PgDnStepsSlotBySlotAndWrapsAfterTheLastLine) {
  Keys({"CR", "PGDN"});
  // Together with the PGDN above this makes 16 steps, which is 8 lines of 2 slots and so one full
  // round.
  for (int i = 0; i < 15; ++i) Keys({"PGDN"});
  EXPECT_THROW(Defaults(), ScriptExhausted);
  EXPECT_EQ(Position(), " 1/ 1");  // past slot 2 of line 8
  Keys({"CR", "PGDN", "PGDN", "PGDN"});
  EXPECT_THROW(Defaults(), ScriptExhausted);
  EXPECT_EQ(Position(), " 2/ 2");
  EXPECT_EQ(Text(16, 62, 5), "Fett$");
}

TEST_F(PrintDefaultsTest, TheLineNumberAndItsCaptionsAfterLineTen) {
  AddLabels({Label("Gross", 10, 9)});
  WriteFile("LabInh1.DAT", Lines("Gross", {"1", "2", "3", "4", "5", "6", "7",
                                           "8", "9", "10"}));
  WriteFile("DruckDef.DAT", Lines("Gross", {"Kat", "1"}));
  Keys({"DOWN", "CR"});
  for (int i = 0; i < 18; ++i) Keys({"PGDN"});  // slot 1 of line 10
  EXPECT_THROW(Defaults(), ScriptExhausted);
  EXPECT_EQ(Text(16, 8, 20), "Zeile Nr.:    10  //");
  Keys({"DOWN", "CR"});
  for (int i = 0; i < 20; ++i) Keys({"PGDN"});  // past line 10 to line 1
  EXPECT_THROW(Defaults(), ScriptExhausted);
  // The blank behind the 1 shows that the 0 of "10" has been wiped.
  EXPECT_EQ(Text(16, 8, 20), "Zeile Nr.:    1   //");
  // The captions in the Black on Cyan of the label name above them.
  for (const auto& [col, length] : {std::pair{8, 11}, std::pair{25, 3},
                                    std::pair{30, 13}, std::pair{56, 6}}) {
    SCOPED_TRACE(col);
    EXPECT_TRUE(ColoursAre(16, col, length, s().pal.black, s().pal.cyan));
  }
}

TEST_F(PrintDefaultsTest, PgUpGoesBackALineAndFromLineOneToTheSettings) {
  Keys({"CR", "PGDN", "PGDN", "PGUP"});
  EXPECT_THROW(Defaults(), ScriptExhausted);
  EXPECT_EQ(Position(), " 1/ 1");
  Keys({"CR", "PGUP"});  // into the merge-file field, cursor behind the text
  Type("X");
  // One CR leaves the merge field and one the spacing, which leads back to the style menu, where
  // the save item can be clicked.
  Keys({"CR", "CR"});
  Save();
  Defaults();
  EXPECT_EQ(ReadLabelLines(files(), "DruckDef.DAT", "Standart1")[0],
            "TestrunX");
}

TEST_F(PrintDefaultsTest, SavingRewritesTheStoredValuesInPlace) {
  Keys({"CR"});
  Style(5);  // " (K)URSIVE      "
  Save();
  Defaults();
  std::vector<std::string> expected = BuiltInPrintDefaults();
  expected[2] = "Kur$";
  std::string bytes;
  for (const std::string& value : expected) {
    bytes += Lines("Standart1", {value});
  }
  EXPECT_EQ(ReadFile("DruckDef.DAT"), bytes);
}

TEST_F(PrintDefaultsTest, PairsOfLinesWithoutStylesYetAreAppended) {
  AddLabels({Label("Etikett", 5, 2)});
  WriteFile("LabInh1.DAT", Lines("Etikett", {"a", "b", "c"}));
  WriteFile("DruckDef.DAT", Lines("Etikett", {"Kat", "1", "Fett$", "Fett$"}) +
                                Lines("Etikett2", {"Kat2"}));
  Keys({"DOWN", "CR", "PGDN", "PGDN", "PGDN", "PGDN"});
  Style(2);  // slot 1 of line 3
  Save();
  Defaults();
  EXPECT_EQ(
      ReadFile("DruckDef.DAT"),
      Lines("Etikett", {"Kat", "1", "Fett$", "Fett$", "", "", "Fett$", ""}) +
          Lines("Etikett2", {"Kat2"}));
}

TEST_F(PrintDefaultsTest, F3ThenEscAndTheLeaveQuestionChangeNothing) {
  const std::string before = ReadFile("DruckDef.DAT");
  Keys({"CR", "F3", "ESC"});  // keep the defaults
  EXPECT_THROW(Defaults(), ScriptExhausted);
  // F3 counts as a step even when the question is declined: from 1/1 to 1/2. The ESC of the next
  // run adds another, which gives 2/1.
  EXPECT_EQ(Position(), " 1/ 2");
  EXPECT_EQ(Text(1, 5, 36), "Druckvorgaben zum Label  : STANDART1");
  Keys({"CR", "F3", "ESC", "ESC", "x"});  // leave question, back to editing
  EXPECT_THROW(Defaults(), ScriptExhausted);
  EXPECT_EQ(Position(), " 2/ 1");
  Keys({"CR", "ESC", "ESC"});
  Defaults();
  // Defaults() has returned without redrawing, so the question is still on the screen.
  EXPECT_EQ(Text(4, 9, 33), "   Sie verlassen die Option ohne ");
  EXPECT_EQ(ReadFile("DruckDef.DAT"), before);
}

// The first run ends at the open question and deletes nothing; the second starts again at the
// label list and answers it.
TEST_F(PrintDefaultsTest, F3AndAKeyRemoveOnlyThisLabelsDefaults) {
  AddLabels({Label("Etikett", 5, 2)});
  WriteFile("DruckDef.DAT",
            Lines("Etikett", {"Kat", "1"}) + Lines("Etikett2", {"Kat2", "2"}));
  Keys({"DOWN", "CR", "F3"});
  EXPECT_THROW(Defaults(), ScriptExhausted);
  EXPECT_EQ(Text(7, 19, 7), "Etikett");  // (20 - 7) / 2 + 13
  EXPECT_EQ(Text(5, 9, 26), "   löschen sie das Etikett");
  Keys({"DOWN", "CR", "F3", "x"});
  Defaults();
  EXPECT_EQ(ReadFile("DruckDef.DAT"), Lines("Etikett2", {"Kat2", "2"}));
  // The label's size record stays; deleting the defaults does not delete the label.
  EXPECT_EQ(ReadFile("Labdefli.dat").size(), 72U);
}

// No key is queued behind ESC, so a question here would run the script dry and the exception would
// fail the test.
TEST_F(PrintDefaultsTest, EscInTheMergeFieldLeavesWithoutAQuestion) {
  AddLabels({Label("Etikett", 5, 2)});
  Keys({"DOWN", "CR", "ESC"});
  Defaults();
  EXPECT_EQ(ReadLabelLines(files(), "DruckDef.DAT", "Etikett").size(), 0U);
}

}  // namespace
}  // namespace ddz

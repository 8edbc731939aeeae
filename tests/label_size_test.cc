// The label-definition menu, the label list, the size screen and deleting
// a label.
#include "app/main_screen.h"
#include "label_test_util.h"
#include "labels/label_list.h"
#include "labels/label_numbers.h"
#include "ui/input.h"

namespace ddz {
namespace {

using testing_labels::Label;
using testing_labels::LabelScreenTest;
using testing_labels::Lines;

// The screens run on keys and clicks queued beforehand. A screen returns when they lead out of it;
// when they run out while it still waits for input, ScriptExhausted is thrown, and several tests
// use that to look at the screen as it stood.
class LabelSizeTest : public LabelScreenTest {
 protected:
  void Size() { EditLabelSize(s(), state_, Colours()); }
  std::string Record(int n) {
    // Records are 36 bytes without separators and n counts from 1, so record 2 is bytes 36 to 71.
    // The built-in label is record 1 at the start of a test, which makes the first added label
    // record 2.
    return ReadFile("Labdefli.dat").substr(36 * (n - 1), 36);
  }
  // Fields of a new label, each typed and ended by Enter; the last by F10.
  void TypeFields(std::initializer_list<std::string_view> values) {
    std::size_t i = 0;
    for (std::string_view value : values) {
      Type(value);
      Keys({++i == values.size() ? "F10" : "CR"});
    }
  }
};

TEST_F(LabelSizeTest, EtikettenDefinierenOpensTheLabelDefinitionMenu) {
  Keys({"e", "DOWN", "DOWN", "DOWN", "CR"});
  int bar = 0;
  int preselected = 0;
  EXPECT_THROW(MainScreen(s(), bar, preselected), ScriptExhausted);
  EXPECT_EQ(Text(2, 27, 22), " Etiketten-Definieren ");
  EXPECT_EQ(Text(10, 27, 20), "  Etiketten-Größe   ");
  EXPECT_EQ(Text(15, 27, 20), "  Zurück            ");
}

TEST_F(LabelSizeTest, TheMenuStartsItsScreensAndLeavesOnZurueck) {
  Keys({"DOWN", "DOWN", "DOWN", "CR"});  // Etikett-Löschen
  Keys({"ESC"});                         // leaves the label list
  Click(15, 30);                         // Zurück
  LabelDefinitionMenu(s(), state_, Colours(), nullptr);
  EXPECT_EQ(Text(2, 27, 22), " Etiketten-Definieren ");
  EXPECT_EQ(ReadFile("Labdefli.dat").size(), 36U);
}

std::string help_context;
// Takes the place of the help screen: it notes the context and returns at once, so the menu reads
// on and gets the Esc. The note is a global, hence the clear before the call.
void RecordHelp(Session&, const std::string& context, int, int, int) {
  help_context = context;
}

TEST_F(LabelSizeTest, HilfeShowsTheLabelDesignHelpAndTheMenuGoesOn) {
  Keys({"DOWN", "DOWN", "DOWN", "DOWN", "CR", "ESC"});
  help_context.clear();
  LabelDefinitionMenu(s(), state_, Colours(), RecordHelp);
  EXPECT_EQ(help_context, "EtDef1");
}

// ChooseLabel returns the entry counted from 1, 0 when the list is left, and for F10 the number
// after the last label, here 3 with two labels in the list. Row 6 is entry 1, so a click on row 7
// gives 2.
TEST_F(LabelSizeTest, TheListShowsTheLabelsAndItsKeys) {
  AddLabels({Label("Etikett", 5, 3)});
  LabelState state;
  LoadLabelTable(files(), state.label_table, state.label_names);
  Keys({"F10"});
  EXPECT_EQ(ChooseLabel(s(), Colours(), state.label_names), 3);
  EXPECT_EQ(Text(2, 32, 15), "Etiketten-Liste");
  EXPECT_EQ(Text(6, 10, 20), "Standart1           ");
  EXPECT_EQ(Text(7, 10, 7), "Etikett");
  EXPECT_EQ(Text(22, 43, 17), "<F10> Neu-Eingabe");
  Keys({"DOWN", "CR"});
  EXPECT_EQ(ChooseLabel(s(), Colours(), state.label_names), 2);
  Click(22, 65);
  EXPECT_EQ(ChooseLabel(s(), Colours(), state.label_names), 0);
  Click(2, 33);  // the title picks nothing
  Click(7, 12);
  EXPECT_EQ(ChooseLabel(s(), Colours(), state.label_names), 2);
}

// The built-in label is alone in the list, so the F10 caption gives 2 and Enter gives 1. Each zone
// is tried at both ends and one column beside them: 44 and 49 act, 43 and 50 do nothing.
TEST_F(LabelSizeTest, TheListsKeyCaptionsTakeClicksFromTheirFirstToLastCell) {
  struct Zone {
    int first, last, result;
  };
  LabelState state;
  LoadLabelTable(files(), state.label_table, state.label_names);
  for (const Zone& zone : {Zone{44, 49, 2}, Zone{64, 68, 0}}) {
    for (int col : {zone.first - 1, zone.first, zone.last, zone.last + 1}) {
      SCOPED_TRACE(col);
      const bool inside = col >= zone.first && col <= zone.last;
      Click(22, col);
      // Queued for the outer columns alone: behind a click that ends the list, the Enter would be
      // left over for the next pass.
      if (!inside) Keys({"CR"});  // a click beside it leaves the list open
      EXPECT_EQ(ChooseLabel(s(), Colours(), state.label_names),
                inside ? zone.result : 1);
    }
  }
}

TEST_F(LabelSizeTest, ANewLabelIsStoredAsA36ByteRecord) {
  Keys({"F10"});
  TypeFields({"Etikett", "10.4", "3", "0.5", "1"});
  Size();
  EXPECT_EQ(Record(2), Label("Etikett", 10.4F, 3, 0.5F, 1).ToBytes());
  EXPECT_EQ(Text(3, 25, 13), "Label-Bez. : ");
  EXPECT_EQ(Text(21, 32, 13), "EINGABE IN cm");
}

// The sizes are stored as singles, and 10.4F has to come back as 10.4 without the further digits
// of its binary value. The blank in front is the place of the sign.
TEST_F(LabelSizeTest, TheScreenShowsTheStoredSizesAsTyped) {
  AddLabels({Label("Etikett", 10.4F, 4.5F, 0, 0.25F)});
  Keys({"DOWN", "CR", "ESC"});
  Size();
  EXPECT_EQ(Text(3, 39, 7), "Etikett");
  EXPECT_EQ(Text(6, 45, 5), " 10.4");
  EXPECT_EQ(Text(12, 15, 4), " 4.5");
  EXPECT_EQ(Text(18, 44, 2), " 0");
  EXPECT_EQ(Text(19, 44, 5), " 0.25");
  EXPECT_EQ(Record(2), Label("Etikett", 10.4F, 4.5F, 0, 0.25F).ToBytes());
}

struct LimitCase {
  const char* name;
  std::vector<std::string_view> fields;  // typed from the name on, then F10
  const char* message;                   // empty when the values are taken
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LabelSizeLimits : public LabelSizeTest,
                        public ::testing::WithParamInterface<LimitCase> {};

// F10 follows the last text on its own field, so that value is the one under test. A refusal shows
// a message for 2 seconds and asks the same field again; by then the script is empty. The message
// has left the screen at that point, so it is read from the recorded pause.
TEST_P(LabelSizeLimits, RefuseSizesOutsideTheLabelStock) {
  const LimitCase& c = GetParam();
  Keys({"F10"});
  for (std::size_t i = 0; i < c.fields.size(); ++i) {
    Type(c.fields[i]);
    Keys({i + 1 == c.fields.size() ? "F10" : "CR"});
  }
  if (std::string_view(c.message).empty()) {
    Size();
    const LabelSizeRecord stored = LabelSizeRecord::FromBytes(Record(2));
    EXPECT_EQ(FormatSingle(stored.length), " " + std::string(c.fields[1]));
    EXPECT_EQ(FormatSingle(stored.width), " " + std::string(c.fields[2]));
    EXPECT_TRUE(pauses().empty());
    return;
  }
  EXPECT_THROW(Size(), ScriptExhausted);  // the same field again
  ASSERT_EQ(pauses().size(), 1U);
  EXPECT_EQ(pauses()[0].seconds, 2);
  const std::string shown =
      pauses()[0].Text(4, 5, 27) + "|" + pauses()[0].Text(5, 5, 27) + "|" +
      pauses()[0].Text(10, 26, 26) + "|" + pauses()[0].Text(11, 26, 26);
  EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
  EXPECT_EQ(Text(4, 5, 28), std::string(28, ' '));
  EXPECT_EQ(Row(10).find("kleinste"), std::string::npos);  // rows put back
  EXPECT_EQ(ReadFile("Labdefli.dat").size(), 36U);
}

// The limits themselves are allowed: 19 by 9 and 2 by 2 are stored. The refused lengths are the
// last text of their cases, so the width plays no part in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelSizeLimits,
    ::testing::Values(
        LimitCase{"LargestBoth", {"E", "19", "9"}, ""},
        LimitCase{"SmallestBoth", {"E", "2", "2"}, ""},
        LimitCase{
            "LengthAbove19", {"E", "19.5"}, "Größtmögliche Länge = 19 cm"},
        LimitCase{
            "WidthAbove9", {"E", "5", "9.1"}, "Größtmögliche Breite = 9 cm"},
        LimitCase{
            "WidthTwelve", {"E", "5", "12"}, "Größtmögliche Breite = 9 cm"},
        LimitCase{"LengthBelow2", {"E", "1.9"}, "Die kleinste Länge = 2 cm"},
        LimitCase{
            "WidthBelow2", {"E", "5", "1"}, "Die kleinste Breite = 2 cm"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits are checked on the length and width fields, which Up avoids by going from the name
// straight to the last field. F10 there stores the label with its empty name and both sizes 0, and
// no message appears.
TEST_F(LabelSizeTest, UpFromTheFirstFieldToTheLastAndF10SkipsTheLimits) {
  Keys({"F10", "UP", "F10"});
  Size();
  EXPECT_EQ(Record(2), Label("", 0, 0).ToBytes());
  EXPECT_TRUE(pauses().empty());
}

// The 7 is typed into the length, but Up leaves the field without taking it over: the old 5 is
// back on the screen, and F10 on the name stores 5.
TEST_F(LabelSizeTest, UpShowsTheOldTextAndKeepsTheStoredValue) {
  AddLabels({Label("Etikett", 5, 3)});
  Keys({"DOWN", "CR", "CR", "7", "UP"});
  Keys({"F10"});  // on field 1
  Size();
  EXPECT_EQ(Text(6, 46, 1), "5");
  EXPECT_EQ(Record(2), Label("Etikett", 5, 3).ToBytes());
}

struct NameCase {
  const char* name;
  int entry;               // 3 the new label
  std::string_view typed;  // over the cleared name field, then F10
  std::string_view reason;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class LabelNames : public LabelSizeTest,
                   public ::testing::WithParamInterface<NameCase> {};

TEST_P(LabelNames, ASlashOrAnotherLabelsNameIsRefused) {
  const NameCase& c = GetParam();
  AddLabels({Label("Etikett", 5, 3)});
  const std::string sizes = ReadFile("Labdefli.dat");
  if (c.entry == 3) {
    Keys({"F10"});
  } else {
    ChooseEntry(c.entry);
  }
  // Clears the old name on a rename, so that the typed text is the whole new name.
  Keys({"CTRL+Y"});
  Type(c.typed);
  Keys({"F10"});
  EXPECT_THROW(Size(), ScriptExhausted);  // the name field again
  ASSERT_EQ(pauses().size(), 1U);
  EXPECT_EQ(pauses()[0].seconds, 2);
  EXPECT_EQ(pauses()[0].Text(4, 5, 20), "Ungültige Eingabe !!");
  EXPECT_EQ(pauses()[0].Text(5, 5, static_cast<int>(c.reason.size())),
            c.reason);
  EXPECT_EQ(Text(4, 5, 28) + Text(5, 5, 28), std::string(56, ' '));
  EXPECT_EQ(ReadFile("Labdefli.dat"), sizes);
}

// The comparison ignores letter case and a blank at the end: "ETIKETT " clashes with Etikett.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelNames,
    ::testing::Values(
        NameCase{"Slash", 3, "A/B", "Kein \"/\" im Namen"},
        NameCase{"BuiltInName", 3, "sTANDART1", "Name schon vergeben"},
        NameCase{"OtherLabelsName", 3, "ETIKETT ", "Name schon vergeben"},
        NameCase{"RenamedLikeAnother", 2, "standart1", "Name schon vergeben"},
        NameCase{"RenamedWithSlash", 2, "Etikett/2", "Kein \"/\" im Namen"}),
    [](const auto& info) { return std::string(info.param.name); });

// The check for names in use leaves out the edited label itself, or a change of letter case alone
// would be refused.
TEST_F(LabelSizeTest, ALabelMayTakeItsOwnNameInOtherLetters) {
  AddLabels({Label("Etikett", 5, 3)});
  Keys({"DOWN", "CR", "CTRL+Y"});
  Type("ETIKETT");
  Keys({"F10"});
  Size();
  EXPECT_TRUE(pauses().empty());
  EXPECT_EQ(Record(2), Label("ETIKETT", 5, 3).ToBytes());
}

// Content and print defaults are filed under the label's name, so a rename has to rewrite both
// files. Lines already there under the new name are dropped, or Neu would keep "alt" beside "eins"
// and "zwei".
TEST_F(LabelSizeTest, RenamingCarriesTheContentAndPrintDefaultsOver) {
  AddLabels({Label("Etikett", 5, 3)});
  const std::string built_in_content = ReadFile("LabInh1.DAT");
  const std::string built_in_defaults = ReadFile("DruckDef.DAT");
  // "Neu/alt": a line left by a run that did not quit.
  WriteFile("LabInh1.DAT", built_in_content +
                               Lines("Etikett", {"eins", "zwei"}) +
                               Lines("Neu", {"alt"}));
  WriteFile("DruckDef.DAT",
            built_in_defaults + Lines("Etikett", {"Kat", "1", "Fett$"}));
  Keys({"DOWN", "CR", "CTRL+Y"});
  Type("Neu");
  Keys({"F10"});
  Size();
  EXPECT_EQ(Record(2), Label("Neu", 5, 3).ToBytes());
  EXPECT_EQ(ReadFile("LabInh1.DAT"),
            built_in_content + Lines("Neu", {"eins", "zwei"}));
  EXPECT_EQ(ReadFile("DruckDef.DAT"),
            built_in_defaults + Lines("Neu", {"Kat", "1", "Fett$"}));
  EXPECT_FALSE(FileExists("Labinh1.INT"));
  EXPECT_FALSE(FileExists("DruckDef.INT"));
}

// A number too long for the field loses the zero before the point: 0.125 is shown as .125 and
// -0.25 as -.25, while 0.5 keeps its zero. The first run stops with the script so that the screen
// can be read, the second ends with F10 to compare the stored bytes.
TEST_F(LabelSizeTest, PassingThroughTheFieldsKeepsEveryNumber) {
  struct Case {
    float left, right;
    std::string_view left_shown, right_shown;  // from the column before
  };
  // A sign and a fourth digit stay inside the four columns of the field.
  const Case cases[] = {{-1, -0.25F, " -1", " -.25"},
                        {0.125F, -1.5F, " .125", " -1.5"},
                        {0.5F, 19, " 0.5", " 19"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left_shown);
    // The file is written afresh with the built-in record alone in front; appending would leave
    // the label of the case before as entry 2.
    const std::string built_in = ReadFile("Labdefli.dat").substr(0, 36);
    WriteFile("Labdefli.dat",
              built_in + Label("Etikett", 5, 3, c.left, c.right).ToBytes());
    Keys({"DOWN", "CR", "CR", "CR", "CR", "CR"});
    EXPECT_THROW(Size(), ScriptExhausted);  // back on the name
    EXPECT_EQ(Text(18, 44, static_cast<int>(c.left_shown.size())),
              c.left_shown);
    EXPECT_EQ(Text(19, 44, static_cast<int>(c.right_shown.size())),
              c.right_shown);
    Keys({"DOWN", "CR", "CR", "CR", "CR", "CR", "F10"});
    Size();
    EXPECT_EQ(Record(2), Label("Etikett", 5, 3, c.left, c.right).ToBytes());
  }
}

// The limit applies to adding, not to opening: entry 4 can be renamed, although F10 on the same
// list is refused.
TEST_F(LabelSizeTest, EveryLabelOfALeftoverFileCanBeOpened) {
  // A run that did not quit left three labels of its own; the start put
  // the built-in label in front of them.
  WriteFile("Labdefli.dat", Label("Eins", 5, 3).ToBytes() +
                                Label("Zwei", 5, 3).ToBytes() +
                                Label("Drei", 5, 3).ToBytes());
  WriteBuiltInLabel(files());
  ChooseEntry(4);
  Keys({"CTRL+Y"});
  Type("Vier");
  Keys({"F10"});
  Size();
  EXPECT_EQ(Record(4), Label("Vier", 5, 3).ToBytes());
  Keys({"F10", "x"});  // a fifth is refused
  Size();
  EXPECT_EQ(Text(13, 17, 31), "Maximum an Einträge erreicht!!!");
  EXPECT_EQ(ReadFile("Labdefli.dat").size(), 4U * 36);
}

// The built-in label counts towards the limit: with two added labels the list is full, and the
// file stays at three records.
TEST_F(LabelSizeTest, TheFourthLabelIsRefused) {
  AddLabels({Label("Zwei", 5, 3), Label("Drei", 5, 3)});
  Keys({"F10", "x"});
  Size();
  EXPECT_EQ(Text(13, 17, 31), "Maximum an Einträge erreicht!!!");
  EXPECT_EQ(Text(15, 17, 27), "    Weiter mit einer Taste.");
  EXPECT_EQ(ReadFile("Labdefli.dat").size(), 3U * 36);
}

// Protection goes by the name, not by the position: entry 2 is refused as well, since its name
// differs from the built-in one in letter case alone, and its record stays as it was.
TEST_F(LabelSizeTest, TheBuiltInNameIsProtectedInAnyLetterCase) {
  AddLabels({Label("sTANDART1", 5, 3)});
  for (int entry : {1, 2}) {
    SCOPED_TRACE(entry);
    ChooseEntry(entry);
    Keys({"x", "x"});
    Size();
    EXPECT_EQ(Text(13, 17, 33), "Keine Änderungen in diesem Format");
    EXPECT_EQ(Text(14, 17, 20), "           möglich!!");
  }
  EXPECT_EQ(Record(2), Label("sTANDART1", 5, 3).ToBytes());
}

// The x at the question goes ahead with the deletion. Etikett moves from record 2 to record 1,
// while the other two files lose the lines under the deleted name; DruckDef.DAT held no others and
// ends up empty.
TEST_F(LabelSizeTest, DeletingTheBuiltInLabelMovesTheNextUpAndDropsItsLines) {
  AddLabels({Label("Etikett", 5, 3)});
  WriteFile("LabInh1.DAT",
            ReadFile("LabInh1.DAT") + Lines("Etikett", {"eins"}));
  Keys({"CR"});
  Keys({"x"});
  DeleteLabel(s(), state_, Colours());
  EXPECT_EQ(pauses().size(), 0U);
  EXPECT_EQ(Text(13, 26, 9), "Standart1");  // centred
  EXPECT_EQ(Text(11, 19, 26), "   löschen sie das Etikett");
  EXPECT_EQ(ReadFile("Labdefli.dat"), Label("Etikett", 5, 3).ToBytes());
  EXPECT_EQ(ReadFile("LabInh1.DAT"), Lines("Etikett", {"eins"}));
  EXPECT_EQ(ReadFile("DruckDef.DAT"), "");
  EXPECT_FALSE(FileExists("Lllll.INT"));
}

TEST_F(LabelSizeTest, DeletingAsksAndEscKeepsEverything) {
  const std::string before = ReadFile("LabInh1.DAT");
  Keys({"CR", "ESC"});
  DeleteLabel(s(), state_, Colours());
  EXPECT_EQ(ReadFile("Labdefli.dat").size(), 36U);
  EXPECT_EQ(ReadFile("LabInh1.DAT"), before);
  // F10 names no label to delete: a notice stays for 3 seconds and DeleteLabel returns.
  Keys({"F10"});
  DeleteLabel(s(), state_, Colours());
  ASSERT_EQ(pauses().size(), 1U);
  EXPECT_EQ(pauses()[0].seconds, 3);
  EXPECT_EQ(pauses()[0].Text(17, 6, 35), "< Neu -Eingabe > ist nur unter der ");
}

}  // namespace
}  // namespace ddz

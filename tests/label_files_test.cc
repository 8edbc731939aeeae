// The label definition files: the built-in label written at start-up, the
// record layout and count, the lines of one label, and the label box.
#include <cmath>
#include <filesystem>
#include <limits>

#include "app/startup.h"
#include "label_test_util.h"
#include "labels/definition_files.h"
#include "labels/label_box.h"
#include "labels/label_numbers.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

// One record has 36 bytes: the name filled to 20, then four singles of 4 bytes, here 10.4, 4.4 and
// two zeros. The zeros are built by count because a string made from a plain literal would end at
// the first of them.
const std::string kBuiltInRecord =
    std::string("Standart1") + std::string(11, ' ') +
    "\x66\x66\x26\x41\xCD\xCC\x8C\x40" + std::string(8, '\0');

// Each line is the label name, a "/" and the text. Only the first "/" separates, so the "//" in
// two of the lines belongs to the text, and "Standart1/" alone is an empty line of the label.
const std::string kBuiltInContent =
    "Standart1/* ProgrammName* * Ver*\r\n"
    "Standart1/------------------------------------\r\n"
    "Standart1/Disc.-Bez. : * DISK-Name*\r\n"
    "Standart1/Kommentar  : * Kommentar  1*\r\n"
    "Standart1/Disc.-Box : *DB* // Format : * DTyp*\r\n"
    "Standart1/Disk #*#X* von *Dg* // D.-Nr.: *DN*\r\n"
    "Standart1/\r\n"
    "Standart1/       DOROREDIDIZ 2.00a\r\n";

// The first two lines are the merge file and the spacing. The 16 styles after them form pairs, two
// for each of the label's eight lines.
const std::string kBuiltInDefaults =
    "Standart1/Testrun\r\nStandart1/1\r\nStandart1/DBreit$\r\n"
    "Standart1/Schatten$\r\nStandart1/Fett$\r\nStandart1/Fett$\r\n"
    "Standart1/Normal$\r\nStandart1/Normal$\r\nStandart1/Normal$\r\n"
    "Standart1/Normal$\r\nStandart1/Normal$\r\nStandart1/Normal$\r\n"
    "Standart1/Normal$\r\nStandart1/Normal$\r\nStandart1/Normal$\r\n"
    "Standart1/Normal$\r\nStandart1/Schmal$\r\nStandart1/Fett$\r\n";

using testing_labels::Label;

class LabelFilesTest : public ScreenTest {
 protected:
  DosFiles& files() { return s().machine.files(); }
};

TEST_F(LabelFilesTest, ACleanStartWritesExactlyTheBuiltInLabel) {
  // No keys are queued, so the run stops at its first wait for one; the files must be written by
  // then.
  EXPECT_THROW(RunProgram(s()), ScriptExhausted);  // at the title screen
  EXPECT_EQ(ReadFile("Labdefli.dat"), kBuiltInRecord);
  EXPECT_EQ(ReadFile("LabInh1.DAT"), kBuiltInContent);
  EXPECT_EQ(ReadFile("DruckDef.DAT"), kBuiltInDefaults);
}

TEST_F(LabelFilesTest, AFailureWritingTheBuiltInLabelIsReportedOnce) {
  // A directory of that name makes opening the file for writing fail.
  std::filesystem::create_directory(WorkPath("LabInh1.DAT"));
  EXPECT_THROW(RunProgram(s()), ScriptExhausted);  // waiting in the handler
  EXPECT_NE(Row(11).find("ERR "), std::string::npos);
  // On the cleared screen of the start, the title shown meanwhile gone.
  EXPECT_TRUE(ColoursAre(1, 1, 80, 7, 0));
  EXPECT_EQ(Row(21).find("Weiter"), std::string::npos);
  // Another run: past its error window it goes on and does not try again.
  Keys({"x"});
  // The "x" answers the error window. A second attempt to write would fail again and put "ERR"
  // back in row 11.
  EXPECT_THROW(RunProgram(s()), ScriptExhausted);
  EXPECT_EQ(Row(11).find("ERR"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(WorkPath("LabInh1.DAT")));
}

TEST_F(LabelFilesTest, LeftoverFilesKeepOtherLabelsAndTheBuiltInOnce) {
  WriteFile("Labdefli.dat", kBuiltInRecord + Label("Etikett", 5, 3).ToBytes());
  WriteFile("LabInh1.DAT", kBuiltInContent + "Etikett/eins\r\n");
  WriteFile("DruckDef.DAT", "Etikett/Kat\r\n" + kBuiltInDefaults);
  WriteBuiltInLabel(files());
  // The second call must change nothing, since the program may start any number of times over the
  // same files. The lines of the built-in label are taken out and added at the end, behind those
  // of "Etikett", while its size record stays in front.
  WriteBuiltInLabel(files());
  EXPECT_EQ(ReadFile("Labdefli.dat"),
            kBuiltInRecord + Label("Etikett", 5, 3).ToBytes());
  EXPECT_EQ(ReadFile("LabInh1.DAT"), "Etikett/eins\r\n" + kBuiltInContent);
  EXPECT_EQ(ReadFile("DruckDef.DAT"), "Etikett/Kat\r\n" + kBuiltInDefaults);
}

TEST_F(LabelFilesTest, ABuiltInLabelDeletedBeforeACrashComesBackFirst) {
  WriteFile("Labdefli.dat", Label("Etikett", 5, 3).ToBytes());
  // A missing built-in record goes in before the others, not behind them.
  WriteBuiltInLabel(files());
  EXPECT_EQ(ReadFile("Labdefli.dat"),
            kBuiltInRecord + Label("Etikett", 5, 3).ToBytes());
}

TEST_F(LabelFilesTest, RecordsCountToTheNearestWholeRecordHalvesToEven) {
  // A record has 36 bytes. 90 / 36 = 2.5 goes to the even 2 and 126 / 36 = 3.5 to the even 4,
  // while 55 / 36, about 1.53, counts as 2. So a record cut short counts once more than half of it
  // is there.
  EXPECT_EQ(LabelRecordCount(0), 0);
  EXPECT_EQ(LabelRecordCount(72), 2);
  EXPECT_EQ(LabelRecordCount(90), 2);   // 2.5 records
  EXPECT_EQ(LabelRecordCount(126), 4);  // 3.5 records
  EXPECT_EQ(LabelRecordCount(55), 2);
}

TEST_F(LabelFilesTest, LoadLabelTableReadsARecordCutShortAsZeroBytes) {
  // The second record has its 20 name bytes but none of its sizes. 56 / 36 is about 1.56, so it
  // counts, and its missing bytes are read as zeros.
  WriteFile("Labdefli.dat", kBuiltInRecord + kBuiltInRecord.substr(0, 20));
  LabelTable table;
  std::vector<std::string> names;
  EXPECT_EQ(LoadLabelTable(files(), table, names), 2);  // 56 bytes
  ASSERT_EQ(table.size(), 2U);
  // The list of names keeps the blanks up to 20 characters; Name() gives the name without them.
  EXPECT_EQ(names[0], "Standart1           ");
  EXPECT_EQ(table[0].length, 10.4F);
  EXPECT_EQ(table[0].width, 4.4F);
  EXPECT_EQ(table[1].Name(), "Standart1");
  EXPECT_EQ(table[1].length, 0.0F);
}

TEST_F(LabelFilesTest, LoadLabelTableCreatesAMissingSizeFile) {
  LabelTable table;
  std::vector<std::string> names;
  // Loading is not a pure read: it leaves an empty size file behind when there was none.
  EXPECT_EQ(LoadLabelTable(files(), table, names), 0);
  EXPECT_TRUE(FileExists("Labdefli.dat"));
  EXPECT_TRUE(names.empty());
}

TEST_F(LabelFilesTest, TheTableHoldsThirtyLabelsButDeletingKeepsTheRest) {
  std::string bytes;
  for (int i = 1; i <= 32; ++i) {
    bytes += Label("L" + std::to_string(i), 5, 3).ToBytes();
  }
  WriteFile("Labdefli.dat", bytes);
  LabelTable table;
  std::vector<std::string> names;
  EXPECT_EQ(LoadLabelTable(files(), table, names), 30);
  // Deleting works on the file, not on the table of 30: only bytes 36 to 71, the second record,
  // go. Records 31 and 32, which the table never held, must survive.
  DeleteLabelRecord(files(), 2);
  EXPECT_EQ(ReadFile("Labdefli.dat"), bytes.substr(0, 36) + bytes.substr(72));
}

TEST_F(LabelFilesTest, RecordNamesAreCutAndFilledToTwentyCharacters) {
  const std::string bytes =
      Label("EinSehrLangerEtikettName", -1.5F, 2).ToBytes();
  ASSERT_EQ(bytes.size(), 36U);
  EXPECT_EQ(bytes.substr(0, 20), "EinSehrLangerEtikett");
  // The length follows the name directly, as a single with its low byte first. The explicit count
  // of 4 is needed because the bytes start with zeros.
  EXPECT_EQ(bytes.substr(20, 4), std::string("\x00\x00\xC0\xBF", 4));
  EXPECT_EQ(LabelSizeRecord::FromBytes(bytes).length, -1.5F);
}

TEST_F(LabelFilesTest, ALabelTakesOnlyItsOwnLinesSlashesIncluded) {
  WriteFile("LabInh1.DAT",
            "Etikett2/zwei\r\nEtikett/a/b//\r\nEtikett/\r\nEtikett\r\n"
            "etikett/klein\r\nEtikett/ende \r\n");
  // Blanks at the end of the wanted name are ignored, those at the end of a line's text are kept.
  // The name must match whole and in the same case, so "Etikett2/zwei" and "etikett/klein" stay
  // out, as does "Etikett" without a "/".
  EXPECT_EQ(ReadLabelLines(files(), "LabInh1.DAT", "Etikett   "),
            (std::vector<std::string>{"a/b//", "", "ende "}));
  EXPECT_EQ(ReadLabelLines(files(), "LabInh1.DAT", "Etikett2"),
            std::vector<std::string>{"zwei"});
  EXPECT_TRUE(ReadLabelLines(files(), "Fehlt.DAT", "Etikett").empty());
  // The name is all before the first "/": "Etikett/a/b//" is no line of a
  // label "Etikett/a", whose name could share another label's lines.
  EXPECT_TRUE(ReadLabelLines(files(), "LabInh1.DAT", "Etikett/a").empty());
}

TEST_F(LabelFilesTest, RenamingCarriesTheLinesOverInPlace) {
  // "Neu/alt" is left by a run that did not quit: the renamed label keeps
  // exactly its own lines.
  WriteFile("DruckDef.DAT",
            "Etikett/Kat\r\nNeu/alt\r\nEtikett2/Kat2\r\nEtikett/1\r\n");
  // "DruckDef.INT" is the working file of the rewrite and must be gone afterwards. The renamed
  // lines keep their places around the line of "Etikett2".
  RenameLabelLines(files(), "DruckDef.DAT", "DruckDef.INT", "Etikett  ", "Neu");
  EXPECT_EQ(ReadFile("DruckDef.DAT"), "Neu/Kat\r\nEtikett2/Kat2\r\nNeu/1\r\n");
  EXPECT_FALSE(FileExists("DruckDef.INT"));
}

TEST(LabelNameTest, ASlashOrAnotherEntrysNameInAnyCaseIsRefused) {
  LabelTable table(2);
  table[0].name = StoredLabelName("Standart1");
  table[1].name = StoredLabelName("Etikett");
  struct Case {
    int entry;
    std::string_view name;
    LabelNameFault fault;
  };
  // Entries count from 1, so with two labels in the table entry 3 is a new one. An entry is not
  // compared with itself, which lets entry 2 change just the case of its name; blanks at the end
  // do not make a name different.
  const Case cases[] = {
      {3, "A/B", LabelNameFault::kSlash},
      {2, "Etikett/", LabelNameFault::kSlash},
      {3, "sTANDART1", LabelNameFault::kTaken},
      {1, "etikett  ", LabelNameFault::kTaken},
      {3, "Etikett2", LabelNameFault::kNone},
      {2, "ETIKETT", LabelNameFault::kNone},  // its own name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckLabelName(table, c.entry, c.name), c.fault);
  }
}

TEST_F(LabelFilesTest, RewriteWithoutLabelKeepsTheLabelWithTheLongerName) {
  WriteFile("DruckDef.DAT",
            "Etikett/Kat\r\nEtikett2/Kat2\r\nEtikett/1\r\nEtikett2/2\r\n");
  // The name is compared up to the "/". A test of the first letters alone would also delete the
  // lines of "Etikett2".
  RewriteWithoutLabel(files(), "DruckDef.DAT", "DruckDef.INT", "Etikett");
  EXPECT_EQ(ReadFile("DruckDef.DAT"), "Etikett2/Kat2\r\nEtikett2/2\r\n");
  EXPECT_FALSE(FileExists("DruckDef.INT"));
}

TEST_F(LabelFilesTest, PrintDefaultsFillTheStyleTablePairByPair) {
  WriteBuiltInLabel(files());
  const PrintDefaults defaults = ReadPrintDefaults(files(), "Standart1");
  EXPECT_TRUE(defaults.found);
  EXPECT_EQ(defaults.merge_file, "Testrun");
  EXPECT_EQ(defaults.spacing, "1");
  LineStyleTable table;
  // Put beyond the eight lines the defaults cover, to show that Fill empties the table before it
  // fills it.
  table.SetStyle(9, 1, "Fett$");
  table.Fill(defaults.styles);
  EXPECT_EQ(table.Style(1, 1), "DBreit$");
  EXPECT_EQ(table.Style(1, 2), "Schatten$");
  EXPECT_EQ(table.Style(8, 1), "Schmal$");
  EXPECT_EQ(table.Style(9, 1), "");  // emptied first
  EXPECT_EQ(table.Style(21, 1), "");
  EXPECT_FALSE(ReadPrintDefaults(files(), "Etikett").found);
}

TEST_F(LabelFilesTest, OnlyTheBuiltInNameInAnyCaseIsProtected) {
  EXPECT_TRUE(IsProtectedLabel("Standart1           "));
  EXPECT_TRUE(IsProtectedLabel("sTANDART1"));
  EXPECT_FALSE(IsProtectedLabel("Standart12"));
  // Blanks count at the start of a name but not at its end.
  EXPECT_FALSE(IsProtectedLabel(" Standart1"));
}

struct SingleCase {
  const char* name;
  float value;
  const char* shown;
};

void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.name; }

class FormatSingleTest : public ::testing::TestWithParam<SingleCase> {};

TEST_P(FormatSingleTest, ShowsTheShortestDecimalThatReadsBack) {
  EXPECT_EQ(FormatSingle(GetParam().value), GetParam().shown);
}

// A number that is not negative gets a blank where the minus would stand, and negative zero is
// shown as zero. A third stops at seven digits, and a very large value changes to exponent form.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatSingleTest,
    ::testing::Values(
        SingleCase{"TenPointFour", 10.4F, " 10.4"},
        SingleCase{"Half", 0.5F, " 0.5"}, SingleCase{"Zero", 0.0F, " 0"},
        SingleCase{"NegativeZero", -0.0F, " 0"},
        SingleCase{"Whole", 19.0F, " 19"}, SingleCase{"Ten", 10.0F, " 10"},
        SingleCase{"WholeHundreds", 1200.0F, " 1200"},
        SingleCase{"NegativeTen", -10.0F, "-10"},
        SingleCase{"Negative", -2.25F, "-2.25"},
        SingleCase{"SevenDigits", 1234567.0F, " 1234567"},
        SingleCase{"Third", 1.0F / 3.0F, " 0.3333333"},
        SingleCase{"HugeFromAHandEditedFile", 1e30F, " 1e+30"},
        SingleCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(),
                   " nan"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadNumberTest, ReadsTheLeadingNumberOfATypedText) {
  // Blanks and one sign may come first. Reading stops at the first character that cannot continue
  // the number, such as a second point or a later minus. Text without a number gives 0, so the
  // result alone does not tell "abc" from a typed 0.
  EXPECT_EQ(ReadNumber("  10.4"), 10.4);
  EXPECT_EQ(ReadNumber("-1.5"), -1.5);
  EXPECT_EQ(ReadNumber("+.5x"), 0.5);
  EXPECT_EQ(ReadNumber("1.2.3"), 1.2);
  EXPECT_EQ(ReadNumber("1-2"), 1);
  EXPECT_EQ(ReadNumber("abc"), 0);
  EXPECT_EQ(ReadNumber(""), 0);
}

TEST(LabelBoxTest, TheBuiltInLabelAndATwoCentimetreLabel) {
  // The expected values fit four columns per centimetre plus 2, and two rows per centimetre plus
  // 3: 10.4 gives 41.6, rounded to 42, so right is 44; 4.4 gives 8.8, rounded to 9, so bottom is
  // 12.
  const LabelBox built_in = LabelBoxOf(Label("Standart1", 10.4F, 4.4F));
  EXPECT_EQ(built_in.right, 44);
  EXPECT_EQ(built_in.bottom, 12);
  EXPECT_EQ(built_in.text_column, 3);
  EXPECT_EQ(built_in.text_width, 39);
  EXPECT_EQ(built_in.TextRows(), 8);
  const LabelBox small = LabelBoxOf(Label("Klein", 5, 2, 1, 0.625F));
  EXPECT_EQ(small.bottom, 7);
  EXPECT_EQ(small.TextRows(), 3);
  EXPECT_EQ(small.text_column, 6);
  EXPECT_EQ(small.text_width, 22 - 6 - 2 - 2);  // 2.5 columns round to 2
}

TEST(LabelBoxTest, SizesEditedByHandAreHeldToWhatTheScreenTakes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN needs a case of its own because each ordered comparison with it is false, so a plain check
  // against the limits lets it through. Here it falls to the smallest length, while the huge width
  // is held to the largest.
  const LabelBox box = LabelBoxOf(Label("X", nan, 1e30F, 1e30F, 1e30F));
  EXPECT_EQ(box.right, 10);   // 2 cm
  EXPECT_EQ(box.bottom, 21);  // 9 cm
  EXPECT_EQ(box.text_width, 1);
  // However large the margins, one column of text remains and still ends inside the box.
  EXPECT_EQ(box.text_column + box.text_width + 2, box.right);
  const LabelBox unchecked = LabelBoxOf(Label("Y", 0, 0));
  EXPECT_EQ(unchecked.right, 10);
  EXPECT_EQ(unchecked.TextRows(), 3);
}

}  // namespace
}  // namespace ddz

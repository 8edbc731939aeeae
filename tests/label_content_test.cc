// The label content screen: the box at the label's proportions, the rows,
// storing and removing a label's lines.
#include "label_test_util.h"
#include "labels/definition_files.h"

namespace ddz {
namespace {

using testing_labels::Label;
using testing_labels::LabelScreenTest;
using testing_labels::Lines;

class LabelContentTest : public LabelScreenTest {
 protected:
  void Content() { EditLabelContent(s(), state_, Colours()); }
  // A label file of the built-in label and the given ones.
  void UseLabels(std::initializer_list<LabelSizeRecord> labels,
                 std::string content) {
    AddLabels(labels);
    WriteFile("LabInh1.DAT", content);
  }
};

TEST_F(LabelContentTest, TheBuiltInLabelIsShownInItsBoxAndProtected) {
  const std::string before = ReadFile("LabInh1.DAT");
  Keys({"CR", "x", "x"});
  Content();
  EXPECT_EQ(Text(1, 27, 23), "Label-Inhalt-Definieren");
  EXPECT_EQ(Text(3, 2, 1), "┌");
  EXPECT_EQ(Text(3, 44, 1), "┐");  // 10.4 x 4.4 cm: right column 44
  EXPECT_EQ(Text(12, 2, 1), "└");  // bottom row 12
  EXPECT_EQ(Text(4, 3, 22), "* ProgrammName* * Ver*");
  EXPECT_EQ(Text(9, 3, 35), "Disk #*#X* von *Dg* // D.-Nr.: *DN*");
  EXPECT_EQ(Text(13, 17, 33), "Keine Änderungen in diesem Format");
  EXPECT_EQ(ReadFile("LabInh1.DAT"), before);
}

TEST_F(LabelContentTest, ALabelWithoutLinesGetsOneLinePerRow) {
  UseLabels({Label("Klein", 5, 2)}, Lines("Anders", {"x"}));
  Keys({"DOWN", "CR"});
  Type("oben");
  Keys({"F10"});
  Content();
  EXPECT_EQ(Text(7, 22, 1), "┘");  // 2 cm: bottom row 7, 3 text rows
  EXPECT_EQ(ReadFile("LabInh1.DAT"),
            Lines("Anders", {"x"}) + Lines("Klein", {"oben", "", ""}));
  EXPECT_FALSE(FileExists("Labinh1.INT"));
}

TEST_F(LabelContentTest, RowsOfATallerBoxFollowTheLabelsLastLine) {
  UseLabels({Label("Klein", 5, 2)},
            Lines("Klein", {"a", "b"}) + Lines("Klein2", {"andere"}));
  Keys({"DOWN", "CR", "DOWN", "DOWN"});
  Type("neu ");
  Keys({"F10"});
  Content();
  EXPECT_EQ(ReadFile("LabInh1.DAT"),
            Lines("Klein", {"a", "b", "neu"}) + Lines("Klein2", {"andere"}));
}

TEST_F(LabelContentTest, LinesBelowALowerBoxAreEmptied) {
  UseLabels({Label("Klein", 5, 2)}, Lines("Klein", {"a", "b", "c", "d", "e"}) +
                                        Lines("Klein2", {"andere"}));
  Keys({"DOWN", "CR"});
  Type("x");
  Keys({"F10"});
  Content();
  // Three rows on the screen; lines 4 and 5 were not shown, and keep their
  // place in the file empty.
  EXPECT_EQ(Text(7, 2, 1), "└");
  EXPECT_EQ(ReadFile("LabInh1.DAT"), Lines("Klein", {"x", "b", "c", "", ""}) +
                                         Lines("Klein2", {"andere"}));
}

TEST_F(LabelContentTest, ALineWiderThanTheBoxKeepsItsTextUnlessEdited) {
  // 5 cm: rows of 17 characters.
  const std::string wide = "0123456789abcdefXYZ";
  UseLabels({Label("Klein", 5, 2)}, Lines("Klein", {wide, wide}));
  Keys({"DOWN", "CR", "DOWN", "END", "BKSPACE", "F10"});
  Content();
  EXPECT_EQ(Text(4, 3, 18), "0123456789abcdefX ");  // what fits
  EXPECT_EQ(ReadFile("LabInh1.DAT"),
            Lines("Klein", {wide, "0123456789abcdef", ""}));
}

TEST_F(LabelContentTest, EditedRowsReplaceTheLabelsLinesInTurn) {
  // Three rows: "sechs" lies below the box.
  UseLabels({Label("Etikett", 5, 2)},
            Lines("Etikett", {"eins"}) + Lines("Etikett2", {"zwei"}) +
                Lines("Etikett", {"drei/vier", "fünf", "sechs"}));
  Keys({"DOWN", "CR", "UP"});  // from the first row to the last
  Keys({"CTRL+Y", "UP", "END"});
  Type("/x");
  Keys({"F10"});
  Content();
  EXPECT_EQ(Text(4, 3, 4), "eins");
  EXPECT_EQ(ReadFile("LabInh1.DAT"),
            Lines("Etikett", {"eins"}) + Lines("Etikett2", {"zwei"}) +
                Lines("Etikett", {"drei/vier/x", "", ""}));
}

TEST_F(LabelContentTest, F3RemovesTheLinesAndEscKeepsThem) {
  const std::string lines =
      Lines("Etikett", {"eins"}) + Lines("Etikett2", {"zwei"});
  UseLabels({Label("Etikett", 5, 2)}, lines);
  Keys({"DOWN", "CR", "x", "ESC"});
  Content();
  EXPECT_EQ(ReadFile("LabInh1.DAT"), lines);
  Keys({"DOWN", "CR", "F3"});
  Content();
  EXPECT_EQ(ReadFile("LabInh1.DAT"), Lines("Etikett2", {"zwei"}));
}

TEST_F(LabelContentTest, InsertModeStaysOnWhenTheScreenIsOpenedAgain) {
  UseLabels({Label("Etikett", 5, 2)}, Lines("Etikett", {"ab", "", ""}));
  Keys({"DOWN", "CR", "INS", "ESC"});
  Content();
  Keys({"DOWN", "CR", "x", "DOWN", "DOWN", "DOWN", "y", "F10"});
  Content();
  EXPECT_EQ(Text(25, 70, 7), " Einfg ");
  // Down on the last row goes back to the first.
  EXPECT_EQ(ReadFile("LabInh1.DAT"), Lines("Etikett", {"yxab", "", ""}));
}

TEST_F(LabelContentTest, AHandEditedSizeIsDrawnWithinTheScreen) {
  UseLabels({Label("Kaputt", 1e30F, 1e30F, 100, -100)}, "");
  Keys({"DOWN", "CR", "x", "F10"});
  Content();
  EXPECT_EQ(Text(21, 78, 1), "┘");  // 19 x 9 cm at most
  EXPECT_EQ(ReadFile("LabInh1.DAT").substr(0, 10), "Kaputt/x\r\n");
}

TEST_F(LabelContentTest, TheNewEntryIsRefusedWithANote) {
  Keys({"F10"});
  Content();
  ASSERT_EQ(pauses().size(), 1U);
  EXPECT_EQ(pauses()[0].seconds, 3);
  EXPECT_EQ(pauses()[0].Text(17, 48, 17), "\"Etiketten-Größe\"");
}

}  // namespace
}  // namespace ddz

#include <gtest/gtest.h>

#include "catalogue/commands.h"
#include "catalogue_test_util.h"
#include "os/cp437.h"
#include "os/testing/headless.h"
#include "support/screen_test.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

using testing_catalogue::NumberedCatalogue;

// The printed stream split at its CR LF line ends.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, bytes.size()) << "the stream ends inside a line";
  return lines;
}

std::vector<std::string> Heading(const std::string& name) {
  return {
      "",
      "",
      std::string(19, ' ') + "Labelliste der Datei  * " + name + " *",
      "",
      "",
      "DiskNr DiskBox   ProgrammName     Version   DiskName          Kategorie",
      std::string(80, '\xCD')};
}

// The list line of a numbered record, as the layout places its fields.
std::string ListLine(int i) {
  const std::string n = std::to_string(i);
  auto fit = [](const std::string& v, std::size_t w) {
    return v + std::string(w - v.size(), ' ');
  };
  return fit(n, 5) + "  " + fit("B" + n, 3) + std::string(7, ' ') +
         fit("PROG" + n, 15) + "  " + fit("V" + n, 6) + "    " +
         fit("NAME" + n, 15) + "   " + fit("KAT" + n, 15);
}

std::vector<std::string> EndBlock(int line_counter, int page_length) {
  std::vector<std::string> lines = {
      "", "", "", std::string(29, ' ') + "**** Listenende ****"};
  for (int i = line_counter + 3 + 2; i <= page_length; ++i) lines.push_back("");
  return lines;
}

void Append(std::vector<std::string>& to,
            const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

class PrintLabelListTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  PrintLabelListTest() { SaveRestoreScreen(s(), 1); }

  // Chooses the one catalogue, confirms the printer and picks the paper.
  void StartPrint(bool continuous) {
    Keys({"CR", "x"});
    if (continuous) Keys({"DOWN"});
    Keys({"CR"});
  }
};

TEST_F(PrintLabelListTest, ThreeRecordsOnContinuousPaper) {
  WriteFile("T.ETT", NumberedCatalogue(3));
  StartPrint(/*continuous=*/true);
  PrintLabelList(s());
  std::vector<std::string> expected = Heading("T.ETT");
  for (int i = 1; i <= 3; ++i) expected.push_back(ListLine(i));
  Append(expected, EndBlock(11, 72));
  const std::vector<std::string> printed = Lines(printer_.bytes);
  EXPECT_EQ(printed.size(), 71u);
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(printer_.jobs_ended, 1);
  // The last record is shown on the screen.
  EXPECT_EQ(Text(14, 17, 39), "3      PROG3            KAT3           ");
}

TEST_F(PrintLabelListTest,
       FortyFourRecordsFitOnThePageTheFortyFifthStartsTheNext) {
  WriteFile("T.ETT", NumberedCatalogue(44));
  StartPrint(true);
  PrintLabelList(s());
  std::vector<std::string> expected = Heading("T.ETT");
  for (int i = 1; i <= 44; ++i) expected.push_back(ListLine(i));
  Append(expected, EndBlock(52, 72));
  EXPECT_EQ(Lines(printer_.bytes), expected);

  printer_.bytes.clear();
  WriteFile("T.ETT", NumberedCatalogue(45));
  StartPrint(true);
  PrintLabelList(s());
  expected = Heading("T.ETT");
  for (int i = 1; i <= 44; ++i) expected.push_back(ListLine(i));
  for (int i = 53; i <= 72; ++i) expected.push_back("");
  expected.push_back(ListLine(45));
  Append(expected, EndBlock(1, 72));
  EXPECT_EQ(Lines(printer_.bytes), expected);
}

TEST_F(PrintLabelListTest, AFailureAtTheEndOfTheJobIsReported) {
  // A print command that exits with an error is only seen when its job ends.
  WriteFile("T.ETT", NumberedCatalogue(2));
  printer_.fail_end_with_error = 25;
  StartPrint(/*continuous=*/true);
  EXPECT_EQ(ErrorNumberOf([&] { PrintLabelList(s()); }), 25);
  EXPECT_EQ(printer_.jobs_ended, 1);
}

TEST_F(PrintLabelListTest, TheRunningNoteIsShownBeforeTheFirstByteIsSent) {
  // A printer that keeps the program waiting must not leave the paper
  // choice on the terminal: the printer here fails on the first byte, so
  // the last frame shown is the one the user looks at while it waits.
  WriteFile("T.ETT", NumberedCatalogue(2));
  printer_.fail_with_error = 25;
  CellScreen shown;
  backend_.on_present = [&](const CellScreen& screen) { shown = screen; };
  StartPrint(/*continuous=*/true);
  EXPECT_EQ(ErrorNumberOf([&] { PrintLabelList(s()); }), 25);
  EXPECT_EQ(shown.TextAt(10, 25, 23), "Ausdruck der Labelliste");
  EXPECT_EQ(shown.TextAt(11, 30, 5), "T.ETT");
  EXPECT_EQ(shown.TextAt(12, 25, 12), "       läuft"_cp);
}

TEST_F(PrintLabelListTest, LaterPagesBreakAfterFiftyTwoRecords) {
  WriteFile("T.ETT", NumberedCatalogue(97));
  StartPrint(false);
  KeysAtWait({"x"});
  KeysAtWait({"x"});
  PrintLabelList(s());
  std::vector<std::string> expected = Heading("T.ETT");
  for (int i = 1; i <= 44; ++i) expected.push_back(ListLine(i));
  for (int i = 53; i <= 68; ++i) expected.push_back("");
  for (int i = 45; i <= 96; ++i) expected.push_back(ListLine(i));
  for (int i = 53; i <= 68; ++i) expected.push_back("");
  expected.push_back(ListLine(97));
  Append(expected, EndBlock(1, 68));
  EXPECT_EQ(Lines(printer_.bytes), expected);
}

TEST_F(PrintLabelListTest, EscAtTheNewSheetPauseStopsWithoutTheEndMark) {
  WriteFile("T.ETT", NumberedCatalogue(50));
  StartPrint(/*continuous=*/false);
  KeysAtWait({"ESC"});
  PrintLabelList(s());
  std::vector<std::string> expected = Heading("T.ETT");
  for (int i = 1; i <= 44; ++i) expected.push_back(ListLine(i));
  for (int i = 53; i <= 68; ++i) expected.push_back("");
  EXPECT_EQ(Lines(printer_.bytes), expected);
  // Stopped: not waited for until the destination has taken the rest.
  EXPECT_EQ(printer_.jobs_stopped, 1);
  EXPECT_EQ(printer_.jobs_ended, 0);
}

TEST_F(PrintLabelListTest, TheNewSheetPauseAsksForAKey) {
  WriteFile("T.ETT", NumberedCatalogue(45));
  StartPrint(false);
  EXPECT_THROW(PrintLabelList(s()), ScriptExhausted);
  EXPECT_EQ(Text(13, 17, 41), "           Neues Blatt einlegen          ");
  EXPECT_EQ(Text(14, 17, 41), "          Weiter mit einer Taste         ");
  EXPECT_TRUE(ColoursAre(13, 17, 41, s().pal.white, s().pal.black));
}

TEST_F(PrintLabelListTest, AKeyWaitingAtAContinuousPageBreak) {
  WriteFile("T.ETT", NumberedCatalogue(50));
  StartPrint(true);
  Keys({"ESC"});  // typed while printing, found at the page break
  PrintLabelList(s());
  EXPECT_EQ(Lines(printer_.bytes).size(), 7u + 44 + 20);
  EXPECT_EQ(printer_.bytes.find("Listenende"), std::string::npos);
  EXPECT_EQ(printer_.jobs_stopped, 1);
}

TEST_F(PrintLabelListTest, ThePreparationScreensAndTheirWaysOut) {
  WriteFile("T.ETT", NumberedCatalogue(2));
  Keys({"CR", "ESC"});  // ESC after the printer check
  PrintLabelList(s());
  EXPECT_EQ(Text(6, 13, 44), "Listendruck    V U V A Z A Z O V A V   2.00a");
  EXPECT_EQ(Text(12, 23, 22), "Wenn ja, Taste drücken");
  EXPECT_EQ(Text(18, 23, 21), "< ESC > Druck beenden");

  Keys({"CR", "x", "ESC"});  // ESC at the paper choice
  PrintLabelList(s());
  Keys({"CR", "x"});
  Click(18, 25);  // the "< ESC >" text
  PrintLabelList(s());
  EXPECT_EQ(Text(11, 27, 19), "   Einzel-Blatt    ");
  EXPECT_EQ(Text(12, 32, 4), "oder");

  printer_.ready = false;
  Keys({"CR", "ESC"});  // ESC in the printer's error window
  PrintLabelList(s());
  EXPECT_EQ(Text(11, 25, 32), "Ihr Drucker ist nicht bereit !!!");
  EXPECT_EQ(printer_.bytes, "");
  EXPECT_TRUE(FileExists("T.ETT"));
}

TEST_F(PrintLabelListTest, AClickOnTheEscCaptionAtThePrinterQuestionStops) {
  WriteFile("T.ETT", NumberedCatalogue(2));
  Keys({"CR"});
  Click(18, 26);  // "< ESC >" while "Wenn ja, Taste drücken" is shown
  PrintLabelList(s());
  EXPECT_EQ(printer_.bytes, "");
  EXPECT_NE(Text(12, 32, 4), "oder");  // the paper choice never came

  Keys({"CR"});
  Click(10, 30);  // elsewhere: any click goes on to the paper choice
  EXPECT_THROW(PrintLabelList(s()), ScriptExhausted);
  EXPECT_EQ(Text(12, 32, 4), "oder");
}

TEST_F(PrintLabelListTest, PaperIsChosenByClickToo) {
  WriteFile("T.ETT", NumberedCatalogue(1));
  Keys({"CR", "x"});
  Click(13, 35);  // "Endlos-Blatt"
  PrintLabelList(s());
  EXPECT_EQ(Lines(printer_.bytes).size(), 71u);
  EXPECT_EQ(Text(10, 25, 23), "Ausdruck der Labelliste");
  EXPECT_EQ(Text(12, 25, 12), "       läuft");

  printer_.bytes.clear();
  Keys({"CR", "x"});
  Click(11, 35);  // "Einzel-Blatt"
  PrintLabelList(s());
  EXPECT_EQ(Lines(printer_.bytes).size(), 67u);
}

TEST_F(PrintLabelListTest, ACatalogueWithoutAWholeRecordIsReportedAndDeleted) {
  WriteFile("T.ETT", "");
  Keys({"CR"});
  PrintLabelList(s());
  EXPECT_FALSE(FileExists("T.ETT"));
  ASSERT_EQ(pauses().size(), 1u);
  EXPECT_EQ(pauses()[0].Text(16, 14, 28), "Datei nicht gefunden...T.ETT");
  EXPECT_EQ(printer_.bytes, "");
}

}  // namespace
}  // namespace ddz

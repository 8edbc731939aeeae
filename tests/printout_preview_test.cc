// The printouts as the print preview reads them: every code they send is
// understood, and their pages fall where the paper's pages are.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/commands.h"
#include "catalogue_test_util.h"
#include "filecat/file_list_print.h"
#include "os/command_interpreter.h"
#include "os/cp437.h"
#include "preview/escp_reader.h"
#include "ui/screen_primitives.h"
#include "utilities/commands.h"

namespace ddz {
namespace {

using escp::Document;
using escp::LineText;
using escp::ReadEscp;
using escp::Style;

class LabelListPreviewTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  LabelListPreviewTest() { SaveRestoreScreen(s(), 1); }
};

// 100 records on continuous paper. The heading block counts as 8 lines but
// prints 7, so the first page is one line short of the paper's 72: from
// then on the record that starts a list page stands on the last line of the
// paper page before it.
TEST_F(LabelListPreviewTest, ContinuousPaperPagesAsThePrinterFeedsThem) {
  WriteFile("T.ETT", testing_catalogue::NumberedCatalogue(100));
  Keys({"CR", "x", "DOWN", "CR"});
  PrintLabelList(s());
  const Document doc = ReadEscp(printer_.bytes);
  EXPECT_EQ(doc.SkippedTotal(), 0);
  ASSERT_EQ(doc.pages.size(), 3u);
  // Cuts the line at its first blank, so a record number has to start in the first column; an
  // empty line gives "". Pages and lines count from 0, which makes 71 the last line of a 72-line
  // page.
  auto number_at = [&](int page, int line) {
    const std::string text = LineText(doc.pages[page], line);
    return text.substr(0, text.find(' '));
  };
  EXPECT_EQ(LineText(doc.pages[0], 2),
            std::string(19, ' ') + "Labelliste der Datei  * T.ETT *");
  EXPECT_EQ(LineText(doc.pages[0], 6), std::string(80, '\xCD'));
  EXPECT_EQ(number_at(0, 7), "1");
  EXPECT_EQ(number_at(0, 50), "44");
  EXPECT_EQ(LineText(doc.pages[0], 51), "");
  EXPECT_EQ(number_at(0, 71), "45");
  EXPECT_EQ(number_at(1, 0), "46");
  EXPECT_EQ(number_at(1, 50), "96");
  EXPECT_EQ(number_at(1, 71), "97");
  EXPECT_EQ(number_at(2, 2), "100");
  EXPECT_EQ(LineText(doc.pages[2], 6),
            std::string(29, ' ') + "**** Listenende ****");
}

class FileListPreviewTest : public ScreenTest {};

TEST_F(FileListPreviewTest, TitleIsEmphasizedAndTheDateStandsInColumn70) {
  FileEntryTable table(151);
  // Entries count from 1, so n = 1 below covers just this one.
  table[1] = "DISK1   /FILE1";
  Keys({"CR"});
  int fg = s().pal.bright_white;
  int bg = s().pal.magenta;
  int n = 1;
  std::string title = "test.kat";
  PrintFileList(s(), table, n, fg, bg, title);
  const Document doc = ReadEscp(printer_.bytes);
  EXPECT_EQ(doc.SkippedTotal(), 0);
  ASSERT_EQ(doc.pages.size(), 1u);
  const auto& runs = doc.pages[0].runs;
  ASSERT_GE(runs.size(), 3u);
  EXPECT_EQ(runs[0].line, 4);
  EXPECT_EQ(runs[0].style, Style::kEmphasized);
  // The title goes in as "test.kat" and is printed in capitals. Comparing the offset also fails
  // when the text is missing, as find then gives npos.
  EXPECT_EQ(runs[0].text.find("LISTE  * TEST.KAT * "), 24u);
  EXPECT_EQ(runs[1].style, Style::kNone);
  // Offset 69 is column 70, and nothing may follow the date on its line.
  EXPECT_EQ(LineText(doc.pages[0], 4).substr(69), "15.03.1994");
  EXPECT_EQ(LineText(doc.pages[0], 7).substr(14, 14), "DISK1   /FILE1");
}

class EnvelopeInsertPreviewTest : public ScreenTest {};

TEST_F(EnvelopeInsertPreviewTest, NameWideCommentEmphasizedFilesCondensed) {
  const std::string listing =
      "\r\n Verzeichnis von A:\\\r\n\r\n\r\n"
      "SPIEL    EXE     12345  01.02.94  12:00\r\n"
      "README   TXT       100  01.02.94  12:00\r\n"
      "       2 Datei(en)     362496 Bytes frei\r\n";
  // Stands in for the directory command, so the listing does not depend on a real drive.
  interpreter_.Play([&](Machine& machine, const std::string&) {
    machine.files().WriteAll("dir.TMP", listing);
  });
  Keys({"a"});
  Type("Spiele 1");
  Keys({"CR"});
  Type("Strategie");
  Keys({"CR", "CR", "ESC"});
  PrintEnvelopeInserts(s());
  const Document doc = ReadEscp(printer_.bytes);
  EXPECT_EQ(doc.SkippedTotal(), 0);
  ASSERT_EQ(doc.pages.size(), 1u);
  const auto& runs = doc.pages[0].runs;
  // Name, comment and two files make four runs: the listing's four header lines and its closing
  // line must not be printed.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0], (escp::Run{0, 0, Style::kDoubleWidth, "Spiele 1"}));
  EXPECT_EQ(runs[1], (escp::Run{0, 2, Style::kEmphasized, "Strategie"}));
  EXPECT_EQ(runs[2].line, 4);
  EXPECT_EQ(runs[2].style, Style::kCondensed);
  EXPECT_EQ(runs[2].text.substr(0, 9), "SPIEL    ");
  EXPECT_EQ(runs[3].line, 5);
  EXPECT_EQ(runs[3].style, Style::kCondensed);
}

}  // namespace
}  // namespace ddz

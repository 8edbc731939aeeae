// dororedidiz-preview writing PDF: plain pages and label sheets, read back
// with poppler's pdfinfo and pdftotext.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "preview/tests/temp_dir_test_base.h"

namespace ddz::preview {
namespace {

namespace fs = std::filesystem;

constexpr double kMm = 72 / 25.4;
const std::string kTestTemplates =
    std::string(DDZ_PREVIEW_TEST_DATA) + "/test-templates.xml";

// A word of the PDF's text where pdftotext -bbox finds it, in points.
struct Word {
  int page = 0;  // from 0
  double x = 0;
  double y = 0;
  std::string text;
};

class PdfCliTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
  }

  // Runs the program in the test's directory (its printer state there
  // too); its exit status.
  int Run(const std::string& arguments, const std::string& env = "") {
    const std::string command = "cd '" + dir_.string() + "' && " + env +
                                " XDG_STATE_HOME='" + dir_.string() + "' '" +
                                DDZ_PREVIEW_BINARY "' " + arguments +
                                " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Err() { return Get(dir_ / "err.txt"); }

  std::string Shell(const std::string& command) {
    const std::string line =
        "cd '" + dir_.string() + "' && " + command + " >shell.txt 2>&1";
    EXPECT_EQ(std::system(line.c_str()), 0) << command;
    return Get(dir_ / "shell.txt");
  }

  std::vector<Word> Words(const std::string& pdf) {
    const std::string html = Shell("pdftotext -bbox '" + pdf + "' -");
    static const std::regex kWord(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
    std::vector<Word> words;
    int page = -1;
    for (std::sregex_iterator it(html.begin(), html.end(), kWord), end;
         it != end; ++it) {
      if ((*it)[0].str() == "<page ") {
        ++page;
        continue;
      }
      words.push_back(
          {page, std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3].str()});
    }
    return words;
  }

  // Three-line labels: "Etikett k" and "Zeile k" on the first two lines.
  void PutLabels(int count, const std::string& name = "labels.prn") {
    std::string bytes;
    for (int k = 1; k <= count; ++k) {
      bytes += "Etikett" + std::to_string(k) + "\r\nZeile" + std::to_string(k) +
               "\r\n\r\n";
    }
    Put(dir_ / name, bytes);
  }
};

TEST_F(PdfCliTest, PlainPagesAtTrueSizeWithSearchableText) {
  Put(dir_ / "list.prn",
      "Liste der Disketten\r\n\r\n\x1b"
      "EFett\x1b"
      "F und \x1b"
      "4kursiv\x1b"
      "5\r\n\x0e"
      "Breit\r\n\xc9\xcd\xcd\xbb\r\n\fSeite zwei\r\n");
  struct Case {
    const char* options;
    const char* env;
    const char* size;
  };
  const Case cases[] = {
      {"", "", "612 x 864 pts"},  // 8.5 x 12 in
      {"--a4", "", "595.44 x 841.68 pts"},
      {"", "DOROREDIDIZ_PAPER=letter", "612 x 792 pts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options + std::string(c.env));
    ASSERT_EQ(Run(std::string("--pdf out.pdf list.prn ") + c.options, c.env), 0)
        << Err();
    EXPECT_EQ(Get(dir_ / "out.txt"), "out.pdf\n");
    const std::string info = Shell("pdfinfo out.pdf");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find(std::string("Page size:       ") + c.size),
              std::string::npos)
        << info;
  }
  const std::string text = Shell("pdftotext -layout out.pdf -");
  EXPECT_NE(text.find("Liste der Disketten"), std::string::npos) << text;
  EXPECT_NE(text.find("Fett und kursiv"), std::string::npos) << text;
  EXPECT_NE(text.find("Seite zwei"), std::string::npos) << text;
  // Lines stand 1/6 inch apart, from the left end of the print line.
  const std::vector<Word> words = Words("out.pdf");
  ASSERT_GE(words.size(), 4u);
  EXPECT_EQ(words[0].text, "Liste");
  EXPECT_EQ(words[2].text, "Disketten");
  EXPECT_NEAR(words[0].x, 0.25 * 72, 1);
  EXPECT_NEAR(words[2].x, 0.25 * 72 + 10 * 7.2, 1.5);
  EXPECT_EQ(words[3].text, "Fett");
  EXPECT_NEAR(words[3].y - words[0].y, 24, 1);
}

// The emulated printer stays switched on between jobs: a style one job
// sends holds in the next one written to the same place.
TEST_F(PdfCliTest, TheNextJobPrintsInTheStylesTheLastOneLeft) {
  Put(dir_ / "first.prn",
      "\x1b"
      "EFett\r\n");
  Put(dir_ / "second.prn", "Weiter\r\n");
  ASSERT_EQ(Run("--pdf first.pdf first.prn"), 0) << Err();
  ASSERT_EQ(Run("--pdf second.pdf second.prn"), 0) << Err();
  EXPECT_NE(Shell("pdffonts second.pdf").find("Bold"), std::string::npos);
  // Elsewhere the printer starts afresh.
  fs::create_directory(dir_ / "other");
  ASSERT_EQ(Run("--pdf other/second.pdf second.prn"), 0) << Err();
  EXPECT_EQ(Shell("pdffonts other/second.pdf").find("Bold"), std::string::npos);
}

// --lp hands the PDF to lp, and nothing at all for a job that prints
// nothing (lp refuses an empty job); lp's failure is the preview's.
TEST_F(PdfCliTest, LpPrintsThePdfAndNothingForAnEmptyJob) {
  fs::create_directory(dir_ / "bin");
  Put(dir_ / "bin" / "lp",
      "#!/bin/sh\ncat > \"$LP_OUT\"\nexit \"$LP_STATUS\"\n");
  fs::permissions(dir_ / "bin" / "lp", fs::perms::owner_all);
  const std::string env = "PATH=\"" + (dir_ / "bin").string() +
                          ":$PATH\" LP_OUT=printed.pdf LP_STATUS=0";
  PutLabels(2);
  Put(dir_ / "reset.prn", "\x1b@\x12");
  ASSERT_EQ(Run("--lp --templates '" + kTestTemplates +
                    "' --sheet 'Test Two' --label-lines 3 labels.prn",
                env),
            0)
      << Err();
  EXPECT_EQ(Get(dir_ / "out.txt"), "");
  EXPECT_EQ(Words("printed.pdf").size(), 4u);
  fs::remove(dir_ / "printed.pdf");
  ASSERT_EQ(Run("--lp reset.prn", env), 0) << Err();
  EXPECT_FALSE(fs::exists(dir_ / "printed.pdf"));
  EXPECT_EQ(Run("--lp labels.prn", env + " LP_STATUS=1"), 1);
  EXPECT_NE(Err().find("lp hat den Druck nicht angenommen"), std::string::npos)
      << Err();
}

// An unframed label run leaves its last line open. The next job ends it
// with a CR LF of its own, or (after the program was restarted) begins
// with text; either way its first label starts at the top-left of a cell.
TEST_F(PdfCliTest, ALineLeftOpenDoesNotShiftTheNextJobsLabels) {
  Put(dir_ / "first.prn",
      "\x12"
      "Erstes\r\nZeile\r\n\r\nLetztes");
  Put(dir_ / "closing.prn", "\x12\r\nNeu1");
  Put(dir_ / "fresh.prn", "\x12Neu2");
  const std::string sheet = "--templates '" + kTestTemplates +
                            "' --sheet 'Test Two' --label-lines 3 ";
  ASSERT_EQ(Run(sheet + "--pdf first.pdf first.prn"), 0) << Err();
  for (const char* job : {"closing", "fresh"}) {
    SCOPED_TRACE(job);
    ASSERT_EQ(Run(sheet + "--pdf " + job + ".pdf " + job + ".prn"), 0) << Err();
    const std::vector<Word> words = Words(std::string(job) + ".pdf");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_NEAR(words[0].x, 72 + 5 * kMm, 1);
    EXPECT_LT(words[0].y, 72 + 5 * kMm + 12);
  }
}

TEST_F(PdfCliTest, PdfToStandardOutput) {
  Put(dir_ / "a.prn", "Hallo\r\n");
  ASSERT_EQ(Run("--pdf - a.prn"), 0) << Err();
  EXPECT_EQ(Get(dir_ / "out.txt").substr(0, 5), "%PDF-");
}

TEST_F(PdfCliTest, LabelsGoOneToACellOfTheSheet) {
  PutLabels(7);
  ASSERT_EQ(Run("--pdf out.pdf --templates '" + kTestTemplates +
                "' --sheet 'test two' --label-lines 3 labels.prn"),
            0)
      << Err();
  EXPECT_EQ(Err(), "");
  const std::string info = Shell("pdfinfo out.pdf");
  EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts"),
            std::string::npos)
      << info;
  // The five cells of a sheet, across then down; the text 5 mm in.
  const double cells[5][2] = {{72, 72},
                              {72 + 90 * kMm, 72},
                              {72, 72 + 50 * kMm},
                              {72 + 90 * kMm, 72 + 50 * kMm},
                              {72, 200 * kMm}};
  const std::vector<Word> words = Words("out.pdf");
  ASSERT_EQ(words.size(), 14u);
  for (int k = 1; k <= 7; ++k) {
    SCOPED_TRACE("label " + std::to_string(k));
    const Word& first = words[static_cast<std::size_t>(2 * (k - 1))];
    const Word& second = words[static_cast<std::size_t>(2 * k - 1)];
    EXPECT_EQ(first.text, "Etikett" + std::to_string(k));
    EXPECT_EQ(second.text, "Zeile" + std::to_string(k));
    // Never split: both lines of a label on one sheet, in one cell.
    EXPECT_EQ(first.page, (k - 1) / 5);
    EXPECT_EQ(second.page, first.page);
    const double* cell = cells[(k - 1) % 5];
    EXPECT_NEAR(first.x, cell[0] + 5 * kMm, 1);
    EXPECT_NEAR(second.x, cell[0] + 5 * kMm, 1);
    EXPECT_GT(first.y, cell[1] + 5 * kMm - 1);
    EXPECT_LT(first.y, cell[1] + 5 * kMm + 12);
    EXPECT_NEAR(second.y - first.y, 12, 0.5);
  }
}

TEST_F(PdfCliTest, SkipOffsetOutlineAndClipping) {
  // The second label's first line runs past its 80 mm cell.
  Put(dir_ / "labels.prn",
      "Etikett1\r\n\r\n\r\nEtikett2" + std::string(40, 'x') + "\r\n\r\n\r\n");
  ASSERT_EQ(Run("--pdf out.pdf --templates '" + kTestTemplates +
                "' --sheet 'Test Two' --label-lines 3 --skip 3 --offset "
                "2,-1.5 --outline labels.prn"),
            0)
      << Err();
  EXPECT_EQ(Err(),
            "dororedidiz-preview: 1 Etikett ragt über sein Feld hinaus und "
            "ist abgeschnitten\n");
  const std::vector<Word> words = Words("out.pdf");
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text, "Etikett1");
  EXPECT_NEAR(words[0].x, 72 + 90 * kMm + 7 * kMm, 1);
  EXPECT_GT(words[0].y, 72 + 50 * kMm + 3.5 * kMm - 1);
  EXPECT_LT(words[0].y, 72 + 50 * kMm + 3.5 * kMm + 12);
  EXPECT_EQ(words[1].page, 0);
  EXPECT_NEAR(words[1].x, 72 + 7 * kMm, 1);
  // What is cut off is not in the text either: the characters that start
  // within the 75 mm behind the margin are.
  EXPECT_EQ(words[1].text, "Etikett2" + std::string(22, 'x'));
}

TEST_F(PdfCliTest, APrintCommandOfTheProgramGivesTheLabelHeight) {
  PutLabels(2);
  const std::string sheet =
      "--pdf out.pdf --templates '" + kTestTemplates + "' --sheet 'Test Two'";
  ASSERT_EQ(Run(sheet + " < labels.prn", "DOROREDIDIZ_LABEL_LINES=3"), 0)
      << Err();
  std::vector<Word> words = Words("out.pdf");
  ASSERT_EQ(words.size(), 4u);
  EXPECT_NEAR(words[2].x, 72 + 90 * kMm + 5 * kMm, 1);
  // A job of the program that is not labels gets no variable: plain pages.
  ASSERT_EQ(Run(sheet + " < labels.prn"), 0);
  EXPECT_NE(Err().find("kein Etikettendruck"), std::string::npos) << Err();
  EXPECT_NE(Shell("pdfinfo out.pdf").find("612 x 864 pts"), std::string::npos);
}

TEST_F(PdfCliTest, WrongSheetsEndWithStatus2AndOneMessage) {
  PutLabels(1);
  Put(dir_ / "broken.xml", "<Glabels-templates><Template>");
  struct Case {
    std::string arguments;
    std::string message;
  };
  const std::string own = "--templates '" + kTestTemplates + "' ";
  const Case cases[] = {
      {own + "--pdf out.pdf --sheet 'Test Drei' --label-lines 3 labels.prn",
       "unbekannter Etikettenbogen \"Test Drei\""},
      {"--templates broken.xml --pdf out.pdf --sheet 'Test Two' "
       "--label-lines 3 labels.prn",
       "Vorlagendatei broken.xml ist fehlerhaft (Zeile 1)"},
      {own + "--pdf out.pdf --sheet 'Test Two' labels.prn",
       "--sheet braucht die Zeilen je Etikett"},
      {own + "--sheet 'Test Two' --label-lines 3 labels.prn",
       "--pdf DATEI oder --lp fehlt"},
      {"--lp --pdf out.pdf labels.prn", "nicht beides"},
      {own + "--pdf out.pdf --sheet 'Test Two' --label-lines 3 --skip 5 "
             "labels.prn",
       "hat nur 5 Felder"},
      {"--pdf out.pdf --skip 1 labels.prn", "nur mit --sheet"},
      {"--a4 --lines 80 labels.prn", "höchstens 70 Zeilen"},
      {"--label-lines 0 labels.prn", "von 1 bis 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    fs::remove(dir_ / "out.pdf");
    EXPECT_EQ(Run(c.arguments), 2);
    const std::string err = Err();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
  }
  EXPECT_EQ(Run("--pdf out.pdf labels.prn", "DOROREDIDIZ_PAPER=a5"), 2);
  EXPECT_NE(Err().find("DOROREDIDIZ_PAPER"), std::string::npos);
}

TEST_F(PdfCliTest, SheetsListsTheRectangularTemplates) {
  ASSERT_EQ(Run("--sheets --templates '" + kTestTemplates + "'"), 0) << Err();
  const std::string list = Get(dir_ / "out.txt");
  EXPECT_NE(list.find("Test Two\tA4\t80 x 40 mm\t2 x 2 + 1 x 1\tFive labels\n"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("Test Small\t105,8 x 70,6 mm\t50,8 x 12,7 mm\t1 x 1"),
            std::string::npos)
      << list;
  EXPECT_EQ(list.find("Test Round"), std::string::npos);
}

}  // namespace
}  // namespace ddz::preview

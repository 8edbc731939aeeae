// File-list printing and the printer-ready check: the byte stream the
// printer receives, the paper menu and the pauses.
#include "filecat/file_list_print.h"

#include <string>
#include <vector>

#include "os/cp437.h"
#include "os/files/dos_files.h"
#include "support/screen_test.h"
#include "ui/input.h"
#include "ui/printer_check.h"

namespace ddz {
namespace {

const std::string kCrLf = "\r\n";

// Exactly 50 characters, the printed width, so no padding is added: for 7 it is "DISK7   /FILE7"
// and 36 dots.
std::string EntryText(int k) {
  std::string entry = "DISK" + std::to_string(k);
  entry.resize(8, ' ');
  entry += "/FILE" + std::to_string(k);
  entry.resize(50, '.');
  return entry;
}

// What is expected ahead of the first entry. The pad puts the date at column 70: for TEST.KAT it
// is 70 - 45 = 25, and 24 + 9 + 8 + 3 + 25 = 69 columns stand before the date. The title may have
// at most 33 characters, or the pad turns negative.
std::string Header(const std::string& title_in_capitals,
                   const std::string& date) {
  const int pad =
      70 - (25 + 9 + static_cast<int>(title_in_capitals.size()) + 3);
  return "\r\n\r\n\r\n\033E\r\n" + std::string(24, ' ') + "LISTE  * " +
         title_in_capitals + " * \033F" + std::string(pad, ' ') + date + kCrLf +
         std::string(80, '\xCD') + kCrLf + kCrLf;
}

std::string EntryLine(int k) {
  return std::string(14, ' ') + EntryText(k) + kCrLf;
}

// The end of a full page: four line ends, the page number, then the gap in empty lines, which is 9
// on single sheets and 18 on continuous paper.
std::string PageEnd(int page, int gap) {
  std::string text = kCrLf + kCrLf + kCrLf + kCrLf + std::string(36, ' ') +
                     "-  " + std::to_string(page) + "  -" + kCrLf;
  for (int i = 0; i < gap; ++i) text += kCrLf;
  return text;
}

// Prints through the fixture's captured printer, so a test can compare the whole byte stream. Keys
// and clicks must be queued before Print, which returns only when the list is done or given up.
class FileListPrintTest : public ScreenTest {
 protected:
  FileEntryTable table_ = FileEntryTable(151);
  void Fill(int n) {
    for (int k = 1; k <= n; ++k) table_[k] = EntryText(k);
  }
  // The default title is in small letters while header_ has capitals, so comparing with header_
  // also checks the conversion.
  void Print(int n, std::string title = "test.kat") {
    int fg = s().pal.bright_white;
    int bg = s().pal.magenta;
    PrintFileList(s(), table_, n, fg, bg, title);
  }
  // Both ends are included, so the pages of a list read as 1 to 49, 50 to 98 and so on.
  std::string Entries(int from, int to) {
    std::string text;
    for (int k = from; k <= to; ++k) text += EntryLine(k);
    return text;
  }
  // Holds the date the fixture's clock starts with; a test that sets another date must build its
  // own header.
  const std::string header_ = Header("TEST.KAT", "15.03.1994");
};

TEST_F(FileListPrintTest, NoEntriesPrintsOnlyTheHeader) {
  // Enter takes the highlighted first item, single sheets.
  Keys({"CR"});
  Print(0);
  EXPECT_EQ(printer_.bytes, header_);
  EXPECT_EQ(printer_.jobs_ended, 1);
  // The date comes from the system date and stands from column 70 of the
  // printed line; ESC "F" prints nothing and takes no column.
  EXPECT_EQ(printer_.bytes.find("15.03.1994"), 3 * 2 + 4 + 69 + 2);
}

TEST_F(FileListPrintTest, FullPageOnSingleSheetsEndsWithFooterGapAndPause) {
  Fill(49);
  Keys({"CR"});
  // Queued for the wait, because a key given through Keys would be polled away between two entries
  // before the pause is reached.
  KeysAtWait({"ESC"});  // the new-sheet pause goes on with any key
  Print(49);
  // The 49th entry fills the page, so footer, gap and pause come even though no entry follows.
  EXPECT_EQ(printer_.bytes, header_ + Entries(1, 49) + PageEnd(1, 9));
  EXPECT_EQ(backend_.Pending(), 0u);
  EXPECT_EQ(Text(13, 26, 21), "  < ESC > Abbruch    ");
  EXPECT_TRUE(ColoursAre(13, 26, 21, s().pal.black, s().pal.green));
  EXPECT_EQ(Text(14, 26, 21), std::string(21, ' '));
}

TEST_F(FileListPrintTest, NewSheetPauseAsksInTheAlertColours) {
  Fill(60);
  Keys({"CR"});  // no key for the pause: it is left waiting
  EXPECT_THROW(Print(60), ScriptExhausted);
  EXPECT_EQ(printer_.bytes, header_ + Entries(1, 49) + PageEnd(1, 9));
  // The job is ended although printing was left by an exception after 49 of 60 entries.
  EXPECT_EQ(printer_.jobs_ended, 1);
  EXPECT_EQ(Text(13, 26, 21), "Neues Blatt einlegen ");
  EXPECT_EQ(Text(14, 26, 21), "   Taste drücken     ");
  for (int row : {13, 14}) {
    for (int col = 26; col <= 46; ++col) {
      ASSERT_EQ(Attr(row, col), MakeAttribute(s().pal.alert, s().pal.red))
          << row << ", " << col;  // AlertColour blinks
    }
  }
}

TEST_F(FileListPrintTest, PrintingGoesOnOnlyOnceTheScreenSaysSo) {
  Fill(60);
  // What the terminal showed while the printer had the first page only.
  const std::size_t first_page =
      (header_ + Entries(1, 49) + PageEnd(1, 9)).size();
  std::string shown;
  // Each new picture overwrites the text while the printer still has just the first page, so the
  // last one before entry 50 remains. If printing resumed before the screen was redrawn and
  // presented, the request for a new sheet would be left here.
  backend_.on_present = [&](const CellScreen&) {
    if (printer_.bytes.size() == first_page) shown = Text(13, 26, 21);
  };
  Keys({"CR"});
  KeysAtWait({"x"});  // the new sheet is in
  Print(60);
  EXPECT_EQ(shown, "  < ESC > Abbruch    ");
}

TEST_F(FileListPrintTest, FiftyEntriesOnContinuousPaperEndWithoutFooter) {
  Fill(50);
  Keys({"DOWN", "CR"});  // " Endlos - Blatt ": no pause, so no key is awaited
  Print(50);
  // Entry 50 begins a second page that is not full, so it gets no page number.
  EXPECT_EQ(printer_.bytes,
            header_ + Entries(1, 49) + PageEnd(1, 18) + EntryLine(50));
}

TEST_F(FileListPrintTest, HundredEntriesOnSingleSheetsPauseTwice) {
  Fill(100);
  Click(9, 35);  // " Einzelblatt    "
  KeysAtWait({"x", "y"});
  Print(100);
  // The pages take 49, 49 and 2 entries. The header stands on the first page only, and the last
  // page, not being full, brings no third pause.
  EXPECT_EQ(printer_.bytes, header_ + Entries(1, 49) + PageEnd(1, 9) +
                                Entries(50, 98) + PageEnd(2, 9) +
                                Entries(99, 100));
  EXPECT_EQ(backend_.Pending(), 0u);
}

TEST_F(FileListPrintTest, TitleIsPrintedInCapitalsWithUmlautsUnchanged) {
  Keys({"CR"});
  int n = 0;
  int fg = s().pal.bright_white;
  int bg = s().pal.magenta;
  // In CP437 each umlaut is one byte, so the title counts 18 characters and the pad is 15; in
  // UTF-8 it would count 21 and the expected date would move.
  std::string title = "Auswahl [äöü*.txt]"_cp;
  PrintFileList(s(), table_, n, fg, bg, title);
  EXPECT_EQ(printer_.bytes, Header("AUSWAHL [äöü*.TXT]"_cp, "15.03.1994"));
  // The capitals are for the paper only; the caller's title must come back unchanged.
  EXPECT_EQ(title, "Auswahl [äöü*.txt]"_cp);
}

TEST_F(FileListPrintTest, PaperMenuIsLeftOnlyByEnterOrAClickOnAnItem) {
  Fill(1);
  // Day and month are printed with two digits, so this date becomes 02.01.2026.
  clock_.SetDate({2026, 1, 2});
  // Esc, a right click, a click beside the items and a key show the menu
  // again (with the highlight back on item 1); the click on row 10 chooses
  // continuous paper.
  Keys({"ESC"});
  RightClick(10, 30);
  Click(10, 42);
  Keys({"a"});
  Click(10, 29);
  Print(1);
  EXPECT_EQ(printer_.bytes, Header("TEST.KAT", "02.01.2026") + EntryLine(1));
  EXPECT_EQ(Text(7, 32, 9), " Drucken ");
  EXPECT_TRUE(ColoursAre(7, 32, 9, s().pal.bright_white, s().pal.green));
  EXPECT_TRUE(ColoursAre(14, 26, 21, s().pal.black, s().pal.green));
  EXPECT_EQ(Text(9, 28, 16), " Einzelblatt    ");
  EXPECT_EQ(Text(11, 28, 16), " Abbrechen      ");
  EXPECT_EQ(Text(13, 26, 20), " <ESC> Druck Abbruch");
  EXPECT_TRUE(ColoursAre(13, 26, 20, s().pal.bright_white, s().pal.green));
}

TEST_F(FileListPrintTest, AbbrechenPrintsNothing) {
  Fill(3);
  Keys({"UP", "CR"});  // wraps to " Abbrechen      "
  Print(3);
  EXPECT_EQ(printer_.bytes, "");
  // The items stand on rows 9, 10 and 11, so this click takes the same one as the keys above.
  Click(11, 41);
  Print(3);
  EXPECT_EQ(printer_.bytes, "");
}

TEST_F(FileListPrintTest, EscBetweenEntriesStopsAtOnceAndStopsTheJob) {
  Fill(60);
  Keys({"CR", "a", "ESC",
        "b"});  // "a" is polled away after entry 1, Esc after 2
  Print(60);
  // Stopping adds nothing behind the second entry, neither a footer nor empty lines.
  EXPECT_EQ(printer_.bytes, header_ + Entries(1, 2));
  // Stopped: not waited for until the destination has taken the rest.
  EXPECT_EQ(printer_.jobs_stopped, 1);
  EXPECT_EQ(printer_.jobs_ended, 0);
  // The "b" is still queued: no key is read once Esc has been seen.
  EXPECT_EQ(backend_.Pending(), 1u);
}

TEST_F(FileListPrintTest, ShortEntriesArePaddedToFiftyColumns) {
  table_[1] = "ABC     /X";
  Keys({"CR"});
  Print(1);
  // The entry has 10 characters, so 40 blanks follow it.
  EXPECT_EQ(printer_.bytes.substr(header_.size()),
            std::string(14, ' ') + "ABC     /X" + std::string(40, ' ') + kCrLf);
}

TEST_F(FileListPrintTest, PrinterNotReadyAndEscPrintsNothing) {
  printer_.ready = false;
  // Esc gives up at the printer window before even the header is sent.
  Keys({"CR", "ESC"});
  Print(5);
  EXPECT_EQ(printer_.bytes, "");
  EXPECT_EQ(Text(11, 25, 32), "Ihr Drucker ist nicht bereit !!!");
}

TEST_F(FileListPrintTest, PrinterErrorWhilePrintingEndsTheJobAndIsRaised) {
  Fill(2);
  printer_.fail_with_error = 27;
  Keys({"CR"});
  // The printer's error number must reach the caller unchanged, and the job must be ended on that
  // way out too.
  EXPECT_EQ(ErrorNumberOf([&] { Print(2); }), 27);
  EXPECT_EQ(printer_.jobs_ended, 1);
}

// A printer that becomes ready after a number of checks.
class WarmingPrinter : public CapturedPrinter {
 public:
  explicit WarmingPrinter(int not_ready_checks) : left_(not_ready_checks) {}
  bool Ready() override {
    ++checks;
    // Compares first and counts down after: starting from 2, the checks see 2, 1 and 0, so the
    // third is the first to succeed. Later ones see negative numbers, so the printer stays ready.
    return left_-- <= 0;
  }
  int checks = 0;

 private:
  int left_;
};

// Check needs its own machine, because the printer under test takes the place of the fixture's.
// That machine is gone when Check returns, so text and colours are copied into members first.
class PrinterCheckTest : public ScreenTest {
 protected:
  void Check(WarmingPrinter& printer, std::string& key) {
    Machine machine(backend_, clock_, DosFiles(work_dir_, DriveMap()), printer);
    Session session(machine);
    session.DetectDisplayMode();
    CheckPrinterReady(session, key);
    // 400 cells from row 10 on, running over the line ends: rows 10 to 14, the height of the
    // window.
    screen_text_ = Cp437ToUtf8(machine.screen().TextAt(10, 1, 80 * 5));
    for (int row = 1; row <= 25; ++row)
      rows_[row] = machine.screen().TextAt(row, 1, 80);
    // Appended in the order of kProbes and never cleared, so a test may call Check only once.
    for (const auto& [row, col] : kProbes)
      attrs_.push_back(machine.screen().At(row, col).attr);
  }
  // The window's corner, "Fehler" and the first letters of the three lines.
  static constexpr std::pair<int, int> kProbes[] = {
      {10, 20}, {10, 37}, {11, 25}, {12, 25}, {13, 29}};
  std::string screen_text_;
  // Indexed by screen row from 1; element 0 stays empty.
  std::string rows_[26];
  std::vector<std::uint8_t> attrs_;
};

TEST_F(PrinterCheckTest, ReadyPrinterReturnsAtOnceWithTheCallersKey) {
  WarmingPrinter printer(0);
  std::string key = "caller";
  Check(printer, key);
  EXPECT_EQ(key, "caller");
  EXPECT_EQ(printer.checks, 1);
  EXPECT_EQ(screen_text_.find("Fehler"), std::string::npos);
}

TEST_F(PrinterCheckTest, WindowStaysUntilThePrinterIsReady) {
  WarmingPrinter printer(2);
  Keys({"x", "y"});
  std::string key;
  Check(printer, key);
  // The first check fails, "x" leads to the second, which fails too, and "y" to the third, which
  // succeeds. The caller gets the last key pressed.
  EXPECT_EQ(key, "y");
  EXPECT_EQ(printer.checks, 3);
  // Offsets in the row count from 0 and screen columns from 1, so 34 is column 35 and the "F"
  // stands in column 37, one of the probes.
  EXPECT_EQ(rows_[10].substr(34, 10), "  Fehler  ");
  EXPECT_EQ(rows_[11].substr(24, 32), "Ihr Drucker ist nicht bereit !!!");
  EXPECT_EQ(rows_[12].substr(24, 33), "Zuerst Drucker einschalten, dann ");
  EXPECT_EQ(rows_[13].substr(24, 26), "    weiter mit einer Taste");
  const std::uint8_t yellow = MakeAttribute(s().pal.yellow, s().pal.red);
  const std::uint8_t white = MakeAttribute(s().pal.bright_white, s().pal.red);
  EXPECT_EQ(attrs_,
            (std::vector<std::uint8_t>{yellow, yellow, white, white, white}));
  // The window spans columns 20 to 60, rows 10 to 14.
  EXPECT_NE(rows_[10][19], ' ');
  EXPECT_NE(rows_[14][59], ' ');
  EXPECT_EQ(rows_[9].substr(19, 41), std::string(41, ' '));
}

TEST_F(PrinterCheckTest, EscGivesUp) {
  WarmingPrinter printer(100);
  Keys({"x", "ESC", "z"});
  std::string key;
  Check(printer, key);
  // Esc comes back in the key, by which a caller can tell giving up from a printer that became
  // ready.
  EXPECT_EQ(key, key::kEsc);
  // "x" causes a second check, but Esc ends the wait without a third, and "z" stays queued.
  EXPECT_EQ(printer.checks, 2);
  EXPECT_EQ(backend_.Pending(), 1u);
}

}  // namespace
}  // namespace ddz

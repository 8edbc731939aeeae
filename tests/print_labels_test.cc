// "Etiketten-Druck": merging catalogue records into a label, browsing and
// searching them, and printing with the dialogues of the first print run.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "catalogue/commands.h"
#include "catalogue_test_util.h"
#include "labels/definition_files.h"
#include "labels/label_printing.h"
#include "os/runtime_error.h"
#include "preview/escp_reader.h"
#include "support/escp_reader.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

using testing_catalogue::Numbered;
using testing_catalogue::NumberedCatalogue;
using testing_catalogue::Record;

class PrintLabelsTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  PrintLabelsTest() {
    SaveRestoreScreen(s(), 1);
    WriteBuiltInLabel(machine_->files());
    WriteFile("PRNST.INI", "Epson LQ-550\r\n");
  }

  // Replaces the definition files by one label of 19 x 6 cm (text from
  // column 3, 73 columns wide, rows 4 to 14; 12 printed lines).
  void DefineLabel(const std::vector<std::string>& content,
                   const std::string& merge_file = "Testrun",
                   const std::string& spacing = "1") {
    LabelSizeRecord record;
    record.name = StoredLabelName("Probe");
    record.length = 19;
    record.width = 6;
    WriteFile("Labdefli.dat", record.ToBytes());
    std::string lines;
    for (const std::string& line : content)
      lines += LabelLine("Probe", Utf8ToCp437(line)) + "\r\n";
    WriteFile("LabInh1.DAT", lines);
    WriteFile("DruckDef.DAT", LabelLine("Probe", merge_file) + "\r\n" +
                                  LabelLine("Probe", spacing) + "\r\n");
  }

  void Run() { PrintLabels(s(), state_, nullptr); }
  void RunUntilScriptEnds() {
    EXPECT_THROW(PrintLabels(s(), state_, nullptr), ScriptExhausted);
  }
  // The first print run: printer ready, no frame, quality left as it is,
  // confirmed.
  // Given as keys typed at a wait, so that the look for Esc while
  // printing does not take them.
  void FirstRunDialogues() { KeysAtWait({"CR", "W", "J"}); }

  LabelState state_;
};

TEST_F(PrintLabelsTest, TheBuiltInLabelShowsRecordOneMerged) {
  WriteFile("Testrun.ETT", NumberedCatalogue(2));
  Keys({"CR"});
  RunUntilScriptEnds();
  EXPECT_EQ(Text(1, 32, 15), "Etiketten-Druck");
  EXPECT_EQ(Text(4, 3, 39), "PROG1 V1" + std::string(31, ' '));
  EXPECT_TRUE(ColoursAre(4, 3, 39, s().pal.black, s().pal.white));
  EXPECT_EQ(Text(7, 3, 29), "Kommentar  : K1-1            ");
  EXPECT_EQ(Text(8, 3, 33), "Disc.-Box : B1 // Format :  1.2MB");
  EXPECT_EQ(Text(9, 3, 26), "Disk #1 von 3 // D.-Nr.: 1");
  EXPECT_EQ(Text(22, 30, 15), "SatzNr. :   1  ");
  EXPECT_EQ(Text(23, 5, 12), "<F2> Drucken");
  EXPECT_EQ(Text(23, 43, 9), "<F6> Alle");
}

TEST_F(PrintLabelsTest, PlaceholdersAreReplacedByTheRecordsValues) {
  struct Case {
    std::string line;
    std::string shown;  // from the text column, with the blank behind it
  };
  const std::vector<Case> cases = {
      {"*DN**DB*", "174 "},  // adjacent placeholders join
      {"a**b", "a**b "},     // two stars that are no placeholder stay
      {"*X*|", "*X*| "},
      {"* DTyp*|", " 360KB| "},
      {"[* Kommentar  1*]", "[erste          ] "},  // at its full width
      {"Disk #*#X* von *Dg* // D.-Nr.: *DN*", "Disk #2 von 3 // D.-Nr.: 17 "},
      {"* ProgrammName** Ver** DISK-Name** Kategorie*", "Prog1.0DiskKat "},
      {"* Kommentar  2*/* Kommentar  3*", "zweite/dritte "},
  };
  std::vector<std::string> content;
  for (const Case& c : cases) content.push_back(c.line);
  DefineLabel(content);
  WriteFile("Testrun.ETT", Record({"17", "4", "Prog", "1.0", "Disk", "Kat", "3",
                                   "2", "1", "erste", "zweite", "dritte"}));
  Keys({"CR"});
  RunUntilScriptEnds();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(Text(4 + static_cast<int>(i), 3,
                   static_cast<int>(Utf8ToCp437(cases[i].shown).size())),
              cases[i].shown);
  }
}

TEST_F(PrintLabelsTest, TheDiskTypeShowsItsCapacity) {
  struct Case {
    std::string type;
    std::string shown;
  };
  const std::vector<Case> cases = {{"1", " 360KB| "}, {"2", " 1.2MB| "},
                                   {"3", " 720KB| "}, {"4", " 1,44MB| "},
                                   {"5", "5| "},      {"  ", "| "},
                                   {" 1", " 1| "}};
  DefineLabel({"* DTyp*|"});
  std::string catalogue;
  for (const Case& c : cases)
    catalogue += Record({"", "", "", "", "", "", "", "", c.type});
  WriteFile("Testrun.ETT", catalogue);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("type \"" + cases[i].type + "\"");
    Keys({"CR"});
    for (std::size_t down = 0; down < i; ++down) Keys({"DOWN"});
    RunUntilScriptEnds();
    EXPECT_EQ(Text(4, 3, static_cast<int>(cases[i].shown.size())),
              cases[i].shown);
  }
}

TEST_F(PrintLabelsTest, ASingleStarIsTheStarErrorWithTheLineNumber) {
  DefineLabel({"gut", "*DN*", "3 * 4"});
  WriteFile("Testrun.ETT", NumberedCatalogue(1));
  Keys({"CR"});
  RunUntilScriptEnds();
  EXPECT_EQ(Text(10, 20, 28), "         Ein Stern zuviel!!!");
  EXPECT_EQ(Text(11, 20, 40), " Überprüfen Sie die Eingabe in Zeile  3 ");
  EXPECT_TRUE(ColoursAre(11, 20, 40, s().pal.white, s().pal.red));
  EXPECT_EQ(Text(12, 20, 36), "    im Menüpunkt <Etiketten-Inhalt>.");
  Keys({"CR", "x"});
  Run();  // the key ends the screen
  EXPECT_EQ(ReadFile("Testrun.ETT"), NumberedCatalogue(1));
}

TEST_F(PrintLabelsTest, AnUnusableMergeCatalogueIsRefused) {
  struct Case {
    const char* name;
    std::string merge_file;
    bool existing;  // Testrun.ETT with one record
  };
  const Case cases[] = {
      {"a catalogue that does not exist", "Testrun", false},
      {"a name given with its extension", "Testrun.ETT", true},
      {"no name", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DefineLabel({"*DN*"}, c.merge_file);
    if (c.existing) WriteFile("Testrun.ETT", Numbered(1));
    Keys({"CR"});
    RunUntilScriptEnds();
    EXPECT_EQ(Text(10, 35, 10), "  Fehler  ");
    EXPECT_EQ(Text(11, 20, 43), "Misch-Datei nicht, oder falsch eingetragen.");
    EXPECT_EQ(Text(13, 20, 35), "       Menüpunkt  <DRUCKVORGABEN>. ");
    Keys({"CR", "x"});
    Run();
    EXPECT_EQ(FileExists("Testrun.ETT"), c.existing);
    std::filesystem::remove(WorkPath("Testrun.ETT"));
  }
}

TEST_F(PrintLabelsTest, ACatalogueWithoutAWholeRecordIsRefusedAndKept) {
  // A catalogue just created, and one whose only record was cut short.
  for (const std::string& bytes : {std::string(), std::string(100, 'x')}) {
    SCOPED_TRACE(std::to_string(bytes.size()) + " bytes");
    WriteFile("Testrun.ETT", bytes);
    Keys({"CR"});
    RunUntilScriptEnds();
    EXPECT_EQ(Text(11, 20, 43), "Misch-Datei nicht, oder falsch eingetragen.");
    Keys({"CR", "x"});
    Run();
    ASSERT_TRUE(FileExists("Testrun.ETT"));
    EXPECT_EQ(ReadFile("Testrun.ETT"), bytes);
  }
}

TEST_F(PrintLabelsTest, BrowsingStopsAtTheFirstAndTheLastRecord) {
  WriteFile("Testrun.ETT", NumberedCatalogue(2));
  Keys({"CR", "UP"});
  RunUntilScriptEnds();
  EXPECT_EQ(Text(22, 30, 15), "SatzNr. :   1  ");
  Keys({"CR", "DOWN", "DOWN"});
  RunUntilScriptEnds();
  EXPECT_EQ(Text(22, 30, 15), "SatzNr. :   2  ");
  EXPECT_EQ(Text(4, 3, 8), "PROG2 V2");
  ASSERT_FALSE(pauses().empty());
  EXPECT_EQ(pauses().back().Text(22, 30, 19), "  Letzter Eintrag  ");
  EXPECT_EQ(pauses().back().seconds, 1);
}

TEST_F(PrintLabelsTest, TheFirstF2AsksOnceAndPrintsTheWorkedExample) {
  WriteFile("Testrun.ETT", NumberedCatalogue(2));
  Keys({"CR", "F2"});
  RunUntilScriptEnds();
  EXPECT_EQ(Text(8, 33, 17), "« Etikettenrand »");
  EXPECT_EQ(Text(10, 32, 19), "   Ohne Rahmen     ");

  Keys({"CR", "F2", "CR"});
  RunUntilScriptEnds();
  EXPECT_EQ(Text(8, 36, 9), "«SCHRIFT»");
  EXPECT_EQ(Text(10, 50, 5), "aktiv");

  Keys({"CR", "F2", "CR", "W"});
  RunUntilScriptEnds();
  EXPECT_EQ(Text(9, 25, 31), "Ist Ihr Drucker eingeschaltet ?");
  EXPECT_EQ(Text(12, 34, 12), " Ja, weiter ");
  EXPECT_TRUE(printer_.bytes.empty());

  // The second F2 prints record 2 at once; Esc then leaves with the reset.
  printer_.jobs_ended = 0;
  KeysAtWait({"CR", "F2"});
  FirstRunDialogues();
  KeysAtWait({"F2", "ESC"});
  Run();
  const std::string off = std::string("\x1B\x48\x1B\x46\x1B\x77\x00\x12", 8);
  const std::vector<std::string> shown = ShowEscP(printer_.bytes);
  ASSERT_EQ(shown.size(), 18u);  // two labels of 9 lines, back to back
  EXPECT_TRUE(StreamIs(printer_.bytes.substr(0, 1 + 4 + 8 + 8 + 2),
                       "\x12\x1B\x0E\x1B\x45PROG1 V1" + off + "\x1B\x35"));
  EXPECT_NE(shown[9].find("\"PROG2 V2\""), std::string::npos) << shown[9];
  EXPECT_TRUE(printer_.bytes.ends_with("\x1B\x35\x1B\x40\x12"));
  EXPECT_EQ(printer_.jobs_ended, 3);  // two labels and the reset
}

TEST_F(PrintLabelsTest, EveryVisitAsksAgain) {
  WriteFile("Testrun.ETT", NumberedCatalogue(2));
  KeysAtWait({"CR", "F2"});
  FirstRunDialogues();
  KeysAtWait({"ESC"});
  Run();
  Keys({"CR", "F2"});
  RunUntilScriptEnds();
  EXPECT_EQ(Text(8, 33, 17), "« Etikettenrand »");
}

TEST_F(PrintLabelsTest, QualityAndItalicsGoOutBeforeTheLabel) {
  WriteFile("Testrun.ETT", NumberedCatalogue(1));
  WriteFile("PRNST.INI", "NEC P20\r\n");
  KeysAtWait({"CR", "F2", "DOWN", "CR", "N", "k", "K", "K", "W", "J", "ESC"});
  Run();
  const std::vector<EscPLine> lines = ReadEscP(printer_.bytes);
  ASSERT_FALSE(lines.empty());
  std::string first;
  for (std::size_t t = 0; t < 7; ++t) first += lines[0].at(t).shown;
  // NLQ; italics on, off again, on for the run; then the framed label.
  EXPECT_EQ(
      first,
      "[NLQ][ItalicOn][ItalicOn][ItalicOff][ItalicOn][CondensedOff]"
      "\"┌" +
          [] {
            std::string rule;
            for (int i = 0; i < 40; ++i) rule += "─";
            return rule;
          }() +
          "┐\"");
  EXPECT_EQ(printer_.bytes.find("\x1B\x35\x1B\x40"), std::string::npos)
      << "italics on for the run send no ItalicOff behind the lines";
  EXPECT_EQ(printer_.jobs_ended, 2);  // codes and label in one, the reset
}

TEST_F(PrintLabelsTest, CancellingTheFirstRunLeavesTheScreen) {
  struct Case {
    const char* name;
    std::vector<std::string_view> keys;
    std::string bytes;
  };
  const Case cases[] = {
      {"Esc at the frame", {"ESC"}, ""},
      {"Esc at the quality after draft",
       {"CR", "D", "ESC"},
       std::string("\x1B\x78\x00", 3)},
      {"Abrechen at the confirmation",
       {"CR", "W", "A"},
       std::string("\x1B\x35\x1B\x78\x00\x12", 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer_.bytes.clear();
    WriteFile("Testrun.ETT", NumberedCatalogue(1));
    Keys({"CR", "F2"});
    for (std::string_view k : c.keys) Keys({k});
    Run();
    EXPECT_TRUE(StreamIs(printer_.bytes, c.bytes));
  }
}

TEST_F(PrintLabelsTest, EscDuringPrintingStopsTheLabelAndLeaves) {
  WriteFile("Testrun.ETT", NumberedCatalogue(1));
  KeysAtWait({"CR", "F2"});
  KeysAtWait({"CR", "W", "J"});
  Keys({"x", "x", "ESC"});  // seen by the look for Esc after lines 1 to 3
  Run();
  const std::vector<std::string> shown = ShowEscP(printer_.bytes);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_TRUE(shown[2].ends_with(
      "[ItalicOff][DoubleStrikeOff][EmphasizedOff][DoubleHeightOff ESC w]"
      "[CondensedOff]"))
      << shown[2];
  // A stopped printout is not waited for, as every other printout's.
  EXPECT_EQ(printer_.jobs_stopped, 1);
  EXPECT_EQ(printer_.jobs_ended, 0);
}

TEST_F(PrintLabelsTest, F6PrintsFromTheRecordShownToTheLastInOneJob) {
  WriteFile("Testrun.ETT", NumberedCatalogue(4));
  KeysAtWait({"CR", "DOWN", "F6"});
  FirstRunDialogues();
  KeysAtWait({"ESC"});
  Run();
  const std::vector<std::string> shown = ShowEscP(printer_.bytes);
  ASSERT_EQ(shown.size(), 27u);  // records 2, 3 and 4, 9 lines each
  EXPECT_NE(shown[0].find("\"PROG2 V2\""), std::string::npos);
  EXPECT_NE(shown[9].find("\"PROG3 V3\""), std::string::npos);
  EXPECT_NE(shown[18].find("\"PROG4 V4\""), std::string::npos);
  EXPECT_EQ(printer_.jobs_ended, 2);  // the labels and the reset
}

TEST_F(PrintLabelsTest, AfterPrintingAllTheLastRecordIsShown) {
  WriteFile("Testrun.ETT", NumberedCatalogue(4));
  KeysAtWait({"CR", "DOWN", "F6"});
  FirstRunDialogues();
  KeysAtWait({"ESC"});
  Run();
  // The browse stops at the last record with its note for a second; the
  // box shows that record meanwhile.
  bool noted = false;
  for (const auto& pause : pauses()) {
    if (pause.Text(22, 1, 80).find("Letzter Eintrag") == std::string::npos)
      continue;
    noted = true;
    std::string box;
    for (int row = 4; row <= 20; ++row) box += pause.Text(row, 1, 80);
    EXPECT_NE(box.find("PROG4"), std::string::npos) << box;
    EXPECT_EQ(box.find("PROG2"), std::string::npos) << box;
  }
  EXPECT_TRUE(noted);
}

TEST_F(PrintLabelsTest, PrintingAllShowsTheRunningRecordNumber) {
  WriteFile("Testrun.ETT", NumberedCatalogue(3));
  KeysAtWait({"CR", "F6"});
  KeysAtWait({"CR", "W", "J"});
  Keys({"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "ESC"});
  Run();  // Esc after line 2 of record 2
  EXPECT_EQ(Text(13, 28, 19), "SatzNr. :  2 von 3 ");
  EXPECT_EQ(Text(10, 28, 25), "  D r u c k   l ä u f t  ");
}

TEST_F(PrintLabelsTest, AHandEditedSizePrintsAsThePreviewShowsIt) {
  // No length at all and a width no count of printer lines can hold.
  LabelSizeRecord record;
  record.name = StoredLabelName("Standart1");
  record.length = std::numeric_limits<float>::quiet_NaN();
  record.width = 1e30F;
  WriteFile("Labdefli.dat", record.ToBytes());
  WriteFile("Testrun.ETT", NumberedCatalogue(1));
  KeysAtWait({"CR", "F2"});
  FirstRunDialogues();
  KeysAtWait({"ESC"});
  Run();
  // Held to 2 cm long and 9 cm wide: the box reaches to row 21 and not
  // past column 10, and the label prints 18 lines.
  EXPECT_TRUE(ColoursAre(21, 2, 8, s().pal.black, s().pal.white));
  EXPECT_FALSE(ColoursAre(3, 11, 1, s().pal.black, s().pal.white));
  EXPECT_EQ(ShowEscP(printer_.bytes).size(), 18u);
}

TEST_F(PrintLabelsTest, F2OnTheLastRecordTwicePrintsItTwice) {
  WriteFile("Testrun.ETT", NumberedCatalogue(1));
  KeysAtWait({"CR", "F2"});
  FirstRunDialogues();
  KeysAtWait({"F2", "ESC"});
  Run();
  const std::vector<std::string> shown = ShowEscP(printer_.bytes);
  ASSERT_EQ(shown.size(), 18u);
  EXPECT_NE(shown[0].find("\"PROG1 V1\""), std::string::npos);
  EXPECT_NE(shown[9].find("\"PROG1 V1\""), std::string::npos);
}

TEST_F(PrintLabelsTest, TheKeyCaptionsAndListItemsTakeClicks) {
  WriteFile("Testrun.ETT", NumberedCatalogue(3));
  KeysAtWait({"CR"});
  Click(22, 10);  // <DOWN> Vor
  Click(22, 5);   // its first column: record 3
  Click(22, 63);  // <UP> Zurück: record 2
  Click(23, 5);   // <F2> Drucken
  Click(11, 48);  // Einfach-Rahmen
  Click(13, 37);  // (W)eiter
  Click(12, 44);  // Ja, weiter
  // A click while printing would go to the look for Esc.
  KeysAtWait({"ESC"});
  Run();
  const std::vector<std::string> shown = ShowEscP(printer_.bytes);
  ASSERT_GT(shown.size(), 1u);
  EXPECT_TRUE(shown[0].starts_with("[CondensedOff]\"┌")) << shown[0];
  EXPECT_NE(shown[1].find("\"PROG2 V2\""), std::string::npos) << shown[1];

  KeysAtWait({"CR"});
  Click(23, 64);  // <ESC> Beenden
  Run();
}

TEST_F(PrintLabelsTest, TheSpacingValueIsReadAsANumber) {
  struct Case {
    std::string spacing;
    int line_ends;  // CR LF behind the label's last line
  };
  // A file edited by hand is held to the two digits the screen takes.
  const Case cases[] = {
      {"3", 3}, {"2.5", 2}, {"3.5", 4},     {"1", 0},
      {"", 0},  {"x", 0},   {"100000", 99}, {std::string(30, '9'), 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE("spacing \"" + c.spacing + "\"");
    printer_.bytes.clear();
    s().machine.printer().label_line_open() = false;
    DefineLabel({"*DN*"}, "Testrun", c.spacing);
    WriteFile("Testrun.ETT", NumberedCatalogue(1));
    KeysAtWait({"CR", "F2"});
    FirstRunDialogues();
    KeysAtWait({"ESC"});
    Run();
    // The label, then the reset of leaving (ESC @, DC2).
    const std::string label =
        printer_.bytes.substr(0, printer_.bytes.size() - 3);
    std::string ends;
    for (int i = 0; i < c.line_ends; ++i) ends += "\r\n";
    EXPECT_TRUE(label.ends_with("\x1B\x35" + ends)) << ShowEscP(label).back();
    EXPECT_EQ(s().machine.printer().label_line_open(), c.line_ends == 0);
  }
}

TEST_F(PrintLabelsTest, ALineBelowTheBoxPrintsEmpty) {
  // 11 rows show lines 1 to 11; the label prints 12 lines.
  std::vector<std::string> content;
  for (int i = 1; i <= 12; ++i) content.push_back("Z" + std::to_string(i));
  DefineLabel(content);
  WriteFile("Testrun.ETT", NumberedCatalogue(1));
  KeysAtWait({"CR", "F2"});
  FirstRunDialogues();
  KeysAtWait({"ESC"});
  Run();
  const std::vector<std::string> shown = ShowEscP(printer_.bytes);
  ASSERT_EQ(shown.size(), 12u);
  EXPECT_NE(shown[10].find("\"Z11\""), std::string::npos) << shown[10];
  EXPECT_EQ(printer_.bytes.find("Z12"), std::string::npos) << shown[11];
}

TEST_F(PrintLabelsTest, AnotherPrintoutEndsTheLineALabelLeftOpen) {
  // Spacing 1 leaves the label's last line open for the next label.
  DefineLabel({"*DN*"});
  WriteFile("Testrun.ETT", NumberedCatalogue(1));
  auto print_label = [&] {
    printer_.bytes.clear();
    KeysAtWait({"CR", "F2"});
    FirstRunDialogues();
    KeysAtWait({"ESC"});
    Run();
  };
  print_label();
  ASSERT_TRUE(s().machine.printer().label_line_open());
  // The label list of the catalogue: chosen, printer confirmed, paper.
  Keys({"CR", "x", "DOWN", "CR"});
  PrintLabelList(s());
  EXPECT_FALSE(s().machine.printer().label_line_open());
  print_label();
  // CondensedOff, then the first line: no CR LF in front.
  EXPECT_EQ(printer_.bytes.substr(0, 2),
            "\x12"
            "1");
}

TEST_F(PrintLabelsTest, F10InTheLabelListShowsTheListAgain) {
  WriteFile("Testrun.ETT", NumberedCatalogue(1));
  Keys({"F10", "CR"});
  RunUntilScriptEnds();
  EXPECT_EQ(Text(1, 32, 15), "Etiketten-Druck");
}

TEST_F(PrintLabelsTest, WithoutPrinterFileTheFirstPrintIsAFileError) {
  std::filesystem::remove(WorkPath("PRNST.INI"));
  WriteFile("Testrun.ETT", NumberedCatalogue(1));
  Keys({"CR", "F2"});
  EXPECT_EQ(ErrorNumberOf([this] { Run(); }), err::kFileNotFound);
}

std::string shown_help;  // the context the fake help viewer was asked for
void FakeHelp(Session&, const std::string& context, int, int, int) {
  shown_help = context;
}

TEST_F(PrintLabelsTest, F1ShowsThePrintingHelp) {
  WriteFile("Testrun.ETT", NumberedCatalogue(1));
  shown_help.clear();
  Keys({"CR", "F1", "ESC"});
  PrintLabels(s(), state_, FakeHelp);
  EXPECT_EQ(shown_help, "Druck");
}

TEST_F(PrintLabelsTest, F4SearchesTheCatalogueOnTheEntryForm) {
  WriteFile("Testrun.ETT", NumberedCatalogue(3));
  Keys({"CR", "F4"});
  Type("3");
  Keys({"CR", "n"});
  RunUntilScriptEnds();
  EXPECT_EQ(Text(22, 30, 15), "SatzNr. :   3  ");
  EXPECT_EQ(Text(4, 3, 8), "PROG3 V3");
  EXPECT_EQ(Text(23, 30, 11), "<F4> Suchen");
}

// The print command of a label run learns the height of one label: the
// distance from one label's first line to the next one's in the stream.
TEST_F(PrintLabelsTest, ALabelRunTellsThePrintCommandTheLinesOfALabel) {
  struct Case {
    const char* name;
    bool framed;
    std::string spacing;
    int label_lines;  // 12 printed lines, the frame and the spacing
  };
  const Case cases[] = {
      {"unframed", false, "1", 12},
      {"unframed, spaced", false, "3", 14},
      {"framed", true, "1", 14},
      {"framed, spaced", true, "3", 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer_.bytes.clear();
    printer_.label_lines = 0;
    s().machine.printer().label_line_open() = false;
    DefineLabel({"Etikett * ProgrammName*"}, "Testrun", c.spacing);
    WriteFile("Testrun.ETT", NumberedCatalogue(3));
    KeysAtWait({"CR", "F6"});
    if (c.framed) {
      KeysAtWait({"DOWN", "CR"});
    } else {
      KeysAtWait({"CR"});
    }
    KeysAtWait({"W", "J", "ESC"});
    Run();
    EXPECT_EQ(printer_.label_lines, c.label_lines);
    const escp::Document doc = escp::ReadEscp(
        printer_.bytes, {.lines_per_page = 1000, .line_width = 960});
    ASSERT_EQ(doc.pages.size(), 1u);
    std::vector<int> text_lines;
    for (int line = 0; line < 1000; ++line) {
      if (escp::LineText(doc.pages[0], line).find("Etikett PROG") !=
          std::string::npos) {
        text_lines.push_back(line);
      }
    }
    ASSERT_EQ(text_lines.size(), 3u);
    EXPECT_EQ(text_lines[1] - text_lines[0], c.label_lines);
    EXPECT_EQ(text_lines[2] - text_lines[1], c.label_lines);
  }
}

}  // namespace
}  // namespace ddz

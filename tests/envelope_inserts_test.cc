// Envelope inserts: the questions for each diskette, the directory command
// handed to the interpreter, and the bytes of the insert with its
// new-sheet pause.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/command_interpreter.h"
#include "os/cp437.h"
#include "support/screen_test.h"
#include "utilities/commands.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;

const std::string kCrLf = "\r\n";

std::string FileLine(int k) {
  std::string name = "FILE" + std::to_string(k);
  name.resize(9, ' ');
  return name + "TXT       100  01.02.94  12:00";
}

// A listing of the directory command with n files.
std::string Listing(int n) {
  std::string text = kCrLf +
                     " Datenträger in Laufwerk A hat keine Bezeichnung"_cp +
                     kCrLf + " Verzeichnis von A:\\" + kCrLf + kCrLf;
  for (int k = 1; k <= n; ++k) text += FileLine(k) + kCrLf;
  text += n == 0 ? std::string("Datei nicht gefunden")
                 : "       " + std::to_string(n) +
                       " Datei(en)     362496 Bytes frei";
  return text + kCrLf;
}

std::string Header(const std::string& name, const std::string& comment) {
  return "\x0E" + name + kCrLf + kCrLf + "\033E" + comment + kCrLf + "\033F" +
         kCrLf;
}

std::string FileLines(int from, int to) {
  std::string text;
  for (int k = from; k <= to; ++k) text += "\x0F" + FileLine(k) + kCrLf;
  return text;
}

const std::string kEnd = "\x12" + kCrLf;

class EnvelopeInsertsTest : public ScreenTest {
 protected:
  // The interpreter's part: the listing of files_ files into dir.TMP.
  void Run() {
    interpreter_.Play([this](Machine& machine, const std::string& line) {
      lines_.push_back(line);
      machine.files().WriteAll("dir.TMP", Listing(files_));
    });
    PrintEnvelopeInserts(s());
  }
  void Diskette(std::string_view name, std::string_view comment) {
    Type(name);
    Keys({"CR"});
    Type(comment);
    Keys({"CR", "CR"});  // the comment, then "< ENTER > Start"
  }
  int files_ = 0;
  std::vector<std::string> lines_;
};

TEST_F(EnvelopeInsertsTest, EmptyDisketteAndEmptyTextsPrintOnlyTheHeader) {
  Keys({"a"});
  Diskette("", "");
  Keys({"ESC"});
  Run();
  EXPECT_EQ(printer_.bytes, Header("", "") + kEnd);
  EXPECT_EQ(printer_.jobs_ended, 1);
  EXPECT_EQ(lines_, std::vector<std::string>{"DIR a: > dir.TMP"});
  EXPECT_FALSE(FileExists("dir.TMP"));
}

TEST_F(EnvelopeInsertsTest, TwentyThreeFilesFillASheetAndThePauseComesFirst) {
  files_ = 23;
  Keys({"A"});
  Diskette("Spiele 1", "Kommentar");
  // The pause for a new sheet comes before the closing line is read.
  EXPECT_THROW(Run(), ScriptExhausted);
  EXPECT_EQ(printer_.bytes, Header("Spiele 1", "Kommentar") + FileLines(1, 23));
  EXPECT_EQ(Text(13, 21, 22), "Neues Blatt einlegen  ");
  EXPECT_EQ(Text(14, 21, 22), "Weiter mit einer Taste");

  printer_.bytes.clear();
  Keys({"A"});
  Diskette("Spiele 1", "Kommentar");
  Keys({"x", "ESC"});  // the pause, then Esc at the next disk name
  Run();
  EXPECT_EQ(printer_.bytes,
            Header("Spiele 1", "Kommentar") + FileLines(1, 23) + kEnd);
}

TEST_F(EnvelopeInsertsTest, ThirtyFilesGoOnOnASecondSheetWithoutTheHeader) {
  files_ = 30;
  Keys({"b"});
  Diskette("Werkzeuge", "Version 2");
  KeysAtWait({"ESC"});  // Esc at the pause only goes on
  Keys({"ESC"});
  Run();
  EXPECT_EQ(printer_.bytes, Header("Werkzeuge", "Version 2") +
                                FileLines(1, 23) + FileLines(24, 30) + kEnd);
  EXPECT_EQ(lines_, std::vector<std::string>{"DIR b: > dir.TMP"});
  EXPECT_EQ(Text(9, 35, 4), " B: ");
}

TEST_F(EnvelopeInsertsTest, PrintingOfTheNextSheetIsShownBeforeItGoesOn) {
  files_ = 30;
  // What the terminal showed while the printer had the first sheet only.
  const std::size_t first_sheet = (Header("N", "") + FileLines(1, 23)).size();
  std::string shown;
  backend_.on_present = [&](const CellScreen&) {
    if (printer_.bytes.size() == first_sheet) shown = Text(13, 21, 21);
  };
  Keys({"a"});
  Diskette("N", "");
  KeysAtWait({"x"});  // the new sheet is in
  Keys({"ESC"});
  Run();
  EXPECT_EQ(shown, "D R U C K   L Ä U F T");
}

TEST_F(EnvelopeInsertsTest, OnePrintJobForEachDiskette) {
  files_ = 2;
  Keys({"a"});
  Diskette("EINS", "");
  Diskette("ZWEI", "");
  Keys({"ESC"});
  Run();
  EXPECT_EQ(printer_.bytes, Header("EINS", "") + FileLines(1, 2) + kEnd +
                                Header("ZWEI", "") + FileLines(1, 2) + kEnd);
  EXPECT_EQ(printer_.jobs_ended, 2);
  EXPECT_EQ(lines_.size(), 2u);
  // The second diskette's labels are White on Blue.
  EXPECT_EQ(Text(11, 13, 20), "DISK - Name       : ");
  EXPECT_TRUE(ColoursAre(11, 13, 20, s().pal.white, s().pal.blue));
}

TEST_F(EnvelopeInsertsTest, TheDirectoryCommandOfTheInterpreterListsTheDrive) {
  std::ofstream(drive_a_ / "PROG.EXE") << "12345";
  std::ofstream(drive_a_ / "READ.ME") << "1";
  Keys({"a"});
  Diskette("Disk", "");
  Keys({"ESC"});
  PrintEnvelopeInserts(s());
  const std::string& bytes = printer_.bytes;
  EXPECT_EQ(bytes.rfind(Header("Disk", ""), 0), 0u);
  EXPECT_NE(bytes.find("\x0FPROG     EXE"), std::string::npos);
  EXPECT_NE(bytes.find("\x0FREAD     ME "), std::string::npos);
  EXPECT_EQ(bytes.find("Datei(en)"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 3), kEnd);
  EXPECT_FALSE(FileExists("dir.TMP"));
}

TEST_F(EnvelopeInsertsTest, EscAtEveryQuestionEnds) {
  const std::vector<std::vector<std::string_view>> scripts = {
      {"ESC"},                              // the drive
      {"a", "ESC"},                         // the disk name
      {"a", "N", "CR", "ESC"},              // the comment
      {"a", "N", "CR", "K", "CR", "ESC"}};  // the insert prompt
  for (const auto& script : scripts) {
    SCOPED_TRACE(script.size());
    for (std::string_view key : script) Keys({key});
    Run();
    EXPECT_EQ(backend_.Pending(), 0u);
  }
  EXPECT_TRUE(printer_.bytes.empty());
  EXPECT_TRUE(lines_.empty());
}

TEST_F(EnvelopeInsertsTest, PrinterNotReadyEscEndsBeforeTheListing) {
  printer_.ready = false;
  Keys({"a"});
  Diskette("N", "K");
  Keys({"ESC"});  // in the printer's "Fehler" window
  Run();
  EXPECT_EQ(Text(11, 25, 32), "Ihr Drucker ist nicht bereit !!!");
  EXPECT_TRUE(lines_.empty());
  EXPECT_TRUE(printer_.bytes.empty());
}

TEST_F(EnvelopeInsertsTest, WrongDriveKeyIsAnsweredAndAskedAgain) {
  Keys({"c"});
  EXPECT_THROW(Run(), ScriptExhausted);
  EXPECT_DOUBLE_EQ(clock_.slept, 2.0);
  EXPECT_EQ(Text(9, 35, 30), std::string(30, ' '));
  EXPECT_EQ(Text(6, 16, 19), "E I N S T E C K E R");
}

}  // namespace
}  // namespace ddz

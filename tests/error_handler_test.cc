#include "app/error_handler.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/commands.h"
#include "app/help.h"
#include "app/quit_dialog.h"
#include "app/startup.h"
#include "os/cp437.h"
#include "os/runtime_error.h"
#include "os/testing/dos_files_testing.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

class ErrorHandlerTest : public ScreenTest {
 protected:
  ErrorHandlerTest() {
    SetDataDirectories(s().machine.files(), {});  // no help file anywhere
  }
};

TEST_F(ErrorHandlerTest, MessagesOfTheList) {
  EXPECT_EQ(ErrorMessage(53), "Datei nicht gefunden.");
  EXPECT_EQ(Cp437ToUtf8(ErrorMessage(9)),
            "Index außerhalb des Zulässigen Bereichs");
  EXPECT_EQ(Cp437ToUtf8(ErrorMessage(25)),
            "Gerätefehler  - bitte Drucker einschalten !!!");
  EXPECT_EQ(ErrorMessage(52), "");
  EXPECT_EQ(ErrorMessage(0), "");
}

TEST_F(ErrorHandlerTest, ListedErrorIsCentredAndSetsTheFlag) {
  struct Case {
    int number;
    int column;
    const char* line;
  };
  const Case cases[] = {
      {71, 20, "ERR 71  Diskette / Festplatte nicht bereit"},  // 42 characters
      {53, 26, "ERR 53  Datei nicht gefunden."},       // 29: 26.5 goes to 26
      {5, 24, "ERR 5  Unzulässiger Funktionsaufruf"},  // 35: 23.5 goes to 24
  };
  for (const Case& c : cases) {
    const int length = static_cast<int>(Utf8ToCp437(c.line).size());
    const int column = c.column;
    s().error_flag = 0;
    Keys({"x"});
    ErrorHandler(s(), c.number);
    EXPECT_EQ(s().error_flag, 1);
    EXPECT_EQ(Text(11, column, length), c.line);
    EXPECT_EQ(Text(11, column - 1, 1), " ");
    EXPECT_TRUE(ColoursAre(11, column, length, 9, 4));
  }
}

TEST_F(ErrorHandlerTest, WindowOfError71) {
  Keys({"CR"});
  ErrorHandler(s(), 71);
  EXPECT_EQ(Text(9, 10, 1), "╔");
  EXPECT_EQ(Text(14, 70, 1), "╝");
  EXPECT_TRUE(ColoursAre(10, 10, 61, 9, 4));
  EXPECT_EQ(Text(9, 37, 6), "Fehler");
  EXPECT_EQ(Attr(9, 37), MakeAttribute(26, 1));  // blinking light green on blue
  EXPECT_EQ(Text(11, 20, 42), "ERR 71  Diskette / Festplatte nicht bereit");
  EXPECT_EQ(Text(12, 28, 26), "Weiter mit einer Taste !!!");
  EXPECT_TRUE(ColoursAre(12, 28, 26, 9, 4));
  EXPECT_TRUE(ColoursAre(15, 12, 61, 8, 0));  // the shadow
}

TEST_F(ErrorHandlerTest, UnlistedErrorShowsOnlyItsNumber) {
  Keys({"CR"});
  ErrorHandler(s(), 52);
  EXPECT_EQ(s().error_flag, 0);
  EXPECT_EQ(Text(11, 37, 8), "ERR 52  ");  // 8 characters from 40 - 4 + 1
  EXPECT_EQ(Text(11, 11, 26), std::string(26, ' '));
  EXPECT_EQ(Text(11, 45, 25), std::string(25, ' '));
}

TEST_F(ErrorHandlerTest, WaitsForAKeyNotAClick) {
  Click(12, 30);
  EXPECT_THROW(ErrorHandler(s(), 53), ScriptExhausted);
  Click(12, 30);
  Keys({"CR"});
  ErrorHandler(s(), 53);
  EXPECT_EQ(backend_.Pending(), 0u);
}

// The program from its start: the title screen, then the main screen, where
// F1 finds no help file.
TEST_F(ErrorHandlerTest, MissingHelpFileShowsError53ThenTheMainScreenAgain) {
  Keys({"CR", "F1"});
  EXPECT_THROW(RunProgram(s()), ScriptExhausted);  // waiting in the handler
  EXPECT_EQ(Text(11, 26, 29), "ERR 53  Datei nicht gefunden.");
  EXPECT_EQ(s().error_flag, 1);

  Keys({"CR", "F1", "x"});
  EXPECT_THROW(RunProgram(s()), ScriptExhausted);  // at the main screen
  EXPECT_EQ(Text(4, 20, 1), "░");
  EXPECT_EQ(Text(11, 26, 3), "░░░");
  EXPECT_EQ(Text(2, 67, 11), "    Quit   ");  // the recovery bar position
  EXPECT_TRUE(ColoursAre(2, 67, 11, 1, 3));
}

TEST_F(ErrorHandlerTest, AfterAListedErrorTheTitleScreenIsSkipped) {
  int commands = 0;
  const MenuCommands fail_once = [&](Session&, Command) {
    if (++commands == 1) throw RuntimeError(err::kDiskNotReady);
  };
  // Title, Etikett menu, Etiketten-Eingabe fails, a key, then the main
  // screen opens the Etikett menu at once with "e".
  Keys({"CR", "e", "CR", "x", "e"});
  EXPECT_THROW(RunProgram(s(), fail_once), ScriptExhausted);
  EXPECT_EQ(Text(4, 3, 22), " Etiketten-Eingabe    ");
  EXPECT_EQ(commands, 1);
}

TEST_F(ErrorHandlerTest, AnUnlistedErrorFirstReturnsToTheTitleScreen) {
  const MenuCommands fail = [](Session&, Command) { throw RuntimeError(52); };
  Keys({"CR", "e", "CR", "x"});
  EXPECT_THROW(RunProgram(s(), fail), ScriptExhausted);
  EXPECT_EQ(s().error_flag, 0);
  EXPECT_EQ(Text(12, 27, 22), "  DISKETTENVERWALTUNG ");
}

TEST_F(ErrorHandlerTest, LibraryFailuresOfACommandAreNumberedErrors) {
  struct Case {
    std::function<void()> fail;
    int column;
    const char* line;
  };
  const Case cases[] = {
      {[] { throw std::out_of_range("at"); }, 18,
       "ERR 9  Index außerhalb des Zulässigen Bereichs"},
      {[] {
         throw std::filesystem::filesystem_error(
             "write", std::make_error_code(std::errc::no_space_on_device));
       },
       20, "ERR 61  Die Diskette / Festplatte ist voll."},
      {[] { (void)std::stoi(""); }, 24, "ERR 5  Unzulässiger Funktionsaufruf"},
      {[] { throw std::domain_error("acos"); }, 24,
       "ERR 5  Unzulässiger Funktionsaufruf"},
      {[] { throw std::overflow_error("bitset"); }, 38, "ERR 6  "},
      {[] { throw std::range_error("wstring_convert"); }, 38, "ERR 6  "},
  };
  for (const Case& c : cases) {
    const MenuCommands fail = [&](Session&, Command) { c.fail(); };
    Keys({"CR", "e", "CR"});
    // waiting in the handler
    EXPECT_THROW(RunProgram(s(), fail), ScriptExhausted);
    const int length = static_cast<int>(Utf8ToCp437(c.line).size());
    EXPECT_EQ(Text(11, c.column, length), c.line);
    EXPECT_EQ(Text(12, 28, 26), "Weiter mit einer Taste !!!");
  }
}

class QuitDialogTest : public ScreenTest {
 protected:
  QuitDialogTest() {
    for (std::string_view name :
         {"DAT.INT", "Bild.0", "Labdefli.dat", "LabInh1.DAT", "DruckDef.DAT",
          "KUNDE.ETT", "SPIELE.KAT", "PRNST.INI", "HILFED.ata"}) {
      WriteFile(name, "x");
    }
  }
  void ExpectWorkFilesDeleted(bool deleted) {
    for (std::string_view name :
         {"DAT.INT", "Bild.0", "Labdefli.dat", "LabInh1.DAT", "DruckDef.DAT"}) {
      EXPECT_EQ(FileExists(name), !deleted) << name;
    }
    for (std::string_view name :
         {"KUNDE.ETT", "SPIELE.KAT", "PRNST.INI", "HILFED.ata"}) {
      EXPECT_TRUE(FileExists(name)) << name;
    }
  }
  // The code ProgramExit carries at the end of the whole run.
  int RunToTheEnd() {
    try {
      RunProgram(s());
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
    return -1;
  }
  // The code ProgramExit carries, or -1 when the dialog returned.
  int RunDialog() {
    int preselected = 0;
    try {
      QuitDialog(s(), preselected);
    } catch (const ProgramExit& exit) {
      return exit.code;
    }
    return -1;
  }
};

TEST_F(QuitDialogTest, Layout) {
  EXPECT_THROW(RunDialog(), ScriptExhausted);
  EXPECT_EQ(Text(2, 67, 11), "    QUIT   ");
  EXPECT_TRUE(ColoursAre(2, 67, 11, 15, 7));
  EXPECT_EQ(Text(3, 46, 1), "╔");
  EXPECT_EQ(Text(7, 78, 1), "╝");
  EXPECT_EQ(Text(4, 48, 29), "Sie beenden nun das Programm.");
  EXPECT_EQ(Text(5, 53, 17), "Sind Sie sicher? ");
  EXPECT_TRUE(ColoursAre(4, 48, 29, 7, 4));
  EXPECT_EQ(Text(6, 51, 20), "    JA       NEIN   ");
  EXPECT_TRUE(ColoursAre(6, 51, 10, 14, 5));
  EXPECT_TRUE(ColoursAre(6, 61, 10, 7, 4));
}

TEST_F(QuitDialogTest, CursorKeysAlternateTheButtons) {
  Keys({"RIGHT"});
  EXPECT_THROW(RunDialog(), ScriptExhausted);
  EXPECT_TRUE(ColoursAre(6, 51, 10, 7, 4));
  EXPECT_TRUE(ColoursAre(6, 61, 10, 14, 5));
  Keys({"RIGHT", "RIGHT"});
  EXPECT_THROW(RunDialog(), ScriptExhausted);
  EXPECT_TRUE(ColoursAre(6, 51, 10, 14, 5));
  EXPECT_TRUE(ColoursAre(6, 61, 10, 7, 4));
  Keys({"LEFT"});
  EXPECT_THROW(RunDialog(), ScriptExhausted);
  EXPECT_TRUE(ColoursAre(6, 61, 10, 14, 5));
}

TEST_F(QuitDialogTest, LeavingWithoutQuittingDeletesNothing) {
  const std::vector<std::vector<std::string_view>> ways = {
      {"RIGHT", "CR"}, {"ESC"}, {"x"}, {"RIGHT", "RIGHT", "RIGHT", "CR"}};
  for (const auto& keys : ways) {
    for (std::string_view k : keys) Keys({k});
    EXPECT_EQ(RunDialog(), -1) << keys.size();
  }
  RightClick(6, 55);
  EXPECT_EQ(RunDialog(), -1);
  Click(6, 59);  // beside the click zone of JA
  EXPECT_EQ(RunDialog(), -1);
  ExpectWorkFilesDeleted(false);
}

TEST_F(QuitDialogTest, EnterOnJaQuits) {
  Keys({"CR"});
  EXPECT_EQ(RunDialog(), 0);
  ExpectWorkFilesDeleted(true);
  EXPECT_TRUE(ColoursAre(1, 1, 80 * 25, 7, 0));
  EXPECT_EQ(Text(2, 67, 11), std::string(11, ' '));
}

TEST_F(QuitDialogTest, ClickOnJaWhileNeinIsHighlightedQuits) {
  Keys({"RIGHT"});
  Click(6, 53);
  EXPECT_EQ(RunDialog(), 0);
  ExpectWorkFilesDeleted(true);
}

TEST_F(QuitDialogTest, QuittingWithoutWorkFilesStillEnds) {
  for (std::string_view name :
       {"DAT.INT", "Bild.0", "Labdefli.dat", "LabInh1.DAT", "DruckDef.DAT"}) {
    std::filesystem::remove(WorkPath(name));
  }
  Keys({"CR"});
  EXPECT_EQ(RunDialog(), 0);
  ExpectWorkFilesDeleted(true);
}

TEST_F(QuitDialogTest, QuitFromTheMainScreenAfterHelpRemovesItsImage) {
  std::filesystem::remove(WorkPath("Bild.0"));
  WriteFile("HILFED.ata", "Haupt Hilfe\r\n");
  // Title, help and a key, then Enter on Quit and Enter on JA.
  Keys({"CR", "F1", "x", "CR", "CR"});
  EXPECT_EQ(RunToTheEnd(), 0);
  ExpectWorkFilesDeleted(true);
}

// A closed terminal window ends the run as Quit does, wherever the user
// was: in a screen, in a dialog, or in the error window (which the handler
// shows from inside its own catch).
TEST_F(QuitDialogTest, AHangUpEndsTheRunAsQuitDoes) {
  struct Case {
    const char* where;
    std::vector<std::string_view> keys;
    bool command_fails;
  };
  const Case cases[] = {
      {"title screen", {}, false},
      {"main screen", {"CR"}, false},
      {"pull-down menu", {"CR", "e"}, false},
      {"error window", {"CR", "e", "CR"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    for (std::string_view name : {"DAT.INT", "Bild.0"}) WriteFile(name, "x");
    const MenuCommands commands = [&](Session&, Command) {
      if (c.command_fails) throw RuntimeError(err::kDiskNotReady);
    };
    for (std::string_view key : c.keys) Keys({key});
    backend_.AddHangUp();
    try {
      RunProgram(s(), commands);
      ADD_FAILURE() << "the run went on";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.code, kHangUpExitCode);
      EXPECT_TRUE(exit.terminal_lost);
    }
    if (c.command_fails) {
      // It hung up while the error window waited for a key.
      EXPECT_NE(Row(11).find("ERR 71"), std::string::npos) << Row(11);
    }
    ExpectWorkFilesDeleted(true);
    backend_ = HeadlessBackend();
  }
}

// The request to end the program that the terminal takes in the notice of
// a window too small for the program ends the run as Quit does, from
// whatever screen waits for input.
TEST_F(QuitDialogTest, TheTerminalsQuitRequestEndsAsQuitDoes) {
  Keys({"x", "e", "DOWN", "DOWN"});  // in the Etikett menu
  backend_.Add(InputEvent::QuitRequest());
  EXPECT_EQ(RunToTheEnd(), 0);
  ExpectWorkFilesDeleted(true);
  // The screen cleared White on Black, as Quit leaves it.
  EXPECT_EQ(Row(12), std::string(80, ' '));
  EXPECT_TRUE(ColoursAre(1, 1, 80, s().pal.white, s().pal.black));
}

TEST_F(QuitDialogTest, TheQuitRequestWaitsForTheProgramToWaitForInput) {
  int asked = 0;
  s().machine.SetQuitHandler([&] { ++asked; });
  backend_.Add(InputEvent::QuitRequest());
  backend_.Add(InputEvent::Key("a"));
  // A look for Esc in the middle of work takes the request in, but the
  // work goes on.
  EXPECT_EQ(s().machine.InKey(), "");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(s().machine.WaitForKey(), "a");
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace ddz

/*
 * Drives the main screen with scripted keys and clicks and then reads what is left on the
 * 80-column screen. A test queues its input first and calls RunMain, which ends when the screen
 * asks for more input than the script holds, so the checks see the state at that wait. The bar
 * position and the preselected menu belong to the fixture and carry over from one run to the next,
 * while menu commands are recorded instead of carried out. Several tests therefore run the screen
 * more than once and reset what a case depends on.
 */
#include "app/main_screen.h"

#include <regex>
#include <vector>

#include "app/commands.h"
#include "app/help.h"
#include "os/cp437.h"
#include "os/runtime_error.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

// The main screen with every menu command replaced by a recorder; the
// script ends with the main screen (or a menu) waiting for input.
class MainScreenTest : public ScreenTest {
 protected:
  // The exception is the normal end of a run: MainScreen is left at its next wait for input. With
  // nothing queued that is its first wait.
  void RunMain() {
    EXPECT_THROW(MainScreen(s(), bar_, preselected_, commands_),
                 ScriptExhausted);
  }
  // The shade character fills the desktop, so any other character in the cell means that a menu or
  // dialogue covers it.
  bool IsDesktop(int row, int col) const { return Text(row, col, 1) == "░"; }

  // The highlighted bar entry, from 1 for Etikett to 5 for Quit. With 0 the screen takes it as the
  // first entry and highlights Quit.
  int bar_ = 0;
  // The number of a menu to open without a key, or 0 for none.
  int preselected_ = 0;
  std::vector<Command> ran_;
  // Called while a command runs, to look at the screen as the command finds it; empty unless a
  // test sets it.
  std::function<void(Session&)> during_command_;
  // Holds this, and reads ran_ and during_command_ at the time of the call, so a test may set the
  // hook after construction.
  MenuCommands commands_ = [this](Session& session, Command command) {
    ran_.push_back(command);
    if (during_command_) during_command_(session);
  };
};

TEST_F(MainScreenTest, Layout) {
  RunMain();
  EXPECT_EQ(Text(1, 1, 10), "██████████");
  EXPECT_TRUE(ColoursAre(1, 1, 10, 2, 7));
  EXPECT_EQ(Text(1, 11, 58),
            " V   U   V   A   Z   A   Z   O   V   A   V      2 . 0 0 a ");
  EXPECT_TRUE(ColoursAre(1, 11, 58, 9, 4));
  EXPECT_EQ(Text(1, 69, 12), "████████████");
  EXPECT_TRUE(ColoursAre(1, 69, 12, 2, 7));
  // The menu bar with Quit highlighted on first entry.
  EXPECT_EQ(Text(2, 1, 66), std::string("  ") + " Etikett " + "   " +
                                "    Disk/Datei    " + "   " + " Drucken " +
                                "    " + " Hilfsprogramme " + "  ");
  EXPECT_TRUE(ColoursAre(2, 1, 66, 3, 1));
  EXPECT_EQ(Text(2, 67, 11), "    Quit   ");
  // The highlight swaps the bar's two colours, 3 on 1 becoming 1 on 3.
  EXPECT_TRUE(ColoursAre(2, 67, 11, 1, 3));
  EXPECT_EQ(Text(2, 78, 2), "  ");
  EXPECT_TRUE(ColoursAre(2, 78, 2, 3, 1));
  EXPECT_EQ(bar_, 5);
  std::string shade;
  for (int i = 0; i < 80; ++i) shade += "░";
  for (int row = 3; row <= 20; ++row) {
    EXPECT_EQ(Row(row), shade) << row;
    EXPECT_TRUE(ColoursAre(row, 1, 80, 15, 3));
  }
  // The info field.
  EXPECT_EQ(Text(21, 2, 1), "┌");
  EXPECT_EQ(Text(21, 33, 15), "  INFO - FELD  ");
  EXPECT_EQ(Text(23, 79, 1), "┘");
  EXPECT_EQ(Text(22, 79, 1), "│");  // not overwritten by the memory size
  EXPECT_EQ(Text(22, 4, 35), "  ↑↓   <─ ─>  <─┘     <F1> Hilfe   ");
  EXPECT_TRUE(ColoursAre(22, 4, 35, 0, 7));
  EXPECT_EQ(Text(22, 43, 8), "R.-Typ: ");
  // The type depends on the machine running the test, so it is just required not to be blank.
  const std::string type = Text(22, 51, 7);
  EXPECT_NE(type, "       ");
  std::smatch memory;
  const std::string field = Text(22, 58, 21);
  // An assertion that stops the test, since memory[1] is read below. The caption's 14 characters,
  // five digits and "KB" make 21, which ends at column 78, just before the frame.
  ASSERT_TRUE(std::regex_match(field, memory,
                               std::regex(R"(RAM-Speicher: (\d{1,5})KB *)")))
      << field;
  int size = 0;
  MemorySizeKB(size);
  EXPECT_EQ(memory[1], std::to_string(size));
  EXPECT_GT(size, 0);
  EXPECT_TRUE(ColoursAre(24, 1, 80, 15, 7));
}

TEST_F(MainScreenTest, EnterOnFirstEntryOpensTheQuitDialog) {
  Keys({"CR"});
  RunMain();
  // While its dialogue is open the entry stands in capitals and in the colours of an open menu.
  EXPECT_EQ(Text(2, 67, 11), "    QUIT   ");
  EXPECT_TRUE(ColoursAre(2, 67, 11, 15, 7));
  EXPECT_EQ(Text(4, 48, 29), "Sie beenden nun das Programm.");
}

TEST_F(MainScreenTest, BarWrapsBothWays) {
  struct Case {
    std::vector<std::string_view> keys;
    int position;
    int column;
    const char* text;
  };
  const Case cases[] = {
      {{"RIGHT"}, 1, 2, "  Etikett  "},           // from Quit to Etikett
      {{"RIGHT", "LEFT"}, 5, 67, "    Quit   "},  // and back
      {{"RIGHT", "RIGHT", "RIGHT"}, 3, 33, "    Drucken   "},
      {{"LEFT"}, 4, 49, " Hilfsprogramme "},
  };
  for (const Case& c : cases) {
    // Back to the first entry, so that every case counts its steps from Quit: three times RIGHT
    // goes 5, 1, 2, 3.
    bar_ = 0;
    for (std::string_view k : c.keys) Keys({k});
    RunMain();
    EXPECT_EQ(bar_, c.position);
    // The texts are plain ASCII, so their length in bytes is their width in columns.
    EXPECT_EQ(Text(2, c.column, static_cast<int>(Cp437ToUtf8(c.text).size())),
              c.text);
    // Eleven cells are the width of the shortest highlighted entries, Etikett and Quit, so the
    // check fits every case.
    EXPECT_TRUE(ColoursAre(2, c.column, 11, 1, 3));
  }
}

TEST_F(MainScreenTest, CursorDownOpensTheHighlightedMenu) {
  Keys({"RIGHT", "RIGHT", "DOWN"});
  RunMain();
  EXPECT_EQ(Text(4, 16, 19), " Dateien Einlesen  ");
  EXPECT_EQ(bar_, 2);
}

// The letters are not always initials: "s" opens Disk/Datei and "a" opens Drucken, while "d" does
// nothing.
TEST_F(MainScreenTest, LettersOpenMenusAndOthersDoNothing) {
  struct Case {
    std::string_view letter;
    int row, col;
    const char* text;  // what the menu shows there, or "" for nothing
  };
  const Case cases[] = {
      {"e", 4, 3, " Etiketten-Eingabe    "},
      {"E", 4, 3, " Etiketten-Eingabe    "},
      {"s", 4, 16, " Dateien Einlesen  "},
      {"A", 4, 34, " Etiketten          "},
      {"h", 4, 50, " Verzeichnis   "},
      {"q", 4, 48, "Sie beenden nun das Programm."},
      {"d", 0, 0, ""},
      {"D", 0, 0, ""},
  };
  for (const Case& c : cases) {
    Keys({c.letter});
    RunMain();
    if (*c.text == '\0') {
      // Column 20 is covered by the Etikett menu as well as by the Disk/Datei menu when either is
      // open.
      for (int row = 3; row <= 12; ++row)
        EXPECT_TRUE(IsDesktop(row, 20)) << c.letter;
    } else {
      EXPECT_EQ(
          Text(c.row, c.col, static_cast<int>(std::string(c.text).size())),
          c.text)
          << c.letter;
    }
  }
}

TEST_F(MainScreenTest, RightClickOpensOnlyTheMenusThatAnswerIt) {
  RightClick(2, 5);  // Etikett answers the left button only
  RunMain();
  EXPECT_TRUE(IsDesktop(4, 3));
  RightClick(2, 40);
  RunMain();
  EXPECT_EQ(Text(4, 34, 20), " Etiketten          ");
  // The left button at the same place does open the menu, which shows that the first click was
  // ignored for its button and not for its position.
  Click(2, 5);
  RunMain();
  EXPECT_EQ(Text(4, 3, 22), " Etiketten-Eingabe    ");
}

// The items stand in rows 4 to 7 and 9, with the separator in row 8. UP from row 4 wraps to 9, and
// the fourth DOWN goes from row 7 straight to 9.
TEST_F(MainScreenTest, EtikettMenuWrapsAndSkipsTheSeparator) {
  Keys({"e", "UP"});
  RunMain();
  EXPECT_TRUE(ColoursAre(9, 3, 22, 14, 5));  // " Hilfe " highlighted
  EXPECT_TRUE(ColoursAre(4, 3, 22, 0, 2));
  EXPECT_EQ(Text(8, 2, 24), "────────────────────────");
  Keys({"e", "DOWN", "DOWN", "DOWN"});
  RunMain();
  EXPECT_TRUE(ColoursAre(7, 3, 22, 14, 5));  // " Etiketten-Definieren "
  Keys({"e", "DOWN", "DOWN", "DOWN", "DOWN"});
  RunMain();
  EXPECT_TRUE(ColoursAre(9, 3, 22, 14, 5));  // past the separator to Hilfe
  EXPECT_TRUE(ColoursAre(8, 2, 24, 0, 2));
}

// Enter on each command item (reached with cursor-down) and a click on it
// run the item's command.
TEST_F(MainScreenTest, EveryItemRunsItsCommand) {
  struct Case {
    std::string_view letter;
    // Presses of DOWN, which pass over separators: in the "A" menu two presses reach row 6 and
    // three reach row 8.
    int downs;
    // Some cases click the outermost columns that answer, such as 19 in the Etikett menu, 35 and
    // 51 in Drucken, and 50 and 62 in Hilfsprogramme.
    int row, col;  // where a click picks the same item
    Command command;
  };
  const Case cases[] = {
      {"E", 0, 4, 5, Command::kLabelEntry},
      {"E", 1, 5, 19, Command::kLabelSearch},
      {"E", 2, 6, 10, Command::kLabelList},
      {"E", 3, 7, 10, Command::kLabelDefinition},
      {"S", 0, 4, 17, Command::kReadInFiles},
      {"S", 1, 6, 33, Command::kShowFiles},
      {"S", 2, 7, 20, Command::kSearchFiles},
      {"S", 3, 8, 20, Command::kSortFiles},
      {"A", 0, 4, 35, Command::kPrintLabels},
      {"A", 1, 5, 51, Command::kPrintInserts},
      {"A", 2, 6, 40, Command::kPrintLabelList},
      {"A", 3, 8, 40, Command::kInstallPrinter},
      {"H", 0, 4, 50, Command::kDirectory},
      {"H", 1, 5, 62, Command::kFormat},
      {"H", 2, 6, 55, Command::kRename},
      {"H", 3, 7, 55, Command::kDelete},
  };
  for (const Case& c : cases) {
    // One script does both ways in turn, first the keys and then the click, so the command must be
    // recorded twice.
    ran_.clear();
    Keys({c.letter});
    for (int i = 0; i < c.downs; ++i) Keys({"DOWN"});
    Keys({"CR"});
    // The Disk/Datei menu is open again after its command.
    if (c.letter != "S") Keys({c.letter});
    Click(c.row, c.col);
    RunMain();
    EXPECT_EQ(ran_, (std::vector<Command>{c.command, c.command}))
        << c.letter << " " << c.downs;
  }
}

// The clicks lie one column beside the answering range. Each closes its menu, which lets the next
// letter open another from the bar.
TEST_F(MainScreenTest, ClicksOutsideTheClickRangeOrOnSeparatorsRunNothing) {
  Keys({"E"});
  Click(4, 4);  // left of the range 5 to 19: closes the menu
  Keys({"E"});
  Click(4, 20);
  Keys({"A"});
  Click(4, 52);
  Keys({"H"});
  Click(4, 63);
  RunMain();
  EXPECT_TRUE(ran_.empty());
  EXPECT_TRUE(IsDesktop(4, 20));
  Keys({"E", "DOWN"});
  Click(8, 10);  // the separator: the highlight stays on item 2
  RunMain();
  EXPECT_TRUE(ran_.empty());
  EXPECT_TRUE(ColoursAre(5, 3, 22, 14, 5));
}

TEST_F(MainScreenTest, DiskMenuOpensAgainAfterItsCommands) {
  // Starts with the value that fails, so the test does not pass if the command never runs.
  bool desktop_during_command = false;
  during_command_ = [&](Session&) {
    desktop_during_command = IsDesktop(4, 16);
  };
  Keys({"S", "CR"});
  RunMain();
  EXPECT_EQ(ran_, std::vector<Command>{Command::kReadInFiles});
  EXPECT_TRUE(desktop_during_command);  // the menu was removed first
  EXPECT_EQ(Text(4, 16, 19), " Dateien Einlesen  ");  // open again
  EXPECT_TRUE(ColoursAre(4, 16, 19, 14, 5));
  EXPECT_EQ(Text(2, 15, 18), "    Disk/Datei    ");
  EXPECT_TRUE(ColoursAre(2, 15, 18, 15, 7));
}

TEST_F(MainScreenTest, OtherMenusReturnToThePlainDesktop) {
  // The opposite start value from the test above, for the same reason.
  bool desktop_during_command = true;
  during_command_ = [&](Session&) { desktop_during_command = IsDesktop(4, 3); };
  Keys({"E", "CR"});
  RunMain();
  EXPECT_EQ(ran_, std::vector<Command>{Command::kLabelEntry});
  EXPECT_FALSE(desktop_during_command);  // the menu stays under the command
  EXPECT_TRUE(IsDesktop(4, 3));
  // The bar entry has its plain colours again, no longer those of an open menu.
  EXPECT_TRUE(ColoursAre(2, 3, 9, 3, 1));
}

// The menu opens again after a command but not after ESC, or the user could not leave it.
TEST_F(MainScreenTest, DiskMenuLeftWithoutCommandReturns) {
  Keys({"S", "ESC"});
  RunMain();
  EXPECT_TRUE(ran_.empty());
  EXPECT_TRUE(IsDesktop(4, 16));
}

// The menus form a ring with the quit dialogue between the last and the first: LEFT from Etikett
// and RIGHT from Hilfsprogramme both lead there.
TEST_F(MainScreenTest, CursorKeysMoveToNeighbourMenus) {
  struct Case {
    std::string_view letter;
    std::string_view key;
    int row, col;
    const char* text;
  };
  const Case cases[] = {
      {"E", "LEFT", 4, 48, "Sie beenden nun das Programm."},
      {"E", "RIGHT", 4, 16, " Dateien Einlesen  "},
      {"S", "LEFT", 4, 3, " Etiketten-Eingabe    "},
      {"S", "RIGHT", 4, 34, " Etiketten          "},
      {"A", "LEFT", 4, 16, " Dateien Einlesen  "},
      {"A", "RIGHT", 4, 50, " Verzeichnis   "},
      {"H", "LEFT", 4, 34, " Etiketten          "},
      {"H", "RIGHT", 4, 48, "Sie beenden nun das Programm."},
  };
  for (const Case& c : cases) {
    // Makes each run a first entry, which sets the bar to 5; the check below then shows whether
    // the cursor keys moved it.
    bar_ = 0;
    Keys({c.letter, c.key});
    RunMain();
    EXPECT_EQ(Text(c.row, c.col, static_cast<int>(std::string(c.text).size())),
              c.text)
        << c.letter << " " << c.key;
    EXPECT_EQ(bar_, 5);  // moving between menus leaves the bar alone
    EXPECT_EQ(preselected_, 0);
  }
}

TEST_F(MainScreenTest, ClickingAnotherBarEntryOpensItsMenu) {
  Keys({"E"});
  Click(2, 40);  // Drucken on the bar
  RunMain();
  EXPECT_EQ(Text(4, 34, 20), " Etiketten          ");
  EXPECT_TRUE(IsDesktop(4, 3));  // the Etikett menu is gone
  EXPECT_TRUE(ColoursAre(2, 3, 9, 3, 1));
  EXPECT_TRUE(ran_.empty());
}

// Column 1 of the bar counts as Etikett while the Drucken menu is open, but not while Disk/Datei
// is. There the click closes the menu and opens nothing.
TEST_F(MainScreenTest, EtikettRangeStartsAtColumnTwoWhileDiskMenuIsOpen) {
  Keys({"S"});
  Click(2, 1);
  RunMain();
  EXPECT_TRUE(IsDesktop(4, 3));
  EXPECT_TRUE(IsDesktop(4, 16));
  Keys({"S"});
  Click(2, 2);
  RunMain();
  EXPECT_EQ(Text(4, 3, 22), " Etiketten-Eingabe    ");
  Keys({"A"});
  Click(2, 1);
  RunMain();
  EXPECT_EQ(Text(4, 3, 22), " Etiketten-Eingabe    ");
}

TEST_F(MainScreenTest, HelpByKeyAndByClickingF1) {
  // The first word of a line is the context the help is looked up by, and is not shown itself.
  WriteFile("HILFED.ata", "Haupt Die Hilfe des Hauptmenues\r\n");
  Keys({"F1"});
  RunMain();
  EXPECT_EQ(Text(4, 8, 25), "Die Hilfe des Hauptmenues");
  // The caption "<F1>" covers columns 26 to 29, so this click hits its last cell and the one at 30
  // just misses.
  Click(22, 29);
  RunMain();
  EXPECT_EQ(Text(4, 8, 25), "Die Hilfe des Hauptmenues");
  Click(22, 30);
  RunMain();
  EXPECT_TRUE(IsDesktop(4, 8));
  EXPECT_EQ(Text(22, 26, 4), "<F1>");
}

TEST_F(MainScreenTest, MenuHelpUsesTheMenusContext) {
  // The context words differ from the menu names: "Datei" belongs to the Etikett menu, and "Disk"
  // to Disk/Datei.
  WriteFile("HILFED.ata",
            "Datei Etikett-Hilfe\r\nDisk Disk-Hilfe\r\nDruck Druck-Hilfe\r\n"
            "Hilfs Hilfs-Hilfe\r\n");
  struct Case {
    std::string_view letter;
    std::string_view up;  // Hilfe is the last item: one UP from the first
    const char* text;
  };
  const Case cases[] = {{"E", "UP", "Etikett-Hilfe"},
                        {"S", "UP", "Disk-Hilfe"},
                        {"A", "UP", "Druck-Hilfe"},
                        {"H", "UP", "Hilfs-Hilfe"}};
  for (const Case& c : cases) {
    Keys({c.letter, c.up, "CR"});
    RunMain();
    EXPECT_EQ(Text(4, 8, static_cast<int>(std::string(c.text).size())), c.text);
    // The prompt follows directly below the single line of help text, and the script ends while it
    // waits for a key.
    EXPECT_EQ(Text(5, 25, 32), "    Weiter mit einer Taste.     ");
  }
  // Hilfe is answered by the main screen itself and does not go through the command callback.
  EXPECT_TRUE(ran_.empty());
}

// Menu 4 is Hilfsprogramme. The value must be cleared once used, or the menu would open again on
// the next run.
TEST_F(MainScreenTest, PreselectedMenuOpensAtOnceAndIsCleared) {
  preselected_ = 4;
  RunMain();
  EXPECT_EQ(Text(4, 50, 15), " Verzeichnis   ");
  EXPECT_EQ(preselected_, 0);
}

}  // namespace
}  // namespace ddz

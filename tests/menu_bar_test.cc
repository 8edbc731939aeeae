// The menu bar's click zones, each at its first cell, its last cell and
// just outside: a click inside does what the entry's letter does, a click
// beside it does nothing; on the main screen and with another menu open.
#include "app/menu_bar.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/main_screen.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

class MenuBarTest : public ScreenTest {
 protected:
  // The screen once the main screen waits for input: its text, and the
  // colours below the bar (a menu left for another by a click leaves its
  // highlight on the bar).
  std::string After(const std::function<void()>& input) {
    input();
    int bar = 0;
    int preselected = 0;
    EXPECT_THROW(MainScreen(s(), bar, preselected, commands_), ScriptExhausted);
    std::string cells;
    for (int row = 1; row <= 25; ++row) {
      cells += Row(row) + "\n";
      for (int col = 1; row > kBarRow && col <= 80; ++col)
        cells += static_cast<char>(Attr(row, col));
    }
    return cells;
  }
  std::string Typed(std::string_view letter) {
    return After([&] { Keys({letter}); });
  }
  // A menu open, then input.
  std::string InMenu(std::string_view letter,
                     const std::function<void()>& input) {
    return After([&] {
      Keys({letter});
      input();
    });
  }

  std::vector<Command> ran_;
  MenuCommands commands_ = [this](Session&, Command command) {
    ran_.push_back(command);
  };
};

// A cell of row 2 that no entry covers.
constexpr int kBesideEveryEntry = 76;

struct Entry {
  int position;
  std::string_view letter;
  int first_col, last_col;
  bool right_click;
};
// The columns of row 2 each entry answers.
constexpr Entry kEntries[] = {{kBarEtikett, "E", 1, 9, false},
                              {kBarDiskDatei, "S", 19, 29, true},
                              {kBarDrucken, "A", 37, 44, true},
                              {kBarHilfsprogramme, "H", 50, 60, true},
                              {kBarQuit, "Q", 71, 74, true}};

TEST_F(MenuBarTest, EachEntryOpensFromItsFirstToItsLastColumn) {
  const std::string nothing = After([] {});
  for (const Entry& entry : kEntries) {
    SCOPED_TRACE(entry.letter);
    const std::string opened = Typed(entry.letter);
    ASSERT_FALSE(opened == nothing);
    for (int col : {entry.first_col, entry.last_col}) {
      EXPECT_EQ(After([&] { Click(kBarRow, col); }), opened) << col;
      EXPECT_EQ(After([&] { RightClick(kBarRow, col); }),
                entry.right_click ? opened : nothing)
          << col;
    }
    for (int col : {entry.first_col - 1, entry.last_col + 1}) {
      if (col < 1) continue;
      EXPECT_EQ(After([&] { Click(kBarRow, col); }), nothing) << col;
    }
  }
  EXPECT_TRUE(ran_.empty());
}

TEST_F(MenuBarTest, WhileAMenuIsOpenAClickOnAnotherEntryOpensThatOne) {
  for (const Entry& menu : kEntries) {
    if (menu.position == kBarQuit) continue;  // no menu of its own
    const std::string closed =
        InMenu(menu.letter, [&] { Click(kBarRow, kBesideEveryEntry); });
    // The open menu's own entry is no way to another.
    EXPECT_EQ(InMenu(menu.letter, [&] { Click(kBarRow, menu.first_col); }),
              closed);
    for (const Entry& entry : kEntries) {
      if (entry.position == menu.position) continue;
      SCOPED_TRACE(std::string(menu.letter) + " open, " +
                   std::string(entry.letter) + " clicked");
      // While the Disk/Datei menu is open Etikett begins a column later.
      const int first =
          entry.position == kBarEtikett && menu.position == kBarDiskDatei
              ? 2
              : entry.first_col;
      const std::string opened = Typed(entry.letter);
      for (int col : {first, entry.last_col}) {
        EXPECT_EQ(InMenu(menu.letter, [&] { Click(kBarRow, col); }), opened)
            << col;
      }
      for (int col : {first - 1, entry.last_col + 1}) {
        if (col < 1) continue;
        EXPECT_EQ(InMenu(menu.letter, [&] { Click(kBarRow, col); }), closed)
            << col;
      }
    }
  }
  EXPECT_TRUE(ran_.empty());
}

TEST_F(MenuBarTest, EachMenusItemsAreClickedFromTheirFirstToTheirLastColumn) {
  struct Items {
    std::string_view letter;
    int first_col, last_col;
    Command first, last;  // the commands of its first and last item rows
    int last_row;
  };
  const Items menus[] = {
      {"E", 5, 19, Command::kLabelEntry, Command::kLabelDefinition, 7},
      {"S", 17, 33, Command::kReadInFiles, Command::kSortFiles, 8},
      {"A", 35, 51, Command::kPrintLabels, Command::kInstallPrinter, 8},
      {"H", 50, 62, Command::kDirectory, Command::kDelete, 7}};
  for (const Items& menu : menus) {
    SCOPED_TRACE(menu.letter);
    for (const auto& [row, command] :
         {std::pair{4, menu.first}, std::pair{menu.last_row, menu.last}}) {
      for (int col : {menu.first_col - 1, menu.first_col, menu.last_col,
                      menu.last_col + 1}) {
        ran_.clear();
        After([&] {
          Keys({menu.letter});
          Click(row, col);
        });
        const bool inside = col >= menu.first_col && col <= menu.last_col;
        EXPECT_EQ(ran_, inside ? std::vector<Command>{command}
                               : std::vector<Command>{})
            << row << ", " << col;
      }
    }
  }
}

TEST_F(MenuBarTest, TheHelpOfTheInfoFieldOpensFromItsFirstToItsLastColumn) {
  WriteFile("HILFED.ata", "Haupt Die Hilfe des Hauptmenues\r\n");
  const std::string nothing = After([] {});
  const std::string help = Typed("F1");
  ASSERT_FALSE(help == nothing);
  EXPECT_EQ(Text(22, 26, 4), "<F1>");
  for (int col : {26, 29}) EXPECT_EQ(After([&] { Click(22, col); }), help);
  for (int col : {25, 30}) EXPECT_EQ(After([&] { Click(22, col); }), nothing);
}

}  // namespace
}  // namespace ddz

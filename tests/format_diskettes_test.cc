// The formatter dialogue: drive choice, format menu and confirmation, and
// the command lines the command interpreter receives.
#include <string>
#include <vector>

#include "os/command_interpreter.h"
#include "os/cp437.h"
#include "support/screen_test.h"
#include "utilities/commands.h"

namespace ddz {
namespace {

using Lines = std::vector<std::string>;

class FormatDiskettesTest : public ScreenTest {
 protected:
  // Runs the dialogue with the interpreter's part played by a stand-in
  // that keeps the lines it is given.
  void Run() {
    interpreter_.Play([this](Machine&, const std::string& line) {
      lines_.push_back(line);
      screen_at_run_ = Row(10);
    });
    FormatDiskettes(s());
  }
  void ChooseItem(int item) {
    for (int i = 1; i < item; ++i) Keys({"DOWN"});
    Keys({"CR"});
  }
  void EndFormatting() { ChooseItem(4); }
  Lines lines_;
  std::string screen_at_run_;
};

struct FormatCase {
  const char* name;
  bool drive_b;
  int item;
  const char* line;
};

class FormatLineTest : public FormatDiskettesTest,
                       public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatLineTest, ConfirmedItemRunsItsCommandLine) {
  const FormatCase& c = GetParam();
  if (c.drive_b) Keys({"DOWN"});
  Keys({"CR"});
  ChooseItem(c.item);
  Keys({"J"});
  EndFormatting();
  Run();
  EXPECT_EQ(lines_, Lines{c.line});
  // The formatter had a cleared screen; the window is drawn anew after it.
  EXPECT_EQ(screen_at_run_, std::string(80, ' '));
  EXPECT_EQ(Text(8, 17, 24), "Formatiren von Disketten");
}

INSTANTIATE_TEST_SUITE_P(
    AllItems, FormatLineTest,
    ::testing::Values(
        FormatCase{"A360OnA", false, 1, "c:\\dos\\Format A:"},
        FormatCase{"B360In12OnA", false, 2, "c:\\dos\\Format A:/4"},
        FormatCase{"C12OnA", false, 3, "c:\\dos\\Format A:"},
        FormatCase{"A360OnB", true, 1, "c:\\dos\\Format B:"},
        FormatCase{"B360In12OnB", true, 2, "c:\\dos\\Format B:/4"},
        FormatCase{"C12OnB", true, 3, "c:\\dos\\Format B:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatDiskettesTest, ConfirmationTextsAndAnyKeyButJRunsNothing) {
  const char* texts[] = {
      " Format < A für 360 KB  Lw. 360KB gewählt> korrekt?  J/N ",
      "Format < B für 360KB   Lw. 1,2KB gewählt> korrekt?  J/N",
      " Format < C für 1,2MB   Lw. 1,2MB gewählt> korrekt?  J/N "};
  for (int item = 1; item <= 3; ++item) {
    SCOPED_TRACE(item);
    Keys({"CR"});
    ChooseItem(item);
    EXPECT_THROW(Run(), ScriptExhausted);  // waits for the answer
    const int length = static_cast<int>(Utf8ToCp437(texts[item - 1]).size());
    EXPECT_EQ(Text(17, 12, length), texts[item - 1]);
    EXPECT_TRUE(ColoursAre(17, 12, 10, s().pal.yellow, s().pal.red));
  }
  Keys({"CR"});
  ChooseItem(1);
  Keys({"n"});
  ChooseItem(2);
  Keys({"ESC"});
  EndFormatting();
  Run();
  EXPECT_TRUE(lines_.empty());
  EXPECT_EQ(Text(17, 15, 34), "Formatierung läuft in Laufwerk  A:");
}

TEST_F(FormatDiskettesTest, EscDoesNotLeaveTheDriveChoiceOrTheMenu) {
  Keys({"ESC", "ESC", "DOWN", "CR"});  // drive B: after two Esc
  Keys({"ESC", "x"});                  // the menu stays
  ChooseItem(1);
  Keys({"j"});
  EndFormatting();
  Run();
  EXPECT_EQ(lines_, Lines{"c:\\dos\\Format B:"});
}

TEST_F(FormatDiskettesTest, ClicksChooseTheDriveAndTheItems) {
  Click(13, 31);  // "B:"
  Click(13, 20);  // item B
  Keys({"J"});
  Click(12, 30);  // left of the item's click columns: the menu again
  Click(15, 25);  // item D
  Run();
  EXPECT_EQ(lines_, Lines{"c:\\dos\\Format B:/4"});
  EXPECT_EQ(backend_.Pending(), 0u);
}

// A click at the edges of the drive list's and the format menu's click
// columns: inside chooses, beside it shows the list again.
struct EdgeClick {
  const char* name;
  bool in_menu;  // the format menu (after drive A:), else the drive list
  int row, col;
  const char* row17;  // what row 17 then shows from column 12
};

class FormatClickEdgeTest : public FormatDiskettesTest,
                            public ::testing::WithParamInterface<EdgeClick> {};

TEST_P(FormatClickEdgeTest, InsideChoosesBesideDoesNot) {
  const EdgeClick& c = GetParam();
  if (c.in_menu) Keys({"CR"});
  Click(c.row, c.col);
  EXPECT_THROW(Run(), ScriptExhausted);
  const int length = static_cast<int>(Utf8ToCp437(c.row17).size());
  EXPECT_EQ(Text(17, 12, length), c.row17);
}

const char kMenuOfA[] = "   Formatierung läuft in Laufwerk  A:";
const char kMenuOfB[] = "   Formatierung läuft in Laufwerk  B:";
const char kConfirmA[] = " Format < A für 360 KB";

INSTANTIATE_TEST_SUITE_P(
    Edges, FormatClickEdgeTest,
    ::testing::Values(EdgeClick{"DriveAFirst", false, 12, 31, kMenuOfA},
                      EdgeClick{"DriveALast", false, 12, 34, kMenuOfA},
                      EdgeClick{"DriveBFirst", false, 13, 31, kMenuOfB},
                      EdgeClick{"DriveBLast", false, 13, 34, kMenuOfB},
                      EdgeClick{"BeforeDrives", false, 12, 30, "          "},
                      EdgeClick{"BehindDrives", false, 13, 35, "          "},
                      EdgeClick{"ItemAFirst", true, 12, 19, kConfirmA},
                      EdgeClick{"ItemALast", true, 12, 25, kConfirmA},
                      EdgeClick{"BeforeItemA", true, 12, 18, kMenuOfA},
                      EdgeClick{"BehindItemA", true, 12, 26, kMenuOfA},
                      EdgeClick{"BehindItemD", true, 15, 26, kMenuOfA}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormatDiskettesTest, TheRealInterpreterTakesTheLines) {
  // The built-in formatter cannot format a drive that is a directory; it
  // says so at the top of the cleared screen and waits for a key.
  std::string said;
  backend_.on_present = [&](const CellScreen&) {
    if (said.empty() && Row(1).starts_with("Laufwerk A:")) said = Row(1);
  };
  Keys({"CR", "CR", "J", "x"});
  EndFormatting();
  FormatDiskettes(s());
  EXPECT_NE(said.find("ist ein Verzeichnis"), std::string::npos) << said;
  EXPECT_EQ(Text(8, 17, 24), "Formatiren von Disketten");
  EXPECT_EQ(backend_.Pending(), 0u);
}

}  // namespace
}  // namespace ddz

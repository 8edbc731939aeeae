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
    ScopedCommandStandIn stand_in([this](Machine&, const std::string& line) {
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

TEST_F(FormatDiskettesTest, TheRealInterpreterTakesTheLines) {
  // The built-in formatter cannot format a drive that is a directory; it
  // says so and waits for a key.
  Keys({"CR", "CR", "J", "x"});
  EndFormatting();
  FormatDiskettes(s());
  EXPECT_EQ(backend_.Pending(), 0u);
}

}  // namespace
}  // namespace ddz

// Alt with a letter, as the input decoder gives it (an extended key DOS
// has for it), is a key the screens do not use: the main screen neither
// opens a menu nor quits, the field editor neither types nor leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands.h"
#include "app/main_screen.h"
#include "os/input_events.h"
#include "support/screen_test.h"
#include "ui/field_editor.h"

namespace ddz {
namespace {

constexpr int kAltQ = 16;
constexpr int kAltE = 18;
constexpr int kAltS = 31;

class AltKeysTest : public ScreenTest {};

TEST_F(AltKeysTest, TheMainScreenIgnoresThem) {
  std::vector<Command> ran;
  const MenuCommands record = [&](Session&, Command command) {
    ran.push_back(command);
  };
  for (int scan : {kAltQ, kAltE, kAltS}) RawKey(ExtendedKey(scan));
  int bar = 0;
  int preselected = 0;
  EXPECT_THROW(MainScreen(s(), bar, preselected, record), ScriptExhausted);
  EXPECT_TRUE(ran.empty());
  // No pull-down menu and no quit dialog: the desktop shows there.
  for (int row = 3; row <= 12; ++row) {
    EXPECT_EQ(Text(row, 20, 1), "░") << row;
    EXPECT_EQ(Text(row, 50, 1), "░") << row;
  }
}

TEST_F(AltKeysTest, TheFieldEditorNeitherTypesNorLeaves) {
  RawKey(ExtendedKey(kAltE));
  Type("x");
  RawKey(ExtendedKey(kAltQ));
  Keys({"CR"});
  int row = 5;
  int column = 10;
  int max_length = 6;
  std::string result;
  std::string exit_key = "preset";
  EditField(s(), row, column, "A", max_length, "AB", "", result, exit_key);
  // Still editing after the Alt keys, and ended by Enter (which leaves the
  // exit key as it was).
  EXPECT_EQ(result, "ABx");
  EXPECT_EQ(exit_key, "preset");
}

}  // namespace
}  // namespace ddz

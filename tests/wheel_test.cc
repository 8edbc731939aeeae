// The mouse wheel: a notch is one Up or Down key in the screens that list
// and page, taken in its place among the keys typed around it, and means
// nothing elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/commands.h"
#include "catalogue_test_util.h"
#include "filecat/commands.h"
#include "filecat_test_util.h"
#include "support/screen_test.h"
#include "ui/input.h"
#include "ui/pull_down.h"
#include "ui/screen_primitives.h"
#include "ui/select_catalogue.h"

namespace ddz {
namespace {

// The steps of a script: key names, or "WHEELUP" / "WHEELDOWN".
void Script(const std::vector<std::string>& steps, HeadlessBackend& backend) {
  for (const std::string& step : steps) {
    if (step == "WHEELUP" || step == "WHEELDOWN") {
      backend.Add(InputEvent::Wheel(step == "WHEELUP" ? -1 : 1, 12, 40));
    } else {
      backend.Add(InputEvent::Key(RawKeyOfName(step)));
    }
  }
}

struct PagerCase {
  const char* name;
  std::vector<std::string> steps;  // after choosing the file
  int first_shown;
};

class FileOutputWheelTest : public ScreenTest,
                            public ::testing::WithParamInterface<PagerCase> {};

// "Dateien Ausgabe" over 35 entries: the wheel, PgDn and PgUp page as Down
// and Up do.
TEST_P(FileOutputWheelTest, PagesAsDownAndUp) {
  std::vector<std::string> entries;
  for (int k = 1; k <= 35; ++k)
    entries.push_back(FileEntry("DISK", "F" + std::to_string(k), "TXT", "1"));
  WriteFile("TEST.KAT", CrLfLines(entries));
  Keys({"CR"});
  Script(GetParam().steps, backend_);
  FileCatalogueState state;
  EXPECT_THROW(ShowFileCatalogue(s(), state), ScriptExhausted);
  std::string shown = Text(6, 15, 50);
  shown.erase(shown.find_last_not_of(' ') + 1);
  EXPECT_EQ(shown,
            entries[static_cast<std::size_t>(GetParam().first_shown - 1)]);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FileOutputWheelTest,
    ::testing::Values(
        PagerCase{"WheelDown", {"WHEELDOWN"}, 11},
        PagerCase{
            "WheelDownTwiceUpOnce", {"WHEELDOWN", "WHEELDOWN", "WHEELUP"}, 11},
        PagerCase{"PgDn", {"PGDN"}, 11},
        PagerCase{"PgDnPgDnPgUp", {"PGDN", "PGDN", "PGUP"}, 11},
        PagerCase{"MixedWithKeys", {"DOWN", "WHEELDOWN", "PGDN"}, 26},
        PagerCase{"UpAtTheTopStays", {"WHEELUP", "PGUP"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

class ChooserWheelTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  ChooserWheelTest() {
    SaveRestoreScreen(s(), 1);
    for (const char* name : {"EINS.ETT", "ZWEI.ETT", "DREI.ETT"})
      WriteFile(name, "");
  }
  std::string Select() {
    std::string name;
    SelectCatalogueFile(s(), name, "ETT", 1);
    return name;
  }
  // The names as the list shows them, top down.
  std::vector<std::string> Listed() {
    Keys({"ESC"});
    Select();
    std::vector<std::string> listed;
    for (int row = 6; row <= 8; ++row) {
      std::string name = Text(row, 16, 14);
      name.erase(name.find_last_not_of(' ') + 1);
      listed.push_back(name);
    }
    return listed;
  }
};

TEST_F(ChooserWheelTest, ANotchMovesTheChoiceAsACursorKey) {
  const std::vector<std::string> listed = Listed();
  Wheel(1);
  Keys({"CR"});
  EXPECT_EQ(Select(), listed[1]);
  Wheel(1);
  Wheel(1);
  Wheel(-1);
  Keys({"CR"});
  EXPECT_EQ(Select(), listed[1]);
  // Up from the first name wraps round to the last, as the key does.
  Wheel(-1);
  Keys({"CR"});
  EXPECT_EQ(Select(), listed[2]);
}

TEST_F(ChooserWheelTest, ANotchKeepsItsPlaceAmongKeysThatCameWithIt) {
  const std::vector<std::string> listed = Listed();
  // Down, a notch down, Enter in one read: the third name.
  backend_.AddInOneRead({InputEvent::Key(std::string(key::kDown)),
                         InputEvent::Wheel(1, 7, 20),
                         InputEvent::Key(std::string(key::kEnter))});
  EXPECT_EQ(Select(), listed[2]);
  // Enter before the notch: the first name; the notch after it is left
  // for whoever reads next.
  backend_.AddInOneRead(
      {InputEvent::Key(std::string(key::kEnter)), InputEvent::Wheel(1, 7, 20)});
  EXPECT_EQ(Select(), listed[0]);
}

TEST_F(ChooserWheelTest, MenusAndOtherReadsIgnoreTheWheel) {
  std::vector<std::string> items = {"", " Eins ", " Zwei ", " Drei "};
  Wheel(1);
  Wheel(1);
  Keys({"CR"});
  int column = 10;
  int row = 5;
  int index = 0;
  std::string key;
  PullDown(s(), 3, items, column, key, row, 0, 7, 15, 1, index, 1);
  EXPECT_EQ(key, key::kEnter);
  EXPECT_EQ(index, 1);
  // A "press a key" wait and the field editor's read go past it as well.
  Wheel(1);
  Keys({"x"});
  std::string any;
  WaitKey(s(), any);
  EXPECT_EQ(any, "x");
  Wheel(-1);
  Keys({"y"});
  EXPECT_EQ(ReadKeyName(s()), "y");
  // The notch alone is no key to wait for.
  Wheel(1);
  EXPECT_THROW(WaitKey(s(), any), ScriptExhausted);
  // Nor do notches turned before a key there wait for the next list.
  const std::vector<std::string> listed = Listed();
  Wheel(1);
  Keys({"x", "CR"});
  WaitKey(s(), any);
  EXPECT_EQ(Select(), listed[0]);
}

}  // namespace
}  // namespace ddz

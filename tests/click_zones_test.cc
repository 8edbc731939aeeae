// The mouse zones of the catalogue screens, each checked at its first and
// last cell and just outside: a click inside does what the zone's key does,
// a click beside it does nothing.
#include "ui/click_zones.h"

#include <functional>
#include <string>
#include <vector>

#include "catalogue/commands.h"
#include "catalogue_test_util.h"
#include "filecat/commands.h"
#include "filecat_test_util.h"
#include "support/screen_test.h"
#include "ui/input.h"
#include "utilities/commands.h"

namespace ddz {
namespace {

TEST(KeyOfInputTest, KeysKeepTheirNamesAndOnlyLeftClicksHitZones) {
  const ClickZone zones[] = {{21, 5, 8, "DOWN"}};
  // A keyboard key passes through although the position given with it lies inside the zone; only a
  // left click is looked up by row and column.
  EXPECT_EQ(KeyOfInput(zones, RawKeyOfName("F4"), 21, 5), "F4");
  EXPECT_EQ(KeyOfInput(zones, key::kMouseLeft, 21, 5), "DOWN");
  EXPECT_EQ(KeyOfInput(zones, key::kMouseRight, 21, 5), "");
  EXPECT_EQ(KeyOfInput(zones, key::kMouseLeft, 22, 5), "");
}

// One case of the edge test. The screen is started anew for each of the six runs of a case, so it
// must come to the same state every time from the setup keys alone.
struct ZoneCase {
  const char* name;
  std::function<void(Session&)> screen;
  std::vector<std::string_view> setup;  // keys before the click
  // Row, first column, last column and key; both columns belong to the zone.
  ClickZone zone;
};

// What a screen shows once its script is used up, and whether it returned.
struct Outcome {
  std::string text;
  // Tells a screen that was left from one that still waits, even if both show the same text.
  bool returned;
};

class ZoneEdgeTest : public ScreenTest,
                     public ::testing::WithParamInterface<ZoneCase> {
 protected:
  ZoneEdgeTest() {
    // Written once for all six runs of a case, so the keys of a case must leave this file
    // unchanged, or later runs would show something else.
    WriteFile("TEST.ETT", testing_catalogue::NumberedCatalogue(60));
  }
  // Runs the screen after the setup keys and then input.
  Outcome RunWith(const std::function<void()>& input) {
    // Without this, text left by the preceding run could get into the comparison.
    screen().Clear();
    for (std::string_view key : GetParam().setup) Keys({key});
    // The input is queued behind the setup keys before the screen starts, so the whole script is
    // ready when the screen asks for its first key.
    input();
    bool returned = true;
    try {
      GetParam().screen(s());
    } catch (const ScriptExhausted&) {
      // Running out of script is the normal end for a screen that wants more input; its picture
      // stays and is read below.
      returned = false;
    }
    std::string text;
    for (int row = 1; row <= 25; ++row) text += Row(row) + "\n";
    return {text, returned};
  }
  Outcome Clicked(int col) {
    return RunWith([&] { Click(GetParam().zone.row, col); });
  }
};

// The test framework finds this operator and the PrintTo functions through the namespace of their
// argument types, so they must stay beside Outcome and ZoneCase.
bool operator==(const Outcome& a, const Outcome& b) {
  return a.text == b.text && a.returned == b.returned;
}

void PrintTo(const Outcome& outcome, std::ostream* os) {
  *os << (outcome.returned ? "(returned)\n" : "(waiting)\n") << outcome.text;
}

// Names the case in a failure message, where the framework would otherwise dump the bytes of the
// struct.
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

TEST_P(ZoneEdgeTest, InsideActsAsTheKeyBesideDoesNothing) {
  const ClickZone& zone = GetParam().zone;
  // The screen after the setup keys alone, which is what a click that hits nothing must leave.
  const Outcome untouched = RunWith([] {});
  const Outcome by_key = RunWith([&] { Keys({zone.key}); });
  // If the key had no effect, a zone that ignores clicks would pass as well, so such a case is
  // refused before any click is tried.
  ASSERT_FALSE(by_key == untouched) << "the key changes nothing to compare";
  // For the zone {21, 5, 8, "DOWN"} the clicks at columns 5 and 8 must act as DOWN, those at 4 and
  // 9 not at all. The cells beside a zone must therefore belong to no other zone.
  EXPECT_EQ(Clicked(zone.first_col), by_key) << "first cell";
  EXPECT_EQ(Clicked(zone.last_col), by_key) << "last cell";
  EXPECT_EQ(Clicked(zone.first_col - 1), untouched) << "before the zone";
  EXPECT_EQ(Clicked(zone.last_col + 1), untouched) << "behind the zone";
}

// The framework accepts only letters, digits and underscores here, and a name may occur once in
// each instantiation.
std::string CaseName(const ::testing::TestParamInfo<ZoneCase>& info) {
  return info.param.name;
}

// The cases for UP go DOWN first, so that there is something to go back to and the key makes the
// difference the test demands.
INSTANTIATE_TEST_SUITE_P(
    CatalogueScreens, ZoneEdgeTest,
    ::testing::Values(
        ZoneCase{"SearchDown", SearchAndChange, {"CR"}, {21, 5, 8, "DOWN"}},
        ZoneCase{"SearchUp", SearchAndChange, {"CR", "DOWN"}, {22, 5, 8, "UP"}},
        ZoneCase{"SearchEsc", SearchAndChange, {"CR"}, {21, 24, 28, "ESC"}},
        ZoneCase{"SearchDelete", SearchAndChange, {"CR"}, {21, 44, 47, "F3"}},
        ZoneCase{"SearchChange", SearchAndChange, {"CR"}, {21, 62, 65, "F5"}},
        ZoneCase{"SearchSearch", SearchAndChange, {"CR"}, {22, 62, 65, "F4"}},
        ZoneCase{"ListDown", RecordList, {"CR"}, {22, 6, 11, "DOWN"}},
        ZoneCase{
            "ListUp", RecordList, {"CR", "DOWN", "DOWN"}, {22, 61, 66, "UP"}},
        ZoneCase{"ListEsc", RecordList, {"CR"}, {23, 33, 37, "ESC"}}),
    CaseName);

// The file-catalogue pagers over a catalogue of 25 entries of the disk
// DISK1 (the search finds them all).
void WithFileCatalogue(Session& s,
                       void (*screen)(Session&, FileCatalogueState&)) {
  std::vector<std::string> entries;
  for (int k = 1; k <= 25; ++k) {
    entries.push_back(FileEntry("DISK1", "F" + std::to_string(k), "TXT", "1"));
  }
  // Written again for each run, so this catalogue starts out whole every time. The state below is
  // new as well, and nothing marked or found in one run reaches the next.
  s.machine.files().WriteAll("TEST.KAT", CrLfLines(entries));
  FileCatalogueState state;
  screen(s, state);
}

void ShowFiles(Session& s) { WithFileCatalogue(s, ShowFileCatalogue); }

void SearchFiles(Session& s) {
  // WithFileCatalogue takes a plain function pointer, so this lambda must not capture anything.
  WithFileCatalogue(s, [](Session& s, FileCatalogueState& state) {
    // The callback does nothing: the comparison needs only what the search screen itself shows.
    SearchFileCatalogue(s, state,
                        [](Session&, const std::string&, int, int, int) {});
  });
}

// The file, the criterion Ident and the input "disk".
const std::vector<std::string_view> kFindDisk1 = {"CR", "DOWN", "CR", "d",
                                                  "i",  "s",    "k",  "CR"};

// The search cases must first type a search before there are entries to page through. FoundUp
// spells out the keys of kFindDisk1 because it needs one more DOWN behind them.
INSTANTIATE_TEST_SUITE_P(
    FileCatalogueScreens, ZoneEdgeTest,
    ::testing::Values(
        ZoneCase{"OutputDown", ShowFiles, {"CR"}, {17, 16, 19, "DOWN"}},
        ZoneCase{"OutputUp", ShowFiles, {"CR", "DOWN"}, {17, 47, 50, "UP"}},
        ZoneCase{"OutputPrint", ShowFiles, {"CR"}, {18, 16, 21, "F2"}},
        ZoneCase{"OutputEsc", ShowFiles, {"CR"}, {18, 46, 50, "ESC"}},
        ZoneCase{"FoundDown", SearchFiles, kFindDisk1, {19, 16, 19, "DOWN"}},
        ZoneCase{"FoundUp",
                 SearchFiles,
                 {"CR", "DOWN", "CR", "d", "i", "s", "k", "CR", "DOWN"},
                 {19, 47, 50, "UP"}},
        ZoneCase{"FoundPrint", SearchFiles, kFindDisk1, {20, 6, 12, "F2"}},
        ZoneCase{"FoundDelete", SearchFiles, kFindDisk1, {20, 34, 40, "F3"}},
        ZoneCase{"FoundEsc", SearchFiles, kFindDisk1, {20, 61, 65, "ESC"}}),
    CaseName);

// The directory display of drive A with ten files: two pages.
void DirectoryOfTenFiles(Session& s) {
  // The files are empty, as only their number matters: it gives DOWN a second page to show.
  for (int i = 1; i <= 10; ++i)
    s.machine.files().WriteAll("A:F" + std::to_string(i) + ".TXT", "");
  ShowDirectory(s);
}

// The three zones share row 17 with gaps between them: DOWN ends at column 17 and ESC begins at
// 27, so the clicks at 18 and 26 hit neither.
INSTANTIATE_TEST_SUITE_P(UtilityScreens, ZoneEdgeTest,
                         ::testing::Values(ZoneCase{"DirectoryDown",
                                                    DirectoryOfTenFiles,
                                                    {"a", "CR"},
                                                    {17, 10, 17, "DOWN"}},
                                           ZoneCase{"DirectoryUp",
                                                    DirectoryOfTenFiles,
                                                    {"a", "CR", "DOWN"},
                                                    {17, 46, 51, "UP"}},
                                           ZoneCase{"DirectoryEsc",
                                                    DirectoryOfTenFiles,
                                                    {"a", "CR"},
                                                    {17, 27, 32, "ESC"}}),
                         [](const ::testing::TestParamInfo<ZoneCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace ddz

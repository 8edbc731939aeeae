// Whole screens against their golden files: the main screen, each menu, and
// the screens each menu item opens, reached by keys from the main screen as
// a user would. A field, a caption or a colour moved by one cell, or two
// menu commands swapped, changes one of them.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_screen.h"
#include "catalogue_test_util.h"
#include "support/golden_screen.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

struct GoldenCase {
  const char* name;
  std::vector<std::string_view> keys;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class GoldenScreenTest : public ScreenTest,
                         public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenScreenTest, LooksAsItsGoldenFile) {
  WriteFile("TEST.ETT", testing_catalogue::NumberedCatalogue(3));
  // A diskette with one name of each kind, so that the file system's order
  // does not matter.
  std::filesystem::create_directory(drive_a_ / "SPIELE");
  std::ofstream(drive_a_ / "README.TXT") << "x";
  for (std::string_view key : GetParam().keys) Keys({key});
  int bar = 0;
  int preselected = 0;
  EXPECT_THROW(MainScreen(s(), bar, preselected), ScriptExhausted);
  // The info field's machine facts depend on the machine the test runs on.
  EXPECT_TRUE(MatchesGoldenScreen(screen(), GetParam().name, {{22, 43, 37}}));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, GoldenScreenTest,
    ::testing::Values(
        GoldenCase{"main_screen", {}}, GoldenCase{"menu_etikett", {"e"}},
        GoldenCase{"menu_disk_datei", {"s"}}, GoldenCase{"menu_drucken", {"a"}},
        GoldenCase{"menu_hilfsprogramme", {"h"}},
        GoldenCase{"quit_dialog", {"q"}},
        GoldenCase{"catalogue_chooser_new", {"e", "CR"}},
        GoldenCase{"catalogue_chooser", {"e", "DOWN", "CR"}},
        GoldenCase{"manual_entry_form", {"e", "CR", "CR"}},
        GoldenCase{"search_and_change", {"e", "DOWN", "CR", "CR"}},
        GoldenCase{"record_list", {"e", "DOWN", "DOWN", "CR", "CR"}},
        GoldenCase{"label_list_printout", {"a", "DOWN", "DOWN", "CR", "CR"}}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
      return info.param.name;
    });

INSTANTIATE_TEST_SUITE_P(
    UtilityScreens, GoldenScreenTest,
    ::testing::Values(
        GoldenCase{"directory_display", {"h", "CR", "a", "CR"}},
        GoldenCase{"format_menu", {"h", "DOWN", "CR", "CR"}},
        GoldenCase{"format_confirmation",
                   {"h", "DOWN", "CR", "CR", "DOWN", "CR"}},
        GoldenCase{"rename_confirmation",
                   {"h", "DOWN", "DOWN", "CR", "a", "l", "t", ".", "t", "x",
                    "t", "CR",   "n",    "e",  "u", ".", "t", "x", "t", "CR"}},
        GoldenCase{"delete_dialog", {"h", "DOWN", "DOWN", "DOWN", "CR"}},
        GoldenCase{"envelope_inserts", {"a", "DOWN", "CR", "a"}}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
      return info.param.name;
    });

}  // namespace
}  // namespace ddz

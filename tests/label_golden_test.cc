// The label design screens as a whole, against their golden files, reached
// from the main screen by the keys a user presses.
#include <string>
#include <vector>

#include "app/main_screen.h"
#include "label_test_util.h"
#include "support/golden_screen.h"

namespace ddz {
namespace {

// The name serves twice: as the name of the golden file and as that of the test, so it must be
// unique and valid for both.
struct GoldenCase {
  const char* name;
  std::vector<std::string_view> keys;  // after "Etiketten-Definieren"
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class LabelGoldenTest : public testing_labels::LabelScreenTest,
                        public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(LabelGoldenTest, LooksAsItsGoldenFile) {
  AddLabels({testing_labels::Label("Etikett", 7.5F, 2.5F, 0.5F, 0.25F)});
  // Appended to what the file already holds, so the lines of the other labels stay.
  WriteFile("LabInh1.DAT", ReadFile("LabInh1.DAT") +
                               testing_labels::Lines("Etikett", {"Disk *DN*"}));
  Keys({"e", "DOWN", "DOWN", "DOWN", "CR"});
  for (std::string_view key : GetParam().keys) Keys({key});
  int bar = 0;
  int preselected = 0;
  // The screen only returns by running out of keys, so the picture compared below is the one the
  // last key led to. All keys must therefore be queued before this call.
  EXPECT_THROW(MainScreen(s(), bar, preselected), ScriptExhausted);
  EXPECT_TRUE(MatchesGoldenScreen(screen(), GetParam().name));
}

// In the list of labels the bar starts on the protected built-in label; a DOWN before the CR
// chooses the added "Etikett", as "label_size" does and "label_size_protected" does not.
INSTANTIATE_TEST_SUITE_P(
    Screens, LabelGoldenTest,
    ::testing::Values(GoldenCase{"label_design_menu", {}},
                      GoldenCase{"label_list", {"CR"}},
                      GoldenCase{"label_size", {"CR", "DOWN", "CR"}},
                      GoldenCase{"label_size_protected", {"CR", "CR", "x"}},
                      GoldenCase{"label_content", {"DOWN", "CR", "DOWN", "CR"}},
                      GoldenCase{"label_content_placeholders",
                                 {"DOWN", "CR", "DOWN", "CR", "F5"}},
                      GoldenCase{"print_defaults",
                                 {"DOWN", "DOWN", "CR", "CR"}},
                      GoldenCase{"print_defaults_delete_question",
                                 {"DOWN", "DOWN", "CR", "CR", "F3"}}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) {
      return info.param.name;
    });

}  // namespace
}  // namespace ddz

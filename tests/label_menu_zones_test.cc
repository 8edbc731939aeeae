// The click zones of the label design's lists: the definition menu, the
// placeholder list and the print-defaults menu with its merge-file field,
// each at its first and last column and just beside it. A click inside
// leaves the screen as the keys it stands for do, a click beside it as a
// click that picks nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "label_test_util.h"
#include "labels/label_definition.h"
#include "labels/label_field_editor.h"

namespace ddz {
namespace {

using testing_labels::LabelScreenTest;

struct EdgeCase {
  const char* name;
  void (*screen)(Session&, LabelState&);
  std::vector<std::string_view> setup;  // keys before the click
  int row, first_col, last_col;
  std::vector<std::string_view> inside;   // what a click inside stands for
  std::vector<std::string_view> outside;  // what a click beside stands for
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class LabelMenuZoneTest : public LabelScreenTest,
                          public ::testing::WithParamInterface<EdgeCase> {
 protected:
  // The screen, and whether it returned, after the keys and the input.
  std::string RunWith(const std::vector<std::string_view>& keys,
                      const std::function<void()>& input) {
    screen().Clear();
    for (std::string_view key : keys) Keys({key});
    input();
    std::string outcome = "(returned)\n";
    try {
      GetParam().screen(s(), state_);
    } catch (const ScriptExhausted&) {
      outcome = "(waiting)\n";
    }
    for (int row = 1; row <= 25; ++row) outcome += Row(row) + "\n";
    return outcome;
  }
  std::string Typed(const std::vector<std::string_view>& keys) {
    return RunWith(keys, [] {});
  }
  std::string Clicked(int col) {
    return RunWith(GetParam().setup, [&] { Click(GetParam().row, col); });
  }
};

TEST_P(LabelMenuZoneTest, InsideActsAsItsKeysBesideAsAClickOnNothing) {
  const EdgeCase& c = GetParam();
  const std::string inside = Typed(c.inside);
  const std::string outside = Typed(c.outside);
  ASSERT_NE(inside, outside) << "the keys differ in nothing to compare";
  EXPECT_EQ(Clicked(c.first_col), inside) << "first cell";
  EXPECT_EQ(Clicked(c.last_col), inside) << "last cell";
  EXPECT_EQ(Clicked(c.first_col - 1), outside) << "before the zone";
  EXPECT_EQ(Clicked(c.last_col + 1), outside) << "behind the zone";
}

void DefinitionMenu(Session& s, LabelState& state) {
  LabelDefinitionMenu(s, state, LabelDesignColours(s.pal), nullptr);
}

// The placeholder list, with the placeholder chosen shown as a line.
void Placeholder(Session& s, LabelState&) {
  std::string chosen;
  ChoosePlaceholder(s, LabelDesignColours(s.pal), chosen);
  s.PrintAt(25, 1, "gewählt: " + chosen);
}

void PrintDefaults(Session& s, LabelState& state) {
  EditPrintDefaults(s, state, LabelDesignColours(s.pal));
}

std::string CaseName(const ::testing::TestParamInfo<EdgeCase>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LabelMenuZoneTest,
    ::testing::Values(
        EdgeCase{"DefinitionSize", DefinitionMenu, {}, 10, 29, 43, {"CR"}, {}},
        EdgeCase{
            "DefinitionBack", DefinitionMenu, {}, 15, 29, 43, {"UP", "CR"}, {}},
        // A click beside the list returns from it like a key that chooses
        // nothing ("x"), and the list is shown again.
        EdgeCase{"FirstPlaceholder", Placeholder, {}, 5, 61, 74, {"CR"}, {"x"}},
        // The built-in label's print defaults, on its first line and slot;
        // a click that picks nothing moves on by one slot like any key.
        EdgeCase{"Save",
                 PrintDefaults,
                 {"CR"},
                 11,
                 53,
                 66,
                 {"CR", "UP", "UP", "UP", "CR"},
                 {"CR", "x"}},
        EdgeCase{"Cancel",
                 PrintDefaults,
                 {"CR"},
                 12,
                 53,
                 66,
                 {"CR", "UP", "UP", "CR"},
                 {"CR", "x"}},
        EdgeCase{"MergeFileField",
                 PrintDefaults,
                 {"CR"},
                 7,
                 29,
                 43,
                 {"CR", "PGUP"},
                 {"CR", "x"}}),
    CaseName);

}  // namespace
}  // namespace ddz

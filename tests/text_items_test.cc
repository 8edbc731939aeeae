/*
 * Checks how ReadTextItems cuts a file's bytes into a list of items. Each ItemCase pairs input
 * bytes with the expected list, and the one parameterized test body runs once per case, so a new
 * rule needs only a new table row.
 */
#include "os/files/text_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ddz {
namespace {

struct ItemCase {
  const char* name;
  // A literal converted to std::string stops at its first NUL, so a case holding one needs an
  // explicit length.
  std::string bytes;
  std::vector<std::string> items;
};

class TextItemsTest : public testing::TestWithParam<ItemCase> {};

TEST_P(TextItemsTest, ReadsTheItemsOfAFile) {
  // Vector equality checks count and order too: for "A\r\nB\r\n", a third, empty item after the
  // last line end would fail.
  EXPECT_EQ(ReadTextItems(GetParam().bytes), GetParam().items);
}

// Empty items count, but no input gives none: "A,\r\nB\r\n" yields "A", "", "B", while "" yields
// an empty list.
INSTANTIATE_TEST_SUITE_P(
    Rules, TextItemsTest,
    testing::Values(
        ItemCase{"LinesEndedByCrLf", "ABC\r\nDEF\r\n", {"ABC", "DEF"}},
        ItemCase{"LeadingAndTrailingBlanksGo", "   A B  \r\n", {"A B"}},
        ItemCase{"EmptyLineIsAnEmptyItem", "A\r\n\r\nB\r\n", {"A", "", "B"}},
        ItemCase{"CommaSplitsALine", "A,B\r\n", {"A", "B"}},
        ItemCase{
            "CommaAtLineEndLeavesAnEmptyItem", "A,\r\nB\r\n", {"A", "", "B"}},
        ItemCase{
            "QuotedItemKeepsBlanksAndCommas", "  \" a, b \"\r\n", {" a, b "}},
        ItemCase{
            "TextBehindTheClosingQuoteIsDropped", "\"a\"xy,b\r\n", {"a", "b"}},
        ItemCase{"UnclosedQuoteRunsToTheEnd", "\"abc\r\n", {"abc\r\n"}},
        ItemCase{"NoFinalCrLf", "A\r\nB", {"A", "B"}},
        ItemCase{"LoneLfEndsALine", "A\nB\n", {"A", "B"}},
        ItemCase{"EmptyFileHasNoItem", "", {}},
        ItemCase{"LongItemIsNotCut",
                 std::string(300, 'x') + "\r\n",
                 {std::string(300, 'x')}},
        // Lines longer than the program's own, ended by CR alone or split
        // by a comma far into them.
        ItemCase{"LoneCrEndsALine", "A\rB\rC", {"A", "B", "C"}},
        ItemCase{"LongLinesEndedByCrAlone",
                 std::string(700, 'a') + "\r" + std::string(700, 'b') + "\r",
                 {std::string(700, 'a'), std::string(700, 'b')}},
        ItemCase{"CommaBehindALongStretch",
                 std::string(600, 'a') + "," + std::string(600, 'b') + "\n",
                 {std::string(600, 'a'), std::string(600, 'b')}},
        ItemCase{
            "CrBeforeTheLineFeedOfALaterLine", "A\rB\nC\r\n", {"A", "B", "C"}}),
    [](const testing::TestParamInfo<ItemCase>& info) {
      // Becomes the test name's suffix, so it must be unique and use only letters, digits or
      // underscores.
      return info.param.name;
    });

}  // namespace
}  // namespace ddz

/*
 * Checks the path of a label job in its two halves: pages are cut into labels and measured, and
 * measured labels are placed in the cells of a sheet. The placement tests share one small made-up
 * sheet of five cells, so that each expected place can be worked out by hand. Measures are in
 * points from the top left corner. The halves meet in the label's extent, which the placement
 * tests supply themselves instead of taking it from a sliced job.
 */
#include "preview/sheet_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace ddz::preview {
namespace {

// Two layouts: 2 x 2 cells of 100 x 50 pt from (10, 20), 120 and 60 pt
// apart, and one more cell below them; text 5 pt in.
LabelTemplate TestSheet() {
  LabelTemplate sheet;
  sheet.brand = "Test";
  sheet.part = "Sheet";
  sheet.page_width = 300;
  sheet.page_height = 300;
  sheet.label_width = 100;
  sheet.label_height = 50;
  sheet.margin = 5;
  // The two counts come first, then the first cell's corner, then the steps: the second column
  // starts at 10 + 120 = 130, the second row at 20 + 60 = 80. A lone cell needs no steps.
  sheet.layouts = {{2, 2, 10, 20, 120, 60}, {1, 1, 10, 200, 0, 0}};
  return sheet;
}

TEST(SheetLayoutTest, CellsFillAcrossThenDownOverAllLayouts) {
  LabelTemplate sheet = TestSheet();
  // The lone cell's layout first: order comes from the places, not the file.
  std::swap(sheet.layouts[0], sheet.layouts[1]);
  const std::vector<PointBox> cells = SheetCells(sheet);
  const std::vector<PointBox> expected = {{10, 20, 100, 50},
                                          {130, 20, 100, 50},
                                          {10, 80, 100, 50},
                                          {130, 80, 100, 50},
                                          {10, 200, 100, 50}};
  EXPECT_EQ(cells, expected);
}

// With five cells the sixth label opens sheet 1, as sheets count from 0. Skipping 3 starts at the
// fourth cell, and only on the first sheet: the third label takes the first cell of the next one.
TEST(SheetLayoutTest, LabelsGoOneToACellSheetAfterSheet) {
  struct Case {
    const char* name;
    int labels;
    SheetJob job;
    // sheet, cell x, cell y of every label
    std::vector<std::tuple<int, double, double>> places;
  };
  const Case cases[] = {
      {"one label", 1, {}, {{0, 10, 20}}},
      {"a full sheet starts the next",
       6,
       {},
       {{0, 10, 20},
        {0, 130, 20},
        {0, 10, 80},
        {0, 130, 80},
        {0, 10, 200},
        {1, 10, 20}}},
      {"skipped cells stay empty",
       3,
       {.skip = 3},
       {{0, 130, 80}, {0, 10, 200}, {1, 10, 20}}},
      {"the offset moves every cell",
       2,
       {.offset_x = 2.5, .offset_y = -4},
       {{0, 12.5, 16}, {0, 132.5, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 50 x 20 pt fits in the cell, so no label here may be marked as clipped.
    const std::vector<LabelExtent> extents(static_cast<std::size_t>(c.labels),
                                           LabelExtent{50, 20});
    const std::vector<LabelPlace> places =
        LayOutSheet(TestSheet(), extents, c.job);
    // The loop indexes both lists, so a wrong count has to end the test here.
    ASSERT_EQ(places.size(), c.places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
      const auto [sheet, x, y] = c.places[i];
      EXPECT_EQ(places[i].sheet, sheet) << i;
      EXPECT_DOUBLE_EQ(places[i].cell.x, x) << i;
      EXPECT_DOUBLE_EQ(places[i].cell.y, y) << i;
      EXPECT_DOUBLE_EQ(places[i].text_left, x + 5) << i;
      EXPECT_DOUBLE_EQ(places[i].text_top, y + 5) << i;
      EXPECT_FALSE(places[i].clipped) << i;
    }
  }
}

// The margin is taken off once in each direction, 100 - 5 and 50 - 5. Text that fills the rest
// exactly still fits, and too much in one direction is enough to clip.
TEST(SheetLayoutTest, TextPastTheCellIsClipped) {
  struct Case {
    LabelExtent extent;
    bool clipped;
  };
  // The cell takes 95 x 45 pt of text behind the margin.
  const Case cases[] = {{{95, 45}, false},
                        {{95.5, 10}, true},
                        {{10, 45.5}, true},
                        {{0, 0}, false}};
  for (const Case& c : cases) {
    const std::vector<LabelExtent> extents = {c.extent};
    EXPECT_EQ(LayOutSheet(TestSheet(), extents, {})[0].clipped, c.clipped)
        << c.extent.width << " x " << c.extent.height;
  }
}

TEST(SheetLayoutTest, AJobIsCutIntoLabelsOfItsLines) {
  escp::Page page;
  page.runs = {{0, 0, escp::Style::kNone, "Etikett 1"},
               {0, 1, escp::Style::kNone, "zweite Zeile"},
               {24, 4, escp::Style::kDoubleWidth, "Etikett 2"},
               {0, 8, escp::Style::kNone, "Etikett 3"}};
  const std::vector<escp::Page> pages = {page};
  const std::vector<LabelSlice> labels = SliceLabels(pages, 4);
  // Paper fed out behind the last label makes no fourth label.
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[1].first_line, 4);
  // The end line is the first one behind the label.
  EXPECT_EQ(labels[1].end_line, 8);
  const LabelExtent first = ExtentOf(labels[0]);
  EXPECT_DOUBLE_EQ(first.width, 12 * 12 * 72.0 / 120);  // 12 pica columns
  EXPECT_DOUBLE_EQ(first.height, 24);                   // two lines
  const LabelExtent second = ExtentOf(labels[1]);
  // The indent counts towards the width: 24 units plus 9 double-width characters of 24 make 240
  // units, or 144 pt.
  EXPECT_DOUBLE_EQ(second.width, (24 + 9 * 24) * 72.0 / 120);
  EXPECT_DOUBLE_EQ(second.height, 12);
  // Zero lines to a label gives no labels.
  EXPECT_TRUE(SliceLabels(pages, 0).empty());
}

}  // namespace
}  // namespace ddz::preview

// The print line the paper width gives: 8 in (80 columns) up to paper of
// 14 in, where the wide carriage's 13.6 in begins, and never more than the
// paper itself; centred on the paper.
#include "preview/page_geometry.h"

#include <gtest/gtest.h>

namespace ddz::preview {
namespace {

TEST(PageGeometryTest, ThePrintLineOnEachSideOfThePaperWidthLimits) {
  struct Case {
    double paper_width;
    double line;     // inches
    int line_units;  // 1/120 in, as the reader breaks lines
  };
  for (const Case& c : {
           Case{7.99, 7.99, 958},  // narrower than the line: the paper's width
           Case{8.0, 8.0, 960},
           Case{8.01, 8.0, 960},
           Case{13.99, 8.0, 960},  // a narrow carriage up to 14 in of paper
           Case{14.0, 13.6, 1632},
           Case{14.01, 13.6, 1632},
       }) {
    PageGeometry geometry;
    geometry.paper_width = c.paper_width;
    EXPECT_DOUBLE_EQ(geometry.PrintableWidth(), c.line) << c.paper_width;
    EXPECT_EQ(geometry.Paper().line_width, c.line_units) << c.paper_width;
    EXPECT_DOUBLE_EQ(geometry.LeftMargin(), (c.paper_width - c.line) / 2)
        << c.paper_width;
  }
}

}  // namespace
}  // namespace ddz::preview

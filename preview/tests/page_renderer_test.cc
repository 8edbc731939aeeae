// Rendered pages checked by where ink lies, not by exact pixels, so that the
// checks hold across font versions.
#include "preview/page_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "preview/escp_reader.h"
#include "preview/glyph_font.h"
#include "preview/page_geometry.h"
#include "preview/page_image.h"

namespace ddz::preview {
namespace {

using namespace std::string_literals;

// Larger values mean more ink. Fainter pixels count as blank; tests that need solid ink ask for
// 200 instead.
constexpr int kInk = 96;  // a pixel that shows

struct Box {
  int x0 = 0;  // [x0, x1) × [y0, y1)
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
  // Gives tolerance on all four sides. The result may reach beyond the image, which InkIn allows
  // for.
  Box Grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

class PageRendererTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The font is loaded once and shared by all tests of the suite; SetUp checks it before each
    // one, and a failure there keeps the test body from running.
    font_ = std::make_unique<GlyphFont>(FindMonospaceFont());
  }
  static void TearDownTestSuite() { font_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(font_->Ok()) << "DejaVu Sans Mono (fonts-dejavu-core) missing";
  }

  // A small paper: 20 columns, 8 lines, at 180 dpi (18 × 30 pixel cells).
  PageImage Render(const std::string& bytes) {
    // The reader and the renderer must work from the same geometry, or lines would break at
    // another width than the one drawn.
    const escp::Document doc = escp::ReadEscp(bytes, geometry_.Paper());
    // This check does not end the test, so the return below still has to cope with a document
    // without pages.
    EXPECT_EQ(doc.pages.size(), 1u);
    PageRenderer renderer(geometry_, *font_);
    return doc.pages.empty() ? PageImage() : renderer.Render(doc.pages[0]);
  }

  // The cells of columns [column, column + columns) (from 0) on a line.
  Box Cells(int column, int line, int columns = 1, int lines = 1) const {
    return {geometry_.XPixels(column * escp::kPicaPitch),
            geometry_.YPixels(line),
            geometry_.XPixels((column + columns) * escp::kPicaPitch),
            geometry_.YPixels(line + lines)};
  }

  static int InkIn(const PageImage& image, const Box& box) {
    int count = 0;
    // The box is clipped to the image first, so a grown box at the paper's edge never reads
    // outside it.
    for (int y = std::max(0, box.y0); y < std::min(image.height, box.y1); ++y) {
      for (int x = std::max(0, box.x0); x < std::min(image.width, box.x1);
           ++x) {
        if (image.At(x, y) >= kInk) ++count;
      }
    }
    return count;
  }
  static int AllInk(const PageImage& image) {
    return InkIn(image, {0, 0, image.width, image.height});
  }
  // The smallest box around all ink.
  static Box InkBox(const PageImage& image) {
    // The box starts inside out, so the first inked pixel sets all four sides. A blank page
    // returns it unchanged, with a negative width and height.
    Box box{image.width, image.height, 0, 0};
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (image.At(x, y) < kInk) continue;
        box = {std::min(box.x0, x), std::min(box.y0, y),
               std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
      }
    }
    return box;
  }
  // The horizontal centre of ink in rows [y0, y1).
  static double InkCentre(const PageImage& image, int y0, int y1) {
    // Each inked pixel counts the same, however dark. Rows without ink give 0 instead of a
    // division by zero.
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < image.width; ++x) {
        if (image.At(x, y) >= kInk) {
          sum += x;
          ++count;
        }
      }
    }
    return count == 0 ? 0 : sum / count;
  }

  // At 180 dpi this makes 2.0 × 180 = 360 pixels across and 8 / 6 × 180 = 240 down, or 30 for each
  // of the 8 lines.
  PageGeometry geometry_{.dpi = 180,
                         .paper_width = 2.0,
                         .paper_height = 8.0 / 6,
                         .lines_per_page = 8};
  static std::unique_ptr<GlyphFont> font_;
};

std::unique_ptr<GlyphFont> PageRendererTest::font_;

TEST_F(PageRendererTest, PageHasThePaperSizeAtTheResolution) {
  const PageImage image = Render("A");
  EXPECT_EQ(image.width, 360);
  EXPECT_EQ(image.height, 240);
}

TEST_F(PageRendererTest, TextInksItsCellsAndNothingElse) {
  const PageImage image = Render("\r\n   AB\x8E");
  const Box cells = Cells(3, 1, 3);
  EXPECT_GT(InkIn(image, Cells(3, 1)), 40);
  EXPECT_GT(InkIn(image, Cells(4, 1)), 40);
  EXPECT_GT(InkIn(image, Cells(5, 1)), 40) << "Ä of code page 437";
  // Equal counts mean that no ink lies outside the three cells, apart from an overhang of up to 2
  // pixels.
  EXPECT_EQ(AllInk(image), InkIn(image, cells.Grown(2)));
}

TEST_F(PageRendererTest, BlankPaperStaysBlank) {
  EXPECT_EQ(AllInk(Render("    \t  ")), 0);
}

TEST_F(PageRendererTest, DoubleWidthCoversTwiceTheCells) {
  const Box plain = InkBox(Render("MM"));
  const PageImage wide = Render("\x0eMM");
  const Box box = InkBox(wide);
  // The ratio is loose because the ink box leaves out the blank beside the outer letters, which
  // does not have to double exactly with the cells.
  EXPECT_NEAR(static_cast<double>(box.width()) / plain.width(), 2.0, 0.25);
  EXPECT_NEAR(box.height(), plain.height(), 2);
  EXPECT_EQ(AllInk(wide), InkIn(wide, Cells(0, 0, 4).Grown(2)));
  // Two double-width letters fill columns 0 to 3, so the fourth cell must hold part of the second
  // M.
  EXPECT_GT(InkIn(wide, Cells(3, 0)), 40);
}

TEST_F(PageRendererTest, CondensedIsSevenTwelfthsWide) {
  const Box plain = InkBox(Render("MMMMMM"));
  const Box narrow = InkBox(Render("\x0fMMMMMM"));
  // Six letters take 6 × 18 = 108 pixels in pica and 108 × 7 / 12 = 63 condensed.
  EXPECT_NEAR(static_cast<double>(narrow.width()) / plain.width(), 7.0 / 12,
              0.08);
}

TEST_F(PageRendererTest, EmphasizedAndDoubleStrikeAreBolder) {
  const int plain = AllInk(Render("HEHE"));
  // The literal is split because E is a hexadecimal digit: written together, it would become part
  // of the \x1b escape. G is not one, so that command can stay in one piece.
  EXPECT_GT(AllInk(Render("\x1b"
                          "EHEHE")),
            plain * 1.15);
  EXPECT_GT(AllInk(Render("\x1bGHEHE")), plain * 1.1);
  // Both styles together must add ink to emphasized alone, so neither may simply replace the
  // other.
  EXPECT_GT(AllInk(Render("\x1b"
                          "E\x1bGHEHE")),
            AllInk(Render("\x1b"
                          "EHEHE")));
}

// Draft is printed as separate rows of dots; letter quality is smooth.
TEST_F(PageRendererTest, DraftShowsDotRowsAndNlqDoesNot) {
  auto gaps_down_the_stem = [&](const PageImage& image) {
    const Box box = InkBox(image);
    // The left stem of an H, a little inside its edge.
    const int x = box.x0 + 1;
    int gaps = 0;
    bool inked = false;
    for (int y = box.y0; y < box.y1; ++y) {
      // The threshold is higher than kInk so that half-dark pixels between two dots count as a
      // gap. Only a change from ink to blank is counted, which makes one gap of a blank stretch of
      // any length.
      const bool now = image.At(x, y) >= 200;
      if (inked && !now) ++gaps;
      inked = now;
    }
    return gaps;
  };
  EXPECT_GE(gaps_down_the_stem(Render("H")), 4);
  EXPECT_LE(gaps_down_the_stem(Render("\x1bx\x01H"s)), 1);
}

TEST_F(PageRendererTest, ItalicsLeanToTheRight) {
  const Box cell = Cells(0, 0);
  const int mid = (cell.y0 + cell.y1) / 2;
  const PageImage upright = Render("\x1bx\x01I"s);
  const PageImage italic = Render(
      "\x1bx\x01\x1b"
      "4I"s);
  EXPECT_NEAR(InkCentre(upright, cell.y0, mid),
              InkCentre(upright, mid, cell.y1), 1.5);
  EXPECT_GT(InkCentre(italic, cell.y0, mid),
            InkCentre(italic, mid, cell.y1) + 2);
}

TEST_F(PageRendererTest, DoubleHeightGrowsUpFromTheBaseline) {
  // Two empty lines above leave room for the letters to grow upwards.
  const Box plain = InkBox(Render("\r\n\r\nHE"));
  const Box tall = InkBox(Render("\r\n\r\n\x1bw\x01HE"s));
  EXPECT_NEAR(static_cast<double>(tall.height()) / plain.height(), 2.0, 0.2);
  EXPECT_NEAR(tall.y1, plain.y1, 2) << "the baseline stays";
  EXPECT_NEAR(tall.width(), plain.width(), 2);
  const Box fs_tall = InkBox(Render("\r\n\r\n\x1cV\x01HE"s));
  EXPECT_EQ(fs_tall.height(), tall.height());
  // On the page's first line the upper half stays on the paper.
  const Box first = InkBox(Render("\x1bw\x01HE"s));
  // Letters cut off at the top edge would give a shorter ink box, so the equal height shows that
  // they are complete.
  EXPECT_EQ(first.height(), tall.height());
  EXPECT_GE(first.y0, 0);
}

TEST_F(PageRendererTest, OutlineIsHollowAndShadowFallsToTheLowerRight) {
  // All three pages use letter quality; the gaps between draft dots would otherwise count as
  // hollow.
  const PageImage plain = Render("\x1bx\x01H"s);
  const PageImage outline = Render("\x1bx\x01\x1bq\x01H"s);
  const PageImage shadow = Render("\x1bx\x01\x1bq\x02H"s);
  int hollow = 0;
  for (int i = 0; i < static_cast<int>(plain.ink.size()); ++i) {
    // The pages have the same size, so one index is the same pixel in both. Counted are pixels
    // solid in the plain letter and blank in the outlined one.
    if (plain.ink[i] >= 200 && outline.ink[i] < kInk) ++hollow;
  }
  EXPECT_GT(hollow, AllInk(plain) / 3);
  EXPECT_GT(InkBox(outline).width(), InkBox(plain).width());
  const Box plain_box = InkBox(plain);
  const Box shadow_box = InkBox(shadow);
  EXPECT_GE(shadow_box.x1, plain_box.x1 + 2);
  EXPECT_GE(shadow_box.y1, plain_box.y1 + 2);
  // The left and top edges must not move: the shadow is added to the letter and does not shift it.
  EXPECT_EQ(shadow_box.x0, plain_box.x0);
  EXPECT_EQ(shadow_box.y0, plain_box.y0);
}

TEST_F(PageRendererTest, UnderlineRunsUnderTheWholeText) {
  const PageImage image = Render("\x1b-1A B\x1b-0C");
  // Underlining is switched off before C, so the line should cover columns 0 to 2, which is x from
  // 0 to 54.
  const Box cells = Cells(0, 0, 3);
  // Below the letters' baseline only the underline shows.
  const Box under{0, cells.y1 - 3, image.width, cells.y1};
  int x0 = image.width;
  int x1 = 0;
  for (int y = under.y0; y < under.y1; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) < kInk) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x + 1);
    }
  }
  EXPECT_EQ(x0, cells.x0);
  EXPECT_EQ(x1, cells.x1) << "underlined from A over the blank to B, and not C";
}

// A frame of box characters over three lines: strokes run on from cell to
// cell and from line to line, and the corners close without stubs.
TEST_F(PageRendererTest, SingleFrameJoinsAtEdgesAndCorners) {
  const PageImage image =
      Render("\xDA\xC4\xC4\xBF\r\n\xB3  \xB3\r\n\xC0\xC4\xC4\xD9");
  const Box first = Cells(0, 0);
  const Box last = Cells(3, 2);
  // The strokes run through the middle of the cells: left at x = 9, right at 63, top at y = 15 and
  // bottom at 75.
  const int left_x = (first.x0 + first.x1) / 2;
  const int right_x = (last.x0 + last.x1) / 2;
  const int top_y = (first.y0 + first.y1) / 2;
  const int bottom_y = (last.y0 + last.y1) / 2;
  const Box left{left_x - 1, top_y, left_x + 1, bottom_y};
  const Box right{right_x - 1, top_y, right_x + 1, bottom_y};
  const Box top{left_x, top_y - 1, right_x, top_y + 1};
  const Box bottom{left_x, bottom_y - 1, right_x, bottom_y + 1};
  for (const Box& edge : {left, right, top, bottom}) {
    // Every pixel of an edge must show, 2 × 60 = 120 for the left one, so a gap of a single pixel
    // where two cells meet fails.
    EXPECT_EQ(InkIn(image, edge), edge.width() * edge.height());
  }
  const Box frame{left_x - 2, top_y - 2, right_x + 2, bottom_y + 2};
  EXPECT_EQ(AllInk(image), InkIn(image, frame)) << "no stroke sticks out";
  // The inside starts 2 pixels from the stroke centres and must be blank.
  EXPECT_EQ(InkIn(image, {left_x + 2, top_y + 2, right_x - 2, bottom_y - 2}),
            0);
}

TEST_F(PageRendererTest, DoubleFrameJoinsBothStrokes) {
  const PageImage image = Render(
      "\xC9\xCD\xCD\xBB\r\n\xBA  \xBA\r\n\xCC\xCD\xCD\xB9\r\n"
      "\xC8\xCD\xCD\xBC");
  const Box first = Cells(0, 0);
  const int cx = (first.x0 + first.x1) / 2;
  const int cy = (first.y0 + first.y1) / 2;
  // Two strokes across the left side on every line.
  for (int line = 0; line < 4; ++line) {
    const Box cell = Cells(0, line);
    const int y = line == 0 ? cell.y1 - 2 : cell.y0 + 2;
    int strokes = 0;
    bool inked = false;
    for (int x = cell.x0; x < cell.x1; ++x) {
      const bool now = image.At(x, y) >= kInk;
      // A stroke is counted where blank turns to ink, whatever its thickness.
      if (now && !inked) ++strokes;
      inked = now;
    }
    EXPECT_EQ(strokes, 2) << "line " << line;
  }
  // The outer stroke runs unbroken from the top corner to the bottom one.
  int outer_x = first.x0;
  while (image.At(outer_x, cy + 30) < kInk) ++outer_x;
  // The column was found on row 45, in the second line, where the left cell holds only vertical
  // strokes. It is followed from the middle of the top corner, y = 15, to the middle of the bottom
  // one, 90 + 15 = 105.
  const Box outer{outer_x, cy, outer_x + 1, geometry_.YPixels(3) + 15};
  EXPECT_EQ(InkIn(image, outer), outer.height());
  // The corner's centre lies between the strokes: blank.
  EXPECT_LT(image.At(cx, cy), kInk);
  // The inner strokes of the T on the left (╠) are broken for the cross
  // stroke, the outer one is not.
  const Box tee = Cells(0, 2);
  const int tee_y = (tee.y0 + tee.y1) / 2;
  // The search starts within the outer stroke, passes the rest of it and then the blank, and stops
  // at the first pixel of the inner stroke. It runs 2 rows below the cell's top, where the
  // junction has not yet broken that stroke.
  int inner_x = outer_x + 1;
  while (image.At(inner_x, tee.y0 + 2) >= kInk) ++inner_x;
  while (image.At(inner_x, tee.y0 + 2) < kInk) ++inner_x;
  EXPECT_LT(image.At(inner_x, tee_y), kInk);
  EXPECT_GE(image.At(outer_x, tee_y), kInk);
}

// Whatever the stream holds, every page is drawn within the paper.
TEST_F(PageRendererTest, RandomStreamsDrawWithinThePaper) {
  // The fixed seed gives the same streams on every run, so a failure can be repeated.
  std::mt19937 random(1994);
  // One renderer draws all the pages, so each is also drawn after whatever the earlier random ones
  // contained.
  PageRenderer renderer(geometry_, *font_);
  for (int round = 0; round < 30; ++round) {
    // The length runs from 0 to 2999, so an empty stream is possible.
    std::string bytes(random() % 3000, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() % 256);
    const escp::Document doc = escp::ReadEscp(bytes, geometry_.Paper());
    // Random bytes can hold many form feeds; drawing at most three pages of a stream bounds the
    // work. A stream with fewer pages draws what it has.
    for (std::size_t i = 0; i < std::min<std::size_t>(doc.pages.size(), 3);
         ++i) {
      const PageImage image = renderer.Render(doc.pages[i]);
      ASSERT_EQ(image.width, geometry_.WidthPixels());
      ASSERT_EQ(image.height, geometry_.HeightPixels());
    }
  }
}

}  // namespace
}  // namespace ddz::preview

// The byte stream of one label, checked byte for byte.
#include "labels/label_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "os/cp437.h"
#include "os/testing/captured_printer.h"
#include "support/escp_reader.h"

namespace ddz {
namespace {

using namespace std::string_literals;

// The built-in label: 10.4 x 4.4 cm, no margins, with its print defaults.
const PrintGeometry kBuiltIn = PrintGeometryOf(10.4f, 4.4f, 0.0f);
LineStyleTable BuiltInStyles() {
  LineStyleTable table;
  const std::vector<std::string>& values = BuiltInPrintDefaults();
  table.Fill({values.begin() + 2, values.end()});
  return table;
}
const LineStyleTable kBuiltInStyles = BuiltInStyles();
// Line 1 in the two styles, no styles for the other lines.
LineStyleTable FirstLineStyles(const std::string& first,
                               const std::string& second) {
  LineStyleTable table;
  table.Fill({first, second});
  return table;
}
const std::vector<std::string> kMerged = {"TEXTPRO 2.1",
                                          std::string(36, '-'),
                                          "Disc.-Bez. : PROGRAMM",
                                          "Kommentar  : erste Zeile    ",
                                          "Disc.-Box : 4 // Format :  1,44MB",
                                          "Disk #1 von 2 // D.-Nr.: 17",
                                          "",
                                          "       Etiketten"};

const std::string kCrLf = "\r\n";
// Behind every line on an Epson LQ-550: double strike, emphasized, (no
// outline on this model), double height and condensed off.
const std::string kLq550Off = "\x1B\x48\x1B\x46\x1B\x77\x00\x12"s;
// Kept apart from the other switch-offs because it varies on its own: the model "Epson" sends
// none, a run in italics leaves it out, and a framed line sends it behind its line end instead of
// before it.
const std::string kItalicOff = "\x1B\x35";

// Runs PrintOneLabel against a printer that collects the bytes. googletest builds a new fixture
// for each test, but within one test the bytes and line_open_ carry over from Print to Print, so a
// loop over unrelated labels has to reset what its checks depend on.
class LabelOutputTest : public ::testing::Test {
 protected:
  // Prints labels in one job with the run's line state kept between them.
  bool Print(const PrintGeometry& g, const std::vector<std::string>& lines,
             const LineStyleTable& styles, int spacing,
             const LabelRunSettings& run, int stop_after_line = 0) {
    PrintJob job(printer_);
    int polls = 0;
    const bool done =
        PrintOneLabel(job, g, lines, styles, spacing, run, line_open_,
                      [&] { return ++polls == stop_after_line; });
    job.Finish();
    return done;
  }
  static LabelRunSettings Run(std::string_view model,
                              LabelFrame frame = LabelFrame::kNone,
                              bool italics = false) {
    return {frame, italics, SelectPrinterCodes(model)};
  }
  // One string per printed line, plus what follows the last line end: a stream that ends in CR LF
  // has an empty string at the end, and the sizes checked below count it.
  std::vector<std::string> Shown() const { return ShowEscP(printer_.bytes); }

  CapturedPrinter printer_;
  // True while the last line sent still lacks its line end, as after a complete unframed label; a
  // complete framed label ends in CR LF and leaves false. The next label goes by it to end that
  // line first.
  bool line_open_ = false;
};

// The rows fit four columns and two lines to the centimetre, rounded: 10.4 cm gives 41.6, so 42
// columns, and 4.4 cm gives 8.8, so 9 lines. The inset is the margin in columns, rounded the same
// way, but at least 1.
TEST_F(LabelOutputTest, GeometryInColumnsLinesAndInset) {
  struct Case {
    double length, width, left_margin;
    int columns, lines, inset;
  };
  // The ties need values that binary floating point holds exactly, such as 0.125 and 2.25. If
  // halves were rounded up instead of to the even number, 2.125 cm would give 9 columns.
  const Case cases[] = {
      {10.4f, 4.4f, 0, 42, 9, 1},  // the built-in label
      {2, 2, 0, 8, 4, 1},
      {2, 2, 0.1f, 8, 4, 1},   // 0.4 columns: no blank
      {2, 2, 0.125, 8, 4, 1},  // half a column goes to the even 0
      {2, 2, 0.375, 8, 4, 2},  // one and a half go to 2
      {2, 2, 0.5, 8, 4, 2},
      {2.125, 2.25, 0, 8, 4, 1},  // 8.5 columns and 4.5 lines: even
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.length << " x " << c.width << ", " << c.left_margin);
    const PrintGeometry g = PrintGeometryOf(c.length, c.width, c.left_margin);
    EXPECT_EQ(g.columns, c.columns);
    EXPECT_EQ(g.lines, c.lines);
    EXPECT_EQ(g.inset, c.inset);
  }
}

TEST_F(LabelOutputTest, BuiltInLabelUnframedOnEpsonLq550) {
  EXPECT_TRUE(Print(kBuiltIn, kMerged, kBuiltInStyles, 1, Run("Epson LQ-550")));
  std::string expected = "\x12";
  expected += "\x1B\x0E\x1B\x45" + kMerged[0] + kLq550Off + kItalicOff;
  expected += kCrLf + "\x1B\x47\x1B\x47" + kMerged[1] + kLq550Off + kItalicOff;
  for (int k = 3; k <= 7; ++k)
    expected += kCrLf + "\x12\x12" + kMerged[k - 1] + kLq550Off + kItalicOff;
  expected += kCrLf + "\x0F\x1B\x47" + kMerged[7] + kLq550Off + kItalicOff;
  expected += kCrLf + kLq550Off + kItalicOff;  // line 9: no text, no styles
  EXPECT_TRUE(StreamIs(printer_.bytes, expected));
  EXPECT_TRUE(line_open_);
}

// The framed line of the built-in label, k from 1, on a model.
std::string FramedLine(const std::string& side, const std::string& styles,
                       const std::string& text, const std::string& off,
                       const std::string& dc4, const std::string& italic_off) {
  // The tab stops are binary column numbers closed by a zero byte: 2 for the text, 41 (0x29) for
  // the right side of a 42-column label. The s suffix keeps that zero; as a plain C string the
  // literal would end there.
  return "\x1B\x44\x02\x29\x00"s + side + "\t" + styles + text + off + dc4 +
         "\t" + side + kCrLf + italic_off;
}

TEST_F(LabelOutputTest, BuiltInLabelFramedOnNecP20AndEpson) {
  struct Case {
    const char* model;
    LabelFrame frame;
    const char *top_left, *horizontal, *top_right, *side, *bottom_left,
        *bottom_right;
    // Double strike, condensed, emphasized, outline, double height off.
    std::string off;
    std::string italic_off;
  };
  // Two zero bytes belong to these codes, hence the s suffix. The order is not that of an unframed
  // line: condensed off comes second here, last there.
  const std::string nec_off = "\x1B\x48\x12\x1B\x46\x1B\x71\x00\x1C\x56\x00"s;
  const std::string epson_off = "\x1B\x48\x12\x1B\x46";
  const Case cases[] = {
      {"NEC P20", LabelFrame::kSingle, "┌", "─", "┐", "│", "└", "┘", nec_off,
       kItalicOff},
      {"NEC P20", LabelFrame::kDouble, "╔", "═", "╗", "║", "╚", "╝", nec_off,
       kItalicOff},
      {"Epson", LabelFrame::kSingle, "┌", "─", "┐", "│", "└", "┘", epson_off,
       ""},
      {"Epson", LabelFrame::kDouble, "╔", "═", "╗", "║", "╚", "╝", epson_off,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.model << " " << c.top_left);
    printer_.bytes.clear();
    line_open_ = false;
    EXPECT_TRUE(
        Print(kBuiltIn, kMerged, kBuiltInStyles, 1, Run(c.model, c.frame)));
    std::string horizontal;
    for (int i = 0; i < 40; ++i) horizontal += Utf8ToCp437(c.horizontal);
    const std::string side = Utf8ToCp437(c.side);
    std::string expected = "\x12" + Utf8ToCp437(c.top_left) + horizontal +
                           Utf8ToCp437(c.top_right) + kCrLf;
    expected += FramedLine(side, "\x1B\x0E\x1B\x45", kMerged[0], c.off, "\x14",
                           c.italic_off);
    expected += FramedLine(side, "\x1B\x47\x1B\x47", kMerged[1], c.off, "",
                           c.italic_off);
    for (int k = 3; k <= 7; ++k)
      expected +=
          FramedLine(side, "\x12\x12", kMerged[k - 1], c.off, "", c.italic_off);
    expected +=
        FramedLine(side, "\x0F\x1B\x47", kMerged[7], c.off, "", c.italic_off);
    expected += FramedLine(side, "", "", c.off, "", c.italic_off);
    expected += Utf8ToCp437(c.bottom_left) + horizontal +
                Utf8ToCp437(c.bottom_right) + kCrLf;
    EXPECT_TRUE(StreamIs(printer_.bytes, expected));
    EXPECT_FALSE(line_open_);
  }
}

TEST_F(LabelOutputTest, ATwoByTwoLabelPrintsFourLinesEightColumnsWide) {
  EXPECT_TRUE(Print(PrintGeometryOf(2, 2, 0), {"A", "B", "C", "D", "E"}, {}, 1,
                    Run("Epson", LabelFrame::kSingle)));
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 7u);  // top, 4 lines, bottom, nothing after
  EXPECT_EQ(shown[0], "[CondensedOff]\"┌──────┐\"");
  EXPECT_EQ(shown[1],
            "[TabStops 2 7]\"│\"[HT]\"A\"[DoubleStrikeOff][CondensedOff]"
            "[EmphasizedOff][HT]\"│\"");
  EXPECT_TRUE(shown[4].starts_with("[TabStops 2 7]\"│\"[HT]\"D\""))
      << shown[4];  // line 5 "E" is not printed
  EXPECT_EQ(shown[5], "\"└──────┘\"");
  EXPECT_EQ(shown[6], "");
}

// A margin of 0.375 cm is 1.5 columns and rounds to inset 2: one blank in front without a frame,
// tab stop 3 with one. The right tab stop stays at 7, so the frame keeps its width.
TEST_F(LabelOutputTest, TheLeftMarginIndentsTheText) {
  struct Case {
    double left_margin;
    int blanks;    // unframed: M - 1 blanks in front
    int tab_stop;  // framed: the text's tab stop M + 1
  };
  const Case cases[] = {
      {0.1f, 0, 2}, {0.125, 0, 2}, {0.375, 1, 3}, {0.5, 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left_margin);
    const PrintGeometry g = PrintGeometryOf(2, 2, c.left_margin);
    printer_.bytes.clear();
    line_open_ = false;
    Print(g, {"X"}, {}, 1, Run("Epson"));
    EXPECT_EQ(
        ReadEscP(printer_.bytes)[0].at(1).shown,
        "\"" + std::string(static_cast<std::size_t>(c.blanks), ' ') + "X\"");
    printer_.bytes.clear();
    line_open_ = false;
    Print(g, {"X"}, {}, 1, Run("Epson", LabelFrame::kSingle));
    EXPECT_EQ(ReadEscP(printer_.bytes)[1].at(0).shown,
              "[TabStops " + std::to_string(c.tab_stop) + " 7]");
  }
}

// Spacing counts differently in the two layouts. Unframed, it is the number of line ends between
// the labels, so 3 leaves two empty lines; framed, 3 leaves three and 1 leaves none. Back to back
// and unframed, the condensed off of the second label still falls on the open last line of the
// first.
TEST_F(LabelOutputTest, SpacingBetweenLabels) {
  struct Case {
    const char* name;
    LabelFrame frame;
    int spacing;
    // The lines from the last text line of label 1 ("2") to the first
    // line of label 2, as ShowEscP lists them.
    std::vector<std::string> between;
  };
  const std::string off = "[DoubleStrikeOff][EmphasizedOff][CondensedOff]";
  const std::string framed_2 =
      "[TabStops 2 7]\"│\"[HT]\"2\"[DoubleStrikeOff][CondensedOff]"
      "[EmphasizedOff][HT]\"│\"";
  const std::string bottom = "\"└──────┘\"";
  const std::string top = "[CondensedOff]\"┌──────┐\"";
  const Case cases[] = {
      {"unframed, back to back",
       LabelFrame::kNone,
       1,
       {"\"2\"" + off + "[CondensedOff]", "\"3\"" + off}},
      {"unframed, two empty lines",
       LabelFrame::kNone,
       3,
       {"\"2\"" + off, "", "", "[CondensedOff]\"3\"" + off}},
      {"framed, directly after the bottom line",
       LabelFrame::kSingle,
       1,
       {framed_2, bottom, top}},
      {"framed, three empty lines",
       LabelFrame::kSingle,
       3,
       {framed_2, bottom, "", "", "", top}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer_.bytes.clear();
    line_open_ = false;
    const PrintGeometry g = PrintGeometryOf(2, 1, 0);  // two lines
    Print(g, {"1", "2"}, {}, c.spacing, Run("Epson", c.frame));
    Print(g, {"3", "4"}, {}, c.spacing, Run("Epson", c.frame));
    const std::vector<std::string> shown = Shown();
    const auto start =
        std::find_if(shown.begin(), shown.end(), [](const std::string& line) {
          return line.find("\"2\"") != std::string::npos;
        });
    // Has to be fatal: the slice below would run past the end if "2" was not found or too few
    // lines followed it.
    ASSERT_LE(c.between.size(), static_cast<std::size_t>(shown.end() - start));
    EXPECT_EQ(std::vector<std::string>(
                  start, start + static_cast<long>(c.between.size())),
              c.between);
  }
}

// The second label sends its condensed off onto the open line and then ends it, so the frame
// starts in the first column. The 7 are two text lines, the top, two framed lines, the bottom and
// the empty rest.
TEST_F(LabelOutputTest, AFramedLabelAfterAnUnframedOneStartsOnANewLine) {
  const PrintGeometry g = PrintGeometryOf(2, 1, 0);
  Print(g, {"1", "2"}, {}, 1, Run("Epson"));
  ASSERT_TRUE(line_open_);
  Print(g, {"1", "2"}, {}, 1, Run("Epson", LabelFrame::kSingle));
  const std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown[1],
            "\"2\"[DoubleStrikeOff][EmphasizedOff][CondensedOff]"
            "[CondensedOff]");
  EXPECT_EQ(shown[2], "\"┌──────┐\"");
}

// Double width would otherwise last to the end of the line and stretch the right side. DC4 goes
// out once for each slot that asks for double width, so twice for a pair of DBreit$, and Schatten$
// adds none.
TEST_F(LabelOutputTest, DoubleWidthEndsWithADc4PerSlotBeforeTheRightSide) {
  struct Case {
    std::array<std::string, 2> styles;
    std::string codes;  // between the switch-off strings and the HT
  };
  const Case cases[] = {{{"DBreit$", "Fett$"}, "[DC4]"},
                        {{"Fett$", "DBreit$"}, "[DC4]"},
                        {{"DBreit$", "DBreit$"}, "[DC4][DC4]"},
                        {{"Schatten$", ""}, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.styles[0] + " " + c.styles[1]);
    printer_.bytes.clear();
    Print(PrintGeometryOf(2, 0.5, 0), {"X"},
          FirstLineStyles(c.styles[0], c.styles[1]), 1,
          Run("Epson", LabelFrame::kDouble));
    const std::string line = Shown().at(1);
    EXPECT_NE(line.find("[EmphasizedOff]" + c.codes + "[HT]\"║\""),
              std::string::npos)
        << line;
  }
  // Unframed lines end double width by themselves: no DC4.
  printer_.bytes.clear();
  Print(PrintGeometryOf(2, 0.5, 0), {"X"},
        FirstLineStyles("DBreit$", "DBreit$"), 1, Run("Epson"));
  EXPECT_EQ(printer_.bytes.find('\x14'), std::string::npos);
}

TEST_F(LabelOutputTest, ItalicsForTheRunSendNoItalicOff) {
  for (LabelFrame frame : {LabelFrame::kNone, LabelFrame::kSingle}) {
    printer_.bytes.clear();
    Print(kBuiltIn, kMerged, kBuiltInStyles, 1,
          Run("NEC P20", frame, /*italics=*/true));
    EXPECT_EQ(printer_.bytes.find(kItalicOff), std::string::npos);
    printer_.bytes.clear();
    Print(kBuiltIn, kMerged, kBuiltInStyles, 1, Run("NEC P20", frame));
    int italic_offs = 0;
    for (const EscPLine& line : ReadEscP(printer_.bytes))
      for (const EscPToken& token : line)
        italic_offs += token.shown == "[ItalicOff]";
    EXPECT_EQ(italic_offs, 9);
  }
}

TEST_F(LabelOutputTest, EscDuringLineThreeOfNineSendsOnlyTheSwitchOffs) {
  // What the abort itself sends: the switch-offs in the order of an unframed line, condensed off
  // last, even when the label is framed.
  const std::string abort = "\x1B\x48\x1B\x46\x1B\x71\x00\x1C\x56\x00\x12"s;
  // Unframed: ItalicOff comes before the look for Esc.
  EXPECT_FALSE(Print(kBuiltIn, kMerged, kBuiltInStyles, 3, Run("NEC P20"),
                     /*stop_after_line=*/3));
  std::vector<std::string> shown = Shown();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[2],
            "[CondensedOff][CondensedOff]\"Disc.-Bez. : PROGRAMM\""
            "[DoubleStrikeOff][EmphasizedOff][OutlineShadowOff]"
            "[DoubleHeightOff FS V][CondensedOff][ItalicOff]"
            "[DoubleStrikeOff][EmphasizedOff][OutlineShadowOff]"
            "[DoubleHeightOff FS V][CondensedOff]");
  // Framed: the look for Esc comes before ItalicOff; no bottom line.
  printer_.bytes.clear();
  // The first label broke off in mid-line. Taken over as an open line, that would put a line end
  // before the frame and make 6 entries of the 5 below.
  line_open_ = false;
  EXPECT_FALSE(Print(kBuiltIn, kMerged, kBuiltInStyles, 3,
                     Run("NEC P20", LabelFrame::kSingle),
                     /*stop_after_line=*/3));
  ASSERT_TRUE(printer_.bytes.ends_with("│\r\n"_cp + abort));
  EXPECT_EQ(Shown().size(), 5u);  // top line, lines 1 to 3, the switch-offs
}

// The frame and its tab stops do not depend on the model's codes and are still sent. The double
// width of both slots has no code here, so no DC4 follows either.
TEST_F(LabelOutputTest, AnUnknownModelSendsTextAndLineEndsOnly) {
  Print(PrintGeometryOf(2, 1, 0), {"1", "2"},
        FirstLineStyles("DBreit$", "DBreit$"), 1,
        Run("Epson LQ - 550", LabelFrame::kSingle));
  EXPECT_EQ(printer_.bytes.find('\x14'), std::string::npos);
  EXPECT_EQ(Shown()[1], "[TabStops 2 7]\"│\"[HT]\"1\"[HT]\"│\"");
}

// Twenty characters on 8 columns go out without a cut or an added line end.
TEST_F(LabelOutputTest, ATextWiderThanTheLabelIsSentWhole) {
  const std::string wide(20, 'W');
  Print(PrintGeometryOf(2, 0.5, 0), {wide}, {}, 1, Run("Epson"));
  EXPECT_EQ(ReadEscP(printer_.bytes)[0].at(1).bytes, wide);
}

}  // namespace
}  // namespace ddz

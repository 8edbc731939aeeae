/*
 * Feeds byte strings to ReadEscp and compares the pages, runs, skipped codes and printer state
 * that come back. A table of cases covers single codes within one page; the tests after it cover
 * the counting of skipped codes, page breaks and paper limits, the state handed from job to job,
 * the plain text of a line, and random input. The state tests pass one PrinterState through
 * several calls, each of which changes it, so the order of those calls is part of the test.
 */
#include "preview/escp_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace ddz::escp {

// GoogleTest finds this printer by argument-dependent lookup, so it must stand in the namespace of
// Run itself; inside the unnamed namespace below it would not be found.
void PrintTo(const Run& run, std::ostream* os) {
  *os << "{x " << run.x << ", line " << run.line << ", " << StyleName(run.style)
      << ", \"" << run.text << "\"}";
}

namespace {

using namespace std::string_literals;

constexpr Style kPlain = Style::kNone;

struct RunCase {
  const char* name;
  // A std::string, since many commands carry NUL parameters. A case with a NUL in it needs the s
  // suffix on its literal: without it the conversion from a character pointer stops at the first
  // NUL and the rest of the job is lost.
  std::string bytes;
  std::vector<Run> runs;  // of page 1
};

// Stands in the unnamed namespace because RunCase does. Without it a failing case would be shown
// as a dump of the struct's raw bytes instead of its name.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class ReaderRunsTest : public testing::TestWithParam<RunCase> {};

TEST_P(ReaderRunsTest, PlacesAndStylesTheText) {
  const Document doc = ReadEscp(GetParam().bytes);
  // Must stop the test on failure, as the next line indexes page 0. Each case therefore has to
  // print something and stay on a single page.
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(doc.pages[0].runs, GetParam().runs);
}

// Columns of 10 per inch, counted from 0.
constexpr int Col(int column) { return column * kPicaPitch; }

// Literals are split after many hex escapes because an escape takes every hex digit that follows:
// "\x1bD" in one piece would be read as a single escape, not as ESC and D. The cases that skip
// data put a letter right behind it, so skipping one byte too few or too many changes the expected
// text. Positions are in the reader's units: the stop 29h is column 41, so its run starts at
// Col(41), and a double-width character moves the head by two pica pitches, which is why 40 of
// them fill an 80-column line.
INSTANTIATE_TEST_SUITE_P(
    Codes, ReaderRunsTest,
    testing::Values(
        RunCase{"PlainText", "AB", {{0, 0, kPlain, "AB"}}},
        RunCase{"CrLfStartsTheNextLine",
                "AB\r\nC",
                {{0, 0, kPlain, "AB"}, {0, 1, kPlain, "C"}}},
        RunCase{"LfAloneAlsoReturnsToTheMargin",
                "AB\nC",
                {{0, 0, kPlain, "AB"}, {0, 1, kPlain, "C"}}},
        RunCase{"CrAloneOverprints",
                "AB\rC",
                {{0, 0, kPlain, "AB"}, {0, 0, kPlain, "C"}}},
        RunCase{"BlanksAreCharacters", "A  B", {{0, 0, kPlain, "A  B"}}},
        RunCase{"Cp437BoxCharactersAndUmlauts",
                "\xC9\xCD\xBB \x84\x94\x81\xE1",
                {{0, 0, kPlain, "\xC9\xCD\xBB \x84\x94\x81\xE1"}}},
        RunCase{"DefaultTabStopsEveryEightColumns",
                "A\tB\tC",
                {{0, 0, kPlain, "A"},
                 {Col(8), 0, kPlain, "B"},
                 {Col(16), 0, kPlain, "C"}}},
        RunCase{"EscDSetsTheFrameStops",
                "\x1b"
                "D\x02\x29\x00"
                "\xB3\tX\t\xB3"s,
                {{0, 0, kPlain, "\xB3"},
                 {Col(2), 0, kPlain, "X"},
                 {Col(41), 0, kPlain, "\xB3"}}},
        RunCase{"TabPastTheLastStopIsIgnored",
                "\x1b"
                "D\x02\x00"
                "\t\tX"s,
                {{Col(2), 0, kPlain, "X"}}},
        RunCase{"TabBehindTheTextIsIgnored",
                "\x1b"
                "D\x02\x00"
                "ABCD\tX"s,
                {{0, 0, kPlain, "ABCDX"}}},
        RunCase{"EscDNulClearsAllStops",
                "\x1b"
                "D\x00"
                "A\tB"s,
                {{0, 0, kPlain, "AB"}}},
        RunCase{"StopNotAboveThePreviousEndsTheList",
                "\x1b"
                "D\x05\x03"
                "\tX"s,
                {{Col(5), 0, kPlain, "X"}}},
        RunCase{"StopsAreInThePitchTheyWereSetIn",
                "\x0f\x1b"
                "D\x0a\x00\x12\tX"s,
                {{10 * kCondensedPitch, 0, kPlain, "X"}}},
        RunCase{"SoIsDoubleWidthToTheEndOfTheLine",
                "\x0e"
                "AB\r\nC",
                {{0, 0, Style::kDoubleWidth, "AB"}, {0, 1, kPlain, "C"}}},
        RunCase{"Dc4EndsDoubleWidth",
                "\x0e"
                "A\x14"
                "B",
                {{0, 0, Style::kDoubleWidth, "A"},
                 {2 * kPicaPitch, 0, kPlain, "B"}}},
        RunCase{"CrEndsOneLineDoubleWidth",
                "\x0e"
                "A\rB",
                {{0, 0, Style::kDoubleWidth, "A"}, {0, 0, kPlain, "B"}}},
        RunCase{"EscW0EndsOneLineDoubleWidth",
                "\x0e"
                "A\x1bW0B",
                {{0, 0, Style::kDoubleWidth, "A"},
                 {2 * kPicaPitch, 0, kPlain, "B"}}},
        RunCase{"Dc4LeavesEscWOn",
                "\x1bW1A\x14"
                "B",
                {{0, 0, Style::kDoubleWidth, "AB"}}},
        RunCase{"EscSoIsSo",
                "\x1b\x0e"
                "AB",
                {{0, 0, Style::kDoubleWidth, "AB"}}},
        RunCase{"EscWLastsOverLines",
                "\x1bW\x01"
                "A\r\nB\x1bW0C",
                {{0, 0, Style::kDoubleWidth, "A"},
                 {0, 1, Style::kDoubleWidth, "B"},
                 {2 * kPicaPitch, 1, kPlain, "C"}}},
        RunCase{"SiCondensedUntilDc2",
                "\x0f"
                "AB\x12"
                "C",
                {{0, 0, Style::kCondensed, "AB"},
                 {2 * kCondensedPitch, 0, kPlain, "C"}}},
        RunCase{"EscSiIsSi",
                "\x1b\x0f"
                "A",
                {{0, 0, Style::kCondensed, "A"}}},
        RunCase{"CondensedDoubleWidth",
                "\x0f\x0e"
                "AB",
                {{0, 0, Style::kCondensed | Style::kDoubleWidth, "AB"}}},
        RunCase{"EscEFEmphasized",
                "\x1b"
                "EA\x1b"
                "FB",
                {{0, 0, Style::kEmphasized, "A"}, {Col(1), 0, kPlain, "B"}}},
        RunCase{"EscGHDoubleStrike",
                "\x1bGA\x1bHB",
                {{0, 0, Style::kDoubleStrike, "A"}, {Col(1), 0, kPlain, "B"}}},
        RunCase{"Esc45Italics",
                "\x1b"
                "4A\x1b"
                "5B",
                {{0, 0, Style::kItalic, "A"}, {Col(1), 0, kPlain, "B"}}},
        RunCase{"EscWLowerDoubleHeight",
                "\x1bw\x01"
                "A\x1bw\x00"
                "B"s,
                {{0, 0, Style::kDoubleHeight, "A"}, {Col(1), 0, kPlain, "B"}}},
        RunCase{"FsVDoubleHeight",
                "\x1cV\x01"
                "A\x1cV\x00"
                "B"s,
                {{0, 0, Style::kDoubleHeight, "A"}, {Col(1), 0, kPlain, "B"}}},
        RunCase{"EscQOutlineShadowAndBoth",
                "\x1bq\x01"
                "A\x1bq\x02"
                "B\x1bq\x03"
                "C\x1bq\x00"
                "D"s,
                {{0, 0, Style::kOutline, "A"},
                 {Col(1), 0, Style::kShadow, "B"},
                 {Col(2), 0, Style::kOutline | Style::kShadow, "C"},
                 {Col(3), 0, kPlain, "D"}}},
        RunCase{"EscXNlqAndDraft",
                "\x1bx\x01"
                "A\x1bx\x00"
                "B"s,
                {{0, 0, Style::kNlq, "A"}, {Col(1), 0, kPlain, "B"}}},
        RunCase{"EscMinusUnderline",
                "\x1b-1A\x1b-0B",
                {{0, 0, Style::kUnderline, "A"}, {Col(1), 0, kPlain, "B"}}},
        RunCase{"EscAtResetsStylesAndTabs",
                "\x1b"
                "E\x0f\x1b"
                "D\x00\x1b@A\tB"s,
                {{0, 0, kPlain, "A"}, {Col(8), 0, kPlain, "B"}}},
        RunCase{"FsAtResets",
                "\x1b"
                "4\x0e\x1c@A",
                {{0, 0, kPlain, "A"}}},
        RunCase{"LabelLineOfTheLq550",
                "\x1b\x0e\x1b"
                "EDisk\x1bH\x1b"
                "F\x1bw\x00\x12\x1b"
                "5"s,
                {{0, 0, Style::kDoubleWidth | Style::kEmphasized, "Disk"}}},
        RunCase{"LineWiderThanThePageGoesOn",
                std::string(81, 'x'),
                {{0, 0, kPlain, std::string(80, 'x')}, {0, 1, kPlain, "x"}}},
        RunCase{"FullLineThenCrLfMakesNoEmptyLine",
                std::string(80, '\xCD') + "\r\nA",
                {{0, 0, kPlain, std::string(80, '\xCD')}, {0, 1, kPlain, "A"}}},
        RunCase{"DoubleWidthEndsWhereTheLineIsFull",
                "\x0e" + std::string(41, 'x'),
                {{0, 0, Style::kDoubleWidth, std::string(40, 'x')},
                 {0, 1, kPlain, "x"}}},
        RunCase{"BackspaceStepsBack",
                "AB\x08_",
                {{0, 0, kPlain, "AB"}, {Col(1), 0, kPlain, "_"}}},
        RunCase{"UnknownEscWithParameterIsSkipped",
                "\x1b"
                "3\x18"
                "A",
                {{0, 0, kPlain, "A"}}},
        RunCase{"GraphicsDataIsSkipped",
                "\x1bK\x03\x00"
                "XYZA"s,
                {{0, 0, kPlain, "A"}}},
        RunCase{"TwentyFourPinGraphicsDataIsSkipped",
                "\x1b*\x27\x02\x00"
                "123456A"s,
                {{0, 0, kPlain, "A"}}},
        // Two columns of each mode on both sides of the column sizes: one
        // byte up to mode 31, three from 32 to 70, six from 71.
        RunCase{"BitImageMode31TakesOneBytePerColumn",
                "\x1b*\x1f\x02\x00"
                "12A"s,
                {{0, 0, kPlain, "A"}}},
        RunCase{"BitImageMode32TakesThreeBytesPerColumn",
                "\x1b*\x20\x02\x00"
                "123456A"s,
                {{0, 0, kPlain, "A"}}},
        RunCase{"BitImageMode70TakesThreeBytesPerColumn",
                "\x1b*\x46\x02\x00"
                "123456A"s,
                {{0, 0, kPlain, "A"}}},
        RunCase{"BitImageMode71TakesSixBytesPerColumn",
                "\x1b*\x47\x02\x00"
                "123456789012A"s,
                {{0, 0, kPlain, "A"}}},
        RunCase{"VerticalTabsUpToNul",
                "\x1b"
                "B\x05\x0a\x00"
                "A"s,
                {{0, 0, kPlain, "A"}}},
        RunCase{"ExtendedCommandIsSkipped",
                "\x1b(U\x01\x00\x0a"
                "A"s,
                {{0, 0, kPlain, "A"}}},
        RunCase{"PageLengthInInchesIsSkipped",
                "\x1b"
                "C\x00\x0b"
                "A\x1b"
                "CBA"s,
                {{0, 0, kPlain, "AA"}}},
        RunCase{"UnknownFsAndControlBytesAreSkipped",
                "\x1cZ\x01"
                "A\x1b~B",
                {{0, 0, kPlain, "AB"}}}),
    [](const testing::TestParamInfo<RunCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, and each name must be unique
      // within the suite.
      return info.param.name;
    });

// One entry is kept for each different code, in the order of first appearance, with the number of
// times it was met. The job holds ESC 3 twice, then a stray 01h, FS Z, ESC K with one data byte,
// and an ESC with nothing behind it.
TEST(ReaderSkippedTest, CountsEachUnknownCodeOnce) {
  const Document doc = ReadEscp(
      "\x1b"
      "3\x18"
      "A\x1b"
      "3\x10\x01\x1cZ\x1bK\x01\x00X\x1b"s);
  // The entries are indexed below, so a wrong number of them has to end the test here.
  ASSERT_EQ(doc.skipped.size(), 5u);
  EXPECT_EQ(doc.skipped[0].name, "ESC \"3\"");
  EXPECT_EQ(doc.skipped[0].count, 2);
  // A control byte that stands alone is named by its hex value, while the codes after ESC or FS
  // are named by their letter in quotes.
  EXPECT_EQ(doc.skipped[1].name, "01h");
  EXPECT_EQ(doc.skipped[2].name, "FS \"Z\"");
  EXPECT_EQ(doc.skipped[3].name, "ESC \"K\"");
  // The job ends right after this ESC, so there is no command letter to name.
  EXPECT_EQ(doc.skipped[4].name, "ESC");
  // The sum of the counts, not the number of entries: 2 + 1 + 1 + 1 + 1.
  EXPECT_EQ(doc.SkippedTotal(), 6);
}

// Also shows that parameters are consumed with their command: a 01h left over from ESC w, for
// example, would be counted as an unknown control byte, as in the test above.
TEST(ReaderSkippedTest, KnownCodesAreNotCounted) {
  const Document doc = ReadEscp(
      "\x1b"
      "E\x1b"
      "F\x1bG\x1bH\x1b"
      "4\x1b"
      "5\x1bw\x01\x1cV\x00\x1bq\x03"
      "\x1bx\x01\x1b@\x1c@\x1b"
      "D\x02\x00\x0e\x14\x0f\x12\r\n\t\f"s);
  EXPECT_EQ(doc.SkippedTotal(), 0);
}

TEST(ReaderPagesTest, FormFeedEndsAPage) {
  const Document doc = ReadEscp("A\fB");
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(LineText(doc.pages[0], 0), "A");
  EXPECT_EQ(LineText(doc.pages[1], 0), "B");
}

// A blank page is kept only when something is printed after it, so that the printed page keeps its
// place in the stack of paper.
TEST(ReaderPagesTest, BlankPagesCountOnlyBeforeAPrintedOne) {
  EXPECT_EQ(ReadEscp("\fA").pages.size(), 2u);
  EXPECT_EQ(ReadEscp("A\f").pages.size(), 1u);
  EXPECT_EQ(ReadEscp("A\f\f\f").pages.size(), 1u);
  // The empty page between the two form feeds counts, which makes B the third page.
  EXPECT_EQ(ReadEscp("A\f\fB").pages.size(), 3u);
  EXPECT_EQ(ReadEscp("").pages.size(), 0u);
  // Line ends and style codes print nothing, so they make no page either.
  EXPECT_EQ(ReadEscp("\r\n\x1b"
                     "E")
                .pages.size(),
            0u);
}

TEST(ReaderPagesTest, LineFeedPastTheLastLineStartsTheNextPage) {
  std::string bytes = "top";
  for (int i = 0; i < 71; ++i) bytes += "\r\n";
  bytes += "last\r\nnext";
  const Document doc = ReadEscp(bytes);
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(LineText(doc.pages[0], 71), "last");
  EXPECT_EQ(LineText(doc.pages[1], 0), "next");
}

TEST(ReaderPagesTest, PaperSetupSetsLinesAndWidth) {
  const Document doc =
      ReadEscp("ABCDE\r\nF", {.lines_per_page = 2, .line_width = Col(4)});
  ASSERT_EQ(doc.pages.size(), 2u);
  EXPECT_EQ(LineText(doc.pages[0], 0), "ABCD");
  EXPECT_EQ(LineText(doc.pages[0], 1), "E");
  EXPECT_EQ(LineText(doc.pages[1], 0), "F");
}

// The wrap is a line feed: one-line double width ends at it, and the text
// goes on at the plain pitch.
TEST(ReaderPagesTest, OneLineDoubleWidthEndsAtTheWrap) {
  const Document doc = ReadEscp(
      "\x0e"
      "ABCD",
      {.line_width = Col(4)});
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(doc.pages[0].runs,
            (std::vector<escp::Run>{{0, 0, Style::kDoubleWidth, "AB"},
                                    {0, 1, kPlain, "CD"}}));
}

// A printer keeps its styles from one job to the next: a label run sends
// NLQ and italics once, its later jobs print in them.
TEST(ReaderStateTest, StylesCarryFromJobToJob) {
  // Passed by reference to each call below: a job starts from what the last one left here and
  // writes its own end state back.
  PrinterState state;
  ReadEscp(
      "\x1bx\x01\x1b"
      "4Etikett 1\r\n",
      {}, state);
  EXPECT_EQ(state.style, Style::kNlq | Style::kItalic);
  const Document next = ReadEscp("Etikett 2\r\n", {}, state);
  ASSERT_EQ(next.pages.size(), 1u);
  // This job sends no style code, so the style can only come from the state.
  EXPECT_EQ(next.pages[0].runs[0].style, Style::kNlq | Style::kItalic);
  ReadEscp("\x1b@", {}, state);
  // The whole state is compared, so the reset has to bring back the defaults of every field, not
  // just the style.
  EXPECT_EQ(state, PrinterState{});
  // One-line double width ends with its line; ESC W stays on.
  ReadEscp(
      "\x0e"
      "A\x1bW1",
      {}, state);
  // Only the style is checked here: the job before ended without a line end, so B goes on behind A
  // rather than at the margin.
  EXPECT_EQ(ReadEscp("B", {}, state).pages[0].runs[0].style,
            Style::kDoubleWidth);
}

// A job that starts by ending the line the last one left open starts at
// the top of its own paper; text first goes on where the head stands.
TEST(ReaderStateTest, TheLineAnEarlierJobLeftOpenIsEndedWithoutAFeed) {
  struct Case {
    const char* name;
    std::string job;
    int line;
    int x;
  };
  const Case cases[] = {
      {"CR LF ends the open line", "\x12\r\nNext", 0, 0},
      {"a second CR LF feeds", "\r\n\r\nNext", 1, 0},
      {"text first goes on", "Next", 0, Col(4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterState state;
    ReadEscp("Last", {}, state);
    EXPECT_TRUE(state.line_open);
    const Document doc = ReadEscp(c.job, {}, state);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].runs[0].line, c.line);
    EXPECT_EQ(doc.pages[0].runs[0].x, c.x);
    // "Next" has no line end, so each of the jobs leaves its own line open in turn.
    EXPECT_TRUE(state.line_open);
  }
  PrinterState state;
  ReadEscp("Ended\r\n", {}, state);
  EXPECT_FALSE(state.line_open);
  EXPECT_EQ(ReadEscp("\r\nNext", {}, state).pages[0].runs[0].line, 1);
}

// An unframed label whose last line is empty sends only that line's style
// codes after its last line end; the next label's CR LF ends that line. A job
// of codes alone (the reset after a label run) opens no line of its own.
TEST(ReaderStateTest, ALineOfCodesAloneIsLeftOpenToo) {
  PrinterState state;
  ReadEscp(
      "Label 1\r\n\x1bH\x1b"
      "F\x12",
      {}, state);
  EXPECT_TRUE(state.line_open);
  EXPECT_EQ(ReadEscp("\r\nLabel 2", {}, state).pages[0].runs[0].line, 0);

  PrinterState ended;
  ReadEscp("Ended\r\n", {}, ended);
  ReadEscp("\x1b@\x12", {}, ended);
  EXPECT_FALSE(ended.line_open);
  EXPECT_EQ(ReadEscp("\r\nNext", {}, ended).pages[0].runs[0].line, 1);
}

// Text starts at column 2 and ends before column 6, so 35 blanks reach the frame at column 41. The
// two blanks the job prints behind the frame are missing from the result.
TEST(LineTextTest, PlacesRunsByColumnAndDropsStyles) {
  const Document doc = ReadEscp(
      "\x1b"
      "D\x02\x29\x00"
      "\xB3\t\x1b"
      "EText\x1b"
      "F\t\xB3  "s);
  ASSERT_EQ(doc.pages.size(), 1u);
  EXPECT_EQ(LineText(doc.pages[0], 0),
            "\xB3 Text" + std::string(35, ' ') + "\xB3");
  // A line without runs gives an empty string.
  EXPECT_EQ(LineText(doc.pages[0], 1), "");
}

// Any input ends, and what comes out stays on the paper.
TEST(ReaderFuzzTest, RandomBytesEndAndStayOnThePaper) {
  // The reader is called without a paper below, so the limits are taken from a default PaperSetup.
  const PaperSetup paper;
  // Mostly control codes and their parameters, some text.
  const std::string alphabet =
      "\x1b\x1c\x0e\x0f\x12\x14\x09\x0a\x0c\x0d\x08\x00\x01\x02\x03"
      "@DEFGHKLWqwx*^(BC!-013456AZ\xCD\xBA\xFF"s;
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(20261223);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(random() % 4000, '\0');
    for (char& byte : bytes) {
      // Even rounds draw from the alphabet, which makes whole commands likely; odd rounds draw
      // from all 256 byte values.
      byte = round % 2 == 0 ? alphabet[random() % alphabet.size()]
                            : static_cast<char>(random() % 256);
    }
    const Document doc = ReadEscp(bytes);
    std::size_t printed = 0;
    for (const Page& page : doc.pages) {
      for (const auto& run : page.runs) {
        ASSERT_FALSE(run.text.empty());
        ASSERT_GE(run.x, 0);
        // The right end of a run may touch the paper's edge but not pass it, hence LE here and LT
        // for the line, which counts from 0.
        ASSERT_LE(run.x + run.width(), paper.line_width);
        ASSERT_GE(run.line, 0);
        ASSERT_LT(run.line, paper.lines_per_page);
        printed += run.text.size();
      }
    }
    // A printed character comes from one input byte, so the output cannot hold more text than the
    // input. The same bound on pages catches a reader that makes pages without consuming input.
    ASSERT_LE(printed, bytes.size());
    ASSERT_LE(doc.pages.size(), bytes.size());
  }
}

}  // namespace
}  // namespace ddz::escp

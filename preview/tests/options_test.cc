/*
 * Turns lists of arguments, and in one test values from the environment, into an Options value and
 * checks the paper geometry, label settings and refusals that result. Accepted command lines
 * mostly go through the Parse helper, which makes a refusal a test failure. Refusals and
 * environment values call ParseOptions directly, since they need the empty result or the third
 * argument. The tests share no state, so each starts from the defaults.
 */
#include "preview/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ddz::preview {
namespace {

Options Parse(const std::vector<std::string>& args) {
  std::string error;
  // A refusal is recorded but does not stop the test: value_or then hands back default Options, so
  // the checks that follow compare against defaults instead of reading an empty result.
  const auto options = ParseOptions(args, error);
  EXPECT_TRUE(options) << error;
  return options.value_or(Options{});
}

TEST(OptionsTest, DefaultsAreContinuousPaperFromStandardInput) {
  const Options options = Parse({});
  EXPECT_EQ(options.input, "-");
  EXPECT_EQ(options.output, ".");
  EXPECT_EQ(options.geometry.dpi, 180);
  EXPECT_EQ(options.geometry.paper_width, 8.5);
  EXPECT_EQ(options.geometry.paper_height, 12);
  EXPECT_EQ(options.geometry.lines_per_page, 72);
}

TEST(OptionsTest, FileAndDirectory) {
  const Options options = Parse({"LPT1.PRN", "-o", "out/"});
  EXPECT_EQ(options.input, "LPT1.PRN");
  EXPECT_EQ(options.output, "out/");
}

TEST(OptionsTest, A4SheetsKeepTheirLengthWhateverTheLines) {
  const Options a4 = Parse({"--a4"});
  EXPECT_DOUBLE_EQ(a4.geometry.paper_width, 8.27);
  EXPECT_DOUBLE_EQ(a4.geometry.paper_height, 11.69);
  EXPECT_EQ(a4.geometry.lines_per_page, 70);
  // The line count comes before --a4 here, so choosing A4 afterwards must not put 70 back in place
  // of the 68 asked for.
  const Options a4_68 = Parse({"--lines", "68", "--a4"});
  EXPECT_EQ(a4_68.geometry.lines_per_page, 68);
  EXPECT_DOUBLE_EQ(a4_68.geometry.paper_height, 11.69);
}

TEST(OptionsTest, LinesSetTheLengthOfContinuousPaper) {
  // Lines are 1/6 inch high, so 66 lines make 66 / 6 = 11 inches. The width is written with a
  // decimal comma and must still read as 9.5.
  const Options options = Parse({"--lines", "66", "--width", "9,5"});
  EXPECT_EQ(options.geometry.lines_per_page, 66);
  EXPECT_DOUBLE_EQ(options.geometry.paper_height, 11);
  EXPECT_DOUBLE_EQ(options.geometry.paper_width, 9.5);
  EXPECT_EQ(Parse({"--dpi", "300"}).geometry.dpi, 300);
}

TEST(OptionsTest, WrongArgumentsAreRefusedWithAReason) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--lines", "0"},
                                             {"--lines", "7x"},
                                             {"--width", "abc"},
                                             {"--dpi", "5000"},
                                             {"-o"},
                                             {"--frobnicate"},
                                             {"a.prn", "b.prn"},
                                             {"--a4", "--lines", "71"},
                                             {"--pdf", ""},
                                             {"--label-lines", "-3"},
                                             {"--offset", "3"},
                                             {"--offset", "1,2,3"},
                                             {"--skip", "x"},
                                             {"--outline"}}) {
    std::string error;
    // The first argument labels a failure, so every list in the table needs at least one element.
    EXPECT_FALSE(ParseOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

TEST(OptionsTest, SheetOptions) {
  // In --offset the comma separates x from y, so its fractions are written with a point, unlike
  // the 9,5 that --width accepts.
  const Options options =
      Parse({"--pdf", "-", "--sheet", "Avery 7664", "--offset", "1.5,-2",
             "--skip", "3", "--outline", "--label-lines", "11"});
  EXPECT_EQ(options.pdf, "-");
  ASSERT_TRUE(options.sheet);
  EXPECT_EQ(options.sheet->name, "Avery 7664");
  EXPECT_DOUBLE_EQ(options.sheet->offset_x, 1.5);
  EXPECT_DOUBLE_EQ(options.sheet->offset_y, -2);
  EXPECT_EQ(options.sheet->skip, 3);
  EXPECT_TRUE(options.sheet->outline);
  EXPECT_EQ(options.label_lines, 11);
  // The offset precedes the sheet it belongs to and must still reach it.
  EXPECT_EQ(Parse({"--offset", "0.5,2", "--sheet", "x"}).sheet->offset_x, 0.5);
}

TEST(OptionsTest, TheEnvironmentSetsPaperAndLabelLines) {
  struct Case {
    const char* paper;
    double width;
    double height;
    int lines;
  };
  // A null and an empty paper both mean the default. Letter holds 11 × 6 = 66 lines; A4 gives
  // 11.69 × 6 = 70.14, of which 70 are whole.
  const Case cases[] = {{nullptr, 8.5, 12, 72},
                        {"", 8.5, 12, 72},
                        {"a4", 8.27, 11.69, 70},
                        {"A4", 8.27, 11.69, 70},
                        {"letter", 8.5, 11, 66}};
  for (const Case& c : cases) {
    std::string error;
    const auto options =
        ParseOptions({}, error, {.paper = c.paper, .label_lines = "14"});
    ASSERT_TRUE(options) << error;
    EXPECT_DOUBLE_EQ(options->geometry.paper_width, c.width);
    EXPECT_DOUBLE_EQ(options->geometry.paper_height, c.height);
    EXPECT_EQ(options->geometry.lines_per_page, c.lines);
    EXPECT_EQ(options->label_lines, 14);
  }
  // The command line wins over the environment.
  std::string error;
  EXPECT_EQ(ParseOptions({"--label-lines", "9"}, error, {.label_lines = "14"})
                ->label_lines,
            9);
  EXPECT_FALSE(ParseOptions({}, error, {.paper = "a3"}));
  EXPECT_FALSE(ParseOptions({}, error, {.label_lines = "viele"}));
}

}  // namespace
}  // namespace ddz::preview

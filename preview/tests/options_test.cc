#include "preview/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ddz::preview {
namespace {

Options Parse(const std::vector<std::string>& args) {
  std::string error;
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
  const Options a4_68 = Parse({"--lines", "68", "--a4"});
  EXPECT_EQ(a4_68.geometry.lines_per_page, 68);
  EXPECT_DOUBLE_EQ(a4_68.geometry.paper_height, 11.69);
}

TEST(OptionsTest, LinesSetTheLengthOfContinuousPaper) {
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
                                             {"a.prn", "b.prn"}}) {
    std::string error;
    EXPECT_FALSE(ParseOptions(args, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

}  // namespace
}  // namespace ddz::preview

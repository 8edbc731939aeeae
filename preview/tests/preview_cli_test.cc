// dororedidiz-preview as a user and a print command run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "preview/tests/temp_dir_test_base.h"

namespace ddz::preview {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Takes the four bytes highest first: 00 00 05 FA gives 5 x 256 + 250 = 1530. Without the cast a
// byte of 80h or more could be negative as a char and would set all the bits above it. The caller
// sees to it that four bytes are there.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// The unit starts at -1 so that a PNG without a pHYs chunk differs from one that states unit 0.
struct PngFacts {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t pixels_per_metre = 0;
  int unit = -1;
};

// Walks the chunks behind the signature: four bytes of length, four of type, the data, four of
// checksum. The checksums are not verified.
PngFacts ReadPngFacts(const std::string& bytes) {
  PngFacts facts;
  // A missing page file arrives here as an empty string and returns the zeros, so the size
  // expectations fail instead of the reader running past the end.
  if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return facts;
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint32_t length = BigEndian(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (type == "IHDR") {
      facts.width = BigEndian(bytes, at + 8);
      facts.height = BigEndian(bytes, at + 12);
    } else if (type == "pHYs") {
      // The data begin at 8 with the horizontal and the vertical density, four bytes each, so the
      // unit byte is at 8 + 8 = 16. Only the horizontal density is kept.
      facts.pixels_per_metre = BigEndian(bytes, at + 8);
      facts.unit = static_cast<unsigned char>(bytes[at + 16]);
    }
    // The length counts the data alone; 12 is length, type and checksum. An IHDR of 13 data bytes
    // at 8 leads to the next chunk at 8 + 25 = 33.
    at += 12 + length;
  }
  return facts;
}

class PreviewCliTest : public TempDirTest {
 protected:
  void Put(const std::string& name, const std::string& bytes) {
    TempDirTest::Put(dir_ / name, bytes);
  }

  // Runs the program in the test's directory; its exit status.
  int Run(const std::string& arguments) {
    // The arguments stay unquoted so that the shell carries out a "< job1.prn" in them. Both
    // output files are overwritten by the next run, so a test reads them before it.
    const std::string command = "cd '" + dir_.string() + "' && '" +
                                DDZ_PREVIEW_BINARY "' " + arguments +
                                " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // A program ended by a signal has no exit status; -1 matches none of the expected ones.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(PreviewCliTest, FileToPagesAtTrueSize) {
  Put("LPT1.PRN", "Seite 1\r\n\fSeite 2\r\n");
  ASSERT_EQ(Run("LPT1.PRN -o out/"), 0) << Get(dir_ / "err.txt");
  const PngFacts page = ReadPngFacts(Get(dir_ / "out" / "page-001.png"));
  EXPECT_EQ(page.width, 1530u);   // 8.5 in at 180 dpi
  EXPECT_EQ(page.height, 2160u);  // 12 in
  // 180 / 0.0254 = 7086.6, rounded to the nearest whole number.
  EXPECT_EQ(page.pixels_per_metre, 7087u);
  EXPECT_EQ(page.unit, 1) << "pixels per metre";
  EXPECT_TRUE(fs::exists(dir_ / "out" / "page-002.png"));
  EXPECT_FALSE(fs::exists(dir_ / "out" / "page-003.png"));
  EXPECT_EQ(Get(dir_ / "out.txt"), "out/page-001.png\nout/page-002.png\n");
  EXPECT_EQ(Get(dir_ / "err.txt"), "");
}

// Standard input is read both without a file name and with "-". The first job makes page 1, and
// the second goes on with 2 and 3 instead of overwriting it.
TEST_F(PreviewCliTest, AsAPrintCommandEveryJobNumbersOn) {
  Put("job1.prn", "Job 1\r\n");
  Put("job2.prn", "Job 2\r\n\fJob 2, Seite 2");
  ASSERT_EQ(Run("-o pages < job1.prn"), 0) << Get(dir_ / "err.txt");
  ASSERT_EQ(Run("-o pages - < job2.prn"), 0) << Get(dir_ / "err.txt");
  for (const char* name : {"page-001.png", "page-002.png", "page-003.png"}) {
    EXPECT_TRUE(fs::exists(dir_ / "pages" / name)) << name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "pages" / "page-004.png"));
}

// A4 is 210 x 297 mm: at 100 dpi 826.8 x 1169.3 pixels, rounded to 827 x 1169. Without -o the
// pages land in the working directory.
TEST_F(PreviewCliTest, A4AndResolutionOptions) {
  Put("a.prn", "A");
  ASSERT_EQ(Run("--a4 --dpi 100 a.prn"), 0) << Get(dir_ / "err.txt");
  const PngFacts page = ReadPngFacts(Get(dir_ / "page-001.png"));
  EXPECT_EQ(page.width, 827u);
  EXPECT_EQ(page.height, 1169u);
  EXPECT_EQ(page.pixels_per_metre, 3937u);
}

// The literals are split because a hex escape takes every hex digit behind it: "\x1b3" would be
// one escape. The total of 3 counts occurrences, two of ESC "3" and one of 01h; the 18h behind
// each ESC "3" is not reported by itself.
TEST_F(PreviewCliTest, UnknownCodesAreReportedOnceAndSkipped) {
  Put("a.prn",
      "\x1b"
      "3\x18"
      "A\x1b"
      "3\x18"
      "B\x01"
      "C"s);
  ASSERT_EQ(Run("a.prn"), 0);
  EXPECT_EQ(Get(dir_ / "err.txt"),
            "dororedidiz-preview: 3 unbekannte Steuercodes übersprungen: "
            "ESC \"3\" (2x), 01h\n");
  EXPECT_TRUE(fs::exists(dir_ / "page-001.png"));
  Put("b.prn", "\x01X"s);
  ASSERT_EQ(Run("b.prn"), 0);
  EXPECT_EQ(Get(dir_ / "err.txt"),
            "dororedidiz-preview: 1 unbekannter Steuercode übersprungen: "
            "01h\n");
}

// A reset and a line end leave nothing to print, which counts as success.
TEST_F(PreviewCliTest, EmptyJobMakesNoPage) {
  Put("empty.prn", "\x1b@\r\n");
  EXPECT_EQ(Run("empty.prn -o out"), 0);
  EXPECT_FALSE(fs::exists(dir_ / "out" / "page-001.png"));
}

// A job that cannot be read or written ends with 1, wrong use with 2.
TEST_F(PreviewCliTest, FailuresEndWithAMessageAndTheirStatus) {
  EXPECT_EQ(Run("missing.prn"), 1);
  EXPECT_NE(Get(dir_ / "err.txt").find("missing.prn"), std::string::npos);
  EXPECT_EQ(Run("--lines 0"), 2);
  EXPECT_NE(Get(dir_ / "err.txt").find("--help"), std::string::npos);
  Put("a.prn", "A");
  // An ordinary file stands where the output directory would have to be.
  Put("blocked", "");
  EXPECT_EQ(Run("a.prn -o blocked"), 1);
  // A directory opens but cannot be read, as a file or as standard input.
  fs::create_directory(dir_ / "folder");
  EXPECT_EQ(Run("folder"), 1);
  EXPECT_NE(Get(dir_ / "err.txt").find("folder kann nicht gelesen werden"),
            std::string::npos);
  EXPECT_EQ(Run("- < folder"), 1);
}

TEST_F(PreviewCliTest, HelpNamesTheOptions) {
  ASSERT_EQ(Run("--help"), 0);
  const std::string help = Get(dir_ / "out.txt");
  for (const char* option :
       {"-o", "--a4", "--width", "--lines", "--dpi", "--pdf", "--sheet",
        "--sheets", "--templates", "--label-lines", "--offset", "--outline",
        "--skip", "--lp"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

// The settings of the preview are named in the README's table, in --help
// and in both manual pages.
TEST_F(PreviewCliTest, SettingsAreNamedEverywhere) {
  ASSERT_EQ(Run("--help"), 0);
  const std::string help = Get(dir_ / "out.txt");
  const fs::path source(DDZ_SOURCE_DIR);
  const std::string readme = Get(source / "README.md");
  for (const std::string variable :
       {"DOROREDIDIZ_PAPER", "DOROREDIDIZ_LABEL_LINES"}) {
    // The bars and backticks ask for a table cell of its own; a mention in running text would not
    // do.
    EXPECT_NE(readme.find("| `" + variable + "` |"), std::string::npos)
        << variable;
    EXPECT_NE(help.find(variable), std::string::npos) << variable;
    for (const char* page : {"dororedidiz.1", "dororedidiz-preview.1"}) {
      EXPECT_NE(Get(source / "doc" / page).find(variable), std::string::npos)
          << variable << " in " << page;
    }
  }
}

}  // namespace
}  // namespace ddz::preview

/*
 * Drives the help window through ShowHelp on an 80 by 25 screen, then checks the help file in the
 * source data directory against the limits that window sets. Each window test writes its own
 * HILFED.ata and opens a context through Show. With no key scripted the call ends in
 * ScriptExhausted and leaves the window up to be inspected; with a key or click it returns and the
 * old screen is back. The later tests pass the shipped lines through HelpLines, without a screen.
 */
#include "app/help.h"

#include <fstream>
#include <map>
#include <sstream>

#include "os/cp437.h"
#include "os/runtime_error.h"
#include "os/testing/dos_files_testing.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

// Help with no fallback directories: only the working directory's file.
class HelpTest : public ScreenTest {
 protected:
  HelpTest() { SetDataDirectories(s().machine.files(), {}); }

  // A screen of varied characters and colours, shadow areas included.
  void FillScreen() {
    // The pattern differs from cell to cell, so a cell restored from the wrong place shows up. Row
    // 4, column 8 gets colour 12 on 4 and the letter at (28 + 8) % 26 = 10, a K.
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        s().Color((row + col) % 16, row % 8);
        s().PrintAt(
            row, col,
            std::string(1, static_cast<char>('A' + (row * 7 + col) % 26)));
      }
    }
  }
  void Show(const std::string& context) { ShowHelp(s(), context, 7, 1, 14); }
};

// A line belongs to a context when it starts with it, letter case included, so "Drucker" and
// "Druck-dritte" count while "druck" does not. The context and one more character are cut off:
// "Drucker zweite Zeile" loses six characters and begins with "r".
TEST_F(HelpTest, ThreeLinesOfDruck) {
  WriteFile(
      "HILFED.ata",
      "Druck Erste Zeile\r\nHaupt nicht diese\r\nDrucker zweite Zeile\r\n"
      "Disk auch nicht\r\nDruck-dritte Zeile\r\ndruck klein geschrieben\r\n");
  FillScreen();
  EXPECT_THROW(Show("Druck"), ScriptExhausted);
  EXPECT_EQ(Text(3, 5, 1), "╔");
  EXPECT_EQ(Text(7, 5, 1), "╚");
  EXPECT_EQ(Text(7, 75, 1), "╝");
  EXPECT_TRUE(ColoursAre(3, 5, 71, 14, 1));
  EXPECT_EQ(Text(4, 8, 12), "Erste Zeile ");
  EXPECT_EQ(Text(5, 8, 15), "r zweite Zeile ");  // one character skipped
  EXPECT_EQ(Text(6, 8, 13), "dritte Zeile ");
  EXPECT_TRUE(ColoursAre(4, 8, 11, 7, 1));
  EXPECT_EQ(Text(7, 25, 32), "    Weiter mit einer Taste.     ");
  EXPECT_TRUE(ColoursAre(7, 25, 32, 14, 1));
  EXPECT_TRUE(ColoursAre(8, 7, 71, 8, 0));  // the shadow below
}

TEST_F(HelpTest, ScreenIsRestoredExactlyAfterAKeyOrClick) {
  WriteFile("HILFED.ata", "Hilfs eins\r\nHilfs zwei\r\n");
  FillScreen();
  s().Color(3, 5);
  const auto before = screen().Cells();
  // The cells are copied before the window opens, for comparison after each of the two calls.
  const std::vector<Cell> cells(before.begin(), before.end());
  Keys({"ESC"});
  Show("Hilfs");
  EXPECT_TRUE(std::equal(cells.begin(), cells.end(), screen().Cells().begin()));
  Click(10, 10);
  Show("Hilfs");
  EXPECT_TRUE(std::equal(cells.begin(), cells.end(), screen().Cells().begin()));
  // 80 x 25 cells at two bytes each take 4000 of these bytes.
  EXPECT_EQ(ReadFile("Bild.0").size(), 4007u);
}

// The top border is in row 3 and n lines put the bottom border in row 4 + n: row 4 here for none,
// row 7 for three, row 24 for twenty.
TEST_F(HelpTest, ContextWithoutLinesShowsOnlyTheFrame) {
  WriteFile("HILFED.ata", "Haupt x\r\n");
  EXPECT_THROW(Show("SFile"), ScriptExhausted);
  EXPECT_EQ(Text(3, 5, 1), "╔");
  EXPECT_EQ(Text(4, 5, 1), "╚");
  EXPECT_EQ(Text(4, 25, 32), "    Weiter mit einer Taste.     ");
}

TEST_F(HelpTest, TwentyLinesFitTheTwentyFirstIsError9) {
  std::string twenty;
  for (int i = 1; i <= 20; ++i)
    twenty += "EtDef1 Zeile " + std::to_string(i) + "\r\n";
  WriteFile("HILFED.ata", twenty);
  EXPECT_THROW(Show("EtDef1"), ScriptExhausted);
  EXPECT_EQ(Text(23, 8, 8), "Zeile 20");
  EXPECT_EQ(Text(24, 5, 1), "╚");
  EXPECT_EQ(Text(24, 25, 8), "    Weit");
  WriteFile("HILFED.ata", twenty + "EtDef1 Zeile 21\r\n");
  // The key lets a call that does show the page return, so that ErrorNumberOf would give 0 and the
  // comparison would fail.
  Keys({"CR"});
  EXPECT_EQ(ErrorNumberOf([&] { Show("EtDef1"); }), err::kSubscriptOutOfRange);
}

TEST_F(HelpTest, MissingHelpFileIsError53) {
  Keys({"CR"});
  EXPECT_EQ(ErrorNumberOf([&] { Show("Haupt"); }), err::kFileNotFound);
}

TEST_F(HelpTest, FallbackDirectoryServesWhenTheWorkingDirectoryHasNone) {
  const auto data = work_dir_.parent_path() / "data";
  std::filesystem::create_directories(data);
  std::ofstream(data / "HILFED.ata", std::ios::binary)
      << "Haupt aus dem Datenordner\r\n";
  // The first directory does not exist; the search has to pass over it and go on to the next.
  SetDataDirectories(s().machine.files(),
                     {work_dir_.parent_path() / "fehlt", data});
  EXPECT_THROW(Show("Haupt"), ScriptExhausted);
  EXPECT_EQ(Text(4, 8, 19), "aus dem Datenordner");
  // The working directory's file, in whatever letter case, comes first.
  WriteFile("hilfed.ATA", "Haupt aus dem Arbeitsordner\r\n");
  EXPECT_THROW(Show("Haupt"), ScriptExhausted);
  EXPECT_EQ(Text(4, 8, 21), "aus dem Arbeitsordner");
}

// The lines of the help file this program ships, without their CR LF.
std::vector<std::string> ShippedHelpLines() {
  std::ifstream in(std::filesystem::path(DDZ_SOURCE_DATA_DIR) / "HILFED.ata",
                   std::ios::binary);
  // The ASSERT macros return without a value, so a function with a result has to use EXPECT and
  // carry on.
  EXPECT_TRUE(in);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string bytes = buffer.str();
  EXPECT_TRUE(bytes.ends_with("\r\n"));
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t lf = bytes.find('\n'); lf != std::string::npos;
       lf = bytes.find('\n', start)) {
    EXPECT_GT(lf, start) << "empty line or a lone LF at byte " << lf;
    EXPECT_EQ(bytes[lf - 1], '\r') << "a lone LF at byte " << lf;
    // EXPECT_GT does not stop the loop. For an empty stretch the length lf - 1 - start would wrap
    // round to a huge unsigned number.
    if (lf <= start) break;
    lines.push_back(bytes.substr(start, lf - 1 - start));
    start = lf + 1;
  }
  return lines;
}

TEST(ShippedHelpFile, FitsTheViewer) {
  const std::vector<std::string> lines = ShippedHelpLines();
  ASSERT_FALSE(lines.empty());
  const std::vector<std::string> contexts = {"Haupt", "Datei", "Disk",  "Druck",
                                             "Hilfs", "SFile", "EtDef1"};
  for (const std::string& context : contexts) {
    std::vector<std::string> page;
    // HelpLines raises an error for a page with more lines than fit, so 0 here means at most
    // twenty.
    ASSERT_EQ(ErrorNumberOf([&] { page = HelpLines(lines, context); }), 0)
        << context;
    EXPECT_GE(page.size(), 5u) << context;
    for (const std::string& text : page) {
      // Text starts in column 8, so 67 characters end in column 74, just before the right border
      // in column 75.
      EXPECT_LE(text.size(), 67u) << context << ": " << Cp437ToUtf8(text);
      for (char c : text) {
        // Control codes would move the cursor; 18h and 19h are the arrows
        // of the key hints.
        const auto code = static_cast<unsigned char>(c);
        // Without the cast, umlauts above 7Fh would be negative where char is signed and would
        // fail the comparison.
        EXPECT_TRUE(code >= 0x20 || code == 0x18 || code == 0x19)
            << context << ": code " << int{code};
      }
      // An umlaut saved as UTF-8 shows as two box characters.
      EXPECT_EQ(text.find("\xC3"), std::string::npos)
          << context << ": " << Cp437ToUtf8(text);
    }
  }
  // Every line is shown by exactly one context.
  for (const std::string& line : lines) {
    // No owner means that none of these contexts shows the line; two would mean that one context
    // is the beginning of another.
    int owners = 0;
    for (const std::string& context : contexts)
      owners += line.starts_with(context);
    EXPECT_EQ(owners, 1) << Cp437ToUtf8(line);
  }
}

// Label printing asks for frame and print quality, and checks the printer,
// at the first print of a visit only; later labels print at once.
TEST(ShippedHelpFile, PrintMenuTellsWhatTheFirstLabelPrintAsks) {
  std::string page;
  for (const std::string& line : HelpLines(ShippedHelpLines(), "Druck")) {
    page += Cp437ToUtf8(line) + "\n";
  }
  EXPECT_NE(page.find("Der erste Druck fragt nach Rahmen und Schrift"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("Vor jedem Druck wird geprüft, ob der Drucker bereit "
                      "ist.\n"),
            std::string::npos)
      << page;
}

}  // namespace
}  // namespace ddz

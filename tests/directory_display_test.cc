// The directory display: drive prompt, counts, the bracketed
// subdirectories before the files, and the pager that never runs past one
// row after the last name.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/runtime_error.h"
#include "support/screen_test.h"
#include "utilities/commands.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

std::string Trim(const std::string& text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

class DirectoryDisplayTest : public ScreenTest {
 protected:
  void Fill(const fs::path& dir, int subdirectories, int files) {
    for (int i = 1; i <= subdirectories; ++i)
      fs::create_directory(dir / ("DIR" + std::to_string(i)));
    for (int i = 1; i <= files; ++i)
      std::ofstream(dir / ("FILE" + std::to_string(i) + ".TXT")) << "x";
  }
  // The page after the drive "a", a key at the insert prompt and the moves;
  // the display then waits for the next move.
  Names PageAfter(std::initializer_list<std::string_view> moves) {
    Keys({"a", "CR"});
    Keys(moves);
    EXPECT_THROW(ShowDirectory(s()), ScriptExhausted);
    return Shown();
  }
  // The eight name rows of the page (an empty row as "").
  Names Shown() const {
    Names names;
    for (int row = 8; row <= 15; ++row)
      names.push_back(Trim(Text(row, 12, 13)));
    return names;
  }
  std::string LastEntryNote() const { return Text(16, 27, 15); }
};

TEST_F(DirectoryDisplayTest, EmptyDriveShowsZeroCountsAndTheLastEntryNote) {
  const Names page = PageAfter({});
  EXPECT_EQ(page, Names(8, ""));
  EXPECT_EQ(Text(7, 35, 20), "Inhaltsverzeinis von");
  EXPECT_EQ(Text(8, 35, 12), "Laufwerk  A:");
  EXPECT_EQ(Text(10, 35, 13), " 0  SUBDIR(s)");
  EXPECT_EQ(Text(11, 35, 17), " 0  Dateieinträge");
  EXPECT_TRUE(ColoursAre(10, 35, 13, s().pal.yellow, s().pal.blue));
  EXPECT_EQ(LastEntryNote(), "Letzter Eintrag");
  EXPECT_TRUE(ColoursAre(16, 27, 15, s().pal.bright_white, s().pal.red));
  EXPECT_EQ(Text(17, 10, 12), "< DOWN > Vor");
  EXPECT_EQ(Text(17, 46, 13), "< UP > Zurück");
}

TEST_F(DirectoryDisplayTest,
       SubdirectoriesComeFirstAndTheLastPageIsPulledBack) {
  Fill(drive_a_, 3, 10);
  const Names first = PageAfter({});
  EXPECT_EQ(Text(10, 35, 13), " 3  SUBDIR(s)");
  EXPECT_EQ(Text(11, 35, 18), " 10  Dateieinträge");
  EXPECT_EQ(LastEntryNote(), std::string(15, ' '));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(first[i].front(), '[') << first[i];
    EXPECT_EQ(first[i].back(), ']') << first[i];
  }
  for (int i = 3; i < 8; ++i)
    EXPECT_NE(first[i].find(".TXT"), std::string::npos);

  // Down shows slots 7 to 14: names 7 to 13 and one empty row.
  const Names second = PageAfter({"DOWN"});
  EXPECT_EQ(LastEntryNote(), "Letzter Eintrag");
  EXPECT_EQ(second[0], first[6]);
  EXPECT_EQ(second[1], first[7]);
  EXPECT_EQ(second[7], "");
  Names all(first.begin(), first.end());
  all.insert(all.end(), second.begin() + 2, second.begin() + 7);
  std::sort(all.begin(), all.end());
  Names expected = {"[DIR1]", "[DIR2]", "[DIR3]"};
  for (int i = 1; i <= 10; ++i)
    expected.push_back("FILE" + std::to_string(i) + ".TXT");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(all, expected);

  // Further down stays on the last page; up from there and up on the first
  // page show the first page.
  EXPECT_EQ(PageAfter({"DOWN", "DOWN"}), second);
  EXPECT_EQ(PageAfter({"DOWN", "DOWN", "UP"}), first);
  EXPECT_EQ(PageAfter({"UP"}), first);
}

TEST_F(DirectoryDisplayTest, InsideASubdirectoryTheParentComesFirst) {
  // C: mapped above the working directory makes it a subdirectory.
  DriveMap drives;
  drives.Map('C', work_dir_.parent_path());
  machine_ = std::make_unique<Machine>(backend_, clock_,
                                       DosFiles(work_dir_, drives), printer_);
  session_ = std::make_unique<Session>(*machine_);
  Fill(work_dir_, 1, 1);
  Keys({"c", "CR"});
  EXPECT_THROW(ShowDirectory(s()), ScriptExhausted);
  EXPECT_EQ(Text(8, 35, 12), "Laufwerk  C:");
  EXPECT_EQ(Text(10, 35, 13), " 2  SUBDIR(s)");
  EXPECT_EQ(Shown(),
            (Names{"[..]", "[DIR1]", "FILE1.TXT", "", "", "", "", ""}));
}

TEST_F(DirectoryDisplayTest, DrivePromptTakesABOrCAndEscEnds) {
  Keys({"x"});
  EXPECT_THROW(ShowDirectory(s()), ScriptExhausted);
  EXPECT_DOUBLE_EQ(clock_.slept, 2.0);  // the note's 2 seconds
  EXPECT_EQ(Text(12, 20, 25), std::string(25, ' '));
  EXPECT_EQ(Text(5, 20, 17), "D I R E C T O R Y");
  Keys({"b"});
  EXPECT_THROW(ShowDirectory(s()), ScriptExhausted);
  EXPECT_EQ(Text(8, 35, 3), " B ");
  EXPECT_EQ(Text(11, 16, 34), "Diskette in Laufwerk  B:  einlegen");
  EXPECT_EQ(Text(13, 16, 25), "und eine Taste betätigen ");
  for (auto keys : {std::initializer_list<std::string_view>{"ESC"},
                    std::initializer_list<std::string_view>{"a", "ESC"}}) {
    Keys(keys);
    ShowDirectory(s());
    EXPECT_EQ(backend_.Pending(), 0u);
  }
}

TEST_F(DirectoryDisplayTest, MoreNamesThanTheListsHoldAreError9) {
  struct Case {
    int subdirectories, files, error;
  };
  for (const Case& c :
       {Case{0, 151, err::kSubscriptOutOfRange},
        Case{121, 0, err::kSubscriptOutOfRange},
        Case{100, 71, err::kSubscriptOutOfRange}, Case{100, 70, 0}}) {
    SCOPED_TRACE(std::to_string(c.subdirectories) + " + " +
                 std::to_string(c.files));
    fs::remove_all(drive_a_);
    fs::create_directory(drive_a_);
    Fill(drive_a_, c.subdirectories, c.files);
    // The list is shown, or the error comes, after the insert prompt.
    Keys({"a", "CR"});
    EXPECT_EQ(ErrorNumberOf([&] {
                try {
                  ShowDirectory(s());
                } catch (const ScriptExhausted&) {
                }
              }),
              c.error);
  }
}

}  // namespace
}  // namespace ddz

// The file-catalogue screens put their "Bitte warten" notices on the
// terminal before the work they announce: when the notice is first shown,
// the file and the table are still as they were.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "filecat/commands.h"
#include "filecat_test_util.h"

namespace ddz {
namespace {

// Checks that a notice reaches the terminal before the work it announces. A test arms a probe with
// WhenShown, queues its keys and then calls the real screen function. The probe runs inside the
// backend's present callback, while that function is still under way, and copies the file or table
// state into a local of the test. Afterwards the test compares this copy with the state the
// finished call left behind.
class WaitNoticeTest : public ScreenTest {
 protected:
  WaitNoticeTest() { WriteFile("TEST.KAT", kBytes); }
  // Calls look when the screen first shows the texts at their places.
  struct Shown {
    int row;
    int col;
    int cells;
    std::string text;
  };
  void WhenShown(std::vector<Shown> texts, std::function<void()> look) {
    seen_ = false;
    // The texts and the probe are captured by value because the callback runs after WhenShown has
    // returned.
    backend_.on_present = [=, this](const CellScreen&) {
      // All texts must stand in the same frame; one mismatch leaves the probe waiting for a later
      // present.
      for (const Shown& t : texts) {
        if (Text(t.row, t.col, t.cells) != t.text) return;
      }
      // Only the first match counts: a later frame still showing the notice would overwrite the
      // captured state with a newer one.
      if (!seen_) look();
      seen_ = true;
    };
  }
  // A slot counts as empty when it has no characters or only blanks.
  bool TableEmpty() const {
    return std::all_of(
        state_.file_entry_table.begin(), state_.file_entry_table.end(),
        [](const std::string& slot) {
          return slot.find_first_not_of(' ') == std::string::npos;
        });
  }
  const std::vector<std::string> kEntries = {FileEntry("ZZ", "B", "TXT", "1"),
                                             FileEntry("AA", "A", "TXT", "2")};
  // Must stay declared below kEntries, since members are initialised in declaration order.
  const std::string kBytes = CrLfLines(kEntries);
  FileCatalogueState state_;
  bool seen_ = false;
};

TEST_F(WaitNoticeTest, SortIsAnnouncedBeforeTheFileIsRewritten) {
  std::string file_then;
  WhenShown({{11, 30, 16, "SORTIERUNG LÄUFT"}},
            [&] { file_then = ReadFile("TEST.KAT"); });
  Keys({"CR"});
  SortFileCatalogue(s(), state_);
  EXPECT_TRUE(seen_);
  EXPECT_EQ(file_then, kBytes);
  EXPECT_NE(ReadFile("TEST.KAT"), kBytes);
}

TEST_F(WaitNoticeTest, DeletionIsAnnouncedBeforeTheFileIsRewritten) {
  std::string file_then;
  WhenShown({{12, 30, 24, "Einträge werden gelöscht"}},
            [&] { file_then = ReadFile("TEST.KAT"); });
  Keys({"CR", "DOWN", "CR"});
  Type("ZZ");
  Keys({"CR", "F3", "x", "x"});
  SearchFileCatalogue(s(), state_,
                      [](Session&, const std::string&, int, int, int) {});
  EXPECT_TRUE(seen_);
  EXPECT_EQ(file_then, kBytes);
  // The remaining entry has 47 characters, so SlotLines adds 3 blanks before CR LF.
  EXPECT_EQ(ReadFile("TEST.KAT"), SlotLines({kEntries[1]}));
}

TEST_F(WaitNoticeTest, LoadingAndSearchingAreAnnouncedBeforeTheyRun) {
  bool empty_then = false;
  // The file list shows the same notice first; this one is the output's.
  WhenShown({{4, 31, 19, " BILDSCHIRMAUSGABE "},
             {11, 25, 26, "Bitte warten, ich lade !!!"}},
            [&] { empty_then = TableEmpty(); });
  Keys({"CR", "ESC"});
  ShowFileCatalogue(s(), state_);
  EXPECT_TRUE(seen_ && empty_then);

  // Reset so that the first half's result cannot satisfy the second check.
  empty_then = false;
  WhenShown({{9, 20, 27, "Bitte warten, ich suche !!!"}},
            [&] { empty_then = TableEmpty(); });
  Keys({"CR", "CR"});
  Type("A");
  Keys({"CR", "ESC"});
  SearchFileCatalogue(s(), state_,
                      [](Session&, const std::string&, int, int, int) {});
  EXPECT_TRUE(seen_ && empty_then);
}

TEST_F(WaitNoticeTest, ReadInIsAnnouncedBeforeTheNewFileIsMade) {
  // Starts as true so that a probe that never ran cannot pass for a missing file.
  bool existed_then = true;
  WhenShown({{11, 25, 29, "Bitte warten, ich arbeite !!!"}},
            [&] { existed_then = FileExists("neu.KAT"); });
  Keys({"F10"});
  Type("neu");
  Keys({"CR", "ESC"});
  ReadInDirectories(s(), state_);
  EXPECT_TRUE(seen_);
  EXPECT_FALSE(existed_then);
  EXPECT_TRUE(FileExists("neu.KAT"));
}

}  // namespace
}  // namespace ddz

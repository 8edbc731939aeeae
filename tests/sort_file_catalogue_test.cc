// "Dateien Sortieren": the file rewritten in the order of its entries, the
// letters a to z taken as capitals, with the order of equal keys that the
// quicksort's own steps give.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "filecat/commands.h"
#include "filecat/entry_sort.h"
#include "filecat_test_util.h"
#include "os/cp437.h"

namespace ddz {
namespace {

class SortFileCatalogueTest : public ScreenTest {
 protected:
  void Sort() { SortFileCatalogue(s(), state_); }
  FileCatalogueState state_;
};

TEST_F(SortFileCatalogueTest, SortsByTheWholeEntryIgnoringTheCaseOfAToZ) {
  const std::string lower = FileEntry("disk1", "A", "TXT", "1");
  const std::string upper = FileEntry("DISK1", "A", "TXT", "1");
  const std::string umlaut = FileEntry("ÄRGER"_cp, "X", "TXT", "1");
  const std::string longer = FileEntry("ABC", "Y", "TXT", "1");
  const std::string shorter = FileEntry("AB", "Z", "TXT", "1");
  WriteFile("TEST.KAT", CrLfLines({lower, umlaut, upper, longer, shorter}));
  Keys({"CR"});
  Sort();
  // AB before ABC (the padding blank comes first), Ä after every letter;
  // the two entries with equal keys change places, as the partitioning
  // around the middle entry leaves them.
  EXPECT_EQ(ReadFile("TEST.KAT"),
            SlotLines({shorter, longer, upper, lower, umlaut}));
  EXPECT_EQ(Text(11, 30, 16), "SORTIERUNG LÄUFT");
  EXPECT_EQ(Text(12, 23, 32), "Es werden  5  Einträge sortiert.");
  EXPECT_FALSE(FileExists("KATALOG.TMP"));
}

TEST_F(SortFileCatalogueTest, OneEntryLeavesTheFileUntouched) {
  const std::string bytes = FileEntry("D", "A", "TXT", "1") + "\r\n";
  WriteFile("TEST.KAT", bytes);
  Keys({"CR"});
  Sort();
  EXPECT_EQ(ReadFile("TEST.KAT"), bytes);
  EXPECT_EQ(Text(12, 23, 32), "Es werden  1  Einträge sortiert.");
}

TEST_F(SortFileCatalogueTest, CancelledChoiceSortsNothing) {
  const std::string bytes = CrLfLines({"B", "A"});
  WriteFile("TEST.KAT", bytes);
  Keys({"ESC"});
  Sort();
  EXPECT_EQ(ReadFile("TEST.KAT"), bytes);
}

TEST(SortEntrySlotsTest, EveryCatalogueSizeEndsInKeyOrder) {
  std::mt19937 random(7);
  for (int n = 0; n <= 150; ++n) {
    std::vector<std::string> slots(1);
    for (int k = 1; k <= n; ++k) {
      std::string entry = "D" + std::to_string(random() % 20) + "/";
      // Small letters, capitals, umlauts and a control code.
      for (char c : {'a', 'A', '\x8E', '\x10'}) {
        if (random() % 3 == 0) entry += c;
      }
      slots.push_back(entry);
    }
    SortEntrySlots(slots, n);
    std::vector<std::string> keys;
    for (int k = 1; k <= n; ++k) keys.push_back(SortKey(slots[k]));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(),
                               [](const std::string& a, const std::string& b) {
                                 return std::lexicographical_compare(
                                     a.begin(), a.end(), b.begin(), b.end(),
                                     [](char x, char y) {
                                       return static_cast<unsigned char>(x) <
                                              static_cast<unsigned char>(y);
                                     });
                               }))
        << n;
  }
}

TEST(SortEntrySlotsTest, ControlCodeInFrontDoesNotRunOffTheTable) {
  // The pivot is slot 1; the downward scan passes slot 2 and looks at
  // slot 0, below every entry, where it has to stop.
  std::vector<std::string> slots = {"",
                                    "\x10"
                                    "A",
                                    "\x10"
                                    "B"};
  SortEntrySlots(slots, 2);
  EXPECT_EQ(slots, (std::vector<std::string>{"",
                                             "\x10"
                                             "A",
                                             "\x10"
                                             "B"}));
}

}  // namespace
}  // namespace ddz

// "Dateien Ausgabe": the pager over a file catalogue and its printout.
#include <string>
#include <vector>

#include "filecat/commands.h"
#include "filecat_test_util.h"

namespace ddz {
namespace {

// The number in a name tells which entry it is: element 0 holds F1, element n - 1 holds F<n>.
std::vector<std::string> Numbered(int n) {
  std::vector<std::string> entries;
  for (int k = 1; k <= n; ++k) {
    entries.push_back(FileEntry("DISK", "F" + std::to_string(k), "TXT", "10"));
  }
  return entries;
}

// With state_ in the fixture a test can still look at the table after Show() has thrown.
class ShowFileCatalogueTest : public ScreenTest {
 protected:
  void Show() { ShowFileCatalogue(s(), state_); }
  // The slot shown on a row of the page, cut back to the entry.
  std::string ShownEntry(int row) {
    // A blank row comes out as "": find_last_not_of gives npos, npos + 1 wraps to 0, and erase(0)
    // removes the whole text.
    std::string text = Text(row, 15, 50);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  FileCatalogueState state_;
};

struct PagingCase {
  const char* name;
  int entries;
  std::vector<std::string> keys;  // after choosing the file
  // Counted from 1, like the numbers in the entry names.
  int first_shown;
  bool last_page;
};

class PagerArithmeticTest : public ShowFileCatalogueTest,
                            public ::testing::WithParamInterface<PagingCase> {};

TEST_P(PagerArithmeticTest, ShowsTenSlotsFromTheFirstOfThePage) {
  const PagingCase& c = GetParam();
  WriteFile("TEST.KAT", CrLfLines(Numbered(c.entries)));
  Keys({"CR"});
  for (const std::string& key : c.keys) Keys({key});
  // No key in the script ends the pager, so the script runs out while the page waits, and the last
  // page drawn stays on the screen for the checks.
  EXPECT_THROW(Show(), ScriptExhausted);
  const std::vector<std::string> entries = Numbered(c.entries);
  for (int i = 0; i < 10; ++i) {
    const int k = c.first_shown + i;
    SCOPED_TRACE(k);
    // k counts from 1, the vector from 0. Past the last entry a row must be blank: with 3 entries,
    // rows 9 to 15.
    EXPECT_EQ(ShownEntry(6 + i), k <= c.entries ? entries[k - 1] : "");
    EXPECT_TRUE(ColoursAre(6 + i, 15, 50, s().pal.black, s().pal.cyan));
  }
  EXPECT_EQ(Text(16, 30, 15),
            c.last_page ? "Letzter Eintrag" : std::string(15, ' '));
  if (c.last_page) {
    EXPECT_TRUE(ColoursAre(16, 30, 15, s().pal.light_blue, s().pal.green));
  }
  // Every way out empties the table, an unfinished screen too.
  EXPECT_EQ(state_.file_entry_table, FileEntryTable(151, std::string(50, ' ')));
}

// DOWN moves on by ten, and a page that would run past the end is pulled back to the last ten
// entries: with 25 entries the first slot goes 1, 11, then 16 instead of 21. The end marker
// belongs to a page that ran past the end, so ten entries get it after a DOWN and not at first.
INSTANTIATE_TEST_SUITE_P(
    Pages, PagerArithmeticTest,
    ::testing::Values(
        PagingCase{"ThreeEntries", 3, {}, 1, true},
        PagingCase{"ThreeEntriesUpAndDownStay", 3, {"UP", "DOWN"}, 1, true},
        PagingCase{"FirstOfTwentyFive", 25, {}, 1, false},
        PagingCase{"DownShowsElevenToTwenty", 25, {"DOWN"}, 11, false},
        PagingCase{"SecondDownPullsBackOntoTheLastPage",
                   25,
                   {"DOWN", "DOWN"},
                   16,
                   true},
        PagingCase{
            "UpFromThePulledBackPage", 25, {"DOWN", "DOWN", "UP"}, 6, false},
        PagingCase{"TenFillTheFirstPage", 10, {}, 1, false},
        PagingCase{"DownFromTenIsTheLastPage", 10, {"DOWN"}, 1, true},
        // The largest catalogue: its 150th entry is shown on the last page.
        PagingCase{"FullCatalogueEndsWithEntry150", 150,
                   std::vector<std::string>(15, "DOWN"), 141, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShowFileCatalogueTest, ClicksOnTheCaptionsPageAndEnd) {
  WriteFile("TEST.KAT", CrLfLines(Numbered(25)));
  Keys({"CR"});
  Click(17, 16);  // < DOWN >
  Click(17, 20);  // beside it: nothing
  Click(18, 46);  // < ESC >
  Show();
  // F11 proves that the first click paged and the second did not: one more DOWN would have shown
  // F16 here.
  EXPECT_EQ(ShownEntry(6), Numbered(25)[10]);
}

TEST_F(ShowFileCatalogueTest, F2PrintsTheCatalogueUnderItsNameAndShowsThePage) {
  WriteFile("TEST.KAT", CrLfLines(Numbered(2)));
  Keys({"CR", "F2", "CR"});  // the paper menu: single sheets
  KeysAtWait({"ESC"});
  Show();
  const std::string& bytes = printer_.bytes;
  // The octal escape ends after three digits, so F stays a character of its own; after \x1B it
  // would be read as another hex digit.
  EXPECT_NE(bytes.find("LISTE  * TEST.KAT * \033F"), std::string::npos);
  const std::string entries = std::string(14, ' ') + Numbered(2)[0] +
                              "   \r\n" + std::string(14, ' ') +
                              Numbered(2)[1] + "   \r\n";
  // Without this check a short printout would make the unsigned subtraction below wrap, and substr
  // would throw instead of the test failing.
  ASSERT_GE(bytes.size(), entries.size());
  EXPECT_EQ(bytes.substr(bytes.size() - entries.size()), entries);
  EXPECT_EQ(ShownEntry(6), Numbered(2)[0]);  // the page is back
}

// One entry more than the largest catalogue that the paging cases show.
TEST_F(ShowFileCatalogueTest, FileOfMoreThan150EntriesIsAnError) {
  WriteFile("TEST.KAT", CrLfLines(Numbered(151)));
  Keys({"CR"});
  EXPECT_EQ(ErrorNumberOf([&] { Show(); }), 9);
}

TEST_F(ShowFileCatalogueTest, NewNameThatDoesNotExistIsAnError) {
  Keys({"F10"});
  Type("fehlt");
  Keys({"CR"});
  EXPECT_EQ(ErrorNumberOf([&] { Show(); }), 53);
}

}  // namespace
}  // namespace ddz

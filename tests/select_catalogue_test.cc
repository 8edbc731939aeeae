/*
 * Drives the catalogue selection with scripted keys and clicks, then checks the returned name and
 * the screen. The name goes in as a start value and comes back chosen, newly typed or, after ESC,
 * unchanged. Input is queued before each selection runs, and a script that runs dry ends it by an
 * exception with its windows still open. Some tests select twice: the first run shows the order of
 * the list or the look of the frame, and the second is compared with it.
 */
#include "ui/select_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "catalogue_test_util.h"
#include "support/screen_test.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

class SelectCatalogueTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  SelectCatalogueTest() { SaveRestoreScreen(s(), 1); }

  // The start value shows how a selection ended: ESC gives it back, while an empty name at the
  // prompt replaces it with the empty text.
  std::string Select(std::string_view extension = "ETT", int offer_new = 1,
                     std::string start = {}) {
    std::string name = std::move(start);
    SelectCatalogueFile(s(), name, extension, offer_new);
    return name;
  }
  // The texts of the notes shown during pauses, at row 16, column 15.
  std::vector<std::string> Notes() const {
    // Each pause keeps the screen as it stood then, so a note can be read here after it has been
    // wiped.
    std::vector<std::string> notes;
    for (const auto& pause : pauses()) notes.push_back(pause.Text(16, 15, 40));
    return notes;
  }
};

TEST_F(SelectCatalogueTest, NoCatalogueGivesAnEmptyListAndF10CreatesANewName) {
  WriteFile("ANDERE.KAT", "x");
  // The only file has another extension, so Enter and DOWN have no entry to act on and must leave
  // the window open for F10.
  Keys({"CR", "DOWN", "F10"});
  Type("kund");
  Keys({"CR"});
  EXPECT_EQ(Select(), "kund.ETT");
}

TEST_F(SelectCatalogueTest, ListShowsTheCataloguesAndTheHints) {
  for (const char* name : {"EINS.ETT", "ZWEI.ETT", "DREI.ETT", "ANDERS.KAT"})
    WriteFile(name, "");
  Keys({"ESC"});
  EXPECT_EQ(Select("ETT", 1, "unchanged"), "unchanged");
  EXPECT_EQ(Text(4, 23, 27), "  Auswahl Etiketten-Verw.  ");
  EXPECT_EQ(Text(21, 13, 46), "   <ESC> Abbruch      <F10> Neue Datei anlegen");
  std::vector<std::string> shown;
  for (int row = 6; row <= 8; ++row) shown.push_back(Text(row, 16, 14));
  // The test does not depend on the order in which the files are listed, so the rows are sorted
  // before comparing.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"DREI.ETT      ", "EINS.ETT      ",
                                             "ZWEI.ETT      "}));
  EXPECT_EQ(Text(9, 16, 14), std::string(14, ' '));
  EXPECT_TRUE(ColoursAre(6, 16, 14, s().pal.bright_white, s().pal.blue));
  EXPECT_TRUE(ColoursAre(7, 16, 14, s().pal.black, s().pal.white));
}

TEST_F(SelectCatalogueTest, EnterAndClicksChooseTheListedName) {
  for (const char* name : {"EINS.ETT", "ZWEI.ETT", "DREI.ETT"})
    WriteFile(name, "");
  // This run only finds out the order of the list. ESC leaves the list on the screen, whereas a
  // choice puts the desktop back.
  Keys({"ESC"});
  Select();
  const std::string second = Text(7, 16, 8);
  const std::string third = Text(8, 16, 8);
  Keys({"DOWN", "CR"});
  EXPECT_EQ(Select(), second);
  // The chosen name is returned and the desktop is put back.
  EXPECT_EQ(Text(7, 16, 8), std::string(8, ' '));

  Click(8, 20);
  EXPECT_EQ(Select(), third);
  // A click below the list or outside its columns chooses nothing.
  Click(9, 20);
  Click(7, 28);
  Click(4, 24);   // the title above the list
  Click(5, 20);   // the empty row between title and list
  // Only this click ends the selection. Had one of the four before it chosen a name, that name
  // would come back instead of "keep".
  Click(21, 18);  // "<ESC>"
  EXPECT_EQ(Select("ETT", 1, "keep"), "keep");
}

TEST_F(SelectCatalogueTest, ManyCataloguesPageInsteadOfFailing) {
  // The window has fifteen rows, 6 to 20, so 25 names make one full page and one of ten.
  for (int i = 1; i <= 25; ++i)
    WriteFile("KAT" + std::to_string(i) + ".ETT", "");
  Keys({"PGDN", "ESC"});
  Select();
  // The second page holds the remaining ten names, the rest of the window is
  // blank.
  int listed = 0;
  for (int row = 6; row <= 20; ++row)
    listed += Text(row, 16, 3) == "KAT" ? 1 : 0;
  EXPECT_EQ(listed, 10);
  EXPECT_EQ(Text(16, 16, 14), std::string(14, ' '));
  EXPECT_EQ(Text(22, 36, 20), " <PgDn> <PgUp> mehr ");
  const std::string third_on_page_two = Text(8, 16, 14);
  // PGDN puts the bar on the first row of the second page, and two steps down reach row 8, which
  // was read in the run before.
  Keys({"PGDN", "DOWN", "DOWN", "CR"});
  const std::string chosen = Select();
  EXPECT_EQ(chosen + std::string(14 - chosen.size(), ' '), third_on_page_two);

  // Every name is reachable: the first page shows fifteen different ones.
  Keys({"PGDN", "PGUP", "ESC"});
  Select();
  std::set<std::string> first_page;
  for (int row = 6; row <= 20; ++row) first_page.insert(Text(row, 16, 14));
  EXPECT_EQ(first_page.size(), 15u);
  // A name chosen on the second page must not be on the first, so the pages do not overlap.
  EXPECT_EQ(first_page.count(chosen + std::string(14 - chosen.size(), ' ')),
            0u);
}

TEST_F(SelectCatalogueTest, AnExistingNameTypedInSmallLettersIsWarnedAbout) {
  WriteFile("KUNDEN.ETT", "");
  Keys({"F10"});
  Type("kunden");
  Keys({"CR", "x"});
  // The file is found whatever the case, and the warning shows its name in capitals, but the name
  // returned keeps the typed letters.
  EXPECT_EQ(Select(), "kunden.ETT");
  EXPECT_EQ(Text(9, 35, 11), "  ACHTUNG  ");
  EXPECT_EQ(Text(10, 20, 39), "Die Datei  < KUNDEN.ETT >  ist bereits ");
  EXPECT_EQ(Text(14, 17, 47),
            "Abbruch mit < ESC >  //  Weiter mit einer Taste");
  EXPECT_EQ(Attr(9, 36), MakeAttribute(s().pal.alert, s().pal.red));

  Keys({"F10"});
  Type("Kunden");
  Keys({"CR", "ESC"});
  EXPECT_EQ(Select("ETT", 1, "old"), "old");
}

TEST_F(SelectCatalogueTest, RefusedNamesAreAskedForAgain) {
  Keys({"F10"});
  Type("a.b");
  Keys({"CR"});
  Type("NEUNZEHN9");
  Keys({"CR"});
  // This input is both too long and has blanks. The note expected is the one for invalid input, so
  // the characters are judged before the length. NEUNZEHN9 has nine valid characters and gets the
  // other note, and ACHTACHT with eight is accepted.
  Type("zu lang und blank");
  Keys({"CR"});
  Type("a,b");
  Keys({"CR"});
  Type("ACHTACHT");
  Keys({"CR"});
  EXPECT_EQ(Select(), "ACHTACHT.ETT");
  const std::string invalid = "Ungültige Eingabe !!" + std::string(20, ' ');
  EXPECT_EQ(Notes(), (std::vector<std::string>{
                         invalid, "Dateiname zu lang. Bitte neue Eingabe.  ",
                         invalid, invalid}));
  for (const auto& pause : pauses()) EXPECT_EQ(pause.seconds, 2);
}

struct RefusedName {
  const char* name;
  const char* typed;
};

// The first base brings the screen and the helpers, the second only adds the parameter, since
// SelectCatalogueTest itself has none.
class RefusedPathNameTest : public SelectCatalogueTest,
                            public ::testing::WithParamInterface<RefusedName> {
};

// A path or a drive would create the file outside the working directory,
// or one without a base name that no list shows.
TEST_P(RefusedPathNameTest, IsAnInvalidInput) {
  Keys({"F10"});
  Type(GetParam().typed);
  // The prompt returns after the refusal, so ESC is needed to leave it.
  Keys({"CR", "ESC"});
  EXPECT_EQ(Select("ETT", 1, "old"), "old");
  EXPECT_EQ(Notes(), std::vector<std::string>{"Ungültige Eingabe !!" +
                                              std::string(20, ' ')});
}

INSTANTIATE_TEST_SUITE_P(PathsAndDrives, RefusedPathNameTest,
                         ::testing::Values(RefusedName{"SubDirectory", "sub/x"},
                                           RefusedName{"Backslash", "a\\b"},
                                           RefusedName{"BackslashAlone", "\\"},
                                           RefusedName{"SlashAlone", "/"},
                                           RefusedName{"DriveAlone", "C:"},
                                           RefusedName{"DriveAndName", "a:x"}),
                         [](const ::testing::TestParamInfo<RefusedName>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(SelectCatalogueTest, TheNamePromptStaysInItsBoxAndEscCancelsIt) {
  Keys({"F10"});
  EXPECT_THROW(Select(), ScriptExhausted);
  const std::string frame = Text(16, 65, 1);
  const std::string desktop = Text(17, 70, 5);

  Keys({"F10"});
  // The field begins at column 44 and takes twenty characters, up to column 63. Column 64 stays
  // blank and the frame stands at 65, so the last ten letters only beep.
  Type(std::string(30, 'x'));
  Keys({"ESC"});
  EXPECT_EQ(Select("ETT", 1, "old"), "old");
  EXPECT_EQ(backend_.beeps, 10);  // 20 fit before the frame
  EXPECT_EQ(Text(16, 44, 21), std::string(20, 'x') + " ");
  EXPECT_EQ(Text(16, 65, 1), frame);
  EXPECT_EQ(Text(17, 70, 5), desktop);

  // The cursor moves within the text; typing inserts at it.
  Keys({"F10"});
  Type("ce");
  Keys({"HOME"});
  Type("a");
  Keys({"END", "LEFT"});
  Type("xd");
  // The text is "acxde" with the cursor before d. BKSPACE removes the x, the third RIGHT stops at
  // the end, and DEL there removes nothing. HOME and RIGHT then lead behind the a, where b is
  // inserted.
  Keys({"LEFT", "BKSPACE", "RIGHT", "RIGHT", "RIGHT", "DEL", "HOME", "RIGHT"});
  Type("b");
  Keys({"CR"});
  EXPECT_EQ(Select(), "abcde.ETT");
}

TEST_F(SelectCatalogueTest, AnEmptyNameReturnsTheEmptyText) {
  Keys({"F10", "CR"});
  EXPECT_EQ(Select("ETT", 1, "before"), "");
  EXPECT_EQ(Text(16, 15, 29), "Bitte Dateinamen eingeben :  ");
}

TEST_F(SelectCatalogueTest,
       WithoutTheOfferF10StillCreatesAndFileCataloguesHaveTheirTitle) {
  Keys({"F10"});
  Type("disk");
  Keys({"CR"});
  EXPECT_EQ(Select("KAT", 0), "disk.KAT");
  Keys({"ESC"});
  Select("KAT", 0);
  EXPECT_EQ(Text(4, 23, 25), "  Auswahl Katalog-Datei  ");
  EXPECT_EQ(Text(21, 13, 47), "   <ESC> Abbruch" + std::string(31, ' '));
  // The F10 text is not there, but its place answers a click.
  Click(21, 36);
  Keys({"CR"});
  // The empty text instead of "x" shows that the click opened the name prompt and that Enter was
  // read there.
  EXPECT_EQ(Select("KAT", 0, "x"), "");
}

}  // namespace
}  // namespace ddz

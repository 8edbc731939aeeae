#include <gtest/gtest.h>

#include "catalogue/commands.h"
#include "catalogue_test_util.h"
#include "os/runtime_error.h"
#include "os/testing/headless.h"
#include "support/screen_test.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

using testing_catalogue::Numbered;
using testing_catalogue::NumberedCatalogue;
using testing_catalogue::Record;

class SearchAndChangeTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  SearchAndChangeTest() { SaveRestoreScreen(s(), 1); }

  // A catalogue for searching: DiskNr, DiskBox, ProgrammName, Version,
  // DiskName, Kategorie.
  void WriteSearchCatalogue() {
    WriteFile("SUCH.ETT",
              Record({"123", "4", "WORDSTAR", "4.0", "Disk A", "Text"}) +
                  Record({"124", "42", " WORDSTAR", "5.0", "Disk B", "Text"}) +
                  Record({"12", "5", "Ärger", "1", "Disk C", "Spiele"}) +
                  Record({"9", "4", "wordperfect", "5.1", "Disk D", "Text"}) +
                  Record({"130", "", "ärger", "2", "Disk E", "Spiele"}));
  }
  // The record number shown in the browse.
  std::string ShownNumber() { return Text(22, 44, 5); }
  std::string ShownDiskNr() { return Text(5, 23, 5); }
  bool Paused(std::string_view text, int row, int col) {
    for (const auto& pause : pauses()) {
      if (pause.Text(row, col, static_cast<int>(text.size())) == text)
        return true;
    }
    return false;
  }
  // Field n of the search form, reached from field 1 with DOWN.
  void SearchIn(int field, std::string_view text) {
    Keys({"F4"});
    for (int i = 1; i < field; ++i) Keys({"DOWN"});
    Type(text);
    Keys({"CR"});
  }
};

TEST_F(SearchAndChangeTest, TheBrowsePagesThroughTheRecords) {
  WriteFile("T.ETT", NumberedCatalogue(3));
  Keys({"CR", "UP"});
  EXPECT_THROW(SearchAndChange(s()), ScriptExhausted);
  EXPECT_EQ(Text(2, 7, 51),
            " Suchen & Ändern in   V U V A Z A Z O V A V   2.00a");
  EXPECT_EQ(Text(22, 31, 18), "   SatzNr. :   1  ");
  EXPECT_TRUE(ColoursAre(22, 44, 5, s().pal.black, s().pal.green));
  EXPECT_EQ(ShownDiskNr(), "1    ");
  EXPECT_EQ(Text(18, 23, 50), "K3-1" + std::string(46, ' '));
  EXPECT_TRUE(ColoursAre(7, 23, 15, s().pal.black, s().pal.white));

  Keys({"CR", "DOWN", "DOWN", "DOWN"});
  EXPECT_THROW(SearchAndChange(s()), ScriptExhausted);
  EXPECT_EQ(ShownNumber(), "  3  ");
  EXPECT_EQ(ShownDiskNr(), "3    ");
  EXPECT_TRUE(Paused("  Letzter Eintrag  ", 22, 34));
  EXPECT_EQ(Text(22, 34, 19), "SatzNr. :   3      ");  // the note is gone again
}

TEST_F(SearchAndChangeTest, ClicksOnTheKeyCaptionsAct) {
  WriteFile("T.ETT", NumberedCatalogue(3));
  Keys({"CR"});
  Click(21, 6);   // DOWN
  Click(21, 6);   // DOWN
  Click(22, 6);   // UP
  Click(10, 40);  // nothing
  Click(21, 25);  // ESC
  SearchAndChange(s());
  EXPECT_EQ(ShownNumber(), "  2  ");
}

TEST_F(SearchAndChangeTest, SearchMatchesTheStartOfTheFieldInCapitals) {
  WriteSearchCatalogue();
  Keys({"CR"});
  SearchIn(3, "word");
  Keys({"J"});  // from WORDSTAR on to wordperfect; " WORDSTAR" is not a match
  EXPECT_THROW(SearchAndChange(s()), ScriptExhausted);
  EXPECT_EQ(Text(7, 23, 15), "wordperfect    ");
  EXPECT_EQ(Text(22, 25, 30), "    Weiter Suchen  < J/N >    ");
  EXPECT_TRUE(ColoursAre(22, 25, 30, s().pal.bright_white, s().pal.green));

  Keys({"CR"});
  SearchIn(3, "word");
  Keys({"J", "J", "ESC"});  // no further match: back to the last match
  SearchAndChange(s());
  EXPECT_TRUE(Paused("     Label nicht gefunden     ", 22, 25));
  EXPECT_EQ(ShownNumber(), "  4  ");
}

TEST_F(SearchAndChangeTest, OnlyTheLettersAToZIgnoreCase) {
  WriteSearchCatalogue();
  Keys({"CR"});
  SearchIn(3, "ä");
  Keys({"N", "ESC"});
  SearchAndChange(s());
  EXPECT_EQ(ShownNumber(), "  5  ");
  EXPECT_EQ(Cp437ToUtf8(ReadFile("SUCH.ETT").substr(4 * 187 + 8, 5)), "ärger");
}

TEST_F(SearchAndChangeTest, NumbersMatchByTheirFirstDigits) {
  WriteSearchCatalogue();
  // DiskNr "12": records 1, 2 and 3; exactly three matches.
  Keys({"CR"});
  SearchIn(1, "12");
  Keys({"J", "J", "J", "ESC"});
  SearchAndChange(s());
  EXPECT_EQ(ShownNumber(), "  3  ");
  EXPECT_TRUE(Paused("     Label nicht gefunden     ", 22, 25));

  // DiskBox "4": records 1, 2 and 4.
  Keys({"CR"});
  SearchIn(2, "4");
  Keys({"J", "J", "N", "ESC"});
  SearchAndChange(s());
  EXPECT_EQ(ShownNumber(), "  4  ");
}

TEST_F(SearchAndChangeTest, ASearchThatFindsNothingShowsRecordOne) {
  WriteSearchCatalogue();
  Keys({"CR", "DOWN", "DOWN"});
  SearchIn(1, "1234");  // longer than every stored value
  Keys({"ESC"});
  SearchAndChange(s());
  EXPECT_EQ(ShownNumber(), "  1  ");
  EXPECT_TRUE(Paused("     Label nicht gefunden     ", 22, 25));
}

TEST_F(SearchAndChangeTest, EscAndUpInTheSearchForm) {
  WriteSearchCatalogue();
  // UP on field 2 goes back to field 1; ESC on an empty field ends the
  // search with the current record kept.
  Keys({"CR", "DOWN", "F4", "DOWN", "UP"});
  Type("9");
  Keys({"CR", "N"});
  Keys({"F4", "ESC", "ESC"});
  SearchAndChange(s());
  EXPECT_EQ(ShownNumber(), "  4  ");
  EXPECT_EQ(Text(21, 23, 15), "< ESC > Beenden");  // the browse key bar is back
}

TEST_F(SearchAndChangeTest, ATypedTextSearchesHoweverTheFieldWasLeft) {
  WriteSearchCatalogue();
  // ESC on a field with text searches that field; it does not end the search.
  Keys({"CR", "F4", "DOWN", "DOWN"});
  Type("ärg");
  Keys({"ESC", "N", "ESC"});
  SearchAndChange(s());
  EXPECT_EQ(ShownNumber(), "  5  ");

  // UP on a field with text searches it too, rather than going back.
  Keys({"CR", "F4", "DOWN", "DOWN", "DOWN", "DOWN"});
  Type("disk c");
  Keys({"UP", "N", "ESC"});
  SearchAndChange(s());
  EXPECT_EQ(ShownNumber(), "  3  ");
  EXPECT_EQ(ShownDiskNr(), "12   ");
  EXPECT_FALSE(Paused("     Label nicht gefunden     ", 22, 25));
}

TEST_F(SearchAndChangeTest, ChangeStoresEveryEditedFieldOnF10) {
  std::string bytes = NumberedCatalogue(2);
  bytes.replace(182, 5, "SPARE");
  WriteFile("T.ETT", bytes);
  Keys({"CR", "F5", "CR", "CR", "CTRL+Y"});
  Type("NEU");
  Keys({"DOWN"});
  Type("x");
  Keys({"F10", "ESC"});
  SearchAndChange(s());
  std::string expected = Record({"1", "B1", "NEU", "V1x", "NAME1", "KAT1", "3",
                                 "1", "2", "K1-1", "K2-1", "K3-1"});
  expected.replace(182, 5, "SPARE");
  EXPECT_EQ(ReadFile("T.ETT"), expected + Numbered(2));
}

TEST_F(SearchAndChangeTest, ChangeWrapsAroundAndEscDiscards) {
  WriteFile("T.ETT", NumberedCatalogue(2));
  // UP on field 1 goes to field 12.
  Keys({"CR", "F5", "UP"});
  Type("!");
  Keys({"F10"});
  // ESC keeps the record as it was and shows the stored values again.
  Keys({"F5"});
  Type("zz");
  Keys({"DOWN", "ESC"});
  EXPECT_THROW(SearchAndChange(s()), ScriptExhausted);
  EXPECT_EQ(ReadFile("T.ETT"),
            Record({"1", "B1", "PROG1", "V1", "NAME1", "KAT1", "3", "1", "2",
                    "K1-1", "K2-1", "K3-1!"}) +
                Numbered(2));
  EXPECT_EQ(ShownDiskNr(), "1    ");
}

TEST_F(SearchAndChangeTest, DeleteInTheMiddleShowsTheFollowingRecord) {
  WriteFile("T.ETT", NumberedCatalogue(5));
  Keys({"CR", "DOWN", "F3", "ESC"});  // ESC at the question keeps the record
  Keys({"F3", "x"});
  EXPECT_THROW(SearchAndChange(s()), ScriptExhausted);
  EXPECT_EQ(ReadFile("T.ETT"),
            Numbered(1) + Numbered(3) + Numbered(4) + Numbered(5));
  EXPECT_EQ(ShownNumber(), "  2  ");
  EXPECT_EQ(ShownDiskNr(), "3    ");
  EXPECT_FALSE(FileExists("LOESCH.TMP"));
}

TEST_F(SearchAndChangeTest, TheDeleteQuestion) {
  WriteFile("T.ETT", NumberedCatalogue(2));
  Keys({"CR", "F3"});
  EXPECT_THROW(SearchAndChange(s()), ScriptExhausted);
  EXPECT_EQ(Text(8, 33, 11), "  ACHTUNG  ");
  EXPECT_EQ(Text(9, 28, 20), " Eintrag löschen ???");
  EXPECT_EQ(Text(11, 28, 16), "   <ESC> Abbruch");
}

TEST_F(SearchAndChangeTest, DeletingTheLastRecordShowsTheNewLastOne) {
  WriteFile("T.ETT", NumberedCatalogue(3));
  Keys({"CR", "DOWN", "DOWN", "F3", "x"});
  EXPECT_THROW(SearchAndChange(s()), ScriptExhausted);
  EXPECT_EQ(ReadFile("T.ETT"), NumberedCatalogue(2));
  EXPECT_EQ(ShownNumber(), "  2  ");
  EXPECT_EQ(ShownDiskNr(), "2    ");
}

TEST_F(SearchAndChangeTest,
       DeletingTheOnlyRecordEndsTheCommandAndKeepsTheFile) {
  WriteFile("T.ETT", NumberedCatalogue(1));
  Keys({"CR", "F3", "x"});
  SearchAndChange(s());
  ASSERT_TRUE(FileExists("T.ETT"));
  EXPECT_EQ(ReadFile("T.ETT"), "");
  EXPECT_TRUE(Paused("Datei nicht gefunden...T.ETT", 16, 14));
}

TEST_F(SearchAndChangeTest, ADiskFullDuringTheDeletionReachesTheErrorHandler) {
  const std::string original = NumberedCatalogue(100);
  WriteFile("T.ETT", original);
  Keys({"CR", "F3", "x"});
  int error = 0;
  {
    testing_catalogue::FileSizeLimit limit(1000);
    error = ErrorNumberOf([&] { SearchAndChange(s()); });
  }
  EXPECT_EQ(error, err::kDiskFull);
  EXPECT_EQ(ReadFile("T.ETT"), original);
  EXPECT_FALSE(FileExists("LOESCH.TMP"));
}

TEST_F(SearchAndChangeTest, ACatalogueWithoutAWholeRecordIsReportedAndKept) {
  // An empty catalogue (one just created) and one whose only record was
  // cut short stay as they are, as label printing leaves them.
  for (const std::string& bytes : {std::string(), std::string(186, 'x')}) {
    SCOPED_TRACE(bytes.size());
    WriteFile("T.ETT", bytes);
    Keys({"CR"});
    SearchAndChange(s());
    EXPECT_TRUE(Paused("Datei nicht gefunden...T.ETT", 16, 14));
    ASSERT_TRUE(FileExists("T.ETT"));
    EXPECT_EQ(ReadFile("T.ETT"), bytes);
  }
}

}  // namespace
}  // namespace ddz

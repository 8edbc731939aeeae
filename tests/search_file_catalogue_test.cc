// "Dateien Suchen": the criterion menu, the input, the entries found, their
// printout and their deletion from the file.
#include <filesystem>
#include <string>
#include <vector>

#include "filecat/commands.h"
#include "filecat_test_util.h"

namespace ddz {
namespace {

// The list is shared by all tests of the process, because RecordHelp cannot reach the fixture. The
// fixture's constructor empties it, so that no test sees the calls of another.
std::vector<std::string>& HelpShown() {
  static std::vector<std::string> contexts;
  return contexts;
}

// Stands in for the help screen: it notes the context and returns at once, so a test needs no key
// to leave the help.
void RecordHelp(Session&, const std::string& context, int, int, int) {
  HelpShown().push_back(context);
}

// The tests name entries by their index here, so the order matters. The sizes 299 and 300 lie on
// both sides of the limit searched for, and the last entry has no size.
const std::vector<std::string> kCatalogue = {
    FileEntry("DISK1", "COMMAND", "COM", "47845"),
    FileEntry("DISK1", "AUTOEXEC", "BAT", "300"),
    FileEntry("DISK2", "README", "TXT", "299"),
    FileEntry("DISK2", "COMP", "EXE", "10123"),
    "DISK2   /SUB          <DIR>     01.02.93  12:00",
};

class SearchFileCatalogueTest : public ScreenTest {
 protected:
  SearchFileCatalogueTest() {
    HelpShown().clear();
    WriteFile("TEST.KAT", CrLfLines(kCatalogue));
  }
  void Search() { SearchFileCatalogue(s(), state_, RecordHelp); }
  // Chooses the file and the criterion (1 file name ... 4 size) and types
  // the input.
  void SearchFor(int criterion, std::string_view input) {
    // The keys are only queued here; Search() reads them afterwards. The bar starts on the first
    // criterion, so criterion 4 takes three steps down.
    Keys({"CR"});
    for (int i = 1; i < criterion; ++i) Keys({"DOWN"});
    Keys({"CR"});
    Type(input);
    Keys({"CR"});
  }
  std::string ShownEntry(int row) {
    std::string text = Text(row, 15, 50);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and the result is empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  std::vector<std::string> Without(std::vector<std::size_t> gone) {
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
      if (std::find(gone.begin(), gone.end(), i) == gone.end()) {
        kept.push_back(kCatalogue[i]);
      }
    }
    return kept;
  }
  FileCatalogueState state_;
};

TEST_F(SearchFileCatalogueTest, FoundEntriesArePagedWithTheirCount) {
  SearchFor(1, "com");
  Keys({"DOWN"});
  // No key follows DOWN, so the search ends by the exception while the list is still on the screen
  // to be checked.
  EXPECT_THROW(Search(), ScriptExhausted);
  EXPECT_EQ(Text(17, 23, 27), "Gefunden :    2    Einträge");
  EXPECT_TRUE(ColoursAre(17, 23, 27, 0, 3));
  EXPECT_EQ(ShownEntry(6), kCatalogue[0]);
  EXPECT_EQ(ShownEntry(7), kCatalogue[3]);
  EXPECT_EQ(ShownEntry(8), "");
  EXPECT_EQ(Text(18, 30, 15), "Letzter Eintrag");
  EXPECT_EQ(state_.file_entry_table, FileEntryTable(151, std::string(50, ' ')));
}

TEST_F(SearchFileCatalogueTest, InputTooLongIsToldAndAskedAgain) {
  SearchFor(3, "EXEC");  // an extension has at most 3 characters
  Type("bat");
  Keys({"CR", "ESC"});
  Search();
  EXPECT_EQ(backend_.beeps, 1);
  EXPECT_EQ(clock_.slept, 2);
  EXPECT_EQ(Text(9, 17, 16), std::string(16, ' '));  // the note is gone
  EXPECT_EQ(ShownEntry(6), kCatalogue[1]);
  EXPECT_EQ(ReadFile("TEST.KAT"), CrLfLines(kCatalogue));
}

TEST_F(SearchFileCatalogueTest, EmptyInputEndsTheSearch) {
  SearchFor(2, "");
  Search();
  EXPECT_EQ(Text(7, 17, 23), "Bitte Ident eingeben : ");
  // Every queued key was read, and no exception means no further one was asked for.
  EXPECT_EQ(backend_.Pending(), 0u);
}

TEST_F(SearchFileCatalogueTest, NothingFoundIsToldUntilAKey) {
  SearchFor(2, "DISK3");
  Keys({"x"});
  Search();
  EXPECT_EQ(Text(10, 25, 27), "Keinen Eintrag gefunden !!!");
  EXPECT_EQ(Text(12, 25, 25), "  Weiter mit einer Taste.");
}

TEST_F(SearchFileCatalogueTest, HelpAndClicksInTheCriterionMenu) {
  Keys({"CR"});
  Click(12, 38);  // Hilfe: the choice comes back
  Click(13, 38);  // Zurück
  Search();
  EXPECT_EQ(HelpShown(), std::vector<std::string>{"SFile"});
  EXPECT_EQ(Text(8, 36, 11), " Dateiname ");

  Keys({"CR"});
  Click(11, 38);  // Grösse
  Type(">10000");
  Keys({"CR", "ESC"});
  Search();
  EXPECT_EQ(Text(17, 23, 27), "Gefunden :    2    Einträge");
}

TEST_F(SearchFileCatalogueTest, DeletionRemovesExactlyTheEntriesFound) {
  // Sizes below 300: the entry of exactly 300 and the subdirectory stay.
  SearchFor(4, "<300");
  // F3 asks the question, the first x confirms it and the second leaves the closing message.
  Keys({"F3", "x", "x"});
  Search();
  EXPECT_EQ(ReadFile("TEST.KAT"), SlotLines(Without({2})));
  EXPECT_EQ(Text(13, 32, 23), "Einträge sind gelöscht.");
  EXPECT_FALSE(FileExists("KATALOG.TMP"));
}

TEST_F(SearchFileCatalogueTest, PrintedEntriesAreTheOnesDeleted) {
  SearchFor(4, ">300");
  // Printing comes first and the deletion follows in the same search, so both must work on the
  // same two entries, 47845 and 10123. The entry of exactly 300 belongs to neither.
  Keys({"F2", "CR"});
  KeysAtWait({"F3", "x", "x"});
  Search();
  const std::string& bytes = printer_.bytes;
  EXPECT_NE(bytes.find("LISTE  * AUSWAHL [ >300 ] * \033F"), std::string::npos);
  for (std::size_t found : {0u, 3u}) {
    std::string line = kCatalogue[found];
    line.resize(50, ' ');
    EXPECT_NE(bytes.find(std::string(14, ' ') + line + "\r\n"),
              std::string::npos);
  }
  EXPECT_EQ(ReadFile("TEST.KAT"), SlotLines(Without({0, 3})));
}

TEST_F(SearchFileCatalogueTest, EscAtTheQuestionLeavesTheFileAsItWas) {
  SearchFor(1, "C");
  Keys({"F3", "ESC"});
  Search();
  EXPECT_EQ(Text(9, 28, 21), " Einträge löschen ???");
  EXPECT_EQ(ReadFile("TEST.KAT"), CrLfLines(kCatalogue));
}

TEST_F(SearchFileCatalogueTest, DeletingEveryEntryRemovesTheFile) {
  // The ident is a text field, so the subdirectory's entry is found as well and nothing remains to
  // be written back.
  SearchFor(2, "disk");
  Click(20, 34);  // < F3 >
  Keys({"x", "x"});
  Search();
  EXPECT_FALSE(FileExists("TEST.KAT"));
}

TEST_F(SearchFileCatalogueTest, FailedRewriteLeavesTheFileWhole) {
  // A directory of this name keeps the temporary file from being created, even for a user whom
  // file permissions would not stop. The error must come before the catalogue itself is touched.
  std::filesystem::create_directory(WorkPath("KATALOG.TMP"));
  SearchFor(1, "README");
  Keys({"F3", "x"});
  EXPECT_NE(ErrorNumberOf([&] { Search(); }), 0);
  EXPECT_EQ(ReadFile("TEST.KAT"), CrLfLines(kCatalogue));
}

}  // namespace
}  // namespace ddz

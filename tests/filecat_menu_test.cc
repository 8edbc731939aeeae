// The Disk/Datei menu starts the file-catalogue screens through the real
// command table.
#include "app/main_screen.h"
#include "filecat_test_util.h"
#include "os/cp437.h"

namespace ddz {
namespace {

class FileCatalogueMenuTest : public ScreenTest {
 protected:
  FileCatalogueMenuTest() {
    WriteFile("TEST.KAT", CrLfLines({FileEntry("ZZ", "B", "TXT", "1"),
                                     FileEntry("AA", "A", "TXT", "1")}));
  }
  // Opens Disk/Datei, takes the item downs below the first and chooses
  // TEST.KAT in the command's file list.
  void RunItem(int downs) {
    Keys({"S"});
    for (int i = 0; i < downs; ++i) Keys({"DOWN"});
    Keys({"CR", "CR"});
    int bar = 0;
    int preselected = 0;
    EXPECT_THROW(MainScreen(s(), bar, preselected), ScriptExhausted);
  }
};

TEST_F(FileCatalogueMenuTest, DateienEinlesenAsksForTheDrive) {
  RunItem(0);
  EXPECT_EQ(Text(7, 17, 37), "D I R E C T O R Y     E I N L E S E N");
}

TEST_F(FileCatalogueMenuTest, DateienAusgabePagesTheEntries) {
  RunItem(1);
  EXPECT_EQ(Text(4, 31, 19), " BILDSCHIRMAUSGABE ");
  EXPECT_EQ(Text(6, 15, 9), "ZZ      /");
}

TEST_F(FileCatalogueMenuTest, DateienSuchenOffersTheCriteria) {
  RunItem(2);
  EXPECT_EQ(Text(8, 36, 11), " Dateiname ");
}

TEST_F(FileCatalogueMenuTest, DateienSortierenRewritesTheFileInOrder) {
  RunItem(3);
  EXPECT_EQ(ReadFile("TEST.KAT"),
            SlotLines({FileEntry("AA", "A", "TXT", "1"),
                       FileEntry("ZZ", "B", "TXT", "1")}));
}

}  // namespace
}  // namespace ddz

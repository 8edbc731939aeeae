// Large directories: the selection screen and name lookups list the
// directory no more often than they must, and short aliases stay correct
// and cheap for thousands of long names of one prefix.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "catalogue_test_util.h"
#include "os/cp437.h"
#include "os/files/dos_names.h"
#include "os/testing/dos_files_testing.h"
#include "os/testing/faulty_host_fs.h"
#include "support/screen_test.h"
#include "ui/screen_primitives.h"
#include "ui/select_catalogue.h"

namespace ddz {
namespace {

class LargeDirectoryTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  // The counting file system goes in last, so nothing done while the fixture sets itself up shows
  // in its count.
  LargeDirectoryTest() {
    SaveRestoreScreen(s(), 1);
    UseHost(s().machine.files(), counting_);
  }
  // Puts the plain file system back before counting_ is destroyed, as the session of the base
  // fixture outlives this class's members.
  ~LargeDirectoryTest() override {
    UseHost(s().machine.files(), PosixHostFs());
  }
  FaultyHostFs counting_;
};

TEST_F(LargeDirectoryTest, TheSelectionScreenListsTheDirectoryOnce) {
  for (int i = 1; i <= 100; ++i)
    WriteFile("KAT" + std::to_string(i) + ".ETT", "");
  // Paging down before choosing shows that names further down need no second listing.
  Keys({"PGDN", "CR"});
  std::string name;
  SelectCatalogueFile(s(), name, "ETT", 0);
  EXPECT_EQ(name.substr(0, 3), "KAT");
  EXPECT_EQ(counting_.listings(), 1);
}

TEST_F(LargeDirectoryTest, ANameSpeltInCapitalsIsFoundWithoutAListing) {
  WriteFile("T.ETT", "x");
  WriteFile("klein.ett", "y");
  DosFiles& files = s().machine.files();
  EXPECT_TRUE(files.Exists("T.ETT"));
  // Found through the capitals form, the name under which the file is stored.
  EXPECT_TRUE(files.Exists("t.ett"));
  files.DeleteIfExists("T.ETT");
  EXPECT_EQ(counting_.listings(), 0);
  // Other spellings need the listing.
  EXPECT_EQ(files.ReadAll("KLEIN.ETT"), "y");
  EXPECT_EQ(counting_.listings(), 1);
}

// Aliases keep eight characters before the dot, so a longer number shortens the prefix: URLAUB~6,
// URLAU~10, URL~3001. The plain file holds number 5, which moves the fifth long name to 6 and the
// 3000th to 3001.
TEST(ManyAliasesTest, ThousandsOfLongNamesOfOnePrefixGetTheirNumbersInOrder) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("ddz-aliases-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  constexpr int kFiles = 3000;
  for (int i = 1; i <= kFiles; ++i) {
    char host[64];
    // The zero-padded number makes the order of the names the order of the numbers.
    std::snprintf(host, sizeof host, "Urlaubsfoto 2023-07-14 Nr %05d.jpg", i);
    std::ofstream(dir / host) << i;
  }
  // A plain name that an alias would otherwise take.
  std::ofstream(dir / "URLAUB~5.JPG") << "plain";
  std::map<std::string, std::string> by_host;
  for (const DosDirEntry& entry : ListDosDirectory(dir))
    by_host[entry.host_name] = entry.dos_name;
  // Removed before the first assertion, so that a failure leaves no files behind.
  std::filesystem::remove_all(dir);
  ASSERT_EQ(by_host.size(), kFiles + 1u);
  EXPECT_EQ(by_host["URLAUB~5.JPG"], "URLAUB~5.JPG");
  EXPECT_EQ(by_host["Urlaubsfoto 2023-07-14 Nr 00001.jpg"], "URLAUB~1.JPG");
  EXPECT_EQ(by_host["Urlaubsfoto 2023-07-14 Nr 00005.jpg"], "URLAUB~6.JPG");
  EXPECT_EQ(by_host["Urlaubsfoto 2023-07-14 Nr 00009.jpg"], "URLAU~10.JPG");
  EXPECT_EQ(by_host["Urlaubsfoto 2023-07-14 Nr 03000.jpg"], "URL~3001.JPG");
  // A set drops duplicates, so equal sizes mean that no two files share an alias.
  std::set<std::string> unique;
  for (const auto& [host, dos] : by_host) unique.insert(dos);
  EXPECT_EQ(unique.size(), by_host.size());
}

}  // namespace
}  // namespace ddz

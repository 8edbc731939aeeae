// The letter-case-free look-ups of one operation read the working directory
// once, counted through the file seam; the program's own changes keep what
// was read current, and after a wait for the user it is read afresh.
#include "os/files/listing_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/quit_dialog.h"
#include "labels/definition_files.h"
#include "os/runtime_error.h"
#include "os/testing/dos_files_testing.h"
#include "os/testing/faulty_host_fs.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

class ListingCacheTest : public ScreenTest {
 protected:
  ListingCacheTest() {
    for (const char* name : {"kunden.ett", "Spiele.ETT", "Brief.txt"})
      std::ofstream(work_dir_ / name) << name;
    UseHost(files(), faulty_);
  }
  ~ListingCacheTest() override { UseHost(files(), PosixHostFs()); }
  DosFiles& files() { return s().machine.files(); }

  FaultyHostFs faulty_;
};

TEST_F(ListingCacheTest, TheStartAndTheQuitReadTheDirectoryOnceEach) {
  WriteBuiltInLabel(files());
  EXPECT_EQ(faulty_.listings(), 1);
  EXPECT_TRUE(fs::exists(work_dir_ / std::string(kLabelSizeFile)));

  Keys({"x"});
  s().machine.WaitForKey();
  faulty_.Reset();
  EXPECT_THROW(Quit(s()), ProgramExit);
  EXPECT_EQ(faulty_.listings(), 1);
  EXPECT_FALSE(fs::exists(work_dir_ / std::string(kLabelSizeFile)));
  EXPECT_FALSE(fs::exists(work_dir_ / std::string(kLabelContentFile)));
}

TEST_F(ListingCacheTest, OwnChangesKeepTheNamesCurrent) {
  EXPECT_TRUE(files().Exists("KUNDEN.ETT"));
  files().WriteAll("neu.txt", "x");
  EXPECT_TRUE(files().Exists("NEU.TXT"));
  files().Rename("neu.txt", "alt.txt");
  EXPECT_FALSE(files().Exists("NEU.TXT"));
  EXPECT_TRUE(files().Exists("ALT.TXT"));
  files().Delete("kunden.ett");
  EXPECT_FALSE(files().Exists("KUNDEN.ETT"));
  EXPECT_TRUE(files().Exists("spiele.ett"));
  EXPECT_EQ(faulty_.listings(), 1);
  // What is on the disk agrees.
  EXPECT_TRUE(fs::exists(work_dir_ / "alt.txt"));
  EXPECT_FALSE(fs::exists(work_dir_ / "neu.txt"));
  EXPECT_FALSE(fs::exists(work_dir_ / "kunden.ett"));
}

TEST_F(ListingCacheTest, DirectoriesMadeAndRemovedAndFilesCreatedAreKept) {
  ListingCache cache(faulty_);
  cache.Keep(true);
  const auto names = [&] {
    std::vector<HostDirItem> items;
    EXPECT_EQ(cache.ListNames(work_dir_, items), 0);
    std::vector<std::string> found;
    for (const HostDirItem& item : items) {
      if (item.name == "Neu" || item.name == "neu.dat")
        found.push_back(
            item.name +
            (item.stat.type == HostStat::Type::kDirectory ? "/" : ""));
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  EXPECT_EQ(names(), std::vector<std::string>{});
  ASSERT_EQ(cache.MakeDirectory(work_dir_ / "Neu", 0755), 0);
  EXPECT_EQ(names(), std::vector<std::string>{"Neu/"});
  int fd = -1;
  ASSERT_EQ(cache.OpenCreating(work_dir_ / "neu.dat",
                               O_WRONLY | O_CREAT | O_EXCL, 0600, fd),
            0);
  cache.Close(fd);
  EXPECT_EQ(names(), (std::vector<std::string>{"Neu/", "neu.dat"}));
  ASSERT_EQ(cache.RemoveDirectory(work_dir_ / "Neu"), 0);
  EXPECT_EQ(names(), std::vector<std::string>{"neu.dat"});
  EXPECT_EQ(faulty_.listings(), 1);
}

TEST_F(ListingCacheTest, AfterAWaitWhatOthersDidIsSeen) {
  EXPECT_FALSE(files().Exists("FREMD.TXT"));
  std::ofstream(work_dir_ / "fremd.txt") << "von nebenan";
  Keys({"x"});
  s().machine.WaitForKey();
  EXPECT_TRUE(files().Exists("FREMD.TXT"));
  EXPECT_EQ(faulty_.listings(), 2);
}

}  // namespace
}  // namespace ddz

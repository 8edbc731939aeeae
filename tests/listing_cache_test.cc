// The letter-case-free look-ups of one operation read the working directory
// once, counted through the file seam; the program's own changes keep what
// was read current. After a wait for the user it is read afresh unless the
// directory shows no change since a read clearly after its last change.
#include "os/files/listing_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/quit_dialog.h"
#include "app/startup.h"
#include "labels/definition_files.h"
#include "os/cp437.h"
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

// The whole run as a user makes it: the title, a key, "q" and Enter on JA.
// The start reads the directory once; the quit reads it once more, since
// the work files the start made changed it in a tick another program's
// change could share.
TEST_F(ListingCacheTest, AStartAndAQuitReadTheDirectoryTwice) {
  faulty_.SetStatTimes(work_dir_, std::time(nullptr) - 3600);
  Keys({"x", "q", "CR"});
  try {
    RunProgram(s());
  } catch (const ProgramExit&) {
  }
  EXPECT_EQ(faulty_.listings(), 2);
  EXPECT_FALSE(fs::exists(work_dir_ / std::string(kLabelSizeFile)));
  faulty_.SetStatTimes(work_dir_, std::nullopt);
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

// The directory's change times as the file system gives them across a wait,
// with a change made meanwhile.
class ListingAcrossAWaitTest : public ListingCacheTest {
 protected:
  // Looks up a name, runs meanwhile (as another program would while the
  // program waits), waits and tells whether "fremd.txt" is seen then;
  // times_before and times_after are what a stat of the directory says
  // before and after meanwhile.
  bool SeenAfterAWait(std::optional<std::time_t> times_before,
                      std::optional<std::time_t> times_after,
                      const std::function<void()>& meanwhile) {
    faulty_.SetStatTimes(work_dir_, times_before);
    EXPECT_TRUE(files().Exists("KUNDEN.ETT"));
    if (meanwhile) meanwhile();
    faulty_.SetStatTimes(work_dir_, times_after);
    Keys({"x"});
    s().machine.WaitForKey();
    const bool seen = files().Exists("FREMD.TXT");
    faulty_.SetStatTimes(work_dir_, std::nullopt);
    return seen;
  }
  void OtherProgramWrites() {
    std::ofstream(work_dir_ / "fremd.txt") << "von nebenan";
  }
  const std::time_t now_ = std::time(nullptr);
  const std::time_t long_ago_ = now_ - 3600;
};

TEST_F(ListingAcrossAWaitTest, AnUnchangedDirectoryIsNotReadAgain) {
  EXPECT_FALSE(SeenAfterAWait(long_ago_, long_ago_, {}));
  EXPECT_EQ(faulty_.listings(), 1);
  // Nor after the next wait.
  Keys({"x"});
  s().machine.WaitForKey();
  faulty_.SetStatTimes(work_dir_, long_ago_);
  EXPECT_TRUE(files().Exists("SPIELE.ETT"));
  EXPECT_EQ(faulty_.listings(), 1);
}

TEST_F(ListingAcrossAWaitTest, AChangeOfTheDirectorysTimesReadsItAgain) {
  EXPECT_TRUE(
      SeenAfterAWait(long_ago_, long_ago_ + 1, [&] { OtherProgramWrites(); }));
  EXPECT_EQ(faulty_.listings(), 2);
}

// The change came in the same tick of the file system's clock as the one
// before, which leaves the times as they were: a listing read so soon after
// the directory's last change is not trusted across the wait.
TEST_F(ListingAcrossAWaitTest, AChangeWithinTheSameTickIsSeenAfterARacyRead) {
  EXPECT_TRUE(SeenAfterAWait(now_, now_, [&] { OtherProgramWrites(); }));
  EXPECT_EQ(faulty_.listings(), 2);
  // The same at the edge of the window, from a fresh start.
  faulty_.Reset();
  files().ForgetListings();
  const std::time_t just_inside = now_ - ListingCache::kRacyWindow + 1;
  std::filesystem::remove(work_dir_ / "fremd.txt");
  EXPECT_TRUE(
      SeenAfterAWait(just_inside, just_inside, [&] { OtherProgramWrites(); }));
  EXPECT_EQ(faulty_.listings(), 2);
}

// The program's own change stamps the directory now as well: the names it
// keeps current are not trusted across the next wait either.
TEST_F(ListingAcrossAWaitTest, AfterAnOwnChangeTheDirectoryIsReadAgain) {
  EXPECT_TRUE(SeenAfterAWait(long_ago_, long_ago_, [&] {
    files().WriteAll("neu.txt", "x");
    OtherProgramWrites();
  }));
  EXPECT_TRUE(files().Exists("NEU.TXT"));
  EXPECT_EQ(faulty_.listings(), 2);
}

TEST_F(ListingAcrossAWaitTest, ADirectoryPutInPlaceOfTheOneReadIsReadAgain) {
  const fs::path aside = work_dir_.string() + "-alt";
  EXPECT_TRUE(SeenAfterAWait(long_ago_, long_ago_, [&] {
    fs::rename(work_dir_, aside);
    fs::create_directory(work_dir_);
    OtherProgramWrites();
  }));
  EXPECT_FALSE(files().Exists("KUNDEN.ETT"));
  EXPECT_EQ(faulty_.listings(), 2);
  fs::remove_all(aside);
}

// The kept names are found by their keys' hashes, made eight ASCII bytes to
// a step: names of every length, with other characters anywhere in them.
TEST_F(ListingCacheTest, NamesOfEveryShapeAreFoundInAnyLetterCase) {
  const char* const hosts[] = {
      "Urlaubsfoto 2023-07-14 Nr 000001.jpg",
      "abcdefgh",
      "abcdefghÄpfel und Birnen.dat",
      "Größe der Datei über acht.txt",
      "ABCDEFGHIJKLMNOPäq.txt",
      "a.b",
      "zzzzzzzz{}`@[]^.txt",
  };
  for (const char* host : hosts) std::ofstream(work_dir_ / host) << host;
  files().ForgetListings();
  faulty_.Reset();
  for (const char* host : hosts) {
    const std::string cp437 = Utf8ToCp437(host);
    EXPECT_TRUE(files().Exists(ToUpperAZ(cp437))) << host;
    EXPECT_TRUE(files().Exists(cp437)) << host;
  }
  EXPECT_FALSE(files().Exists("ABCDEFGHI"));
  EXPECT_FALSE(files().Exists("URLAUBSFOTO 2023-07-14 NR 000002.JPG"));
  EXPECT_EQ(faulty_.listings(), 1);
}

TEST(CaseFreeKeyTest, NamesInOtherLetterCaseShareTheKey) {
  // The ASCII letters in capitals, one byte 0x80 for each other character.
  const std::pair<const char*, std::string> keys[] = {
      {"labdefli.dat", "LABDEFLI.DAT"},
      {"LabDefli.Dat", "LABDEFLI.DAT"},
      {"müll.txt", "M\x80LL.TXT"},
      {"MÜLL.TXT", "M\x80LL.TXT"},
      {"größe.txt",
       "GR\x80\x80"
       "E.TXT"},
      {"日本.txt", "\x80\x80.TXT"},
  };
  for (const auto& [name, key] : keys)
    EXPECT_EQ(CaseFreeKey(name), key) << name;
}

}  // namespace
}  // namespace ddz

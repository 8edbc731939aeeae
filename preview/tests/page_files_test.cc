/*
 * Writes small pages through PageFiles and checks their names, their numbering and what a failed
 * write leaves on disk. Open comes first and creates or scans the directory; each Write then
 * publishes one page under the next free number and returns its path, or an empty path with a
 * reason. The last test sends the same two calls through a host whose calls fail in turn, and
 * compares the directory with a page encoded beforehand.
 */
#include "preview/page_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "os/files/dos_files.h"
#include "preview/png_writer.h"
#include "preview/tests/temp_dir_test_base.h"
#include "support/fault_loop.h"

namespace ddz::preview {
namespace {

namespace fs = std::filesystem;

class PageFilesTest : public TempDirTest {
 protected:
  // Needs a PageFiles that has been opened. It returns the bare file name, so that tests can
  // compare it without knowing the temporary directory.
  std::string WritePage(PageFiles& files) {
    std::string error;
    const std::string path = files.Write(PageImage(4, 3), 7087, error);
    EXPECT_FALSE(path.empty()) << error;
    return fs::path(path).filename().string();
  }
};

TEST_F(PageFilesTest, NamesHaveThreeDigitsAtLeast) {
  EXPECT_EQ(PageFileName(1), "page-001.png");
  EXPECT_EQ(PageFileName(42), "page-042.png");
  // Three digits are a minimum and not a limit: a longer number is kept whole.
  EXPECT_EQ(PageFileName(1234), "page-1234.png");
}

TEST_F(PageFilesTest, CreatesTheDirectoryAndStartsAtOne) {
  PageFiles files((dir_ / "sub").string());
  std::string error;
  ASSERT_TRUE(files.Open(error)) << error;
  EXPECT_EQ(WritePage(files), "page-001.png");
  EXPECT_EQ(WritePage(files), "page-002.png");
  // The first byte of a PNG signature is not a letter; the name PNG stands in bytes 1 to 3.
  EXPECT_EQ(Get(dir_ / "sub" / "page-001.png").substr(1, 3), "PNG");
}

TEST_F(PageFilesTest, NumbersOnAfterTheHighestPageAndNeverOverwrites) {
  Put(dir_ / "page-003.png", "job 1");
  Put(dir_ / "page-007.png", "job 2");
  Put(dir_ / "notes.txt", "");
  PageFiles files(dir_.string());
  std::string error;
  ASSERT_TRUE(files.Open(error)) << error;
  // Numbering goes on from the highest page, 7, so the gap from 4 to 6 stays unfilled and
  // notes.txt does not count.
  EXPECT_EQ(WritePage(files), "page-008.png");
  // Another job took the next number meanwhile.
  Put(dir_ / "page-009.png", "job 3");
  // Number 9 was free when Open ran, so Write itself has to notice the taken name and move on to
  // 10.
  EXPECT_EQ(WritePage(files), "page-010.png");
  EXPECT_EQ(Get(dir_ / "page-009.png"), "job 3");
  EXPECT_EQ(Get(dir_ / "page-007.png"), "job 2");
  // No temporary file is left behind.
  int files_there = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) {
    ++files_there;
  }
  // The six are pages 3, 7, 8, 9 and 10 and notes.txt.
  EXPECT_EQ(files_there, 6);
}

TEST_F(PageFilesTest, AFileInTheDirectorysPlaceIsReported) {
  Put(dir_ / "file", "not a directory");
  PageFiles files((dir_ / "file").string());
  std::string error;
  EXPECT_FALSE(files.Open(error));
  EXPECT_NE(error.find("file"), std::string::npos);
}

// Every host call failing in turn, and the machine crashing at each: the
// new page is there whole or not at all, the pages already there stay as
// they are, and a failure is reported with its reason and leaves no
// temporary file.
TEST_F(PageFilesTest, APageIsPublishedWholeOrNotAtAllAndAFailureReported) {
  const PageImage image(5, 4);
  std::string page;
  std::string error;
  // The reference bytes come from the same image and the same 7087 that Write gets below, so a
  // whole page must equal them exactly.
  ASSERT_TRUE(EncodePng(image, 7087, page, error)) << error;
  struct Case {
    const char* directory;  // under dir_
    bool page_there;        // page-001.png is there before
  };
  // The first case adds to a directory that holds a page; in the second both directory levels must
  // be created.
  for (const Case& test : {Case{"out", true}, Case{"new/sub", false}}) {
    SCOPED_TRACE(test.directory);
    const fs::path out = dir_ / test.directory;
    const std::string target =
        test.page_there ? "page-002.png" : "page-001.png";
    DosFiles files(dir_, DriveMap{});
    std::string path;
    ForEachFault(
        files,
        [&] {
          // A run may have left a page, a directory or a temporary file, so both trees are cleared
          // before the next one.
          fs::remove_all(dir_ / "out");
          fs::remove_all(dir_ / "new");
          if (test.page_there) {
            fs::create_directories(out);
            Put(out / "page-001.png", "old page");
          }
        },
        [&] {
          // A new PageFiles for each run scans the directory afresh, and the host passed in puts
          // its file calls within reach of the faults.
          PageFiles pages(out.string(), files.Host());
          error.clear();
          // An empty path stands for a failure of either step, and error then holds the reason.
          path = pages.Open(error) ? pages.Write(image, 7087, error) : "";
        },
        [&](const FaultCase& c) {
          std::map<std::string, std::string> there;
          if (fs::is_directory(out)) {
            for (const auto& entry : fs::directory_iterator(out)) {
              there[entry.path().filename().string()] = Get(entry.path());
            }
          }
          if (test.page_there) {
            // Indexing adds an empty entry if the old page is gone, so a lost page fails this
            // comparison too.
            EXPECT_EQ(there["page-001.png"], "old page");
            there.erase("page-001.png");
          }
          if (there.contains(target)) {
            EXPECT_EQ(there[target], page) << "the page is not whole";
            there.erase(target);
          }
          if (c.crash) return;  // a temporary file may stay behind
          // Known pages have been erased from the map, so whatever remains is a leftover. The
          // message reads the first entry only when the check fails, when there is one.
          EXPECT_TRUE(there.empty()) << there.begin()->first << " is left";
          if (path.empty()) {
            // The faults show up as a full disk, so the reason must carry the system's text for
            // ENOSPC.
            EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos)
                << error;
          } else {
            EXPECT_EQ(path, (out / target).string());
            EXPECT_EQ(Get(path), page);
          }
        });
  }
}

}  // namespace
}  // namespace ddz::preview

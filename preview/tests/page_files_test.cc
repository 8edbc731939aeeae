#include "preview/page_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "preview/tests/temp_dir_test_base.h"

namespace ddz::preview {
namespace {

namespace fs = std::filesystem;

class PageFilesTest : public TempDirTest {
 protected:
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
  EXPECT_EQ(PageFileName(1234), "page-1234.png");
}

TEST_F(PageFilesTest, CreatesTheDirectoryAndStartsAtOne) {
  PageFiles files((dir_ / "sub").string());
  std::string error;
  ASSERT_TRUE(files.Open(error)) << error;
  EXPECT_EQ(WritePage(files), "page-001.png");
  EXPECT_EQ(WritePage(files), "page-002.png");
  EXPECT_EQ(Get(dir_ / "sub" / "page-001.png").substr(1, 3), "PNG");
}

TEST_F(PageFilesTest, NumbersOnAfterTheHighestPageAndNeverOverwrites) {
  Put(dir_ / "page-003.png", "job 1");
  Put(dir_ / "page-007.png", "job 2");
  Put(dir_ / "notes.txt", "");
  PageFiles files(dir_.string());
  std::string error;
  ASSERT_TRUE(files.Open(error)) << error;
  EXPECT_EQ(WritePage(files), "page-008.png");
  // Another job took the next number meanwhile.
  Put(dir_ / "page-009.png", "job 3");
  EXPECT_EQ(WritePage(files), "page-010.png");
  EXPECT_EQ(Get(dir_ / "page-009.png"), "job 3");
  EXPECT_EQ(Get(dir_ / "page-007.png"), "job 2");
  // No temporary file is left behind.
  int files_there = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) {
    ++files_there;
  }
  EXPECT_EQ(files_there, 6);
}

TEST_F(PageFilesTest, AFileInTheDirectorysPlaceIsReported) {
  Put(dir_ / "file", "not a directory");
  PageFiles files((dir_ / "file").string());
  std::string error;
  EXPECT_FALSE(files.Open(error));
  EXPECT_NE(error.find("file"), std::string::npos);
}

}  // namespace
}  // namespace ddz::preview

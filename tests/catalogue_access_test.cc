// How the catalogue screens reach the file: reading screens read a
// catalogue they may not write, writes ask for write access only when a
// record changes, and symbolic links are followed the same way by every
// writer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalogue/commands.h"
#include "catalogue_test_util.h"
#include "os/runtime_error.h"
#include "os/testing/dos_files_testing.h"
#include "os/testing/faulty_host_fs.h"
#include "os/testing/headless.h"
#include "records/catalogue_file.h"
#include "support/screen_test.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;
using testing_catalogue::Numbered;
using testing_catalogue::NumberedCatalogue;

class CatalogueAccessTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  CatalogueAccessTest() { SaveRestoreScreen(s(), 1); }
  ~CatalogueAccessTest() override {
    UseHost(s().machine.files(), PosixHostFs());
  }
  // The working directory as a user without write permission sees it
  // (permission bits do not stop the root user the tests may run as).
  void MakeReadOnly() {
    read_only_.SetReadOnly(true);
    UseHost(s().machine.files(), read_only_);
  }
  FaultyHostFs read_only_;
};

TEST_F(CatalogueAccessTest, AReadOnlyCatalogueIsBrowsedListedAndPrinted) {
  const std::string bytes = NumberedCatalogue(3);
  WriteFile("T.ETT", bytes);
  MakeReadOnly();

  Keys({"CR"});
  EXPECT_THROW(RecordList(s()), ScriptExhausted);
  EXPECT_EQ(Text(8, 1, 7), " 1     ");
  EXPECT_EQ(Text(10, 1, 7), " 3     ");

  Keys({"CR", "DOWN"});
  EXPECT_THROW(SearchAndChange(s()), ScriptExhausted);
  EXPECT_EQ(Text(5, 23, 5), "2    ");

  Keys({"CR", "x", "DOWN", "CR"});
  PrintLabelList(s());
  EXPECT_NE(printer_.bytes.find("PROG3"), std::string::npos);
  EXPECT_EQ(ReadFile("T.ETT"), bytes);
}

TEST_F(CatalogueAccessTest, ChangingOrDeletingInAReadOnlyCatalogueIsError70) {
  const std::string bytes = NumberedCatalogue(3);
  WriteFile("T.ETT", bytes);
  MakeReadOnly();
  Keys({"CR", "F5"});
  Type("x");
  Keys({"F10"});
  EXPECT_EQ(ErrorNumberOf([&] { SearchAndChange(s()); }),
            err::kPermissionDenied);
  Keys({"CR", "F3", "x"});
  EXPECT_EQ(ErrorNumberOf([&] { SearchAndChange(s()); }),
            err::kPermissionDenied);
  EXPECT_EQ(ReadFile("T.ETT"), bytes);
}

class CatalogueLinkTest : public testing_catalogue::CatalogueScreenTest {
 protected:
  CatalogueLinkTest() {
    SaveRestoreScreen(s(), 1);
    // The catalogue lives elsewhere; the working directory links to it.
    fs::create_directories(elsewhere_);
    std::ofstream(elsewhere_ / "real.ett", std::ios::binary)
        << NumberedCatalogue(3);
    fs::create_symlink(elsewhere_ / "real.ett", WorkPath("T.ETT"));
  }
  std::string Target() const {
    std::ifstream in(elsewhere_ / "real.ett", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path elsewhere_ = work_dir_.parent_path() / "elsewhere";
};

TEST_F(CatalogueLinkTest, AChangeAndADeletionRewriteTheTargetAndKeepTheLink) {
  Keys({"CR", "F5", "CTRL+Y"});
  Type("x");
  Keys({"F10", "DOWN", "F3", "x"});
  EXPECT_THROW(SearchAndChange(s()), ScriptExhausted);
  ASSERT_TRUE(fs::is_symlink(WorkPath("T.ETT")));
  const std::string target = Target();
  ASSERT_EQ(target.size(), 2u * 187);
  EXPECT_EQ(target.substr(0, 5), "x    ");
  EXPECT_EQ(target.substr(187), Numbered(3));
  // The copy was made beside the target and renamed there.
  EXPECT_FALSE(FileExists("LOESCH.TMP"));
  EXPECT_FALSE(fs::exists(elsewhere_ / "LOESCH.TMP"));
}

TEST_F(CatalogueLinkTest, NoNewFileIsMadeThroughADanglingLink) {
  fs::create_symlink(elsewhere_ / "neu.ett", WorkPath("NEU.ETT"));
  EXPECT_EQ(
      ErrorNumberOf([&] { CatalogueFile(s().machine.files(), "NEU.ETT"); }),
      err::kPathFileAccessError);
  EXPECT_EQ(ErrorNumberOf([&] { s().machine.files().Append("NEU.ETT", "x"); }),
            err::kPathFileAccessError);
  EXPECT_FALSE(fs::exists(elsewhere_ / "neu.ett"));
  EXPECT_TRUE(fs::is_symlink(WorkPath("NEU.ETT")));
}

}  // namespace
}  // namespace ddz

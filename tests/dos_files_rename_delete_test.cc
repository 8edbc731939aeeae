// Renaming and deleting through the DOS names: a rename never replaces a
// file, a change of letter case works, and only plain files are touched.
#include <sys/stat.h>

#include <filesystem>

#include "os/files/dos_files.h"
#include "os/runtime_error.h"
#include "support/screen_test.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;

class RenameDeleteFilesTest : public ScreenTest {
 protected:
  DosFiles& files() { return machine_->files(); }
};

TEST_F(RenameDeleteFilesTest,
       ExistingNewNameInAnyCaseIsError58AndNothingMoves) {
  WriteFile("old.txt", "old");
  WriteFile("Taken.Txt", "taken");
  for (const char* target : {"TAKEN.TXT", "taken.txt", "Taken.Txt"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(ErrorNumberOf([&] { files().Rename("OLD.TXT", target); }),
              err::kFileAlreadyExists);
    EXPECT_EQ(ReadFile("old.txt"), "old");
    EXPECT_EQ(ReadFile("Taken.Txt"), "taken");
  }
}

TEST_F(RenameDeleteFilesTest, ChangingOnlyTheLetterCaseRenamesTheFile) {
  WriteFile("readme.txt", "text");
  files().Rename("README.TXT", "ReadMe.Txt");
  EXPECT_TRUE(fs::exists(WorkPath("ReadMe.Txt")));
  EXPECT_FALSE(fs::exists(WorkPath("readme.txt")));
  EXPECT_EQ(ReadFile("ReadMe.Txt"), "text");
}

TEST_F(RenameDeleteFilesTest, ANameMayCarryItsDrive) {
  std::FILE* f = std::fopen((drive_a_ / "DISK.DAT").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  files().Rename("a:disk.dat", "A:NEW.DAT");
  EXPECT_TRUE(fs::exists(drive_a_ / "NEW.DAT"));
  files().Delete("A:NEW.DAT");
  EXPECT_FALSE(fs::exists(drive_a_ / "NEW.DAT"));
  // Without a drive the new name lies in the working directory, on
  // another drive: DOS does not move files between drives.
  WriteFile("HERE.DAT", "x");
  EXPECT_EQ(ErrorNumberOf([&] { files().Rename("HERE.DAT", "A:HERE.DAT"); }),
            err::kRenameAcrossDisks);
  EXPECT_TRUE(FileExists("HERE.DAT"));
}

TEST_F(RenameDeleteFilesTest, DirectoriesPipesAndNamesAboveTheDriveAreRefused) {
  fs::create_directory(WorkPath("SUB"));
  ASSERT_EQ(::mkfifo(WorkPath("PIPE").c_str(), 0600), 0);
  for (const char* name : {"SUB", "PIPE"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorNumberOf([&] { files().Delete(name); }),
              err::kPathFileAccessError);
    EXPECT_EQ(ErrorNumberOf([&] { files().Rename(name, "OTHER"); }),
              err::kPathFileAccessError);
    EXPECT_TRUE(fs::exists(fs::symlink_status(WorkPath(name))));
  }
  EXPECT_FALSE(fs::exists(WorkPath("OTHER")));
  std::FILE* f = std::fopen((drive_a_.parent_path() / "OUT.DAT").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(ErrorNumberOf([&] { files().Delete("A:..\\OUT.DAT"); }),
            err::kPathNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { files().Rename("A:..\\OUT.DAT", "A:X.DAT"); }),
            err::kPathNotFound);
  EXPECT_TRUE(fs::exists(drive_a_.parent_path() / "OUT.DAT"));
}

// With C: mapped to a directory that does not hold the working directory,
// a name without a drive cannot climb out of the working directory.
TEST_F(RenameDeleteFilesTest, NamesAboveAWorkingDirectoryOutsideCAreRefused) {
  DriveMap drives;
  drives.Map('C', drive_b_);
  DosFiles elsewhere(work_dir_, drives);
  const fs::path outside = work_dir_.parent_path() / "OUT.DAT";
  std::FILE* f = std::fopen(outside.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  for (const char* name : {"..\\OUT.DAT", "C:..\\OUT.DAT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorNumberOf([&] { elsewhere.Delete(name); }),
              err::kPathNotFound);
  }
  EXPECT_TRUE(fs::exists(outside));
  WriteFile("HERE.DAT", "x");
  fs::create_directory(WorkPath("SUB"));
  EXPECT_TRUE(elsewhere.Exists("SUB\\..\\HERE.DAT"));
}

TEST_F(RenameDeleteFilesTest, MissingFileIsError53) {
  EXPECT_EQ(ErrorNumberOf([&] { files().Delete("NONE.DAT"); }),
            err::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { files().Rename("NONE.DAT", "X.DAT"); }),
            err::kFileNotFound);
}

}  // namespace
}  // namespace ddz

// Host directories list in name order (CP437 codes, a to z as capitals),
// not in the file system's hash order: the drives, the directory command
// and the catalogue chooser alike.
#include <filesystem>
#include <fstream>

#include "os/cp437.h"
#include "os/dir_listing.h"
#include "os/files/dos_files.h"
#include "support/screen_test.h"
#include "ui/file_finder.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class NameOrderTest : public ScreenTest {
 protected:
  void Make(const fs::path& dir, const std::string& utf8_name) {
    std::ofstream(dir / utf8_name) << "x";
  }
};

TEST_F(NameOrderTest, ADirectoryDriveListsByName) {
  Names expected;
  for (int i = 25; i >= 1; --i) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d.IMG", i % 2 ? "BOX" : "box", i);
    Make(drive_a_, name);
  }
  for (int i = 1; i <= 25; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "BOX%02d.IMG", i);
    expected.push_back(name);
  }
  Make(drive_a_, "zebra.txt");
  Make(drive_a_, "Ärger.txt");
  Make(drive_a_, "apfel.txt");
  fs::create_directory(drive_a_ / "TEXTE");
  expected.insert(expected.begin(), "APFEL.TXT");
  expected.insert(expected.begin() + 26, "TEXTE");
  expected.push_back("ZEBRA.TXT");
  expected.push_back("\x8ERGER.TXT");  // Ä comes after Z in CP437

  const std::optional<DosDirectory> dir =
      machine_->files().ListDirectory("A:\\");
  ASSERT_TRUE(dir.has_value());
  Names names;
  for (const DosDirEntry& entry : dir->entries) names.push_back(entry.dos_name);
  EXPECT_EQ(names, expected);

  // The directory command puts the subdirectory first, the files by name.
  const auto lines = ListDrive(machine_->files(), 'A');
  ASSERT_TRUE(lines.has_value());
  ASSERT_GT(lines->size(), 6u);
  EXPECT_EQ((*lines)[4].substr(0, 8), "TEXTE   ");
  EXPECT_EQ((*lines)[5].substr(0, 12), "APFEL    TXT");
  EXPECT_EQ((*lines)[6].substr(0, 12), "BOX01    IMG");
}

TEST_F(NameOrderTest, TheCatalogueChooserListsByName) {
  for (const char* name : {"Zeta.KAT", "box2.kat", "BOX10.KAT", "alpha.KAT",
                           "BOX1.KAT", "other.ETT"})
    Make(work_dir_, name);
  std::string path;
  std::string extension = "KAT";
  const FoundFiles found = FindAllFiles(s(), path, extension);
  EXPECT_EQ(found.files, (Names{"ALPHA.KAT", "BOX1.KAT", "BOX10.KAT",
                                "BOX2.KAT", "ZETA.KAT"}));
}

}  // namespace
}  // namespace ddz

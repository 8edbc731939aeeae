// Files without write permission are not replaced: every screen that
// writes a file catalogue, a label catalogue or the installed printer
// refuses a read-only one with error 70 and leaves it byte for byte, also
// for the root user, whom permission bits do not stop (a rename over the
// file would need only a writable directory).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "catalogue_test_util.h"
#include "filecat/commands.h"
#include "filecat_test_util.h"
#include "labels/label_printing.h"
#include "os/runtime_error.h"
#include "records/catalogue_file.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

void NoHelp(Session&, const std::string&, int, int, int) {}

class ReadOnlyFilesTest : public ScreenTest {
 protected:
  ReadOnlyFilesTest() { SaveRestoreScreen(s(), 1); }
  void MakeReadOnly(const std::string& name) {
    fs::permissions(WorkPath(name), fs::perms::owner_read |
                                        fs::perms::group_read |
                                        fs::perms::others_read);
  }
  FileCatalogueState state_;
};

TEST_F(ReadOnlyFilesTest, EveryWriterRefusesAReadOnlyFileWithError70) {
  const std::string entries = CrLfLines(
      {FileEntry("D2", "B", "TXT", "2"), FileEntry("D1", "A", "TXT", "1")});
  const std::string records = testing_catalogue::NumberedCatalogue(2);
  struct Case {
    const char* writer;
    std::string file;
    std::string bytes;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"Sortieren", "TEST.KAT", entries,
       [&] {
         Keys({"CR"});
         SortFileCatalogue(s(), state_);
       }},
      {"F3 in Dateien Suchen, some entries kept", "TEST.KAT", entries,
       [&] {
         Keys({"CR", "CR"});  // the file, the criterion file name
         Type("A");
         Keys({"CR", "F3", "x"});
         SearchFileCatalogue(s(), state_, NoHelp);
       }},
      {"F3 in Dateien Suchen, every entry found", "TEST.KAT", entries,
       [&] {
         Keys({"CR", "DOWN", "DOWN", "CR"});  // the extension
         Type("TXT");
         Keys({"CR", "F3", "x"});
         SearchFileCatalogue(s(), state_, NoHelp);
       }},
      {"Dateien Einlesen", "TEST.KAT", entries,
       [&] {
         std::ofstream(drive_a_ / "X.TXT") << "x";
         Keys({"CR", "a"});
         Type("D3");
         Keys({"CR", "CR", "ESC"});
         ReadInDirectories(s(), state_);
       }},
      {"Drucker-Install", "PRNST.INI", "Epson\r\n",
       [&] {
         Keys({"CR", "x"});
         InstallPrinter(s());
       }},
      {"a label record written", "T.ETT", records,
       [&] {
         CatalogueFile file(s().machine.files(), "T.ETT");
         file.Write(3, file.Read(1));
       }},
      {"a label record deleted", "T.ETT", records,
       [&] {
         CatalogueFile file(s().machine.files(), "T.ETT");
         file.DeleteRecord(1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    fs::remove_all(work_dir_);
    fs::create_directories(work_dir_);
    WriteFile(c.file, c.bytes);
    MakeReadOnly(c.file);
    EXPECT_EQ(ErrorNumberOf(c.run), err::kPermissionDenied);
    EXPECT_EQ(ReadFile(c.file), c.bytes);
    EXPECT_EQ(
        fs::status(WorkPath(c.file)).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    int files_left = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(work_dir_))
      ++files_left;
    EXPECT_EQ(files_left, 1) << "a temporary file is left";
    while (backend_.Pending() > 0) backend_.ReadEvents(false);
    s().machine.keys().Clear();
  }
}

}  // namespace
}  // namespace ddz

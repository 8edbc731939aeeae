// Every writer of the file services under the fault loop: each host call
// failing in turn, and a crash at each. The file is always the old version
// or the new one, byte for byte, and a failure leaves no temporary file.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue_test_util.h"
#include "os/files/dos_files.h"
#include "os/runtime_error.h"
#include "os/testing/faulty_host_fs.h"
#include "support/fault_loop.h"
#include "support/screen_test.h"
#include "ui/catalogue_file.h"

namespace ddz {
namespace {

using testing_catalogue::Numbered;
using testing_catalogue::NumberedCatalogue;

class FileFaultsTest : public ScreenTest {
 protected:
  DosFiles& files() { return s().machine.files(); }
  // The files of the working directory besides the expected ones.
  std::vector<std::string> Leftovers(std::initializer_list<std::string> keep) {
    std::vector<std::string> extra;
    for (const auto& entry : std::filesystem::directory_iterator(work_dir_)) {
      const std::string name = entry.path().filename().string();
      if (std::find(keep.begin(), keep.end(), name) == keep.end())
        extra.push_back(name);
    }
    return extra;
  }
};

TEST_F(FileFaultsTest, AFailedAppendLeavesTheFileAsItWas) {
  const std::string old_bytes = NumberedCatalogue(2);
  const std::string added = Numbered(3);
  ForEachFault(
      files(), [&] { WriteFile("T.ETT", old_bytes); },
      [&] { files().Append("T.ETT", added); },
      [&](const FaultCase& c) {
        EXPECT_TRUE(
            IsOldOrNew(c, ReadFile("T.ETT"), old_bytes, old_bytes + added));
        EXPECT_EQ(Leftovers({"T.ETT"}), std::vector<std::string>{});
      });
}

// Manual entry appends a record behind the last one, and a change writes
// one in place: neither a full disk nor a crash, even one that tears the
// write, may leave part of a record once the catalogue is opened again.
TEST_F(FileFaultsTest, AFailedRecordWriteLeavesTheCatalogueAsItWas) {
  const std::string old_bytes = NumberedCatalogue(3);
  LabelRecord record = LabelRecord::FromBytes(Numbered(9));
  const std::string bytes = record.ToBytes();
  struct Case {
    int n;
    std::string new_bytes;
  };
  const Case cases[] = {
      {4, old_bytes + bytes},                               // appended
      {2, Numbered(1) + bytes + Numbered(3)},               // in place
      {6, old_bytes + std::string(2 * 187, '\0') + bytes},  // behind a gap
  };
  for (const Case& w : cases) {
    SCOPED_TRACE("record " + std::to_string(w.n));
    ForEachFault(
        files(),
        [&] {
          std::filesystem::remove_all(work_dir_);
          std::filesystem::create_directories(work_dir_);
          WriteFile("T.ETT", old_bytes);
        },
        [&] {
          CatalogueFile file(files(), "T.ETT");
          file.Write(w.n, record);
        },
        [&](const FaultCase& c) {
          EXPECT_TRUE(IsOldOrNew(c, ReadAfterReopening(files(), "T.ETT"),
                                 old_bytes, w.new_bytes));
          if (!c.MayLeaveTemporaryFiles()) {
            EXPECT_EQ(Leftovers({"T.ETT"}), std::vector<std::string>{});
          }
        });
  }
}

TEST_F(FileFaultsTest, AFailedDeletionLeavesTheCatalogueWholeAndNoCopy) {
  const std::string old_bytes = NumberedCatalogue(4);
  const std::string new_bytes = Numbered(1) + Numbered(3) + Numbered(4);
  ForEachFault(
      files(), [&] { WriteFile("T.ETT", old_bytes); },
      [&] {
        CatalogueFile file(files(), "T.ETT");
        file.DeleteRecord(2);
        EXPECT_EQ(file.Read(2).Get(1), "3    ");
      },
      [&](const FaultCase& c) {
        const std::string now = ReadFile("T.ETT");
        if (c.crash) {
          EXPECT_TRUE(IsOneOf(now, {old_bytes, new_bytes}));
          return;
        }
        // A failure once the copy is in place (reopening it) still reports
        // the error; the catalogue is then the new one.
        EXPECT_TRUE(IsOneOf(now, {old_bytes, new_bytes}));
        if (c.error == 0) {
          EXPECT_EQ(now, new_bytes);
        }
        EXPECT_EQ(Leftovers({"T.ETT"}), std::vector<std::string>{});
      });
}

TEST_F(FileFaultsTest, AFailedWriteAllLeavesTheOldFileAndNoCopy) {
  const std::string old_bytes = "alt\r\n";
  const std::string new_bytes = "neu\r\nund l\x84nger\r\n";
  ForEachFault(
      files(), [&] { WriteFile("DATEI.INT", old_bytes); },
      [&] { files().WriteAll("DATEI.INT", new_bytes); },
      [&](const FaultCase& c) {
        EXPECT_TRUE(IsOldOrNew(c, ReadFile("DATEI.INT"), old_bytes, new_bytes));
        if (!c.MayLeaveTemporaryFiles()) {
          EXPECT_EQ(Leftovers({"DATEI.INT"}), std::vector<std::string>{});
        }
      });
}

// A new file written whole: before the rename nothing is there, after it
// the whole file.
TEST_F(FileFaultsTest, ANewFileIsThereWholeOrNotAtAll) {
  ForEachFault(
      files(), [&] { std::filesystem::remove(WorkPath("NEU.DAT")); },
      [&] { files().WriteAll("NEU.DAT", "ganz\r\n"); },
      [&](const FaultCase& c) {
        if (FileExists("NEU.DAT")) {
          EXPECT_EQ(ReadFile("NEU.DAT"), "ganz\r\n");
        } else {
          EXPECT_NE(c.error + c.crash, 0);
        }
      });
}

// A rename moves the file or leaves it; it never loses it or touches
// another file.
TEST_F(FileFaultsTest, ARenameMovesTheFileOrLeavesIt) {
  ForEachFault(
      files(),
      [&] {
        std::filesystem::remove(WorkPath("NEU.DAT"));
        WriteFile("ALT.DAT", "inhalt");
        WriteFile("ANDERE.DAT", "bleibt");
      },
      [&] { files().Rename("ALT.DAT", "NEU.DAT"); },
      [&](const FaultCase& c) {
        EXPECT_NE(FileExists("ALT.DAT"), FileExists("NEU.DAT"));
        EXPECT_EQ(ReadFile(FileExists("NEU.DAT") ? "NEU.DAT" : "ALT.DAT"),
                  "inhalt");
        EXPECT_EQ(ReadFile("ANDERE.DAT"), "bleibt");
        if (c.error != 0 && !c.crash) {
          EXPECT_EQ(c.error, err::kDiskFull);
        }
      });
}

TEST_F(FileFaultsTest, TheCrashSimulationDropsWhatWasNotSynced) {
  FaultyHostFs faulty;
  files().UseHost(faulty);
  WriteFile("T.DAT", "alt");
  {
    HostFile file(WorkPath("T.DAT"), HostFile::Mode::kReadWrite, faulty);
    file.WriteAt(0, "neu");
    file.Sync();
    file.WriteAt(3, " und mehr");
    faulty.CrashAtCall(faulty.calls() + 1);
    EXPECT_EQ(ErrorNumberOf([&] { file.Sync(); }), err::kDeviceIoError);
  }
  files().UseHost(PosixHostFs());
  EXPECT_TRUE(faulty.crashed());
  EXPECT_EQ(ReadFile("T.DAT"), "neu");
}

}  // namespace
}  // namespace ddz

// Every writer of the file services under the fault loop: each host call
// failing in turn, and a crash at each. The file is always the old version
// or the new one, byte for byte, and a failure leaves no temporary file.
#include <fcntl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "catalogue_test_util.h"
#include "os/files/dos_files.h"
#include "os/runtime_error.h"
#include "os/testing/dos_files_testing.h"
#include "os/testing/faulty_host_fs.h"
#include "records/catalogue_file.h"
#include "support/fault_loop.h"
#include "support/screen_test.h"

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
        // Reported done, it stays done when the power goes.
        if (c.error == 0 && !c.crash) {
          EXPECT_TRUE(FileExists("NEU.DAT"));
        }
      });
}

TEST_F(FileFaultsTest, ADeletionRemovesTheFileOrLeavesIt) {
  ForEachFault(
      files(),
      [&] {
        WriteFile("ALT.DAT", "inhalt");
        WriteFile("ANDERE.DAT", "bleibt");
      },
      [&] { files().Delete("ALT.DAT"); },
      [&](const FaultCase& c) {
        if (FileExists("ALT.DAT")) {
          EXPECT_EQ(ReadFile("ALT.DAT"), "inhalt");
          EXPECT_TRUE(c.error != 0 || c.crash) << "reported done";
        }
        EXPECT_EQ(ReadFile("ANDERE.DAT"), "bleibt");
      });
}

TEST_F(FileFaultsTest, TheCrashSimulationDropsWhatWasNotSynced) {
  FaultyHostFs faulty;
  UseHost(files(), faulty);
  WriteFile("T.DAT", "alt");
  {
    HostFile file(WorkPath("T.DAT"), HostFile::Mode::kReadWrite, faulty);
    file.WriteAt(0, "neu");
    file.Sync();
    file.WriteAt(3, " und mehr");
    faulty.CrashAtCall(faulty.calls() + 1);
    EXPECT_EQ(ErrorNumberOf([&] { file.Sync(); }), err::kDeviceIoError);
  }
  UseHost(files(), PosixHostFs());
  EXPECT_TRUE(faulty.crashed());
  EXPECT_EQ(ReadFile("T.DAT"), "neu");
}

// Directory entries are durable only once their directory is synced: a
// file created, renamed or removed since then is, after a crash, not
// there, under its old name, or back with the content it had at its last
// sync.
TEST_F(FileFaultsTest, TheCrashSimulationUndoesDirectoryChangesNotSynced) {
  struct Case {
    const char* change;
    std::function<void(FaultyHostFs&)> make;
    std::vector<std::pair<std::string, std::string>> after_sync;
    std::vector<std::pair<std::string, std::string>> without_sync;
  };
  const auto write_new = [this](FaultyHostFs& host, const char* name) {
    HostFile file(WorkPath(name), HostFile::Mode::kCreateNew, host);
    file.Write("neu");
    file.Sync();
  };
  const Case cases[] = {
      {"create",
       [&](FaultyHostFs& host) { write_new(host, "NEU.DAT"); },
       {{"ALT.DAT", "alt"}, {"NEU.DAT", "neu"}},
       {{"ALT.DAT", "alt"}, {"NEU.DAT", ""}}},
      {"rename over a file",
       [&](FaultyHostFs& host) {
         write_new(host, "NEU.DAT");
         host.SyncDirectory(work_dir_);
         host.Rename(WorkPath("NEU.DAT"), WorkPath("ALT.DAT"));
       },
       {{"ALT.DAT", "neu"}, {"NEU.DAT", ""}},
       {{"ALT.DAT", "alt"}, {"NEU.DAT", "neu"}}},
      {"unlink",
       [&](FaultyHostFs& host) { host.Unlink(WorkPath("ALT.DAT")); },
       {{"ALT.DAT", ""}},
       {{"ALT.DAT", "alt"}}},
      {"create and unlink",
       [&](FaultyHostFs& host) {
         write_new(host, "NEU.DAT");
         host.Unlink(WorkPath("NEU.DAT"));
       },
       {{"NEU.DAT", ""}},
       {{"NEU.DAT", ""}}},
      {"create with a mode",
       [&](FaultyHostFs& host) {
         int fd = -1;
         ASSERT_EQ(host.OpenCreating(WorkPath("NEU.DAT"),
                                     O_WRONLY | O_CREAT | O_EXCL, 0600, fd),
                   0);
         std::size_t done = 0;
         host.Write(fd, "neu", 3, done);
         host.Sync(fd);
         host.Close(fd);
       },
       {{"ALT.DAT", "alt"}, {"NEU.DAT", "neu"}},
       {{"ALT.DAT", "alt"}, {"NEU.DAT", ""}}},
      {"make a directory, a file synced in it",
       [&](FaultyHostFs& host) {
         host.MakeDirectory(WorkPath("NEU"), 0777);
         write_new(host, "NEU/IN.DAT");
         host.SyncDirectory(WorkPath("NEU"));
       },
       {{"NEU/IN.DAT", "neu"}},
       {{"NEU/IN.DAT", ""}}},
  };
  for (const Case& c : cases) {
    for (bool synced : {true, false}) {
      SCOPED_TRACE(std::string(c.change) + (synced ? ", synced" : ""));
      std::filesystem::remove(WorkPath("NEU.DAT"));
      std::filesystem::remove_all(WorkPath("NEU"));
      WriteFile("ALT.DAT", "alt");
      FaultyHostFs faulty;
      c.make(faulty);
      if (synced) faulty.SyncDirectory(work_dir_ / "");
      faulty.PowerOff();
      for (const auto& [name, bytes] : synced ? c.after_sync : c.without_sync) {
        EXPECT_EQ(FileExists(name) ? ReadFile(name) : "", bytes) << name;
      }
    }
  }
}

TEST_F(FileFaultsTest, ATornWriteLeavesHalfOfItOverTheSyncedFile) {
  FaultyHostFs faulty;
  WriteFile("T.DAT", "0123456789");
  HostFile file(WorkPath("T.DAT"), HostFile::Mode::kReadWrite, faulty);
  file.WriteAt(0, "ab");  // not synced: lost
  faulty.TearWrite(faulty.writes() + 1);
  EXPECT_EQ(ErrorNumberOf([&] { file.WriteAt(4, "ABCDEF"); }),
            err::kDeviceIoError);
  EXPECT_TRUE(faulty.crashed());
  EXPECT_EQ(ReadFile("T.DAT"), "0123ABC789");
}

// The loop catches writers that are not safe: a rewrite that renames its
// temporary file without syncing the directory (lost at a power loss
// after it reported success), and bytes written in place without a
// journal (torn half new, half old, though a failure puts them back).
TEST_F(FileFaultsTest, TheFaultLoopCatchesUnsafeWriters) {
  const auto rewrite_without_directory_sync = [this] {
    HostFs& host = files().Host();
    {
      HostFile temp(WorkPath("T.NEW"), HostFile::Mode::kCreateNew, host);
      temp.Write("neu und l\x84nger");
      temp.Sync();
    }
    if (const int error = host.Rename(WorkPath("T.NEW"), WorkPath("T.DAT")))
      ThrowErrno(error);
  };
  // Puts the old bytes back after a failure, so that only a torn write
  // shows what is wrong.
  const auto write_in_place = [this] {
    HostFile file(WorkPath("T.DAT"), HostFile::Mode::kReadWrite,
                  files().Host());
    try {
      file.WriteAt(0, "neu und l\x84nger");
      file.Sync();
    } catch (const RuntimeError&) {
      try {
        file.WriteAt(0, "alt und kurz");
        file.Truncate(12);
        file.Sync();
      } catch (const RuntimeError&) {
      }
      throw;
    }
  };
  struct Unsafe {
    const char* writer;
    std::function<void()> write;
  };
  for (const Unsafe& u :
       {Unsafe{"rename without a directory sync",
               rewrite_without_directory_sync},
        Unsafe{"in place without a journal", write_in_place}}) {
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter intercept(
          ::testing::ScopedFakeTestPartResultReporter::
              INTERCEPT_ONLY_CURRENT_THREAD,
          &failures);
      ForEachFault(
          files(),
          [&] {
            std::filesystem::remove(WorkPath("T.NEW"));
            WriteFile("T.DAT", "alt und kurz");
          },
          u.write,
          [&](const FaultCase& c) {
            EXPECT_TRUE(IsOldOrNew(c, ReadFile("T.DAT"), "alt und kurz",
                                   "neu und l\x84nger"));
          });
    }
    bool caught = false;
    for (int i = 0; i < failures.size(); ++i) {
      caught |=
          std::string_view(failures.GetTestPartResult(i).message())
              .find("none of the allowed versions") != std::string_view::npos;
    }
    EXPECT_TRUE(caught) << u.writer;
  }
}

// A record write torn by a crash is put back when the file is opened
// again, but not into another file that has taken the name meanwhile.
TEST_F(FileFaultsTest, AJournalPutsBackOnlyTheFileItWasWrittenFor) {
  const std::string old_bytes = NumberedCatalogue(2);
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced meanwhile" : "the same file");
    WriteFile("T.ETT", old_bytes);
    FaultyHostFs faulty;
    {
      RecordFile file(WorkPath("T.ETT"), 187, faulty);
      faulty.TearWrite(faulty.writes() + 2);  // the record after the journal
      EXPECT_EQ(ErrorNumberOf([&] { file.Write(1, Numbered(9)); }),
                err::kDeviceIoError);
    }
    ASSERT_TRUE(faulty.crashed());
    ASSERT_NE(ReadFile("T.ETT"), old_bytes);  // torn
    const std::string other = Numbered(5);
    if (replaced) {
      WriteFile("OTHER.ETT", other);
      std::filesystem::rename(WorkPath("OTHER.ETT"), WorkPath("T.ETT"));
    }
    EXPECT_EQ(ReadAfterReopening(files(), "T.ETT"),
              replaced ? other : old_bytes);
    EXPECT_EQ(Leftovers({"T.ETT"}), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace ddz

// The run's scratch files are written without flushing them to disk; every
// other file is flushed as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "os/files/dos_files.h"
#include "os/testing/dos_files_testing.h"
#include "os/testing/faulty_host_fs.h"
#include "support/screen_test.h"

namespace ddz {
namespace {

// Counts the flushes to disk of files and directories.
class SyncCounter : public FaultyHostFs {
 public:
  // Counts before passing the call on, so a flush that fails is counted as well. Files and
  // directories share one counter.
  int Sync(int fd) override {
    ++syncs;
    return FaultyHostFs::Sync(fd);
  }
  int SyncDirectory(const std::filesystem::path& dir) override {
    ++syncs;
    return FaultyHostFs::SyncDirectory(dir);
  }
  int syncs = 0;
};

class ScratchFilesTest : public ScreenTest {};

TEST_F(ScratchFilesTest, OnlyScratchFilesGoUnflushed) {
  DosFiles& files = s().machine.files();
  SyncCounter counter;
  UseHost(files, counter);
  // The names are listed in other letter cases than the ones written below, so the match has to
  // ignore case.
  files.SetScratchFiles({"LABDEFLI.DAT", "Datei.INT"});
  struct Case {
    const char* name;
    bool scratch;
  };
  // Each writer works on the file left by the one before it; the first creates it.
  const std::function<void(const char*)> writes[] = {
      [&](const char* name) { files.WriteAll(name, "abc"); },
      [&](const char* name) { files.Append(name, "def"); },
      [&](const char* name) {
        // The record file closes inside the lambda, so a flush made on closing falls within the
        // count.
        RecordFile records = files.OpenRecords(name, 4);
        records.Write(2, "wxyz");
      },
      [&](const char* name) {
        // NEU.TMP is not in the scratch list, yet a rewrite of a scratch file must not flush. The
        // target's name decides, not that of the temporary file.
        AtomicRewrite rewrite = files.Rewrite(name, "NEU.TMP");
        rewrite.Write("ghi");
        rewrite.Commit();
      },
      [&](const char* name) { files.WriteWorkFile(name, "jkl"); },
      [&](const char* name) {
        AtomicRewrite rewrite = files.RewriteWorkFile(name, "NEU.TMP");
        rewrite.Write("mno");
        rewrite.Commit();
      },
  };
  for (const Case& c : {Case{"Labdefli.dat", true}, Case{"datei.int", true},
                        Case{"KUNDEN.ETT", false}}) {
    for (const auto& write : writes) {
      SCOPED_TRACE(c.name);
      counter.syncs = 0;
      write(c.name);
      if (c.scratch) {
        EXPECT_EQ(counter.syncs, 0);
      } else {
        EXPECT_GT(counter.syncs, 0);
      }
    }
    EXPECT_TRUE(files.Exists(c.name));
    counter.syncs = 0;
    files.Delete(c.name);
    // Deletion follows the same rule: for KUNDEN.ETT it has to flush at least once, for a scratch
    // file not at all.
    EXPECT_EQ(counter.syncs == 0, c.scratch) << c.name;
    EXPECT_FALSE(files.Exists(c.name));
  }
  // The counter is local to this test and the files object still refers to it, so the normal host
  // must be put back before it goes out of scope.
  UseHost(files, PosixHostFs());
}

}  // namespace
}  // namespace ddz

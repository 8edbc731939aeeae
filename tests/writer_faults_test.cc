// The fault loop over the writers of the file catalogues and the label
// definition files: with each host call failing in turn, and a crash at
// each, the file is the old version or the new one byte for byte, and a
// failure leaves no temporary file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "filecat/file_entries.h"
#include "labels/definition_files.h"
#include "os/command_interpreter.h"
#include "support/fault_loop.h"
#include "support/screen_test.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

struct WriterCase {
  const char* writer;
  std::string file;  // the host name of the file written
  std::string old_bytes;
  std::function<void(DosFiles&)> write;
  std::string new_bytes;
};

std::string SizeRecord(std::string_view name, float length) {
  LabelSizeRecord record;
  record.name = StoredLabelName(name);
  record.length = length;
  record.width = 4;
  return record.ToBytes();
}

class WriterFaultsTest : public ScreenTest {};

TEST_F(WriterFaultsTest, EveryWriterLeavesTheOldFileOrTheNewOne) {
  const std::string entries = SlotText("DISK1 BRIEF    TXT") + "\r\n" +
                              SlotText("DISK1 SPIEL    EXE") + "\r\n";
  const std::string sizes = SizeRecord("Standart1", 10.4f) +
                            SizeRecord("Klein", 5) + SizeRecord("Gross", 20);
  LabelSizeRecord changed = LabelSizeRecord::FromBytes(SizeRecord("Klein", 6));
  const std::string lines = "Standart1/eins\r\nKlein/zwei\r\nKlein/drei\r\n";
  const WriterCase cases[] = {
      {"RewriteFileEntries", "DEMO.KAT", entries,
       [](DosFiles& f) {
         RewriteFileEntries(f, "DEMO.KAT", {"DISK1 SPIEL    EXE"});
       },
       SlotText("DISK1 SPIEL    EXE") + "\r\n"},
      {"WriteLabelRecord", "Labdefli.dat", sizes,
       [&](DosFiles& f) { WriteLabelRecord(f, 2, changed); },
       SizeRecord("Standart1", 10.4f) + SizeRecord("Klein", 6) +
           SizeRecord("Gross", 20)},
      // The append of a new label: the whole file is rewritten.
      {"WriteLabelRecord behind the end", "Labdefli.dat", sizes,
       [&](DosFiles& f) { WriteLabelRecord(f, 4, changed); },
       sizes + SizeRecord("Klein", 6)},
      {"DeleteLabelRecord", "Labdefli.dat", sizes,
       [](DosFiles& f) { DeleteLabelRecord(f, 2); },
       SizeRecord("Standart1", 10.4f) + SizeRecord("Gross", 20)},
      {"RenameLabelLines", "LabInh1.DAT", lines,
       [](DosFiles& f) {
         RenameLabelLines(f, kLabelContentFile, kLabelContentTemp, "Klein",
                          "Neu");
       },
       "Standart1/eins\r\nNeu/zwei\r\nNeu/drei\r\n"},
      {"RewriteWithoutLabel", "LabInh1.DAT", lines,
       [](DosFiles& f) {
         RewriteWithoutLabel(f, kLabelContentFile, kLabelContentTemp, "Klein");
       },
       "Standart1/eins\r\n"},
  };
  DosFiles& files = s().machine.files();
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.writer);
    ForEachFault(
        files,
        [&] {
          std::filesystem::remove_all(work_dir_);
          std::filesystem::create_directories(work_dir_);
          WriteFile(c.file, c.old_bytes);
        },
        [&] { c.write(files); },
        [&](const FaultCase& f) {
          EXPECT_TRUE(IsOldOrNew(f, ReadAfterReopening(files, c.file),
                                 c.old_bytes, c.new_bytes));
          if (f.MayLeaveTemporaryFiles()) return;
          int files_left = 0;
          for ([[maybe_unused]] const auto& entry :
               std::filesystem::directory_iterator(work_dir_))
            ++files_left;
          EXPECT_EQ(files_left, 1) << "a temporary file is left";
        });
  }
}

// A work file of the working directory (the listing of the directory
// command, the label definitions, the screen image) that is a symbolic
// link to another file: the writer puts a file of its own in the link's
// place and never writes through it, whatever fault comes on the way, nor
// takes the target's content into its own.
TEST_F(WriterFaultsTest, WorkFilesReplaceALinkAndNeverWriteThroughIt) {
  namespace fs = std::filesystem;
  const fs::path elsewhere = work_dir_.parent_path() / "elsewhere";
  Session& session = s();
  struct Case {
    std::string file;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"Datei.INT", [&] { RunCommand(session.machine, "dir a: > Datei.INT"); }},
      {"Labdefli.dat", [&] { WriteBuiltInLabel(session.machine.files()); }},
      {"LabInh1.DAT", [&] { WriteBuiltInLabel(session.machine.files()); }},
      {"DruckDef.DAT", [&] { WriteBuiltInLabel(session.machine.files()); }},
      {"Bild.0",
       [&] {
         std::string name = "Bild";
         SaveScreenToFile(session, name, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ForEachFault(
        s().machine.files(),
        [&] {
          fs::remove_all(work_dir_);
          fs::create_directories(work_dir_);
          fs::remove_all(elsewhere);
          fs::create_directories(elsewhere);
          WriteFile("../elsewhere/target", "keep");
          fs::create_symlink(elsewhere / "target", WorkPath(c.file));
        },
        c.write,
        [&](const FaultCase& f) {
          EXPECT_EQ(ReadFile("../elsewhere/target"), "keep");
          EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere),
                                  fs::directory_iterator()),
                    1);
          if (f.error == 0 && !f.crash) {
            EXPECT_TRUE(
                fs::is_regular_file(fs::symlink_status(WorkPath(c.file))));
            // Nor was the target read into it.
            EXPECT_EQ(ReadFile(c.file).find("keep"), std::string::npos);
          }
        });
  }
  fs::remove_all(elsewhere);
}

}  // namespace
}  // namespace ddz

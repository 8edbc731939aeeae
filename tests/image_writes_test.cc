// Writes to diskette images that fail: mtools commands that end with
// success although nothing was written, a formatter that fails or hangs,
// and (where the machine lends loop devices) read-only and undersized
// floppy devices.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "image_test_util.h"
#include "os/drives/image_drive.h"
#include "os/runtime_error.h"
#include "support/fault_loop.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;
using image_test::ImageDriveTest;
using image_test::LoopDevice;
using image_test::Names;
using image_test::ToolsWith;

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Names Listed(const fs::path& dir) {
  Names names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// mren and mdel that end with success although their writes failed, as
// mtools does on a device that takes no writes.
struct SilentFailure {
  const char* name;
  const char* says;  // on standard error
  int error;
};

class WritesThatFailTest : public ImageDriveTest,
                           public ::testing::WithParamInterface<SilentFailure> {
};

TEST_P(WritesThatFailTest, RenameAndDeleteReportTheFailure) {
  MakeImage(1440);
  AddFile("OLD.TXT", "old");
  const std::string script =
      std::string("echo '") + GetParam().says + "' >&2\nexit 0";
  MapDriveA(image_, Mtools(ToolsWith(work_dir_.parent_path() / "tools",
                                     {{"mren", script}, {"mdel", script}})));
  const std::string before = ImageBytes();
  DosFiles& files = machine_->files();
  EXPECT_EQ(ErrorNumberOf([&] { files.Rename("A:OLD.TXT", "A:NEW.TXT"); }),
            GetParam().error);
  EXPECT_EQ(ErrorNumberOf([&] { files.Delete("A:OLD.TXT"); }),
            GetParam().error);
  EXPECT_EQ(ImageBytes(), before);
  EXPECT_EQ(NamesIn(), Names{"OLD.TXT"});
}

INSTANTIATE_TEST_SUITE_P(
    Messages, WritesThatFailTest,
    ::testing::Values(
        SilentFailure{"WritesRefused",
                      "buffer_flush: write: Operation not permitted",
                      err::kPermissionDenied},
        SilentFailure{"ReadOnly", "plain_io: Read-only file system",
                      err::kPermissionDenied},
        SilentFailure{"NothingSaid", "", err::kDiskNotReady}),
    [](const auto& info) { return std::string(info.param.name); });

// A formatter that fails part-way, or hangs and is stopped, leaves the image
// file with the files it had, and nothing beside it.
struct BrokenFormatter {
  const char* name;
  const char* script;  // "$2" is the image mformat is given
};

class BrokenFormatterTest
    : public ImageDriveTest,
      public ::testing::WithParamInterface<BrokenFormatter> {};

TEST_P(BrokenFormatterTest, LeavesTheImageAsItWas) {
  MakeImage(720, "ALT");
  AddFile("KEEP.TXT", "keep");
  const fs::path tools_dir = work_dir_.parent_path() / "tools";
  MapDriveA(image_,
            Mtools(ToolsWith(tools_dir, {{"mformat", GetParam().script}}),
                   {.command_seconds = 20, .format_seconds = 0.5}));
  const std::string before = ImageBytes();
  const Names beside = Listed(image_.parent_path());
  Keys({"x"});
  RunCommand(*machine_, "c:\\dos\\Format A:");
  EXPECT_EQ(Text(2, 1, 29), "Laufwerk A: ist nicht bereit.");
  EXPECT_EQ(Text(3, 1, 24), "Formatieren abgebrochen.");
  EXPECT_EQ(ImageBytes(), before);
  EXPECT_EQ(Listed(image_.parent_path()), beside);
  EXPECT_EQ(NamesIn(), Names{"KEEP.TXT"});
}

INSTANTIATE_TEST_SUITE_P(
    Formatters, BrokenFormatterTest,
    ::testing::Values(
        BrokenFormatter{"FailsPartWay",
                        "head -c 4096 /dev/zero > \"$2\"\n"
                        "echo 'mformat: write error' >&2\nexit 1"},
        BrokenFormatter{"Hangs",
                        "head -c 4096 /dev/zero > \"$2\"\n"
                        "exec sleep 30"}),
    [](const auto& info) { return std::string(info.param.name); });

// Formatting under the fault loop, over an image with files and where
// there is none yet: with each host call failing in turn the old image
// stays as it was and the error is reported; with the machine crashing at
// each it is the old image or a whole new one, never part of either.
TEST_F(ImageDriveTest, AFormatThatFailsLeavesTheOldImageOrAWholeNewOne) {
  MakeImage(720, "ALT");
  AddFile("KEEP.TXT", "keep");
  const std::string with_files = ImageBytes();
  DosFiles& files = machine_->files();
  for (const bool there : {true, false}) {
    SCOPED_TRACE(there ? "over an image" : "no image yet");
    const std::string old_bytes = there ? with_files : "";
    const auto is_old = [&] {
      return there ? fs::exists(image_) && ImageBytes() == old_bytes
                   : !fs::exists(image_);
    };
    const auto is_new = [&] {
      const std::optional<DosDirectory> fresh = files.ListDirectory("A:\\");
      return fs::exists(image_) && fs::file_size(image_) == 1474560u && fresh &&
             fresh->entries.empty();
    };
    ForEachFault(
        files,
        [&] {
          fs::remove(image_);
          for (const std::string& left : TemporaryImages())
            fs::remove(image_.parent_path() / left);
          if (there) std::ofstream(image_, std::ios::binary) << old_bytes;
        },
        [&] {
          const ImageDrive drive(files.mtools(), image_, files.Host());
          if (const int error = drive.Format(1440))
            throw RuntimeError(error, image_.string());
        },
        [&](const FaultCase& c) {
          if (c.crash) {
            EXPECT_TRUE(is_old() || is_new());
          } else if (c.error != 0) {
            EXPECT_TRUE(is_old());
          } else {
            EXPECT_TRUE(is_new());
          }
          if (!c.MayLeaveTemporaryFiles()) {
            EXPECT_EQ(TemporaryImages(), Names{});
          }
        });
  }
}

// The same through the formatter as the user starts it: a failure is told
// on the screen as the full disk it was, and the diskette keeps its files.
TEST_F(ImageDriveTest, TheFormatterTellsAFailureAndKeepsTheOldImage) {
  MakeImage(1440, "ALT");
  AddFile("KEEP.TXT", "keep");
  const std::string old_bytes = ImageBytes();
  ForEachFault(
      machine_->files(),
      [&] {
        for (const std::string& left : TemporaryImages())
          fs::remove(image_.parent_path() / left);
        std::ofstream(image_, std::ios::binary) << old_bytes;
        s().Cls();
        s().Locate(1, 1);
        Keys({"x"});
      },
      [&] { RunCommand(*machine_, "c:\\dos\\Format A:"); },
      [&](const FaultCase& c) {
        if (c.crash) return;  // as the loop over the drive itself shows
        const bool kept = ImageBytes() == old_bytes;
        if (Text(2, 1, 20) == "Formatieren beendet.") {
          EXPECT_FALSE(kept);
          EXPECT_EQ(NamesIn(), Names{});
        } else {
          EXPECT_EQ(Text(2, 1, 51),
                    "Kein Platz für das Diskettenabbild von Laufwerk A:.");
          EXPECT_EQ(Text(3, 1, 24), "Formatieren abgebrochen.");
          EXPECT_TRUE(kept);
        }
        EXPECT_EQ(TemporaryImages(), Names{});
      });
}

// The new image takes the old one's place with its permissions, and an
// image named through a symbolic link is replaced where it lies.
TEST_F(ImageDriveTest, AFormattedImageKeepsItsModeAndItsLink) {
  const fs::path real = work_dir_.parent_path() / "real.img";
  const ProcessResult made =
      tools_.Run("mformat", real, {"-C", "-f", "720", "::"});
  ASSERT_TRUE(made.Succeeded()) << made.err;
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write |
                            fs::perms::group_read);
  fs::create_symlink(real, image_);
  AddFile("OLD.TXT", "old");
  const Names beside = Listed(image_.parent_path());
  Keys({"x"});
  RunCommand(*machine_, "c:\\dos\\Format A:");
  EXPECT_EQ(Row(2).substr(0, 20), "Formatieren beendet.");
  EXPECT_TRUE(fs::is_symlink(image_));
  EXPECT_EQ(fs::status(real).permissions(), fs::perms::owner_read |
                                                fs::perms::owner_write |
                                                fs::perms::group_read);
  EXPECT_EQ(NamesIn(), Names{});
  EXPECT_EQ(fs::file_size(real), 737280u);
  EXPECT_EQ(Listed(image_.parent_path()), beside);
}

// Floppy devices, as loop devices over image files: only where the test
// runs as root on a kernel that lends them.
class FloppyDeviceTest : public ImageDriveTest {
 protected:
  fs::path file_ = work_dir_.parent_path() / "disk.raw";
};

TEST_F(FloppyDeviceTest, AReadOnlyDeviceRefusesRenameDeleteAndFormat) {
  const ProcessResult made =
      tools_.Run("mformat", file_, {"-C", "-f", "1440", "::"});
  ASSERT_TRUE(made.Succeeded()) << made.err;
  const fs::path host = work_dir_.parent_path() / "upload";
  std::ofstream(host) << "old";
  ASSERT_TRUE(
      tools_.Run("mcopy", file_, {host.string(), "::/OLD.TXT"}).Succeeded());
  LoopDevice loop(file_, /*read_only=*/true);
  if (!loop.IsAttached()) GTEST_SKIP() << "no loop device (needs root)";
  MapDriveA(loop.device(), tools_);
  const std::string before = FileBytes(file_);
  DosFiles& files = machine_->files();
  EXPECT_EQ(ErrorNumberOf([&] { files.Rename("A:OLD.TXT", "A:NEW.TXT"); }),
            err::kPermissionDenied);
  EXPECT_EQ(ErrorNumberOf([&] { files.Delete("A:OLD.TXT"); }),
            err::kPermissionDenied);
  EXPECT_EQ(files.ReadAll("A:OLD.TXT"), "old");
  Keys({"x"});
  RunCommand(*machine_, "c:\\dos\\Format A:");
  EXPECT_EQ(Text(2, 1, 49),
            "Die Diskette in Laufwerk A: ist schreibgeschützt.");
  EXPECT_EQ(FileBytes(file_), before);
}

TEST_F(FloppyDeviceTest, AnUndersizedDeviceIsNotFormattedBeyondItsEnd) {
  std::ofstream(file_, std::ios::binary) << std::string(1000 * 1024, 'z');
  LoopDevice loop(file_, /*read_only=*/false);
  if (!loop.IsAttached()) GTEST_SKIP() << "no loop device (needs root)";
  MapDriveA(loop.device(), tools_);
  Keys({"x"});
  RunCommand(*machine_, "c:\\dos\\Format A:");
  EXPECT_EQ(
      Text(1, 1, 66),
      "Die Diskette in Laufwerk A: faßt nur 1000 KB, weniger als 1,44 MB.");
  EXPECT_EQ(Text(2, 1, 24), "Formatieren abgebrochen.");
  EXPECT_EQ(FileBytes(file_), std::string(1000 * 1024, 'z'));
  // 360 KB fit.
  Keys({"x"});
  s().Cls();
  RunCommand(*machine_, "c:\\dos\\Format A:/4");
  EXPECT_EQ(Text(2, 1, 20), "Formatieren beendet.");
}

TEST_F(FloppyDeviceTest, AFailedFormatOnADeviceSaysTheContentsMayBeLost) {
  const ProcessResult made =
      tools_.Run("mformat", file_, {"-C", "-f", "1440", "::"});
  ASSERT_TRUE(made.Succeeded()) << made.err;
  LoopDevice loop(file_, /*read_only=*/false);
  if (!loop.IsAttached()) GTEST_SKIP() << "no loop device (needs root)";
  MapDriveA(loop.device(),
            Mtools(ToolsWith(work_dir_.parent_path() / "tools",
                             {{"mformat", "echo 'write error' >&2\nexit 1"}})));
  Keys({"x"});
  RunCommand(*machine_, "c:\\dos\\Format A:");
  EXPECT_EQ(Text(2, 1, 29), "Laufwerk A: ist nicht bereit.");
  EXPECT_EQ(Text(3, 1, 53),
            "Der bisherige Inhalt der Diskette kann verloren sein.");
  EXPECT_EQ(Text(4, 1, 24), "Formatieren abgebrochen.");
}

}  // namespace
}  // namespace ddz

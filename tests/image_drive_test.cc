// Drives that are diskette images, made in each test with mformat: the
// directory command's listing as the read-in takes it, the file finder,
// rename, delete, reading, the formatter, and images that are not ready.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "image_test_util.h"
#include "os/command_interpreter.h"
#include "os/cp437.h"
#include "os/drives/mtools.h"
#include "os/files/text_items.h"
#include "os/image_formatter.h"
#include "os/runtime_error.h"
#include "os/testing/scripted_processes.h"
#include "support/screen_test.h"
#include "ui/file_finder.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;
using image_test::DriveAImageTest;
using image_test::ImageDriveTest;
using image_test::Names;
using image_test::ReadInEntries;

// Without a label the heading uses its own wording, and no line with a file count follows. The
// read-in is given Datei.INT itself here instead of the returned text.
TEST_F(ImageDriveTest, AnEmptyImageListsNoFile) {
  MakeImage(1440);
  EXPECT_EQ(Listing(),
            "\r\n Datenträger in Laufwerk A hat keine Bezeichnung\r\n"
            " Verzeichnis von A:\\\r\n\r\nDatei nicht gefunden\r\n"_cp);
  EXPECT_TRUE(ReadInEntries(ReadFile("Datei.INT")).empty());
}

// Six entries are expected: the directory and five files. The hidden file and the one inside SUB
// are not listed, though both take up space. Names come out in capitals, and the long name appears
// under its short form EINLAN~1.TEX.
TEST_F(ImageDriveTest, ListsFilesAndASubdirectoryInTheDosLayout) {
  MakeImage(1440, "WORD55");
  AddFile("COMMAND.COM", std::string(47845, 'c'));
  AddFile("readme.txt", "hello", LocalTime(2001, 12, 31, 23, 59));
  AddFile("Ein langer Name.text", "x");
  AddFile("NOEXT", "");
  AddFile("müll.txt", "m");
  AddDirectory("SUB");
  AddFile("SUB/INNER.TXT", "inner");
  AddFile("HIDDEN.SYS", "h");
  Mtool("mattrib", {"+h", "::/HIDDEN.SYS"});

  const std::string listing = Listing();
  const Names entries = ReadInEntries(listing);
  ASSERT_EQ(entries.size(), 6u) << listing;
  // Item 0 is the empty line that the listing starts with. Reading as text items also drops the
  // blank before each heading line, which is why the expected texts have none.
  const Names items = ReadTextItems(listing);
  EXPECT_EQ(items[1], "Datenträger in Laufwerk A ist WORD55"_cp);
  EXPECT_EQ(items[2], "Verzeichnis von A:\\");
  // Subdirectories first, then the files in the image's order.
  EXPECT_TRUE(std::regex_match(
      entries[0],
      std::regex("SUB          <DIR>     "
                 "[0-9]{2}\\.[0-9]{2}\\.[0-9]{2}  [0-9]{2}:[0-9]{2}")))
      << entries[0];
  EXPECT_EQ(Names(entries.begin() + 1, entries.end()),
            (Names{"COMMAND  COM    47845  15.03.94  09:05",
                   "README   TXT        5  31.12.01  23:59",
                   "EINLAN~1 TEX        1  15.03.94  09:05",
                   "NOEXT               0  15.03.94  09:05",
                   "MÜLL     TXT        1  15.03.94  09:05"_cp}));
  // 100 clusters of 512 bytes are taken: 94 for COMMAND.COM, one for each
  // other file with bytes (the hidden one too) and one for each directory.
  EXPECT_TRUE(
      listing.ends_with("\r\n        6 Datei(en)    1406464 Bytes frei\r\n"))
      << listing;
}

// Both sizes are whole multiples of 1024, 200 and 154 of them, so no cluster is partly used.
// Together they make 362496 bytes, the full data area of a 360 KB diskette, and nothing is left
// over.
TEST_F(ImageDriveTest, AFull360KImageHasNoBytesFree) {
  MakeImage(360);
  AddFile("A.DAT", std::string(200 * 1024, 'a'));
  AddFile("B.DAT", std::string(362496 - 200 * 1024, 'b'));
  const std::string listing = Listing();
  EXPECT_EQ(ReadInEntries(listing),
            (Names{"A        DAT   204800  15.03.94  09:05",
                   "B        DAT   157696  15.03.94  09:05"}));
  EXPECT_TRUE(
      listing.ends_with("\r\n        2 Datei(en)          0 Bytes frei\r\n"))
      << listing;
}

TEST_F(ImageDriveTest, TheFileFinderListsTheRootAndASubdirectory) {
  MakeImage(720);
  AddFile("ONE.DAT", "1");
  AddFile("TWO.TXT", "2");
  AddDirectory("SUB");
  AddDirectory("SUB/DEEPER");
  AddFile("SUB/INNER.DAT", "3");

  // Names are kept from index 1 on, so 11 elements hold ten names. The filling "old" exposes an
  // entry that is counted but was not written by the call.
  std::vector<std::string> files(11, "old"), dirs(11, "old");
  int file_count = -1, dir_count = -1;
  // The path and extension are taken by value, so each search starts from fresh strings while the
  // arrays and counts are shared by all searches. An array may therefore still hold names from the
  // search before; only the counted part is compared.
  auto find = [&](std::string path, std::string extension) {
    FindFiles(s(), path, extension, files, file_count, dirs, dir_count);
    return std::make_pair(
        Names(files.begin() + 1, files.begin() + 1 + file_count),
        Names(dirs.begin() + 1, dirs.begin() + 1 + dir_count));
  };
  EXPECT_EQ(find("A:", ""),
            std::make_pair(Names{"ONE.DAT", "TWO.TXT"}, Names{"SUB"}));
  // The extension filters files only: SUB stays in the directory list.
  EXPECT_EQ(find("A:\\", "DAT"),
            std::make_pair(Names{"ONE.DAT"}, Names{"SUB"}));
  // A subdirectory lists ".." before its own directories, the root does not. A path may end in a
  // backslash or not, and ".." inside it is followed, so that A:\SUB\.. gives the root's names
  // again.
  EXPECT_EQ(find("a:\\sub", ""),
            std::make_pair(Names{"INNER.DAT"}, Names{"..", "DEEPER"}));
  EXPECT_EQ(find("A:\\SUB\\DEEPER\\", ""),
            std::make_pair(Names{}, Names{".."}));
  EXPECT_EQ(find("A:\\SUB\\..", "TXT"),
            std::make_pair(Names{"TWO.TXT"}, Names{"SUB"}));
  // A file, a missing directory and a name DOS cannot store list nothing.
  for (const char* path : {"A:\\ONE.DAT", "A:\\NOPE", "A:\\VIEL ZU LANG"}) {
    EXPECT_EQ(find(path, ""), std::make_pair(Names{}, Names{})) << path;
  }
}

TEST_F(ImageDriveTest, RenamesInsideTheImage) {
  MakeImage(1440);
  AddFile("readme.txt", "hello");
  AddFile("OTHER.TXT", "other");
  AddDirectory("SUB");
  AddFile("SUB/INNER.TXT", "inner");
  DosFiles& files = machine_->files();

  // Names are found in any letter case and stored in capitals. The new name also has to carry the
  // drive, as the refusals below show.
  files.Rename("A:readme.txt", "a:liesmich.txt");
  EXPECT_EQ(NamesIn(), (Names{"LIESMICH.TXT", "OTHER.TXT", "SUB"}));
  EXPECT_EQ(files.ReadAll("A:LIESMICH.TXT"), "hello");
  files.Rename("A:\\SUB\\INNER.TXT", "A:\\SUB\\NEU.TXT");
  EXPECT_EQ(NamesIn("SUB"), (Names{"NEU.TXT"}));

  // Refused, with both files as they were.
  EXPECT_EQ(
      ErrorNumberOf([&] { files.Rename("A:OTHER.TXT", "A:LIESMICH.TXT"); }),
      err::kFileAlreadyExists);
  EXPECT_EQ(ErrorNumberOf([&] { files.Rename("A:NOPE.TXT", "A:NEW.TXT"); }),
            err::kFileNotFound);
  // VIELZULANG has ten characters before the dot where DOS allows eight. It is refused as a bad
  // name and not shortened.
  EXPECT_EQ(
      ErrorNumberOf([&] { files.Rename("A:OTHER.TXT", "A:VIELZULANG.TXT"); }),
      err::kBadFileName);
  EXPECT_EQ(ErrorNumberOf([&] { files.Rename("A:OTHER.TXT", "B:OTHER.TXT"); }),
            err::kRenameAcrossDisks);
  // A name without a drive means the working directory, so this counts as a move to another disk
  // just like A: to B:.
  EXPECT_EQ(ErrorNumberOf([&] { files.Rename("A:OTHER.TXT", "OTHER.TXT"); }),
            err::kRenameAcrossDisks);
  EXPECT_EQ(NamesIn(), (Names{"LIESMICH.TXT", "OTHER.TXT", "SUB"}));
  EXPECT_EQ(files.ReadAll("A:LIESMICH.TXT"), "hello");
  EXPECT_EQ(files.ReadAll("A:OTHER.TXT"), "other");

  WriteProtect();
  // The whole image is compared, not just its names, so that a refused rename may not touch even a
  // time stamp or a spare sector.
  const std::string before = ImageBytes();
  EXPECT_EQ(ErrorNumberOf([&] { files.Rename("A:OTHER.TXT", "A:X.TXT"); }),
            err::kPermissionDenied);
  EXPECT_EQ(ImageBytes(), before);
}

TEST_F(ImageDriveTest, DeletesInsideTheImage) {
  MakeImage(1440);
  AddFile("OLD.TXT", "old");
  AddFile("KEEP.TXT", "keep");
  AddDirectory("SUB");
  DosFiles& files = machine_->files();

  EXPECT_TRUE(files.Exists("a:old.txt"));
  EXPECT_EQ(files.Length("A:OLD.TXT"), 3u);
  files.Delete("A:old.txt");
  EXPECT_FALSE(files.Exists("A:OLD.TXT"));
  EXPECT_EQ(NamesIn(), (Names{"KEEP.TXT", "SUB"}));
  EXPECT_EQ(ErrorNumberOf([&] { files.Delete("A:OLD.TXT"); }),
            err::kFileNotFound);
  // Length and Delete report a missing file as an error, whereas DeleteIfExists takes it as done
  // and raises nothing. Callers that do not know whether the file is there need the latter.
  EXPECT_EQ(ErrorNumberOf([&] { files.Length("A:OLD.TXT"); }),
            err::kFileNotFound);
  EXPECT_EQ(ErrorNumberOf([&] { files.DeleteIfExists("A:OLD.TXT"); }), 0);
  // Deleting a directory gives the path/file access error and not "file not found", although
  // Exists below answers false for the same name.
  EXPECT_EQ(ErrorNumberOf([&] { files.Delete("A:SUB"); }),
            err::kPathFileAccessError);
  EXPECT_FALSE(files.Exists("A:SUB"));  // a directory is no file

  WriteProtect();
  EXPECT_EQ(ErrorNumberOf([&] { files.Delete("A:KEEP.TXT"); }),
            err::kPermissionDenied);
  EXPECT_EQ(NamesIn(), (Names{"KEEP.TXT", "SUB"}));
}

// An image drive serves reads, renames and deletes, but each of the three ways to write contents
// is refused with the same error. The last check makes sure that a refused write did not empty the
// file first.
TEST_F(ImageDriveTest, FilesInsideTheImageAreNotWrittenDirectly) {
  MakeImage(1440);
  AddFile("DATA.ETT", "x");
  DosFiles& files = machine_->files();
  EXPECT_EQ(ErrorNumberOf([&] { files.WriteAll("A:DATA.ETT", "y"); }),
            err::kPathFileAccessError);
  EXPECT_EQ(ErrorNumberOf([&] { files.Append("A:\\DATA.ETT", "y"); }),
            err::kPathFileAccessError);
  EXPECT_EQ(ErrorNumberOf([&] { files.OpenRecords("A:DATA.ETT", 187); }),
            err::kPathFileAccessError);
  EXPECT_EQ(files.ReadAll("A:DATA.ETT"), "x");
}

TEST_F(ImageDriveTest, FormattingEmptiesAnImageWithFiles) {
  MakeImage(1440, "ALT");
  AddFile("OLD.TXT", "old");
  AddDirectory("SUB");
  Keys({"x"});
  Run("c:\\dos\\Format A:");
  EXPECT_EQ(backend_.Pending(), 0u);  // the key at the end only
  EXPECT_EQ(Row(1).substr(0, 39), "Formatierung von 1,44 MB in Laufwerk A:");
  EXPECT_EQ(Row(2).substr(0, 20), "Formatieren beendet.");
  EXPECT_EQ(Text(4, 1, 50),
            "    1.457.664 Byte auf dem Datenträger verfügbar  ");
  EXPECT_EQ(Row(5).substr(0, 22), "Weiter mit einer Taste");
  EXPECT_EQ(NamesIn(), Names{});
  // Size and geometry agree: 80 tracks x 2 sides x 18 sectors x 512 bytes = 1474560. The 1457664
  // bytes announced above are what remains of that for files, once the file system's own tables
  // are taken off.
  EXPECT_EQ(ImageBytes().size(), 1474560u);
  EXPECT_EQ(Geometry(), "80/2/18");
  EXPECT_EQ(ReadInEntries(Listing()), Names{});
  EXPECT_NE(Listing().find("hat keine Bezeichnung"_cp), std::string::npos);
}

// The switch overrides the size of the image that is there: a 1474560 byte file shrinks to 40 x 2
// x 9 x 512 = 368640 bytes. The second spelling has other letter case and a blank before the
// slash.
TEST_F(ImageDriveTest, SlashFourFormats360KB) {
  MakeImage(1440);
  AddFile("OLD.TXT", "old");
  for (const char* line : {"c:\\dos\\Format A:/4", "C:\\DOS\\FORMAT a: /4"}) {
    Keys({"x"});
    Run(line);
    EXPECT_EQ(Row(1).substr(0, 38), "Formatierung von 360 KB in Laufwerk A:");
    EXPECT_EQ(ImageBytes().size(), 368640u) << line;
    EXPECT_EQ(Geometry(), "40/2/9") << line;
    EXPECT_EQ(NamesIn(), Names{}) << line;
  }
}

// With no image to take a size from, the drive's size setting decides: 720 gives 80 x 2 x 9 x 512
// = 737280 bytes.
TEST_F(ImageDriveTest, FormattingCreatesAMissingImageOfTheSetSize) {
  MapDriveA(image_, tools_, "720");
  Keys({"x"});
  Run("c:\\dos\\Format A:");
  EXPECT_EQ(Row(1).substr(0, 38), "Formatierung von 720 KB in Laufwerk A:");
  ASSERT_TRUE(fs::exists(image_));
  EXPECT_EQ(ImageBytes().size(), 737280u);
  EXPECT_EQ(Geometry(), "80/2/9");
  EXPECT_EQ(NamesIn(), Names{});
}

// 1000 KB matches none of the standard disk sizes, so the old length cannot be kept. As no size is
// set for the drive, the result is 1440 KB.
TEST_F(ImageDriveTest, AnImageOfNoStandardSizeGetsTheDefaultCapacity) {
  std::ofstream(image_, std::ios::binary) << std::string(1000 * 1024, 'z');
  Keys({"x"});
  Run("c:\\dos\\Format A:");
  EXPECT_EQ(ImageBytes().size(), 1474560u);
  EXPECT_EQ(Geometry(), "80/2/18");
}

TEST_F(ImageDriveTest, AWriteProtectedImageIsNotFormatted) {
  MakeImage(720);
  AddFile("KEEP.TXT", "keep");
  WriteProtect();
  const std::string before = ImageBytes();
  Keys({"x"});
  Run("c:\\dos\\Format A:");
  EXPECT_EQ(Text(2, 1, 49),
            "Die Diskette in Laufwerk A: ist schreibgeschützt.");
  EXPECT_EQ(Row(3).substr(0, 24), "Formatieren abgebrochen.");
  EXPECT_EQ(ImageBytes(), before);
}

// The bad setting is reported before anything is created, and the message still waits for a key,
// hence the scripted one.
TEST_F(ImageDriveTest, ASizeSettingThatIsNoDiskSizeFormatsNothing) {
  MapDriveA(image_, tools_, "1680");
  Keys({"x"});
  Run("c:\\dos\\Format A:");
  EXPECT_NE(Row(1).find("DOROREDIDIZ_DRIVE_A_SIZE nennt keine"),
            std::string::npos)
      << Row(1);
  EXPECT_FALSE(fs::exists(image_));
}

TEST(CapacitySettingTest, OnlyStandardDiskSizesCount) {
  EXPECT_EQ(CapacityFromSetting(""), 1440);
  for (int kb : {160, 180, 320, 360, 720, 1200, 1440, 2880})
    EXPECT_EQ(CapacityFromSetting(std::to_string(kb)), kb);
  // The whole text has to be a number from the list: a unit behind it or a blank before it makes
  // the setting invalid, and does not fall back to 1440 as the empty text does.
  for (const char* text : {"1680", "0", "-360", "360K", " 360", "abc"})
    EXPECT_FALSE(CapacityFromSetting(text).has_value()) << text;
}

// Images that are no whole FAT file system, and a missing one.
struct BrokenImage {
  const char* name;
  // Puts the broken image at the path it is given; "Missing" does nothing there, so that the path
  // stays without a file.
  std::function<void(const fs::path&)> make;
};

class BrokenImageTest : public ImageDriveTest,
                        public ::testing::WithParamInterface<BrokenImage> {};

TEST_P(BrokenImageTest, IsADriveThatIsNotReady) {
  GetParam().make(image_);
  s().Locate(19, 10);
  // The message goes to the cursor position set just before, not into the listing, which stays
  // empty.
  const std::string listing = Listing();
  EXPECT_EQ(listing, "");
  EXPECT_EQ(Text(19, 10, 38), "Nicht bereit beim Lesen von Laufwerk A");
  DosFiles& files = machine_->files();
  // No value at all means "not ready"; a readable drive without files would give a list that is
  // empty. Exists likewise raises the error here, since false would claim that the disk had been
  // looked at.
  EXPECT_FALSE(files.ListDirectory("A:").has_value());
  EXPECT_EQ(ErrorNumberOf([&] { files.Rename("A:X.TXT", "A:Y.TXT"); }),
            err::kDiskNotReady);
  EXPECT_EQ(ErrorNumberOf([&] { files.Delete("A:X.TXT"); }),
            err::kDiskNotReady);
  EXPECT_EQ(ErrorNumberOf([&] { files.Exists("A:X.TXT"); }),
            err::kDiskNotReady);
  // The file finder raises no error for such a drive, it only finds nothing. Both counts start at
  // -1, so a count left unset would show in the sum.
  std::vector<std::string> names(5), dirs(5);
  int file_count = -1, dir_count = -1;
  std::string path = "A:\\", extension;
  FindFiles(s(), path, extension, names, file_count, dirs, dir_count);
  EXPECT_EQ(file_count + dir_count, 0);
}

void Truncated(const fs::path& image) {
  const ProcessResult made =
      Mtools().Run("mformat", image, {"-C", "-f", "1440", "::"});
  ASSERT_TRUE(made.Succeeded()) << made.err;
  // The file system's own tables take 1474560 - 1457664 = 16896 bytes at the front, so a cut at
  // 10000 falls inside them.
  fs::resize_file(image, 10000);
}

INSTANTIATE_TEST_SUITE_P(
    Images, BrokenImageTest,
    ::testing::Values(BrokenImage{"Missing", [](const fs::path&) {}},
                      BrokenImage{"Empty",
                                  [](const fs::path& image) {
                                    std::ofstream(image, std::ios::binary);
                                  }},
                      BrokenImage{"Text",
                                  [](const fs::path& image) {
                                    std::ofstream(image, std::ios::binary)
                                        << "Dies ist kein Diskettenabbild.\r\n";
                                  }},
                      BrokenImage{
                          "NoFat",
                          [](const fs::path& image) {
                            std::string bytes(1474560, '\0');
                            // The file has the exact length of a 1.44 MB diskette, so its size
                            // alone cannot give it away. The pattern is fixed, starting 0, 138,
                            // 25, and so is the same in each run.
                            for (std::size_t i = 0; i < bytes.size(); ++i)
                              bytes[i] = static_cast<char>(i * 7919 % 251);
                            std::ofstream(image, std::ios::binary) << bytes;
                          }},
                      BrokenImage{"Truncated", Truncated}),
    [](const auto& info) { return std::string(info.param.name); });

// Without mtools an image drive is not ready, after one message that names
// the package; directory drives work as ever.
TEST_F(DriveAImageTest, WithoutMtoolsTheImageDriveSaysSoOnceAndIsNotReady) {
  std::ofstream(image_, std::ios::binary) << std::string(368640, '\0');
  MapDriveA(image_, Mtools("/nonexistent"));
  s().Locate(19, 10);
  EXPECT_EQ(Listing(), "");
  EXPECT_EQ(Text(19, 10, 59),
            "Laufwerk A: braucht das Paket \"mtools\" (nicht installiert).");
  EXPECT_EQ(Text(20, 1, 45), "Installieren mit: sudo apt-get install mtools");
  // The cursor moves to a fresh row, to show that the second listing prints the ordinary "not
  // ready" line where the first one named the package.
  s().Locate(22, 10);
  EXPECT_EQ(Listing(), "");
  EXPECT_EQ(Text(22, 10, 38), "Nicht bereit beim Lesen von Laufwerk A");
  EXPECT_EQ(
      ErrorNumberOf([&] { machine_->files().Rename("A:X.TXT", "A:Y.TXT"); }),
      err::kDiskNotReady);
  Run("dir b: > Datei.INT");
  EXPECT_NE(ReadFile("Datei.INT").find("Datei nicht gefunden"),
            std::string::npos);

  // A new run tells it again, here from the formatter.
  MapDriveA(image_, Mtools("/nonexistent"));
  Keys({"x"});
  Run("c:\\dos\\Format A:");
  EXPECT_EQ(Text(2, 1, 59),
            "Laufwerk A: braucht das Paket \"mtools\" (nicht installiert).");
  EXPECT_EQ(backend_.Pending(), 0u);
}

// Without mtools the formatter cannot make a new file system, so the
// diskette keeps what it holds.
TEST_F(DriveAImageTest, WithoutMtoolsFormattingLeavesTheImageAsItWas) {
  std::string bytes(368640, '\0');
  // Eleven bytes replace eleven, so the image keeps the 368640 bytes of a 360 KB diskette.
  bytes.replace(0, 11, "\xEB\x3C\x90MSDOS5.0");
  std::ofstream(image_, std::ios::binary) << bytes;
  MapDriveA(image_, Mtools("/nonexistent"));
  Keys({"x"});
  Run("c:\\dos\\Format A:");
  EXPECT_EQ(Text(2, 1, 59),
            "Laufwerk A: braucht das Paket \"mtools\" (nicht installiert).");
  std::ifstream in(image_, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

// The commands get a private home in the temporary directory the settings
// name: the first of TMPDIR, TMP, TEMP and TEMPDIR that is set, when it is a
// directory; one that is no directory does not keep them from running.
TEST_F(DriveAImageTest, TheCommandsHomeIsInTheSettingsTemporaryDirectory) {
  const fs::path tools = work_dir_.parent_path() / "echo-tools";
  fs::create_directories(tools);
  std::ofstream(tools / "mdir") << "#!/bin/sh\necho \"$HOME\"\n";
  fs::permissions(tools / "mdir", fs::perms::owner_all);
  const fs::path first = work_dir_.parent_path() / "temp-first";
  const fs::path second = work_dir_.parent_path() / "temp-second";
  fs::create_directories(first);
  fs::create_directories(second);
  const std::string missing = (work_dir_ / "missing").string();
  struct Case {
    const char* name;
    // An empty optional is a variable that is not set, while "" is one that is set to nothing. The
    // two differ: a set variable ends the search even if its value is of no use, so "not there"
    // and "set but empty" lead to /tmp although TMP names a good directory.
    std::optional<std::string> tmpdir, tmp, temp, tempdir;
    fs::path home_in;
  };
  const Case cases[] = {
      {"none", {}, {}, {}, {}, "/tmp"},
      {"TMPDIR", first.string(), second.string(), {}, {}, first},
      {"TMP", {}, first.string(), second.string(), {}, first},
      {"TEMP", {}, {}, first.string(), second.string(), first},
      {"TEMPDIR", {}, {}, {}, second.string(), second},
      {"not there", missing, first.string(), {}, {}, "/tmp"},
      {"set but empty", "", first.string(), {}, {}, "/tmp"},
  };
  for (const Case& c : cases) {
    Settings settings;
    settings.path = tools.string();
    settings.tmpdir = c.tmpdir;
    settings.tmp = c.tmp;
    settings.temp = c.temp;
    settings.tempdir = c.tempdir;
    ProcessResult result;
    EXPECT_NO_THROW(result =
                        Mtools::FromSettings(settings).Run("mdir", image_, {}))
        << c.name;
    EXPECT_TRUE(result.Succeeded()) << c.name << ": " << result.err;
    // rfind with position 0 tests only the beginning of the output, as the end of the private
    // directory's name is not fixed.
    EXPECT_EQ(result.out.rfind((c.home_in / "dororedidiz-mtools-").string(), 0),
              0u)
        << c.name << ": " << result.out;
  }
}

// A command that hangs (a floppy device without a diskette) is stopped at
// its time limit, and the drive is not ready: a listing's limit is 20
// seconds, a format's 3 minutes.
TEST_F(DriveAImageTest, AHangingCommandMakesTheDriveNotReady) {
  ScriptedProcesses hanging;
  ProcessResult timed_out;
  timed_out.outcome = ProcessResult::Outcome::kTimedOut;
  // Both tools answer "timed out" at once, so the test sees the handling of a hang without waiting
  // out the limits.
  for (const char* tool : {"mdir", "mformat"}) hanging.Answer(tool, timed_out);
  const std::string old_bytes(368640, '\0');
  std::ofstream(image_, std::ios::binary) << old_bytes;
  MapDriveA(image_, Mtools("/usr/bin", {}, hanging));
  s().Locate(19, 10);
  EXPECT_EQ(Listing(), "");
  EXPECT_EQ(Text(19, 10, 38), "Nicht bereit beim Lesen von Laufwerk A");
  Keys({"x"});
  s().Cls();
  Run("c:\\dos\\Format A:");
  EXPECT_EQ(Text(2, 1, 29), "Laufwerk A: ist nicht bereit.");
  std::ifstream in(image_, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), old_bytes);
  // A format that was stopped must leave neither a changed image nor a half-made temporary one.
  EXPECT_EQ(TemporaryImages(), Names{});

  std::map<std::string, std::set<double>> limits;
  // Limits are collected by the command's file name, without its directory. A set keeps equal
  // values once, so {20} means that each mdir call had that limit, and the two keys show that no
  // other tool was started.
  for (const ScriptedProcesses::Call& call : hanging.calls())
    limits[fs::path(call.argv.at(0)).filename().string()].insert(
        call.timeout_seconds);
  EXPECT_EQ(limits, (std::map<std::string, std::set<double>>{
                        {"mdir", {20}}, {"mformat", {180}}}));
}

}  // namespace
}  // namespace ddz

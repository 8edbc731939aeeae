// The platform layer: CP437, the cell screen's PRINT semantics, and the
// DOS-style file services.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <fstream>

#include "os/cell_screen.h"
#include "os/cp437.h"
#include "os/files/dos_files.h"
#include "os/runtime_error.h"
#include "support/screen_test.h"
#include "ui/session.h"

namespace ddz {
namespace {

TEST(Cp437Test, RoundTripsEveryCode) {
  for (int code = 1; code < 256; ++code) {
    std::string one(1, static_cast<char>(code));
    if (code < 0x20 && code != 0) {
      // Control codes stand for themselves in texts but show as glyphs.
      EXPECT_EQ(Utf8ToCp437(one), one);
    }
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one)), one) << code;
  }
}

TEST(Cp437Test, GermanLettersAndGlyphs) {
  EXPECT_EQ(Utf8ToCp437("äöüÄÖÜß"), "\x84\x94\x81\x8E\x99\x9A\xE1");
  EXPECT_EQ(Utf8ToCp437("═║░█▀▄"), "\xCD\xBA\xB0\xDB\xDF\xDC");
  EXPECT_EQ(Cp437ToUtf8(std::string("\0\x01\x7F", 3)), " ☺⌂");
  EXPECT_EQ(Utf8ToCp437("a€b"), "ab");   // CP437 has no euro sign
  EXPECT_EQ(Utf8ToCp437("a\xC3"), "a");  // a cut-off sequence is dropped
}

TEST(Cp437Test, CapitalsChangeOnlyAToZ) {
  EXPECT_EQ(ToUpperAZ("abcxyz äöü 123"_cp), "ABCXYZ äöü 123"_cp);
}

TEST(NumberFormatTest, BlankBeforeNonNegativeAndAfterEveryNumber) {
  EXPECT_EQ(FormatNumber(7), " 7 ");
  EXPECT_EQ(FormatNumber(0), " 0 ");
  EXPECT_EQ(FormatNumber(-3), "-3 ");
}

TEST(NumberFormatTest, HalvesRoundToEven) {
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(1.5), 2);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(-0.5), 0);
  // Beyond what a whole number holds: an overflow error, never a wrong value.
  EXPECT_EQ(ErrorNumberOf([] { RoundHalfEven(1e30); }), 6);
  EXPECT_EQ(ErrorNumberOf([] { RoundHalfEven(-1e19); }), 6);
  EXPECT_EQ(ErrorNumberOf([] { RoundHalfEven(std::nan("")); }), 6);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(-2.6), -3);
  EXPECT_EQ(RoundHalfEven(-0.3), 0);
  // Near and beyond 2^52, where every double is a whole number.
  EXPECT_EQ(RoundHalfEven(4503599627370495.5), 4503599627370496);
  EXPECT_EQ(RoundHalfEven(4503599627370494.5), 4503599627370494);
  EXPECT_EQ(RoundHalfEven(9007199254740994.0), 9007199254740994);
  EXPECT_EQ(RoundHalfEven(-9007199254740994.0), -9007199254740994);
}

TEST(CellScreenTest, PrintContinuesOnTheNextRowPastColumn80) {
  CellScreen screen;
  screen.SetColor(14, 1);
  screen.PrintAt(3, 78, "abcde");
  EXPECT_EQ(screen.TextAt(3, 78, 3), "abc");
  EXPECT_EQ(screen.TextAt(4, 1, 2), "de");
  EXPECT_EQ(screen.CursorRow(), 4);
  EXPECT_EQ(screen.CursorCol(), 3);
  EXPECT_EQ(screen.At(4, 1).attr, 0x1E);
}

TEST(CellScreenTest, PrintLineAndAFullRow) {
  CellScreen screen;
  screen.Locate(5, 10);
  screen.PrintLine("x");
  EXPECT_EQ(screen.CursorRow(), 6);
  EXPECT_EQ(screen.CursorCol(), 1);
  screen.PrintLine(std::string(80, 'y'));  // exactly one row: one line down
  EXPECT_EQ(screen.CursorRow(), 7);
  EXPECT_EQ(screen.CursorCol(), 1);
}

TEST(CellScreenTest, TheLastCellOfTheScreen) {
  CellScreen screen;
  screen.PrintAt(24, 1, "top");
  screen.PrintAt(25, 79, "AB");  // fills the last cell: no scroll yet
  EXPECT_EQ(screen.TextAt(25, 79, 2), "AB");
  EXPECT_EQ(screen.TextAt(24, 1, 3), "top");
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(screen.CursorCol(), 80);
  screen.Print("C");  // the next text scrolls first and starts the new row
  EXPECT_EQ(screen.TextAt(23, 1, 3), "top");
  EXPECT_EQ(screen.TextAt(24, 79, 2), "AB");
  EXPECT_EQ(screen.TextAt(25, 1, 2), "C ");
  // A LOCATE in between: the cell is simply written again, nothing scrolls.
  screen.PrintAt(25, 80, "D");
  screen.PrintAt(25, 80, "E");
  EXPECT_EQ(screen.TextAt(25, 80, 1), "E");
  EXPECT_EQ(screen.TextAt(23, 1, 3), "top");
  // PRINT with its line end after the last cell scrolls once.
  screen.PrintAt(25, 80, "F");
  screen.PrintLine();
  EXPECT_EQ(screen.TextAt(24, 80, 1), "F");
  EXPECT_EQ(screen.TextAt(22, 1, 3), "top");
  EXPECT_EQ(screen.CursorCol(), 1);
}

TEST(CellScreenTest, ColourAttributes) {
  EXPECT_EQ(MakeAttribute(7, 0), 0x07);
  EXPECT_EQ(MakeAttribute(14, 4), 0x4E);
  EXPECT_EQ(MakeAttribute(26, 1), 0x9A);  // 16 + 10: blinking light green
  EXPECT_EQ(MakeAttribute(15, 9), 0x1F);  // backgrounds are 0 to 7
}

TEST(CellScreenTest, ClearUsesTheCurrentColours) {
  CellScreen screen;
  screen.SetColor(7, 1);
  screen.PrintAt(10, 10, "x");
  screen.Clear();
  EXPECT_EQ(screen.At(10, 10), (Cell{' ', 0x17}));
  EXPECT_EQ(screen.At(25, 80), (Cell{' ', 0x17}));
  EXPECT_EQ(screen.CursorRow(), 1);
}

class DosFilesTest : public ScreenTest {
 protected:
  DosFiles& files() { return machine_->files(); }
};

TEST_F(DosFilesTest, ExistingNamesAreFoundWhateverTheirCase) {
  WriteFile("Labels.ett", "abc");
  EXPECT_TRUE(files().Exists("LABELS.ETT"));
  EXPECT_EQ(files().ReadAll("labels.ETT"), "abc");
  EXPECT_EQ(files().Resolve("LABELS.ETT"), WorkPath("Labels.ett"));
  // A new file keeps the name as given.
  files().WriteAll("NEU.ETT", "x");
  EXPECT_TRUE(FileExists("NEU.ETT"));
}

TEST_F(DosFilesTest, DrivePathsGoThroughTheDriveMap) {
  std::ofstream(drive_a_ / "disk.txt") << "A";
  std::filesystem::create_directories(work_dir_ / "sub");
  std::ofstream(work_dir_ / "sub" / "f.dat") << "C";
  EXPECT_EQ(files().ReadAll("A:DISK.TXT"), "A");
  EXPECT_EQ(files().ReadAll("a:\\disk.txt"), "A");
  EXPECT_EQ(files().ReadAll("C:\\SUB\\F.DAT"), "C");
  EXPECT_EQ(files().ReadAll("SUB\\F.DAT"), "C");
  EXPECT_EQ(ErrorNumberOf([&] { files().ReadAll("Q:X"); }), 71);
  EXPECT_EQ(files().ResolveDirectory("A:"), drive_a_);
  EXPECT_FALSE(files().ResolveDirectory("A:\\NOPE").has_value());
  // Nothing lies above a drive's root.
  EXPECT_FALSE(files().ResolveDirectory("A:\\..").has_value());
  EXPECT_EQ(ErrorNumberOf([&] { files().Resolve("A:\\..\\work\\X"); }), 76);
  EXPECT_EQ(ErrorNumberOf([&] { files().Resolve("..\\X"); }), 76);
  EXPECT_EQ(files().ResolveDirectory("C:\\SUB\\.."), work_dir_);
}

TEST_F(DosFilesTest, ADriveWithoutItsDirectoryIsNotReady) {
  // Drive B is mapped to a mount point that is not there: no diskette.
  DriveMap drives;
  drives.Map('A', drive_a_);
  drives.Map('B', work_dir_ / "no-floppy");
  drives.Map('C', work_dir_);
  DosFiles dos(work_dir_, drives);
  EXPECT_EQ(ErrorNumberOf([&] { dos.ReadAll("B:X.DAT"); }), 71);
  EXPECT_EQ(ErrorNumberOf([&] { dos.WriteAll("B:\\X.DAT", "x"); }), 71);
  EXPECT_EQ(ErrorNumberOf([&] { dos.Exists("B:X.DAT"); }), 71);
  EXPECT_FALSE(dos.ResolveDirectory("B:").has_value());
  // A file missing from a drive that is there is still not found.
  EXPECT_EQ(ErrorNumberOf([&] { dos.ReadAll("A:X.DAT"); }), 53);
}

TEST_F(DosFilesTest, FailuresAreNumberedRunTimeErrors) {
  EXPECT_EQ(ErrorNumberOf([&] { files().ReadAll("MISSING.DAT"); }), 53);
  EXPECT_EQ(ErrorNumberOf([&] { files().Delete("MISSING.DAT"); }), 53);
  EXPECT_EQ(ErrorNumberOf([&] { files().ReadAll("BAD*.DAT"); }), 64);
  EXPECT_EQ(ErrorNumberOf([&] { files().ReadAll(""); }), 64);
  WriteFile("A.DAT", "1");
  WriteFile("B.DAT", "2");
  EXPECT_EQ(ErrorNumberOf([&] { files().Rename("A.DAT", "b.dat"); }), 58);
  EXPECT_EQ(ErrorNumberOf([&] { files().Rename("C.DAT", "D.DAT"); }), 53);
  files().Rename("a.dat", "C.DAT");
  EXPECT_EQ(ReadFile("C.DAT"), "1");
}

TEST_F(DosFilesTest, OnlyPlainFilesAreOpened) {
  // A pipe would block the program on opening or reading it; a directory
  // is no file. Both are refused as a path/file access error.
  ASSERT_EQ(::mkfifo(WorkPath("PIPE.DAT").c_str(), 0600), 0);
  std::filesystem::create_directory(WorkPath("SUB.DAT"));
  for (const char* name : {"PIPE.DAT", "SUB.DAT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorNumberOf([&] { files().ReadAll(name); }), 75);
    EXPECT_EQ(ErrorNumberOf([&] { files().Append(name, "x"); }), 75);
    EXPECT_EQ(ErrorNumberOf([&] {
                HostFile(files().Resolve(name), HostFile::Mode::kReadWrite);
              }),
              75);
  }
  // A plain file is still read and written as before (and blocks normally).
  WriteFile("PLAIN.DAT", "abc");
  HostFile file(WorkPath("PLAIN.DAT"), HostFile::Mode::kReadWrite);
  EXPECT_EQ(::fcntl(file.fd(), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(file.ReadAt(1, 5), "bc");
}

TEST(ErrnoMappingTest, DosNumbersForHostFailures) {
  EXPECT_EQ(ErrorNumberFromErrno(ENOENT), 53);
  EXPECT_EQ(ErrorNumberFromErrno(ENOSPC), 61);
  EXPECT_EQ(ErrorNumberFromErrno(EISDIR), 75);
  EXPECT_EQ(ErrorNumberFromErrno(EXDEV), 74);  // rename to another drive
  EXPECT_EQ(ErrorNumberFromErrno(EIO), 57);
}

TEST_F(DosFilesTest, ARewriteNeverWritesThroughAStaleLinkAndKeepsPermissions) {
  WriteFile("K.ETT", "old");
  std::filesystem::permissions(WorkPath("K.ETT"),
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_read |
                                   std::filesystem::perms::group_write);
  WriteFile("OTHER.DAT", "keep me");
  std::filesystem::create_symlink(WorkPath("OTHER.DAT"),
                                  WorkPath("LOESCH.TMP"));
  AtomicRewrite rewrite(WorkPath("K.ETT"), WorkPath("LOESCH.TMP"));
  rewrite.Write("new");
  rewrite.Commit();
  EXPECT_EQ(ReadFile("K.ETT"), "new");
  EXPECT_EQ(ReadFile("OTHER.DAT"), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(WorkPath("K.ETT")));
  EXPECT_EQ(std::filesystem::status(WorkPath("K.ETT")).permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_read |
                std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read |
                std::filesystem::perms::group_write);
}

TEST_F(DosFilesTest, TextLinesEndInCrLf) {
  WriteFile("T.TXT", "eins\r\nzwei\r\n\r\ndrei");
  EXPECT_EQ(files().ReadLines("T.TXT"),
            (std::vector<std::string>{"eins", "zwei", "", "drei"}));
  files().WriteAll("U.TXT", JoinCrLf({"a", "b"}));
  EXPECT_EQ(ReadFile("U.TXT"), "a\r\nb\r\n");
  files().Append("U.TXT", "c\r\n");
  EXPECT_EQ(ReadFile("U.TXT"), "a\r\nb\r\nc\r\n");
}

TEST_F(DosFilesTest, RecordsAtFixedOffsetsAndWritingBehindTheEndExtends) {
  RecordFile file(WorkPath("R.DAT"), 4);
  file.Write(3, "CCCC");
  EXPECT_EQ(ReadFile("R.DAT"), std::string(8, '\0') + "CCCC");
  file.Write(1, "AA");  // a short record is filled with zero bytes
  EXPECT_EQ(file.Read(1), std::string("AA\0\0", 4));
  EXPECT_EQ(file.WholeRecords(), 3u);
  EXPECT_EQ(file.Read(9), std::string(4, '\0'));
  // Records count from 1: record 0 is a bad record number, not a read at a
  // position before the file.
  EXPECT_EQ(ErrorNumberOf([&] { file.Read(0); }), 63);
  EXPECT_EQ(ErrorNumberOf([&] { file.Write(0, "ZZZZ"); }), 63);
  EXPECT_EQ(ReadFile("R.DAT").size(), 12u);
}

TEST_F(DosFilesTest, AnUncommittedRewriteLeavesTheOldFile) {
  WriteFile("K.ETT", "old");
  WriteFile("LOESCH.TMP", "stale stale stale");
  {
    AtomicRewrite rewrite(WorkPath("K.ETT"), WorkPath("LOESCH.TMP"));
    rewrite.Write("new");
    EXPECT_EQ(ReadFile("LOESCH.TMP"), "new");  // a stale file is replaced
    EXPECT_EQ(ReadFile("K.ETT"), "old");
  }
  EXPECT_EQ(ReadFile("K.ETT"), "old");
  EXPECT_FALSE(FileExists("LOESCH.TMP"));
  AtomicRewrite rewrite(WorkPath("K.ETT"), WorkPath("LOESCH.TMP"));
  rewrite.Write("new");
  rewrite.Commit();
  EXPECT_EQ(ReadFile("K.ETT"), "new");
  EXPECT_FALSE(FileExists("LOESCH.TMP"));
}

}  // namespace
}  // namespace ddz

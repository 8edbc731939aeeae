/*
 * Runs FindFiles over real directories laid out below the fixture's working and drive directories,
 * and checks the names, counts, path and extension that come back. A test lays out host files with
 * Put, searches through the fixture's Find, and compares what Find returns or what it leaves in
 * the members. The name lists count from 1, and places beyond the count must stay as they were, so
 * Find fills both lists with a marker before each search. TrimAtNul is checked at the end on plain
 * strings and needs no fixture.
 */
#include "ui/file_finder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "os/cp437.h"
#include "os/runtime_error.h"
#include "support/screen_test.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The names in file-system order are compared as sets.
Names Sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and a
// search that follows sees all its bytes.
void Put(const fs::path& path, const std::string& bytes = "x") {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

class FileFinderTest : public ScreenTest {
 protected:
  // The used part of both lists, elements 1 to the count, moved down to begin at index 0.
  struct Found {
    std::vector<std::string> files, dirs;
  };
  // Lists with room for 20 names each, filled with "old" beforehand.
  Found Find(std::string path, std::string extension = {}) {
    // Room for 20 names takes 21 elements because element 0 is not used. Filling anew on each call
    // keeps names of an earlier search from passing as results of this one.
    files_.assign(21, "old");
    dirs_.assign(21, "old");
    FindFiles(s(), path, extension, files_, file_count_, dirs_, dir_count_);
    // FindFiles changes both arguments: an empty extension comes back as "*", and "SUB" comes back
    // with a backslash behind it. The members keep those results for the test.
    path_ = path;
    extension_ = extension;
    return {{files_.begin() + 1, files_.begin() + 1 + file_count_},
            {dirs_.begin() + 1, dirs_.begin() + 1 + dir_count_}};
  }

  std::vector<std::string> files_, dirs_;
  int file_count_ = -1, dir_count_ = -1;
  std::string path_, extension_;
};

TEST_F(FileFinderTest, RootOfTheWorkingDriveHasNoDotDot) {
  Put(work_dir_ / "a.dat");
  Put(work_dir_ / "B.TXT");
  Put(work_dir_ / "noext");
  Put(work_dir_ / ".hidden");
  Put(work_dir_ / "Lange Datei.dat", "lang");
  fs::create_directory(work_dir_ / "sub");
  fs::create_directory(work_dir_ / ".git");
  Found found = Find("");
  EXPECT_EQ(path_, "");
  EXPECT_EQ(extension_, "*");
  // Names beginning with a dot are left out. "Lange Datei.dat" does not fit eight characters, so
  // its blank is dropped and the first six letters get "~1".
  EXPECT_EQ(Sorted(found.files),
            Sorted({"A.DAT", "B.TXT", "NOEXT", "LANGED~1.DAT"}));
  EXPECT_EQ(found.dirs, Names({"SUB"}));
  // Four files take elements 1 to 4, so 5 is the first one that must be untouched.
  EXPECT_EQ(files_[5], "old");  // beyond the count: left as it was
  EXPECT_EQ(dirs_[2], "old");
  EXPECT_EQ(s().machine.files().ReadAll("LANGED~1.DAT"), "lang");

  for (std::string path : {"C:", "C:\\", "."}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Find(path).dirs, Names({"SUB"}));
  }
}

TEST_F(FileFinderTest, ExtensionSelectsFilesWithoutRegardToCase) {
  Put(work_dir_ / "a.dat");
  Put(work_dir_ / "B.DAT");
  Put(work_dir_ / "c.data");  // shown as C~1.DAT, but its extension is DATA
  Put(work_dir_ / "d.txt");
  Put(work_dir_ / "DAT");
  fs::create_directory(work_dir_ / "x.dat");  // a directory, not a file
  // "DA*" must not bring in c.data either, and the file DAT has no extension at all, so it never
  // matches.
  for (std::string ext : {"DAT", "dat", "D?T", "DA*"}) {
    SCOPED_TRACE(ext);
    EXPECT_EQ(Sorted(Find("", ext).files), Names({"A.DAT", "B.DAT"}));
    EXPECT_EQ(extension_, ext);
  }
  EXPECT_EQ(Find("", "TXT").files, Names({"D.TXT"}));
  EXPECT_EQ(Find("", "ETT").files, Names());
  EXPECT_EQ(file_count_, 0);
  EXPECT_EQ(files_[1], "old");
  // The five are all the files, with c.data and the one without an extension; the directory x.dat
  // is not counted.
  EXPECT_EQ(Find("", "*").files.size(), 5u);
}

// An alias carries at most three characters of the last extension: only a
// file whose own extension is the one searched is offered, or a catalogue
// screen would take "notes.ettx" for a label catalogue.
TEST_F(FileFinderTest, AnAliasMatchesOnlyByTheFilesOwnExtension) {
  for (const char* host :
       {"notes.ettx", "SPIELE.ETT~", "b.ETTE", "long name.ett", "k.Ett"}) {
    Put(work_dir_ / host);
  }
  EXPECT_EQ(Sorted(Find("", "ETT").files), Names({"K.ETT", "LONGNA~1.ETT"}));
  // Taken as text, "E*" would fit ETTX and ETTE too, but an extension of more than three
  // characters is found only by a search for every extension.
  EXPECT_EQ(Sorted(Find("", "E*").files), Names({"K.ETT", "LONGNA~1.ETT"}));
  // Every file, aliases included, for a search of every extension.
  EXPECT_EQ(Find("", "*").files.size(), 5u);
  // Three question marks count as every extension, although ETTX has four characters.
  EXPECT_EQ(Find("", "???").files.size(), 5u);
}

TEST_F(FileFinderTest, SubdirectoryListsDotDotFirst) {
  Put(work_dir_ / "Sub" / "inner" / "deep.txt");
  Put(work_dir_ / "Sub" / "eins.ett", "1");
  Put(work_dir_ / "Sub" / "Meine Liste.ett", "meine");
  fs::create_directory(work_dir_ / "Sub" / "Noch ein Ordner");
  for (std::string path : {"SUB", "sub\\", "C:\\SUB", "C:SUB"}) {
    SCOPED_TRACE(path);
    Found found = Find(path, "ETT");
    // Asserted, not expected, because the next line reads the first directory and must not do so
    // on an empty list.
    ASSERT_EQ(dir_count_, 3);
    EXPECT_EQ(found.dirs[0], "..");
    // Only the place of ".." is fixed; the other names come in file-system order and are sorted
    // before comparing.
    EXPECT_EQ(Sorted(found.dirs), Sorted({"..", "INNER", "NOCHEI~1"}));
    EXPECT_EQ(Sorted(found.files), Sorted({"EINS.ETT", "MEINEL~1.ETT"}));
  }
  // Left by the last spelling in the loop: the backslash is added, and the rest stays as the
  // caller wrote it.
  EXPECT_EQ(path_, "C:SUB\\");
  // Path and listed alias joined together must open the file that was found.
  EXPECT_EQ(s().machine.files().ReadAll("SUB\\MEINEL~1.ETT"), "meine");
  // A directory without files: no file names, the list as it was.
  Found inner = Find("SUB\\INNER\\");
  EXPECT_EQ(path_, "SUB\\INNER\\");
  EXPECT_EQ(inner.dirs, Names({".."}));
  EXPECT_EQ(inner.files, Names({"DEEP.TXT"}));
  // An alias from the directory list serves as a path in turn.
  Found alias_dir = Find("SUB\\NOCHEI~1");
  EXPECT_EQ(alias_dir.dirs, Names({".."}));
  EXPECT_EQ(file_count_, 0);
  EXPECT_EQ(files_[1], "old");
  // Back up again: the root of C: has no "..".
  EXPECT_EQ(Find("SUB\\..").dirs, Names({"SUB"}));
}

TEST_F(FileFinderTest, DrivesAAndB) {
  Put(drive_a_ / "root.kat");
  Put(drive_a_ / "disk1" / "inner.kat");
  Put(work_dir_ / "here.kat");
  for (std::string path : {"A:", "a:", "A:\\"}) {
    SCOPED_TRACE(path);
    Found found = Find(path, "KAT");
    EXPECT_EQ(path_, path);  // already ends in ":" or "\"
    EXPECT_EQ(found.files, Names({"ROOT.KAT"}));
    EXPECT_EQ(found.dirs, Names({"DISK1"}));
  }
  Found disk = Find("A:\\DISK1", "KAT");
  EXPECT_EQ(path_, "A:\\DISK1\\");
  EXPECT_EQ(disk.files, Names({"INNER.KAT"}));
  EXPECT_EQ(disk.dirs, Names({".."}));
  EXPECT_EQ(Find("B:\\").files, Names({}));
}

TEST_F(FileFinderTest, MissingDirectoryGivesEmptyLists) {
  // Drive B loses its directory here, so its root is missing just like the named subdirectories.
  // None of these raises an error: the counts become 0 and the lists stay untouched.
  fs::remove_all(drive_b_);
  for (std::string path :
       {"B:", "B:\\", "NOSUCH", "C:\\NOSUCH\\DEEPER", "Q:\\", "A:\\KEIN"}) {
    SCOPED_TRACE(path);
    Found found = Find(path);
    EXPECT_EQ(file_count_, 0);
    EXPECT_EQ(dir_count_, 0);
    EXPECT_EQ(files_[1], "old");
    EXPECT_EQ(dirs_[1], "old");
  }
}

TEST_F(FileFinderTest, WorkingDirectoryIsASubdirectoryWhenCIsMappedAbove) {
  DriveMap drives;
  // With C: mapped one level higher, the working directory is no longer a root, so an empty path
  // now lists "..".
  drives.Map('C', work_dir_.parent_path());
  Machine machine(backend_, clock_, DosFiles(work_dir_, drives), printer_);
  Session session(machine);
  fs::create_directory(work_dir_ / "sub");
  std::vector<std::string> files(5), dirs(5);
  int file_count = 0, dir_count = 0;
  std::string path, ext;
  FindFiles(session, path, ext, files, file_count, dirs, dir_count);
  ASSERT_EQ(dir_count, 2);
  EXPECT_EQ(dirs[1], "..");
  EXPECT_EQ(dirs[2], "SUB");
  path = "C:\\";
  FindFiles(session, path, ext, files, file_count, dirs, dir_count);
  EXPECT_NE(dirs[1], "..");  // the root of C:
}

TEST_F(FileFinderTest, OneNameMoreThanTheListHoldsIsError9) {
  Put(work_dir_ / "a.dat");
  Put(work_dir_ / "b.dat");
  Put(work_dir_ / "c.dat");
  fs::create_directory(work_dir_ / "sub");
  auto find = [&](std::string path, int file_room, int dir_room) {
    // One element more than the room, for the unused element 0.
    std::vector<std::string> files(file_room + 1), dirs(dir_room + 1);
    int file_count = 0, dir_count = 0;
    std::string ext = "DAT";
    return ErrorNumberOf(
        [&] { FindFiles(s(), path, ext, files, file_count, dirs, dir_count); });
  };
  EXPECT_EQ(find("", 3, 1), 0);
  // Three files match, so room for two fails on the third name.
  EXPECT_EQ(find("", 2, 1), err::kSubscriptOutOfRange);
  EXPECT_EQ(find("", 3, 0), err::kSubscriptOutOfRange);
  EXPECT_EQ(find("SUB", 0, 1), 0);  // ".." alone fits
  EXPECT_EQ(find("SUB", 0, 0), err::kSubscriptOutOfRange);
}

// With a NUL the text ends there and blanks before it stay; only without one are trailing blanks
// cut. The s suffix is needed because a plain literal would itself end at its first NUL.
TEST(TrimAtNulTest, CutsAtTheFirstNulOrTrailingBlanks) {
  using namespace std::string_literals;
  EXPECT_EQ(TrimAtNul("NAME.DAT\0  x\0"s), "NAME.DAT");
  EXPECT_EQ(TrimAtNul("AB \0"s), "AB ");
  EXPECT_EQ(TrimAtNul("NAME.DAT    "), "NAME.DAT");
  EXPECT_EQ(TrimAtNul(" A B "), " A B");
  EXPECT_EQ(TrimAtNul("   "), "");
  EXPECT_EQ(TrimAtNul("\0ABC"s), "");
  EXPECT_EQ(TrimAtNul(""), "");
}

}  // namespace
}  // namespace ddz

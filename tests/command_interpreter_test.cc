// The built-in command interpreter: the directory listing of a mapped drive,
// drives that are not ready, the formatter's answer and refused lines.
#include "os/command_interpreter.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <regex>

#include "os/cp437.h"
#include "os/dir_listing.h"
#include "os/files/dos_files.h"
#include "os/runtime_error.h"
#include "support/fault_loop.h"
#include "support/screen_test.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;

// The time is set after the temporary stream has closed the file, as writing would replace it. A
// failed ASSERT leaves just this helper, not the test.
void MakeFile(const fs::path& path, std::size_t size, std::time_t modified) {
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
  timespec times[2] = {{modified, 0}, {modified, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// What the read-in takes for the closing line: a lower-case "e" in columns
// 4 to 9 once the leading blanks are gone.
bool LooksLikeClosingLine(const std::string& line) {
  // In a line of blanks nothing is found and npos is cut to the line's length, so trimmed becomes
  // empty instead of substr throwing.
  const std::string trimmed =
      line.substr(std::min(line.find_first_not_of(' '), line.size()));
  // Indexes 3 to 8 are columns 4 to 9. In "5 Datei(en)" the e stands in column 6, in "1001
  // Datei(en)" in column 9; a fifth digit would push it out of the range.
  for (std::size_t i = 3; i < 9 && i < trimmed.size(); ++i) {
    if (trimmed[i] == 'e') return true;
  }
  return false;
}

// Splits at CR LF pairs and demands one at the end of the last line too.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
    // Leaving the loop is necessary: npos + 2 wraps round to 1, and the loop would begin again
    // near the start.
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class CommandInterpreterTest : public ScreenTest {
 protected:
  void Run(const std::string& line) { RunCommand(*machine_, line); }
};

TEST_F(CommandInterpreterTest, ListsADriveInTheGermanDosLayout) {
  const std::time_t when = LocalTime(1994, 3, 15, 9, 5);
  MakeFile(drive_a_ / "COMMAND.COM", 47845, when);
  MakeFile(drive_a_ / "readme.txt", 7, when);
  MakeFile(drive_a_ / "Ein langer Name.text", 0, when);
  MakeFile(drive_a_ / "NOEXT", 123456789, when);
  MakeFile(drive_a_ / ".versteckt", 3, when);
  fs::create_directory(drive_a_ / "SUB");
  timespec times[2] = {{when, 0}, {when, 0}};
  ::utimensat(AT_FDCWD, (drive_a_ / "SUB").c_str(), times, 0);

  Run("dir a: > Datei.INT");

  const std::vector<std::string> lines = Lines(ReadFile("Datei.INT"));
  // Four heading lines, five entries and the closing line. Six things were created, but
  // .versteckt, whose name begins with a dot, is not listed.
  ASSERT_EQ(lines.size(), 4u + 5u + 1u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], " Datenträger in Laufwerk A hat keine Bezeichnung"_cp);
  EXPECT_EQ(lines[2], " Verzeichnis von A:\\");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "SUB          <DIR>     15.03.94  09:05");
  // The subdirectory comes first, but the files are sorted here before the comparison, so the test
  // does not depend on their order in the listing.
  std::vector<std::string> files(lines.begin() + 5, lines.end() - 1);
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{
                       "COMMAND  COM    47845  15.03.94  09:05",
                       "EINLAN~1 TEX        0  15.03.94  09:05",
                       "NOEXT       123456789  15.03.94  09:05",
                       "README   TXT        7  15.03.94  09:05",
                   }));
  // The free space is that of the host and changes, so just its form is checked. The count of 5
  // includes the subdirectory.
  EXPECT_TRUE(std::regex_match(
      lines.back(), std::regex("        5 Datei\\(en\\) +[0-9]+ Bytes frei")))
      << lines.back();
  // An entry taken for the closing line would end the read-in early. The names are in capitals, so
  // "Ein langer Name.text" puts no small e into those columns.
  for (std::size_t i = 4; i + 1 < lines.size(); ++i) {
    EXPECT_FALSE(LooksLikeClosingLine(lines[i])) << lines[i];
  }
  EXPECT_TRUE(LooksLikeClosingLine(lines.back()));
}

TEST_F(CommandInterpreterTest, AnEmptyDriveSaysNoFileWasFound) {
  Run("DIR b: > dir.TMP");
  EXPECT_EQ(ReadFile("dir.TMP"),
            "\r\n Datenträger in Laufwerk B hat keine Bezeichnung\r\n"
            " Verzeichnis von B:\\\r\n\r\nDatei nicht gefunden\r\n"_cp);
  // An empty drive has no line with a count, but this one has its e in column 4 and so ends the
  // read-in just as well.
  EXPECT_TRUE(LooksLikeClosingLine("Datei nicht gefunden"));
}

// The redirection file is made before the listing is read: a listing that
// cannot be read or written (a full disk) leaves none behind, not even an
// empty one, and a crash leaves none or an empty or a whole one.
TEST_F(CommandInterpreterTest, AFailedListingLeavesNoFileBehind) {
  MakeFile(drive_a_ / "X.TXT", 3, LocalTime(1994, 3, 15, 9, 5));
  Run("DIR a: > dir.TMP");
  // The whole listing up to its closing line, whose free space changes.
  const std::string whole = ReadFile("dir.TMP");
  // The last CR LF begins at size - 2, so a search from size - 3 backwards finds the one before
  // it. Adding 2 keeps that pair, and head is the listing without its closing line.
  const std::string head =
      whole.substr(0, whole.rfind("\r\n", whole.size() - 3) + 2);
  // The first function clears away the file before each attempt, the second is the command under
  // test, and the third checks what is left.
  ForEachFault(
      machine_->files(), [&] { fs::remove(WorkPath("dir.TMP")); },
      [&] { Run("DIR a: > dir.TMP"); },
      [&](const FaultCase& c) {
        // After an error that is reported the file must be gone. After a crash nothing could clean
        // up, so an empty file is allowed, but not half a listing.
        if (c.error != 0 && !c.crash) {
          EXPECT_FALSE(FileExists("dir.TMP"));
        } else if (FileExists("dir.TMP")) {
          const std::string now = ReadFile("dir.TMP");
          EXPECT_TRUE(now.empty() || (now.starts_with(head) &&
                                      now.ends_with(" Bytes frei\r\n")))
              << now;
        }
      });
}

TEST_F(CommandInterpreterTest, ListsManyFilesOfADrive) {
  const std::time_t when = LocalTime(2001, 12, 31, 23, 59);
  for (int i = 0; i < 1001; ++i)
    MakeFile(drive_b_ / ("F" + std::to_string(i) + ".DAT"), 1, when);
  Run("dir B: > Datei.INT");
  const std::vector<std::string> lines = Lines(ReadFile("Datei.INT"));
  ASSERT_EQ(lines.size(), 4u + 1001u + 1u);
  EXPECT_EQ(lines.back().substr(0, 21), "     1001 Datei(en)  ");
  EXPECT_TRUE(LooksLikeClosingLine(lines.back()));
  // Counted from the first entry on: exactly one line may look like the end, and the check before
  // this one shows that it is the last.
  EXPECT_EQ(std::count_if(lines.begin() + 4, lines.end(), LooksLikeClosingLine),
            1);
}

TEST(DirectoryListingTest, ClosingLineKeepsItsMarkForEveryCountUpToFourDigits) {
  for (std::size_t count : {1u, 9u, 10u, 99u, 100u, 999u, 1000u, 9999u}) {
    std::vector<DosDirEntry> entries(count);
    // Names full of capital E show that just the small letter counts as the mark.
    for (DosDirEntry& entry : entries) entry.dos_name = "EEEEEEEE.EEE";
    const auto lines = DirectoryListingLines('a', entries, 1457664);
    EXPECT_TRUE(LooksLikeClosingLine(lines.back()))
        << count << ": " << lines.back();
    EXPECT_FALSE(LooksLikeClosingLine(lines[4])) << lines[4];
    // The count is set flush right in nine columns, so all closing lines have the same shape
    // whatever its number of digits.
    EXPECT_EQ(lines.back(), std::string(9 - std::to_string(count).size(), ' ') +
                                std::to_string(count) +
                                " Datei(en)    1457664 Bytes frei");
  }
}

// The read-in's view of a listing file: items as the text-item rule gives
// them (blanks skipped in front, a quoted item up to the next quote,
// otherwise up to a comma or the line end with trailing blanks removed, an
// empty line an empty item), items 1 to 4 skipped, and every further item
// stored behind the disk name until the one whose columns 4 to 9 hold a
// lower-case "e".
std::vector<std::string> ReadIn(const std::string& bytes) {
  // Works on the bytes instead of on lines, because a comma or a quote in a name would split one
  // line into several items. That is the damage the tests below look for.
  std::vector<std::string> items;
  std::size_t i = 0;
  while (i < bytes.size()) {
    while (i < bytes.size() && bytes[i] == ' ') ++i;
    std::string item;
    if (i < bytes.size() && bytes[i] == '"') {
      // With no second quote the item reaches to the end of the text; the oversized length is cut
      // by substr.
      const std::size_t close = bytes.find('"', i + 1);
      item = bytes.substr(i + 1, close - i - 1);
      i = close == std::string::npos ? bytes.size() : close + 1;
      while (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\r') ++i;
    } else {
      while (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\r')
        item += bytes[i++];
      // For an empty item npos + 1 is 0, so erase() removes nothing from nothing and does not
      // throw.
      item.erase(item.find_last_not_of(' ') + 1);
    }
    if (i < bytes.size() && bytes[i] == ',')
      ++i;
    else if (i < bytes.size() && bytes[i] == '\r')
      i += 2;  // CR LF
    items.push_back(item);
  }
  std::vector<std::string> entries;
  // The four heading lines contain no comma, so each is one item and the entries start at index 4.
  for (std::size_t k = 4; k < items.size(); ++k) {
    // The prefix has 9 characters, so position 12 in the entry is column 4 of the item. The length
    // check keeps substr from starting behind the end.
    const std::string entry = "DISK    /" + items[k];
    if (entry.size() > 12 &&
        entry.substr(12, 6).find('e') != std::string::npos) {
      break;
    }
    entries.push_back(entry);
  }
  return entries;
}

TEST(DirectoryListingTest, TheReadInTakesEveryEntryAndStopsAtTheClosingLine) {
  // Zero covers the listing without entries, and 9999 is the largest count whose closing line
  // still has its mark in reach.
  for (std::size_t count : {0u, 1u, 9u, 10u, 999u, 1000u, 9999u}) {
    std::vector<DosDirEntry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string number = std::to_string(i);
      // Subdirectories, names without extension and full 8.3 names.
      entries[i].is_directory = i % 5 == 0;
      // The longest form is EEEE with four digits and an extension, which just fills the eight
      // characters of a DOS name.
      entries[i].dos_name = i % 3 == 0
                                ? "E" + number
                                : "EEEE" + number + ".E" + number.substr(0, 1);
      entries[i].size = i * 1001;
    }
    const std::vector<std::string> lines =
        DirectoryListingLines('b', entries, 1213952);
    const std::vector<std::string> stored = ReadIn(JoinCrLf(lines));
    ASSERT_EQ(stored.size(), count) << count;
    std::size_t directories = 0;
    for (const std::string& entry : stored) {
      EXPECT_EQ(entry.substr(0, 9), "DISK    /");
      EXPECT_EQ(entry.size(), 9u + 38u) << entry;  // the whole line, as is
      // Position 21 is column 13 of the listing line, where the size of a file would begin.
      if (entry.substr(21, 9) == " <DIR>   ") ++directories;
    }
    // Every fifth entry from index 0 on is a directory, so the quotient is rounded up: 9 entries
    // have them at 0 and 5, and (9 + 4) / 5 is 2.
    EXPECT_EQ(directories, (count + 4) / 5) << count;
  }
}

TEST_F(CommandInterpreterTest, HostNamesGiveListingLinesTheReadInSplitsRight) {
  // Host names that DOS does not allow: commas and quotes would split an item, and a leading blank
  // would be skipped and shift the columns.
  const char* names[] = {"a,b.txt",     "\"zitat\".doc", " vorn.txt",
                         "eee eee.eee", "elfen.e",       "müll,alt",
                         "x\"y",        "Neu.Text.bak",  "-.-"};
  for (const char* name : names) MakeFile(drive_a_ / name, 5, 0);
  fs::create_directory(drive_a_ / "sub,dir");
  Run("dir a: > Datei.INT");
  const std::string listing = ReadFile("Datei.INT");
  const std::vector<std::string> stored = ReadIn(listing);
  // The extra one is the subdirectory. More items than that would mean a split line, fewer that an
  // entry was taken for the end.
  EXPECT_EQ(stored.size(), std::size(names) + 1) << listing;
  for (const std::string& entry : stored) {
    EXPECT_EQ(entry.find_first_of(",\""), std::string::npos) << entry;
    EXPECT_NE(entry[9], ' ') << entry;
  }
}

TEST_F(CommandInterpreterTest,
       DriveNotReadyLeavesTheFileEmptyAndSaysSoAtTheCursor) {
  fs::remove_all(drive_a_);
  s().Color(s().pal.white, s().pal.blue);
  // Paints the row first, so that the message can be seen to appear at the cursor in the current
  // colours.
  s().PrintAt(19, 1, std::string(80, ' '));
  s().Locate(19, 10);
  Run("dir a: > Datei.INT");
  EXPECT_TRUE(FileExists("Datei.INT"));
  // The redirection has already made the file when the drive turns out not to be ready, so a
  // caller finds it empty instead of missing.
  EXPECT_EQ(ReadFile("Datei.INT"), "");
  EXPECT_EQ(Text(19, 10, 38), "Nicht bereit beim Lesen von Laufwerk A");
  EXPECT_TRUE(ColoursAre(19, 10, 38, s().pal.white, s().pal.blue));
  EXPECT_EQ(backend_.Pending(), 0u);  // nothing waited for

  // A drive whose directory is a plain file is not ready either.
  std::ofstream(drive_a_) << "x";
  // The old content must go as well, or a caller would read the listing of an earlier diskette.
  WriteFile("Datei.INT", "old");
  Run("dir A: > Datei.INT");
  EXPECT_EQ(ReadFile("Datei.INT"), "");

  // A drive letter with no directory behind it.
  s().Locate(20, 1);
  Run("dir d: > dir.TMP");
  EXPECT_EQ(ReadFile("dir.TMP"), "");
  EXPECT_EQ(Text(20, 1, 25), "Ungültige Laufwerksangabe");
}

TEST_F(CommandInterpreterTest, FormatterCannotFormatADirectoryAndWaitsForAKey) {
  for (const char* line : {"c:\\dos\\Format A:", "c:\\dos\\Format B:/4",
                           "C:\\DOS\\FORMAT a: /4"}) {
    s().Cls();
    // One key for each run. That none is pending afterwards shows that the formatter took it.
    Keys({"x"});
    Run(line);
    EXPECT_EQ(backend_.Pending(), 0u) << line;
    EXPECT_NE(Row(1).find("kann nicht formatiert werden"), std::string::npos)
        << Row(1);
    EXPECT_EQ(Row(2).substr(0, 22), "Weiter mit einer Taste");
  }
  // Now no key is queued, and the exception from the script proves that the formatter really
  // waits.
  EXPECT_THROW(Run("c:\\dos\\Format A:"), ScriptExhausted);
}

TEST_F(CommandInterpreterTest,
       FormatterOnADriveWithoutItsDirectoryHasNoDiskette) {
  fs::remove_all(drive_a_);
  Keys({"x"});
  Run("c:\\dos\\Format A:");
  EXPECT_EQ(Row(1).substr(0, 38), "Nicht bereit beim Lesen von Laufwerk A");
  EXPECT_EQ(Row(2).substr(0, 22), "Weiter mit einer Taste");
  EXPECT_EQ(backend_.Pending(), 0u);
}

TEST_F(CommandInterpreterTest, AnyOtherLineIsAnIllegalFunctionCall) {
  // The lines differ from the accepted forms by little: no redirection, text behind the file name,
  // two letters or a digit as drive, a formatter without its path or with another switch. An extra
  // tail makes the whole line invalid; it is not cut off and ignored.
  for (const char* line :
       {"", "dir", "dir a:", "dir a: Datei.INT", "dir a: > Datei.INT; rm -rf /",
        "dir a: > Datei.INT && echo", "dir ab: > x", "dir 1: > x", "del a:*.*",
        "format a:", "c:\\dos\\Format", "c:\\dos\\Format A: /5",
        "echo hallo > x"}) {
    EXPECT_EQ(ErrorNumberOf([&] { Run(line); }), err::kIllegalFunctionCall)
        << line;
  }
  // The refusal comes before the redirection takes effect, so not even an empty file appears.
  EXPECT_FALSE(FileExists("Datei.INT"));
  EXPECT_FALSE(FileExists("x"));
}

}  // namespace
}  // namespace ddz

// "Dateien Einlesen": the listings of diskettes appended to a file
// catalogue, checked in the file byte by byte and on the screen.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "filecat/commands.h"
#include "filecat_test_util.h"
#include "os/command_interpreter.h"
#include "os/cp437.h"
#include "support/fault_loop.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;

// 1 February 1993, 12:00 local time, as the listing shows it.
std::time_t FixtureTime() {
  std::tm tm{};
  tm.tm_year = 93;
  tm.tm_mon = 1;
  tm.tm_mday = 1;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

void Touch(const fs::path& path) {
  const timespec times[2] = {{FixtureTime(), 0}, {FixtureTime(), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

void MakeFile(const fs::path& path, std::size_t size) {
  std::ofstream(path, std::ios::binary) << std::string(size, 'x');
  Touch(path);
}

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF";
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class ReadInDirectoriesTest : public ScreenTest {
 protected:
  void ReadIn() { ReadInDirectories(s(), state_); }
  // The keys for the first catalogue of the list and one diskette in A:
  // named name, the read-in ending at the next name.
  void ScriptOneDisketteInA(std::string_view name) {
    Keys({"CR", "a"});
    Type(name);
    Keys({"CR", "CR"});
    KeysAtWait({"ESC"});  // asked for the next name, after the read
  }
  // Entries of a catalogue of count files on the disk VOLL.
  std::string Entries(int count) {
    std::vector<std::string> lines;
    for (int k = 1; k <= count; ++k) {
      lines.push_back(FileEntry("VOLL", "F" + std::to_string(k), "DAT", "1"));
    }
    return CrLfLines(lines);
  }
  FileCatalogueState state_;
};

TEST_F(ReadInDirectoriesTest, TwoDiskettesAreAppendedEntryByEntry) {
  // An empty diskette adds nothing, whatever its name.
  Keys({"F10"});
  Type("neu");
  Keys({"CR", "a"});
  Type("LEER");
  Keys({"CR", "CR"});
  KeysAtWait({"ESC"});  // asked for the next name, after the read
  ReadIn();
  EXPECT_EQ(ReadFile("neu.KAT"), "");
  EXPECT_FALSE(FileExists("Datei.INT"));

  MakeFile(drive_a_ / "COMMAND.COM", 47845);
  MakeFile(drive_a_ / "readme.txt", 7);
  fs::create_directory(drive_a_ / "SUB");
  Touch(drive_a_ / "SUB");
  Keys({"CR", "A"});  // the catalogue made above, listed now
  Type("ABC");
  Keys({"CR", "CR"});
  KeysAtWait({"ESC"});  // asked for the next name, after the read
  ReadIn();

  const std::vector<std::string> lines = SplitCrLf(ReadFile("neu.KAT"));
  ASSERT_EQ(lines.size(), 3u);
  // The subdirectory comes first in the listing; the name is padded to 8.
  EXPECT_EQ(lines[0], "ABC     /SUB          <DIR>     01.02.93  12:00");
  std::vector<std::string> files(lines.begin() + 1, lines.end());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{
                       FileEntry("ABC", "COMMAND", "COM", "47845"),
                       FileEntry("ABC", "README", "TXT", "7")}));
  EXPECT_FALSE(FileExists("Datei.INT"));
  EXPECT_EQ(Text(18, 14, 50), std::string(50, ' '));  // cleared after it
}

// A diskette drive can take seconds to read: the note is on the terminal
// before the directory command runs, and an Enter typed while it was shown
// does not end the read-in at the next name.
TEST_F(ReadInDirectoriesTest, TheReadIsAnnouncedAndKeysTypedMeanwhileDropped) {
  WriteFile("TEST.KAT", "");
  MakeFile(drive_a_ / "X.TXT", 3);
  bool announced_before_read = false;
  backend_.on_present = [&](const CellScreen&) {
    if (Text(18, 14, 25) == "Diskette wird gelesen ..." &&
        !FileExists("Datei.INT")) {
      announced_before_read = true;
    }
  };
  Keys({"CR", "a"});
  Type("D1");
  Keys({"CR", "CR"});
  Keys({"CR"});  // typed while the diskette is read
  KeysAtWait({"D", "2", "CR", "CR"});
  KeysAtWait({"ESC"});
  ReadIn();
  EXPECT_TRUE(announced_before_read);
  EXPECT_EQ(backend_.Pending(), 0u);
  EXPECT_EQ(ReadFile("TEST.KAT"),
            CrLfLines({FileEntry("D1", "X", "TXT", "3"),
                       FileEntry("D2", "X", "TXT", "3")}));
  EXPECT_EQ(Text(18, 14, 50), std::string(50, ' '));
}

TEST_F(ReadInDirectoriesTest, DriveIsPassedAsTypedAndShownInCapitals) {
  WriteFile("TEST.KAT", "");
  MakeFile(drive_b_ / "X.TXT", 3);
  Keys({"CR", "c", "b"});  // c is no drive: asked again
  Type("D1");
  Keys({"CR", "CR"});
  KeysAtWait({"ESC"});  // asked for the next name, after the read
  ReadIn();
  EXPECT_EQ(ReadFile("TEST.KAT"),
            CrLfLines({FileEntry("D1", "X", "TXT", "3")}));
  EXPECT_EQ(Text(10, 35, 4), " B: ");
  EXPECT_EQ(clock_.slept, 2);  // the note on the wrong key
}

TEST_F(ReadInDirectoriesTest, DiskNameCannotSplitTheEntryOrShiftItsColumns) {
  // A comma or a quote would split the entry when the file is read back,
  // a blank in front would move every column by one.
  WriteFile("TEST.KAT", "");
  MakeFile(drive_a_ / "X.TXT", 3);
  Keys({"CR", "a"});
  Type(" A,B\"C");
  Keys({"CR", "CR"});
  KeysAtWait({"ESC"});  // asked for the next name, after the read
  ReadIn();
  EXPECT_EQ(ReadFile("TEST.KAT"),
            CrLfLines({FileEntry("ABC", "X", "TXT", "3")}));
}

TEST_F(ReadInDirectoriesTest, NewNameIsCreatedEvenWhenTheDriveIsRefused) {
  Keys({"F10"});
  Type("leer");
  Keys({"CR", "ESC"});
  ReadIn();
  EXPECT_TRUE(FileExists("leer.KAT"));
  EXPECT_EQ(ReadFile("leer.KAT"), "");
}

TEST_F(ReadInDirectoriesTest, FullCatalogueReadsNothing) {
  WriteFile("VOLL.KAT", Entries(150));
  MakeFile(drive_a_ / "X.TXT", 3);
  Keys({"CR", "x"});  // any key after the note ends the command
  ReadIn();
  EXPECT_EQ(Text(10, 22, 23), "    Die Datei ist voll.");
  EXPECT_EQ(ReadFile("VOLL.KAT"), Entries(150));
}

TEST_F(ReadInDirectoriesTest, The150thEntryIsStoredAndEndsTheReadIn) {
  WriteFile("VOLL.KAT", Entries(149));
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
    MakeFile(drive_a_ / name, 1);
  }
  Keys({"CR", "a"});
  Type("NEU");
  Keys({"CR", "CR"});
  KeysAtWait({"x"});
  ReadIn();
  const std::string bytes = ReadFile("VOLL.KAT");
  ASSERT_EQ(bytes.size(), Entries(149).size() + 49);
  EXPECT_EQ(bytes.substr(0, Entries(149).size()), Entries(149));
  EXPECT_EQ(bytes.substr(Entries(149).size(), 9), "NEU     /");
  EXPECT_EQ(Text(11, 30, 11), "  ACHTUNG  ");
  EXPECT_EQ(Text(12, 16, 41), "Nicht genügend freier Speicher verfügbar.");
  EXPECT_EQ(Attr(11, 30), MakeAttribute(s().pal.alert, s().pal.red));
  EXPECT_FALSE(FileExists("Datei.INT"));
}

TEST_F(ReadInDirectoriesTest, ListingOfMoreThan150ItemsAppendsNothing) {
  WriteFile("TEST.KAT", Entries(2));
  for (int k = 0; k < 147; ++k) {
    std::ofstream(drive_a_ / ("F" + std::to_string(k) + ".TXT")) << "x";
  }
  Keys({"CR", "a"});
  Type("NEU");
  Keys({"CR", "CR"});
  // 4 header lines, 147 files and the closing line: 152 items.
  EXPECT_EQ(ErrorNumberOf([&] { ReadIn(); }), 9);
  EXPECT_EQ(ReadFile("TEST.KAT"), Entries(2));
  EXPECT_FALSE(FileExists("Datei.INT"));
  EXPECT_EQ(state_.file_entry_table, FileEntryTable(151, std::string(50, ' ')));
}

TEST_F(ReadInDirectoriesTest, CatalogueThatCannotBeWrittenLeavesNoListing) {
  WriteFile("TEST.KAT", "");
  // The directory command lists one file; the catalogue has meanwhile
  // become something that cannot be appended to.
  interpreter_.Play([this](Machine& machine, const std::string&) {
    machine.files().WriteAll(
        "Datei.INT", CrLfLines({"", "", "", "", "X        TXT         3"}));
    fs::remove(WorkPath("TEST.KAT"));
    fs::create_directory(WorkPath("TEST.KAT"));
  });
  Keys({"CR", "a"});
  Type("D1");
  Keys({"CR", "CR"});
  EXPECT_NE(ErrorNumberOf([&] { ReadIn(); }), 0);
  EXPECT_FALSE(FileExists("Datei.INT"));
}

TEST_F(ReadInDirectoriesTest, EscAtTheStartPromptReadsNothing) {
  WriteFile("TEST.KAT", "");
  MakeFile(drive_b_ / "X.TXT", 3);
  Keys({"CR", "b"});
  Type("D1");
  Keys({"CR", "ESC"});
  ReadIn();
  EXPECT_EQ(ReadFile("TEST.KAT"), "");
  EXPECT_EQ(Text(12, 35, 10), "D1        ");
  EXPECT_TRUE(ColoursAre(12, 35, 2, s().pal.bright_white, s().pal.blue));
  EXPECT_EQ(Text(14, 13, 35), "Diskette in Laufwerk  B:  einlegen.");
  EXPECT_EQ(Text(16, 13, 22), "< ENTER >   Start   //");
}

// A catalogue whose last line a text editor left without its line end: the
// first new entry starts a line of its own.
TEST_F(ReadInDirectoriesTest, AnUnendedLastLineIsEndedBeforeTheNewEntries) {
  const std::string old_entry = FileEntry("ALT", "A", "TXT", "1");
  for (const std::string& ending : {std::string{}, std::string("\r\n")}) {
    SCOPED_TRACE(ending.empty() ? "no line end" : "CR LF");
    WriteFile("TEST.KAT", old_entry + ending);
    MakeFile(drive_a_ / "X.TXT", 3);
    ScriptOneDisketteInA("D1");
    ReadIn();
    EXPECT_EQ(ReadFile("TEST.KAT"),
              CrLfLines({old_entry, FileEntry("D1", "X", "TXT", "3")}));
  }
}

// The read-in under every fault of the file seam: the catalogue keeps its
// old entries or gains the diskette's whole, also when the storage tears a
// write, and a failure (a full disk) leaves no listing behind, not even an
// empty one.
TEST_F(ReadInDirectoriesTest, AFaultLeavesTheOldCatalogueOrTheNewAndNoListing) {
  const std::string old_bytes = CrLfLines({FileEntry("ALT", "A", "TXT", "1")});
  const std::string new_bytes = CrLfLines({FileEntry("ALT", "A", "TXT", "1"),
                                           FileEntry("D1", "X", "TXT", "3"),
                                           FileEntry("D1", "Y", "TXT", "4")});
  MakeFile(drive_a_ / "X.TXT", 3);
  MakeFile(drive_a_ / "Y.TXT", 4);
  ForEachFault(
      s().machine.files(),
      [&] {
        WriteFile("TEST.KAT", old_bytes);
        fs::remove(WorkPath("Datei.INT"));
        // What a failed run left of the script (a waiting read takes the
        // keys meant for a wait too).
        while (backend_.Pending() > 0) backend_.ReadEvents(true);
        s().machine.keys().Clear();
        ScriptOneDisketteInA("D1");
      },
      [&] { ReadIn(); },
      [&](const FaultCase& c) {
        const std::string now = ReadFile("TEST.KAT");
        // The order of the two files is the file system's.
        EXPECT_TRUE(now == old_bytes || SplitCrLf(now).size() == 3)
            << now.size() << " bytes";
        if (now != old_bytes) {
          std::vector<std::string> lines = SplitCrLf(now);
          std::sort(lines.begin(), lines.end());
          EXPECT_EQ(CrLfLines(lines), new_bytes);
        }
        if (c.error != 0 && !c.crash) {
          EXPECT_EQ(now, old_bytes);
          EXPECT_FALSE(FileExists("Datei.INT"));
        }
      });
}

}  // namespace
}  // namespace ddz

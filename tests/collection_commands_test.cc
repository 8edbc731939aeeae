// The commands of the command line that work on whole collections of
// catalogues: --search, --read-in, --export and --import, run as the user
// runs them, on catalogues, directories and diskette images made here.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "catalogue_test_util.h"
#include "filecat/commands.h"
#include "filecat_test_util.h"
#include "os/cp437.h"
#include "os/drives/mtools.h"
#include "os/files/dos_files.h"
#include "os/files/record_journal.h"
#include "support/shell_quote.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using testing_catalogue::FileSizeLimit;
using testing_catalogue::Numbered;
using testing_catalogue::Record;

// The result of one finished run. The status stays -1 when the command did not exit normally, a
// value that no test here expects, so a run that broke off cannot pass for a success, for "nothing
// found" (1) or for a usage error (2).
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Reads in binary, so CR LF pairs and code page bytes come back unchanged. A file that cannot be
// opened gives an empty string instead of an error.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Splits at LF alone, so a CR would stay at the end of its line. The LF at the end of the text
// adds no empty line behind it, while an empty line in the middle is kept: "a\n\nb\n" gives "a",
// "" and "b".
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // For a last line without LF, end is npos and the length wraps to a huge count, which substr
    // cuts to what is left of the text.
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Every file of a directory with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  // The map sorts by file name, so two snapshots compare equal whatever order the directory
  // iterator happens to deliver. A subdirectory is noted by its name alone; changes inside it do
  // not show.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    files[entry.path().filename().string()] =
        entry.is_regular_file() ? Slurp(entry.path()) : "<dir>";
  }
  return files;
}

// Sets access and modification time alike, with no fraction of a second. The ASSERT can only leave
// this helper: a failure marks the test as failed, but the caller goes on.
void SetTime(const fs::path& path, std::time_t when) {
  const timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Runs the built program as a separate process and compares its exit status, its two output
// streams and the files it leaves. Everything that is not the program's own doing (captured
// output, source directories, images) is kept beside the working directory, so that a look into
// the working directory shows just catalogues and what the program did to them.
class CollectionTest : public ScreenTest {
 protected:
  // The program in the working directory with these arguments (its
  // standard output into the file named, else read back into out).
  ProgramRun Run(const std::vector<std::string>& args,
                 const std::string& output = "") {
    // The line goes through a shell, so each argument is quoted: word*.exe or a name with a blank
    // has to reach the program as typed, not expanded or split. With && the program is not started
    // at all if the change of directory fails.
    std::string command =
        "cd " + Quoted(work_dir_.string()) + " && " + Quoted(DDZ_BINARY);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    // In the parent directory, because a file in the working directory would show up in Snapshot()
    // and break the test that expects that directory to stay empty.
    const fs::path out = work_dir_.parent_path() / "stdout";
    const fs::path err = work_dir_.parent_path() / "stderr";
    // When the caller names an output file, nothing of this run goes to the file read into run.out
    // below, so such a caller has to judge by status and err.
    command += " >" + Quoted(output.empty() ? out.string() : output) + " 2>" +
               Quoted(err.string());
    const int status = std::system(command.c_str());
    ProgramRun run;
    // std::system returns a wait status, not an exit code; the macros take the code out of it.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Slurp(out);
    run.err = Slurp(err);
    return run;
  }
  // A diskette as a directory beside the working directory, its files
  // dated 1 February 1993, 12:00.
  fs::path Diskette(const std::string& name,
                    const std::vector<std::pair<std::string, int>>& files) {
    // A sibling of the working directory, which is why the tests name these sources as ../NAME.
    const fs::path dir = work_dir_.parent_path() / name;
    fs::create_directories(dir);
    for (const auto& [file, size] : files) {
      std::ofstream(dir / file, std::ios::binary) << std::string(size, 'x');
      // The stream above is a temporary, closed at the end of its statement. The time has to be
      // set after that, since writing the bytes would set the file to the present time, and the
      // expected lines show 01.02.93 12:00.
      SetTime(dir / file, LocalTime(1993, 2, 1, 12, 0));
    }
    return dir;
  }
  // Builds count entries F1.DAT, F2.DAT and so on, one byte each, to bring a catalogue to a chosen
  // distance from its capacity of 150 entries.
  std::string Entries(const std::string& disk, int count) {
    Lines lines;
    for (int k = 1; k <= count; ++k)
      lines.push_back(FileEntry(disk, "F" + std::to_string(k), "DAT", "1"));
    return CrLfLines(lines);
  }
};

// --search ------------------------------------------------------------------

class SearchTest : public CollectionTest {
 protected:
  // The names are chosen to tell apart two sort orders: by byte value "Zeta.KAT" would come before
  // "b.KAT", since capitals precede small letters, while the tests expect Alpha, b, Zeta. The last
  // file holds the searched words too, but is no catalogue and must give no hit.
  void SetUp() override {
    WriteFile("b.KAT",
              CrLfLines({FileEntry("DISK1", "WORD", "EXE", "123456"),
                         FileEntry("DISK1", "README", "TXT", "10"),
                         FileEntry("DISK2", "WORDPERF", "EXE", "99")}));
    // The first record has the word in its program name, the second in small letters inside a
    // comment, the third not at all.
    WriteFile("Alpha.ett",
              Record({"12", "2", "Word", "5.5", "Disk 7", "Programm"}) +
                  Record({"13", "2", "Excel", "", "", "", "", "", "", "",
                          "Liest Dateien von word"}) +
                  Record({"14", "2", "Paint"}));
    // One catalogue with entries of both forms, a CR LF line followed by a slot entry. Hits have
    // to come from both, in the order in which they stand in the file.
    WriteFile("Zeta.KAT", CrLfLines({FileEntry("SPIELE", "word", "exe", "1")}) +
                              SlotLines({FileEntry("X", "WORD", "EXE", "7")}));
    WriteFile("notes.txt", "WORD.EXE word");
  }
};

// The pattern ignores case and its * also stands for nothing, so it takes WORD, word and WORDPERF.
// The label catalogue gives no hit, as none of its fields contains the pattern as text.
TEST_F(SearchTest, HitsComeByCatalogueNameThenPlace) {
  const auto before = Snapshot(work_dir_);
  const ProgramRun run = Run({"--search", "word*.exe"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      SplitLines(run.out),
      (Lines{"b.KAT: DISK1    WORD     EXE   123456  01.02.93  12:00",
             "b.KAT: DISK2    WORDPERF EXE       99  01.02.93  12:00",
             "Zeta.KAT: SPIELE   word     exe        1  01.02.93  12:00",
             "Zeta.KAT: X        WORD     EXE        7  01.02.93  12:00"}));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Snapshot(work_dir_), before);  // nothing written
}

// Without a wildcard a file name has to match as a whole, so WORDPERF is missing here, while in a
// label record the word may stand anywhere. The Excel record is found through its comment,
// although the printed line does not show that comment.
TEST_F(SearchTest, LabelRecordsMatchByTextAnywhereInTheirTextFields) {
  const ProgramRun run = Run({"--search", "WORD"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      SplitLines(run.out),
      (Lines{"Alpha.ett #1 [Disk 12, Box 2]: Word 5.5 / Programm",
             "Alpha.ett #2 [Disk 13, Box 2]: Excel",
             "b.KAT: DISK1    WORD     EXE   123456  01.02.93  12:00",
             "Zeta.KAT: SPIELE   word     exe        1  01.02.93  12:00",
             "Zeta.KAT: X        WORD     EXE        7  01.02.93  12:00"}));
}

// Status 1 means that the search ran and found nothing; a malformed call gives 2 instead.
TEST_F(SearchTest, NothingFoundIsStatusOne) {
  const ProgramRun run = Run({"--search", "*.BAS"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
}

TEST_F(SearchTest, AnUnreadableCatalogueIsReportedAndTheOthersSearched) {
  // One entry more than the 150 a catalogue may hold, so reading this file ends in error 9. The
  // hit in b.KAT still decides the status, and the complaint goes to standard error, so the output
  // stays a plain list of hits.
  WriteFile("Gross.KAT", Entries("VOLL", 151));
  const ProgramRun run = Run({"--search", "README.TXT"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "b.KAT: DISK1    README   TXT       10  01.02.93  12:00\n");
  EXPECT_NE(run.err.find("Gross.KAT: Fehler 9"), std::string::npos) << run.err;
}

// A record write cut short by a crash (the journal still beside the
// catalogue), a change in place or a record added at the end, counts as
// undone, as every screen finds it on opening; the search leaves the
// journal for the next opening that may write.
TEST_F(SearchTest, ARecordWriteACrashCutShortCountsAsUndone) {
  const fs::path path = work_dir_ / "Alpha.ett";
  const std::string catalogue = ReadFile("Alpha.ett");
  const std::string larry = Record({"15", "2", "Larry", "1.0"});
  // Offset 0 overwrites the first record in place; the offset at the file's size appends a fourth
  // record.
  for (const std::uintmax_t offset :
       {std::uintmax_t{0}, std::uintmax_t{catalogue.size()}}) {
    // Each round starts from the same three records, because the previous one left the changed
    // file behind.
    WriteFile("Alpha.ett", catalogue);
    {
      // The block closes the file before the program opens the catalogue.
      HostFile file(path, HostFile::Mode::kReadWrite);
      // The journal gets the offset, the length before the write and the old bytes that the write
      // replaces. An added record replaces nothing, so there the old length alone describes the
      // state to go back to.
      WriteJournal(PosixHostFs(), file, offset, catalogue.size(),
                   offset == 0 ? catalogue.substr(0, kLabelRecordLength) : "");
      // The record is written completely; it is the journal still lying there that makes the write
      // count as unfinished.
      file.WriteAt(offset, larry);
    }
    // Taken after the simulated crash, so it includes both the journal and the new record.
    const auto before = Snapshot(work_dir_);
    const ProgramRun found = Run({"--search", "Larry"});
    EXPECT_EQ(found.status, 1) << offset << ": " << found.out;
    // At offset 0 the version 5.5 stood in the record that Larry has overwritten. Finding it shows
    // that the search reads the old bytes, not merely that it leaves out the new ones.
    const ProgramRun word = Run({"--search", "5.5"});
    EXPECT_EQ(word.out, "Alpha.ett #1 [Disk 12, Box 2]: Word 5.5 / Programm\n")
        << offset;
    EXPECT_EQ(Snapshot(work_dir_), before) << offset;
  }
}

// --read-in -----------------------------------------------------------------

TEST_F(CollectionTest, ReadInStoresWhatTheReadInScreenStores) {
  // Given in an order other than by name, so that the sorted result below cannot come from the
  // order of creation.
  Diskette("BOX01", {{"WORD.EXE", 281600}, {"README.TXT", 12}});
  fs::create_directories(work_dir_.parent_path() / "BOX01" / "TEXTE");
  SetTime(work_dir_.parent_path() / "BOX01" / "TEXTE",
          LocalTime(1993, 2, 1, 12, 0));
  // The screen, with the directory as drive A.
  fs::remove_all(drive_a_);
  // The link lets the screen read the same directory that the command line reads afterwards, so
  // names, sizes and times cannot differ between the two.
  fs::create_directory_symlink(work_dir_.parent_path() / "BOX01", drive_a_);
  // The keys are queued in advance, because ReadInDirectories() returns only at the end of its
  // dialogue and takes its input from this script. They name the catalogue "screen", drive a and
  // the diskette BOX01.
  Keys({"F10"});
  Type("screen");
  Keys({"CR", "a"});
  Type("BOX01");
  Keys({"CR", "CR"});
  KeysAtWait({"ESC"});  // asked for the next name, after the read
  FileCatalogueState state;
  ReadInDirectories(s(), state);

  const ProgramRun run = Run({"--read-in", "cli.KAT", "../BOX01"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The count of 3 includes the subdirectory.
  EXPECT_EQ(run.err, "[1/1] BOX01 -> BOX01 (3 Einträge)\n");
  EXPECT_EQ(ReadFile("cli.KAT"), ReadFile("screen.KAT"));
  // Name order: the subdirectory first, then the files by name.
  EXPECT_EQ(ReadFile("cli.KAT"),
            CrLfLines({"BOX01   /TEXTE        <DIR>     01.02.93  12:00",
                       FileEntry("BOX01", "README", "TXT", "12"),
                       FileEntry("BOX01", "WORD", "EXE", "281600")}));
}

// Without --name the diskette is called after the last part of its path, in capitals and cut to
// eight characters: "spiele 1" becomes "SPIELE 1" and "Sammlung-ÄÖ-lang" becomes "SAMMLUNG". The
// slash at the end of the third source does not count.
TEST_F(CollectionTest, ReadInNamesEachDisketteAndSkipsOneNotReady) {
  Diskette("spiele 1", {{"GAME.BAS", 5}});
  Diskette("Sammlung-ÄÖ-lang", {{"A.TXT", 1}});
  WriteFile("Alt.KAT", CrLfLines({FileEntry("ALT", "OLD", "DAT", "1")}));
  // "alt.kat" has to find the existing Alt.KAT, whose entry stays in front of the new ones. The
  // source that is not ready does not stop the run, but makes the status 1.
  const ProgramRun run = Run({"--read-in", "alt.kat", "../spiele 1",
                              "../fehlt.img", "../Sammlung-ÄÖ-lang/"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(SplitLines(run.err),
            (Lines{"[1/3] spiele 1 -> SPIELE 1 (1 Eintrag)",
                   "[2/3] fehlt.img: nicht bereit (kein lesbares Abbild, "
                   "Gerät oder Verzeichnis), übersprungen",
                   "[3/3] Sammlung-ÄÖ-lang -> SAMMLUNG (1 Eintrag)"}));
  EXPECT_EQ(ReadFile("Alt.KAT"),
            CrLfLines({FileEntry("ALT", "OLD", "DAT", "1"),
                       FileEntry("SPIELE 1", "GAME", "BAS", "5"),
                       FileEntry("SAMMLUNG", "A", "TXT", "1")}));
}

// A name given by hand is stored as typed, small letters included, where a name taken from the
// path would be put in capitals.
TEST_F(CollectionTest, ReadInTakesTheGivenNameForOneSource) {
  Diskette("d", {{"A.TXT", 1}});
  const ProgramRun run =
      Run({"--read-in", "Neu.KAT", "--name", "Texte 1", "../d"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile("Neu.KAT"),
            CrLfLines({FileEntry("Texte 1", "A", "TXT", "1")}));
}

TEST_F(CollectionTest, ReadInStopsAtTheCapacityNamingWhereToGoOn) {
  Diskette("ERSTE", {{"A.TXT", 1}});
  Diskette("ZWEITE", {{"A.TXT", 1}, {"B.TXT", 1}, {"C.TXT", 1}});
  Diskette("DRITTE", {{"A.TXT", 1}});
  // With 148 entries there is room for two: ERSTE takes the 149th place and A.TXT of ZWEITE the
  // 150th, so B.TXT and C.TXT are left over. That is the "1 von 3", and DRITTE is not begun.
  const std::string full = Entries("VOLL", 148);
  WriteFile("Voll.KAT", full);
  const ProgramRun run =
      Run({"--read-in", "Voll.KAT", "../ERSTE", "../ZWEITE", "../DRITTE"});
  EXPECT_EQ(run.status, 1);
  // Entries up to and including the 150th are stored.
  EXPECT_EQ(ReadFile("Voll.KAT"),
            full + CrLfLines({FileEntry("ERSTE", "A", "TXT", "1"),
                              FileEntry("ZWEITE", "A", "TXT", "1")}));
  EXPECT_EQ(SplitLines(run.err),
            (Lines{"[1/3] ERSTE -> ERSTE (1 Eintrag)",
                   "[2/3] ZWEITE -> ZWEITE (1 Eintrag)",
                   "dororedidiz: Katalog Voll.KAT voll (150 Einträge): ZWEITE "
                   "nur zum Teil eingelesen (1 von 3 Einträgen); weiter mit "
                   "einem neuen Katalog ab ZWEITE (Quelle 2 von 3)."}));

  // A diskette that fills it exactly names the next one.
  WriteFile("Genau.KAT", Entries("VOLL", 147));
  const ProgramRun exact =
      Run({"--read-in", "Genau.KAT", "../ZWEITE", "../DRITTE"});
  EXPECT_EQ(exact.status, 1);
  EXPECT_NE(exact.err.find("voll (150 Einträge); weiter mit einem neuen "
                           "Katalog ab DRITTE (Quelle 2 von 2)."),
            std::string::npos)
      << exact.err;

  // A full catalogue takes nothing.
  const ProgramRun none = Run({"--read-in", "Voll.KAT", "../DRITTE"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("ist voll (150 Einträge), nichts eingelesen; "
                          "weiter mit einem neuen Katalog ab DRITTE"),
            std::string::npos)
      << none.err;
  // A product will do because the entries here all have the same length whatever their names; the
  // 2 stands for CR LF.
  EXPECT_EQ(ReadFile("Voll.KAT").size(),
            150 * (FileEntry("", "", "", "1").size() + 2));
}

TEST_F(CollectionTest, AFailedWriteLeavesTheCatalogueAsItWasAndSaysWhere) {
  Diskette("ERSTE", {{"A.TXT", 1}});
  Diskette("ZWEITE", {{"B.TXT", 1}});
  // Large enough for the messages, too small for one more entry.
  const std::string old = Entries("ALT", 100);
  WriteFile("Alt.KAT", old);
  // Declared outside the block, because the result is examined after the limit is gone.
  ProgramRun run;
  {
    // Ten bytes above the old size the first new entry can begin but not be completed. That is the
    // hard case: the comparison below shows that even such a beginning is taken back.
    const FileSizeLimit limit(old.size() + 10);
    run = Run({"--read-in", "Alt.KAT", "../ERSTE", "../ZWEITE"});
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadFile("Alt.KAT"), old);
  EXPECT_NE(run.err.find("Fehler 61"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Alt.KAT ist, wie es vor ERSTE war, nichts ab dort "
                         "eingelesen; weiter mit einem neuen Katalog ab ERSTE "
                         "(Quelle 1 von 2)."),
            std::string::npos)
      << run.err;
  // No line tells of entries that were not stored.
  EXPECT_EQ(run.err.find("->"), std::string::npos) << run.err;
}

// Diskette images, made with mtools.
class ImageReadInTest : public CollectionTest {
 protected:
  // GTEST_SKIP in SetUp() keeps the test body from running, so a machine without mtools shows
  // these tests as skipped, not as failed.
  void SetUp() override {
    if (!tools_.Has("mformat") || !tools_.Has("mcopy")) {
      GTEST_SKIP() << "mtools is not installed, so the diskette-image tests "
                      "cannot run (Debian package \"mtools\"; ./test.sh "
                      "installs it when run as root)";
    }
  }
  fs::path Image(const std::string& name, const std::string& label,
                 const Lines& files) {
    // Builds a formatted 720 KB image with the given files. An empty label leaves out -v, which
    // gives the test a diskette without a name of its own.
    const fs::path image = work_dir_.parent_path() / name;
    // -C makes mformat create the image file, -f gives its size in KB, and "::" is how mtools
    // addresses an image instead of a drive.
    std::vector<std::string> args = {"-C", "-f", "720"};
    if (!label.empty()) args.insert(args.end(), {"-v", label});
    args.push_back("::");
    EXPECT_TRUE(tools_.Run("mformat", image, args).Succeeded());
    const fs::path upload = work_dir_.parent_path() / "upload";
    // The files are copied one by one, so they enter the image's directory in the order of the
    // list. Each holds its own name as content, which fixes its size: ZZ.TXT has 6 bytes, GAME.BAS
    // has 8.
    for (const std::string& file : files) {
      std::ofstream(upload, std::ios::binary) << file;
      // The time goes on the host file just before the copy, and -m makes mcopy carry it into the
      // image. Without it the entries would bear the time of the test run.
      SetTime(upload, LocalTime(1994, 3, 15, 9, 5));
      EXPECT_TRUE(
          tools_.Run("mcopy", image, {"-m", upload.string(), "::/" + file})
              .Succeeded());
    }
    return image;
  }
  Mtools tools_;
};

// ZZ.TXT stays ahead of AA.TXT: an image is read in its own directory order, unlike a host
// directory, which is sorted by name. The diskette label becomes the disk name; without one it is
// the file name without its extension, in capitals.
TEST_F(ImageReadInTest, ImagesKeepTheirDirectoryOrderAndGiveTheirLabel) {
  Image("word55.img", "TEXTE 1", {"ZZ.TXT", "AA.TXT"});
  Image("spiele3.IMA", "", {"GAME.BAS"});
  const ProgramRun run =
      Run({"--read-in", "Img.KAT", "../word55.img", "../spiele3.IMA"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(SplitLines(run.err),
            (Lines{"[1/2] word55.img -> TEXTE 1 (2 Einträge)",
                   "[2/2] spiele3.IMA -> SPIELE3 (1 Eintrag)"}));
  const std::string when = "  15.03.94  09:05";
  EXPECT_EQ(ReadFile("Img.KAT"),
            CrLfLines({"TEXTE 1 /ZZ       TXT        6" + when,
                       "TEXTE 1 /AA       TXT        6" + when,
                       "SPIELE3 /GAME     BAS        8" + when}));
}

TEST_F(ImageReadInTest, ACutOffImageIsNotReady) {
  const fs::path image = Image("kaputt.img", "", {"A.TXT"});
  // Leaves 8 sectors of 512 bytes of a 720 KB image, so most of the diskette that its start
  // describes is missing.
  fs::resize_file(image, 4096);
  const ProgramRun run = Run({"--read-in", "K.KAT", "../kaputt.img"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("[1/1] kaputt.img: nicht bereit"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile("K.KAT"), "");
}

// --export and --import -----------------------------------------------------

TEST_F(CollectionTest, ExportWritesCsvAsTheScreensShowTheFields) {
  WriteFile("Liste.ETT",
            Record({"2", "1", "MS-DOS", "3.30", "Ergänzungen", "System", "2",
                    "2", "1", "Original", "FORMAT, XCOPY", "12\" Disk"}));
  // The name is typed in small letters although the file is Liste.ETT. In the result a field with
  // a comma is put in quotes, and a quote inside a field is doubled, so 12" Disk becomes "12""
  // Disk".
  const ProgramRun labels = Run({"--export", "liste.ett"});
  EXPECT_EQ(labels.status, 0) << labels.err;
  EXPECT_EQ(labels.out,
            "DiskNr,DiskBox,ProgrammName,Version,DiskName,Kategorie,"
            "DiskGesamt,DiskXvonY,DiskTyp,Kommentar1,Kommentar2,Kommentar3\r\n"
            "2,1,MS-DOS,3.30,Ergänzungen,System,2,2,1,Original,"
            "\"FORMAT, XCOPY\",\"12\"\" Disk\"\r\n");

  // The sizes try the column borders: nine digits touch the extension without a blank between
  // them, and the ten-digit size pushes date and time two columns to the right. A directory has
  // <DIR> where the size would be.
  WriteFile("Demo.KAT",
            CrLfLines({FileEntry("WORD50", "WORD", "EXE", "281600"),
                       "TEXTE   /BRIEFE       <DIR>     01.02.93  12:00",
                       "GROSS   /NEUN     BIN999999999  01.02.93  12:00",
                       "GROSS   /FILM     MP4 5368709120  01.02.93  12:00"}) +
                SlotLines({FileEntry("X", "NOEXT", "", "0")}));
  const ProgramRun files = Run({"--export", "Demo.KAT"});
  EXPECT_EQ(files.status, 0) << files.err;
  EXPECT_EQ(files.out,
            "Ident,Dateiname,Extent,Grösse,Datum,Zeit\r\n"
            "WORD50,WORD,EXE,281600,01.02.93,12:00\r\n"
            "TEXTE,BRIEFE,,<DIR>,01.02.93,12:00\r\n"
            "GROSS,NEUN,BIN,999999999,01.02.93,12:00\r\n"
            "GROSS,FILM,MP4,5368709120,01.02.93,12:00\r\n"
            "X,NOEXT,,0,01.02.93,12:00\r\n");
}

// A full disk under the standard output: the run says so and fails, also
// where all it had to say did not fit the C library's buffer.
TEST_F(CollectionTest, OutputThatCannotBeWrittenIsAFailedRun) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WriteFile("Kurz.ETT", Record({"1", "1", "MS-DOS"}));
  // A single record waits in the buffer and its failure shows only when that is flushed, while 200
  // records overflow it and fail during the output. Both paths have to end in the same message.
  std::string many;
  for (int k = 1; k <= 200; ++k) many += Numbered(k);
  WriteFile("Lang.ETT", many);
  WriteFile("b.KAT", CrLfLines({FileEntry("DISK1", "WORD", "EXE", "1")}));
  // The search has a hit, so its status 1 below cannot mean "nothing found".
  const std::vector<std::vector<std::string>> commands = {
      {"--export", "Kurz.ETT"}, {"--export", "Lang.ETT"}, {"--search", "WORD"}};
  for (const auto& command : commands) {
    const ProgramRun run = Run(command, "/dev/full");
    EXPECT_EQ(run.status, 1) << command[1];
    EXPECT_EQ(run.err,
              "dororedidiz: Die Ausgabe konnte nicht vollständig geschrieben "
              "werden\n")
        << command[1];
  }
}

TEST_F(CollectionTest, ExportThenImportGivesTheSameCatalogue) {
  // The records hold what a CSV round trip loses most easily: commas and quotes in a field, empty
  // fields in the middle, leading blanks, umlauts and a long last field behind a row of empty
  // ones.
  const std::string catalogue =
      Record({"1", "1", "MS-DOS", "3.30", "Startdiskette", "Betriebssystem",
              "2", "1", "1", "Original", "mit COMMAND.COM, \"sys\"",
              "Schreibschutz drauf lassen!"}) +
      Record({"2", "", "Größe ß", "", "  eingerückt", "", "", "", "4"}) +
      Record(
          {"3", "9", "", "", "", "", "", "", "", "", "", std::string(50, 'Z')});
  WriteFile("Alt.ETT", catalogue);
  const ProgramRun exported = Run({"--export", "Alt.ETT"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  WriteFile("alt.csv", exported.out);
  const ProgramRun imported = Run({"--import", "alt.csv", "Neu.ETT"});
  EXPECT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "Neu.ETT: 3 Sätze importiert (Satz 1 bis 3)\n");
  // Byte for byte, so padding and code page have to come back as well as the text.
  EXPECT_EQ(ReadFile("Neu.ETT"), catalogue);
}

TEST_F(CollectionTest, ImportAppendsBehindTheLastRecordInHeaderOrder) {
  WriteFile("Da.ETT", Numbered(1) + Numbered(2));
  // The header names three columns in an order and spelling of its own; the columns it leaves out
  // become empty. The rows end in CR LF, in LF or with the file, the blank line counts as no row,
  // and ",,4" gives a record with nothing but its DiskNr.
  WriteFile("neu.csv",
            "Kommentar3,diskbox,DiskNr\r\n"
            "Ende,7,\"3\"\n"
            "\r\n"
            ",,4");
  const ProgramRun run = Run({"--import", "neu.csv", "Da.ETT"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile("Da.ETT"),
            Numbered(1) + Numbered(2) +
                Record({"3", "7", "", "", "", "", "", "", "", "", "", "Ende"}) +
                Record({"4"}));
}

TEST_F(CollectionTest, ABadRowIsReportedAndNothingIsWritten) {
  const std::string header = "DiskNr,ProgrammName,Kommentar1\r\n";
  const struct {
    std::string csv;
    std::string reason;
  } cases[] = {
      {"DiskNr,Programm\r\n1,x\r\n", "Zeile 1: unbekannte Spalte „Programm“"},
      {"DiskNr,DiskNr\r\n1,2\r\n", "Zeile 1: Spalte „DiskNr“ doppelt"},
      {header + "1,ok,ok\r\n2,x\r\n", "Zeile 3: 2 Felder statt 3"},
      {header + "1,ok,ok\r\n2,Sechzehn Zeichen,\r\n",
       "Zeile 3: Spalte ProgrammName: 16 Zeichen, höchstens 15"},
      {header + "1,ok,ok\r\n,x,y\r\n", "Zeile 3: Spalte DiskNr ist leer"},
      {header + "1,ok,ok\r\n  ,x,y\r\n", "Zeile 3: Spalte DiskNr ist leer"},
      {header + "1,ok,ok\r\n2,5 €,\r\n",
       "Zeile 3: Spalte ProgrammName: ein Zeichen, das Codepage 437 nicht "
       "kennt"},
      {header + "1,ok,ok\r\n2,╔══╗,\r\n",
       "Zeile 3: Spalte ProgrammName: das Zeichen „╔“ nimmt das Eingabefeld "
       "nicht an"},
      {header + "1,ok,\"zwei\r\nZeilen\"\r\n",
       "Zeile 2: Spalte Kommentar1: ein Zeilenende"},
      {header + "1,ok,ok\r\n2,\"offen,x\r\n",
       "Zeile 3: Anführungszeichen nicht geschlossen"},
      {"ProgrammName\r\nWord\r\n", "Zeile 2: keine Spalte DiskNr"},
      {"", "Zeile 1: keine Kopfzeile"},
  };
  WriteFile("Da.ETT", Numbered(1));
  for (const auto& c : cases) {
    WriteFile("rows.csv", c.csv);
    // Each text is tried on an existing catalogue, which must keep its bytes, and on a missing
    // one, which must not be created.
    const ProgramRun existing = Run({"--import", "rows.csv", "Da.ETT"});
    EXPECT_EQ(existing.status, 1) << c.csv;
    EXPECT_NE(existing.err.find("rows.csv, " + c.reason), std::string::npos)
        << existing.err;
    EXPECT_EQ(ReadFile("Da.ETT"), Numbered(1)) << c.csv;
    const ProgramRun missing = Run({"--import", "rows.csv", "Neu.ETT"});
    EXPECT_EQ(missing.status, 1) << c.csv;
    EXPECT_FALSE(FileExists("Neu.ETT")) << c.csv;
  }
  // Every bad row is reported, not only the first.
  WriteFile("rows.csv", header + ",a,b\r\n2,ok,ok\r\n3,5 €,\r\n");
  const ProgramRun run = Run({"--import", "rows.csv", "Da.ETT"});
  EXPECT_NE(run.err.find("Zeile 2:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Zeile 4:"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Zeile 3:"), std::string::npos) << run.err;
}

// The command line ------------------------------------------------------------

TEST_F(CollectionTest, UsageErrorsAreStatusTwoAndTouchNothing) {
  // Among them are a missing or empty pattern, one with a character outside code page 437, a
  // --name for two sources, a diskette name of nine characters where eight fit, one with a comma,
  // two commands at once, and options without a command or a value.
  const std::vector<std::vector<std::string>> cases = {
      {"--search"},
      {"--search", ""},
      {"--search", "a", "b"},
      {"--search", "5 €"},
      {"--read-in", "Neu.KAT"},
      {"--read-in", "Neu.TXT", "a"},
      {"--read-in", "Zu-langer-Name.KAT", "a"},
      {"--read-in", "Neu.KAT", "--name", "X", "a", "b"},
      {"--read-in", "Neu.KAT", "--name", "NEUN_ZEIC", "a"},
      {"--read-in", "Neu.KAT", "--name", "A,B", "a"},
      {"--export"},
      {"--export", "Liste.csv"},
      {"--import", "a.csv"},
      {"--import", "a.csv", "Neu.KAT"},
      {"--search", "x", "--export", "Neu.KAT"},
      {"--name", "X"},
      {"-C"},
  };
  for (const auto& args : cases) {
    const ProgramRun run = Run(args);
    EXPECT_EQ(run.status, 2) << args.front() << " " << run.err;
    EXPECT_NE(run.err.find("Aufruf: dororedidiz"), std::string::npos);
  }
  // Holds because this test writes no file itself and Run() puts its captured output elsewhere.
  EXPECT_TRUE(fs::is_empty(work_dir_));
}

TEST_F(CollectionTest, DashCWorksInTheNamedDirectory) {
  const fs::path other = work_dir_.parent_path() / "anderswo";
  fs::create_directories(other);
  std::ofstream(other / "X.KAT", std::ios::binary)
      << CrLfLines({FileEntry("D", "WORD", "EXE", "1")});
  // Run() starts in the working directory, which is empty, so the hit can only come from the
  // directory given with -C. A directory that does not exist counts as a usage error.
  const ProgramRun run = Run({"-C", other.string(), "--search", "WORD.EXE"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "X.KAT: D        WORD     EXE        1  01.02.93  12:00\n");
  const ProgramRun missing =
      Run({"-C", (other / "fehlt").string(), "--search", "x"});
  EXPECT_EQ(missing.status, 2);
}

// --help and the manual page describe each command with an example.
TEST_F(CollectionTest, HelpAndManualPageShowAnExampleOfEachCommand) {
  const ProgramRun help = Run({"--help"});
  ASSERT_EQ(help.status, 0);
  // The page is compared as roff source, not as displayed text.
  const std::string manual =
      Slurp(fs::path(DDZ_SOURCE_DIR) / "doc" / "dororedidiz.1");
  for (const char* option : {"search", "read-in", "export", "import"}) {
    EXPECT_NE(help.out.find("Beispiel: dororedidiz --" + std::string(option)),
              std::string::npos)
        << option;
    // In the roff source each hyphen is written \-, so "read-in" has to be looked up as read\-in.
    std::string escaped;
    for (char c : std::string(option))
      escaped += c == '-' ? "\\-" : std::string(1, c);
    EXPECT_NE(manual.find("$ dororedidiz \\-\\-" + escaped), std::string::npos)
        << option;
  }
}

// The search examples of the manual page, run on the demo data, print
// what the page shows, line for line.
TEST_F(CollectionTest, TheManualPagesSearchExamplesPrintWhatItShows) {
  // Puts the demo data into the working directory, where the searches below then run.
  ASSERT_EQ(Run({"--demo"}).status, 0);
  const Lines manual =
      SplitLines(Slurp(fs::path(DDZ_SOURCE_DIR) / "doc" / "dororedidiz.1"));
  const std::string prompt = "$ dororedidiz \\-\\-search ";
  int examples = 0;
  for (std::size_t i = 0; i < manual.size(); ++i) {
    if (!manual[i].starts_with(prompt)) continue;
    // The rest of the prompt line is the pattern. The quotes around it are meant for the user's
    // shell and have to go, because Run() quotes the argument itself.
    std::string pattern = manual[i].substr(prompt.size());
    const std::string quote = "\\(aq";  // the page's straight quote
    for (auto at = pattern.find(quote); at != std::string::npos;
         at = pattern.find(quote))
      pattern.erase(at, quote.size());
    Lines shown;
    // The output shown for an example reaches to the next prompt or to the next roff request,
    // which starts with a dot.
    for (std::size_t k = i + 1;
         k < manual.size() && !manual[k].starts_with("$") &&
         !manual[k].starts_with(".");
         ++k)
      shown.push_back(manual[k]);
    EXPECT_EQ(SplitLines(Run({"--search", pattern}).out), shown) << pattern;
    ++examples;
  }
  // Without this the test would pass with nothing compared if the page's prompt were ever written
  // differently.
  EXPECT_GE(examples, 1);
}

}  // namespace
}  // namespace ddz

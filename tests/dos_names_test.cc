/*
 * Checks how host file names turn into DOS 8.3 names and how those names lead back to their files.
 * The tests on the fixture put real entries into its work directory, list them with
 * ListDosDirectory and, where opening matters, go through the session's DosFiles. Each file that
 * Create makes holds its own host name, so the text read back tells which file a DOS name opened.
 * The name validator is tested on plain strings alone.
 */
#include "os/files/dos_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "os/cp437.h"
#include "support/screen_test.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;

class DosNamesTest : public ScreenTest {
 protected:
  // Creates the host files (UTF-8 names), each holding its own name.
  void Create(const std::vector<std::string>& hosts) {
    for (const std::string& host : hosts) {
      // The stream is a temporary, closed at the end of the statement, so the content is on disk
      // before a test lists or reads it.
      std::ofstream(work_dir_ / fs::path(host), std::ios::binary) << host;
    }
  }
  // DOS name (as UTF-8) of every listed host name.
  std::map<std::string, std::string> Names() {
    // Keyed by host name, so comparisons don't depend on the order of the listing.
    std::map<std::string, std::string> names;
    for (const DosDirEntry& entry : ListDosDirectory(work_dir_)) {
      names[entry.host_name] = Cp437ToUtf8(entry.dos_name);
    }
    return names;
  }
};

struct AliasCase {
  std::vector<std::string> hosts;
  std::map<std::string, std::string> dos_names;
};

TEST_F(DosNamesTest, NamesAsDosShowsThemAndTheyOpenTheirFile) {
  // An alias cuts the stem to make room for "~" and a number: "langername" becomes "LANGER~1".
  // Only the last full stop starts the extension, so "a.b.c" gives "AB~1.C". The expected numbers
  // follow the byte order of the host names, not the order of creation: "Readme.Txt" is created
  // last but gets ~1 before "readme.txt".
  const std::vector<AliasCase> cases = {
      {{"readme.txt", "Noext", "ABC.D", "a-b_c.x!"},
       {{"readme.txt", "README.TXT"},
        {"Noext", "NOEXT"},
        {"ABC.D", "ABC.D"},
        {"a-b_c.x!", "A-B_C.X!"}}},
      // The file spelt in capitals keeps the name; the other gets an alias.
      {{"readme.txt", "README.TXT", "Readme.Txt"},
       {{"README.TXT", "README.TXT"},
        {"Readme.Txt", "README~1.TXT"},
        {"readme.txt", "README~2.TXT"}}},
      {{"Meine Liste.text", "Meine Liste B.text", "Brief.html"},
       {{"Meine Liste.text", "MEINEL~2.TEX"},
        {"Meine Liste B.text", "MEINEL~1.TEX"},
        {"Brief.html", "BRIEF~1.HTM"}}},
      {{"langername.dat", "a.b.c", "a+b.txt", "x[1];=.y", "trailing."},
       {{"langername.dat", "LANGER~1.DAT"},
        {"a.b.c", "AB~1.C"},
        {"a+b.txt", "A_B~1.TXT"},
        {"x[1];=.y", "X_1___~1.Y"},
        {"trailing.", "TRAILI~1"}}},
      // Umlauts get the capitals CP437 has; characters CP437 lacks are "_".
      {{"müll.txt", "Äpfel.dat", "größe.txt", "日本.txt"},
       {{"müll.txt", "MÜLL.TXT"},
        {"Äpfel.dat", "ÄPFEL.DAT"},
        {"größe.txt", "GRÖßE.TXT"},
        {"日本.txt", "__~1.TXT"}}},
  };
  for (const AliasCase& c : cases) {
    SCOPED_TRACE(c.hosts.front());
    // Files left from the previous case would take part in the numbering and appear in Names().
    fs::remove_all(work_dir_);
    fs::create_directory(work_dir_);
    Create(c.hosts);
    // Made behind the program's back, as between two of its operations.
    s().machine.files().ForgetListings();
    EXPECT_EQ(Names(), c.dos_names);
    for (const auto& [host, dos] : c.dos_names) {
      EXPECT_EQ(s().machine.files().ReadAll(Utf8ToCp437(dos)), host) << dos;
      // Without a case twin, the host name in any case opens it too (when
      // CP437 can spell it at all).
      const std::string upper = ToUpperAZ(host);
      // The count includes the host itself, so 1 means no twin. This leaves out the three
      // spellings of "readme.txt", and the round trip through CP437 leaves out "日本.txt".
      if (Cp437ToUtf8(Utf8ToCp437(host)) == host &&
          std::count_if(c.hosts.begin(), c.hosts.end(),
                        [&](const std::string& h) {
                          return ToUpperAZ(h) == upper;
                        }) == 1) {
        EXPECT_EQ(s().machine.files().ReadAll(ToUpperAZ(Utf8ToCp437(host))),
                  host)
            << "by host name " << host;
      }
    }
  }
}

// "PROTOK~9" fills eight characters with a stem of six. From the tenth alias on the number has two
// digits, so the stem shrinks to five: "Protokoll 109.log" is "PROTO~10.LOG".
TEST_F(DosNamesTest, ManyAliasesStayUniqueAndWithinEightCharacters) {
  std::vector<std::string> hosts;
  for (int i = 0; i < 12; ++i)
    hosts.push_back("Protokoll " + std::to_string(100 + i) + ".log");
  Create(hosts);
  const auto names = Names();
  EXPECT_EQ(names.at("Protokoll 100.log"), "PROTOK~1.LOG");
  EXPECT_EQ(names.at("Protokoll 108.log"), "PROTOK~9.LOG");
  EXPECT_EQ(names.at("Protokoll 109.log"), "PROTO~10.LOG");
  EXPECT_EQ(names.at("Protokoll 111.log"), "PROTO~12.LOG");
  for (const auto& [host, dos] : names) {
    EXPECT_EQ(s().machine.files().ReadAll(dos), host);
  }
}

TEST_F(DosNamesTest, HiddenEntriesAreNotListedAndAMissingDirectoryIsEmpty) {
  Create({".hidden", "shown"});
  fs::create_directory(work_dir_ / ".config");
  // An ASSERT, because the next line indexes the first entry.
  ASSERT_EQ(ListDosDirectory(work_dir_).size(), 1u);
  EXPECT_EQ(ListDosDirectory(work_dir_)[0].dos_name, "SHOWN");
  EXPECT_TRUE(ListDosDirectory(work_dir_ / "missing").empty());
}

TEST_F(DosNamesTest, PipesAndDanglingLinksAreNotListed) {
  Create({"file"});
  ASSERT_EQ(::mkfifo((work_dir_ / "pipe").c_str(), 0600), 0);
  fs::create_symlink(work_dir_ / "nowhere", work_dir_ / "dangling");
  // The link leads back to the directory that holds it, and is still listed as one plain entry.
  fs::create_directory_symlink(work_dir_, work_dir_ / "linked");
  std::vector<std::string> names;
  for (const DosDirEntry& entry : ListDosDirectory(work_dir_))
    names.push_back(entry.dos_name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FILE", "LINKED"}));
}

TEST_F(DosNamesTest, AHostNameWithCharactersCp437LacksIsNotAShorterName) {
  // Without its "€" and "日本" these names would read "AB.TXT" and ".TXT";
  // writing those names must create new files, not overwrite the others.
  Create({"a€b.txt", "日本.txt"});
  DosFiles& files = s().machine.files();
  // A name that matches no entry resolves to a new path in the work directory, which is where
  // WriteAll then creates the file.
  EXPECT_EQ(files.Resolve("AB.TXT"), WorkPath("AB.TXT"));
  EXPECT_FALSE(files.Exists("AB.TXT"));
  files.WriteAll("AB.TXT", "new");
  EXPECT_EQ(ReadFile("a€b.txt"), "a€b.txt");
  EXPECT_EQ(ErrorNumberOf([&] { files.ReadAll(".TXT"); }), 53);
  EXPECT_EQ(Names().at("日本.txt"), "__~1.TXT");
}

TEST(IsValidDosNameTest, EightDotThree) {
  for (const char* name :
       {"A", "ABCDEFGH", "ABCDEFGH.IJK", "A.B", "A-B_C.X!", "~1"}) {
    EXPECT_TRUE(IsValidDosName(name)) << name;
  }
  // Lower case is refused too, and a full stop needs characters on both sides: "A." and ".A" both
  // fail.
  for (const char* name : {"", "ABCDEFGHI", "A.BCDE", "A.", ".A", "a.txt",
                           "A B", "A.B.C", "A+B", "A[1]"}) {
    EXPECT_FALSE(IsValidDosName(name)) << name;
  }
}

}  // namespace
}  // namespace ddz

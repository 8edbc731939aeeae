// The first run: the demo set the repository makes, the command line of the
// program, and run.sh setting up the demo only where nothing is yet.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "labels/printer_codes.h"
#include "os/cp437.h"
#include "os/dir_listing.h"
#include "os/files/dos_files.h"
#include "os/files/dos_names.h"
#include "os/files/text_items.h"
#include "os/settings.h"
#include "records/label_record.h"
#include "support/shell_quote.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

struct ShellRun {
  int status;
  std::string output;
};

// Runs a shell command line without a terminal (standard input from
// /dev/null), with standard error joined to standard output.
ShellRun Shell(const std::string& command) {
  ShellRun run{-1, {}};
  FILE* pipe = ::popen((command + " </dev/null 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    run.output.append(buffer.data(), n);
  const int raw = ::pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (fs::temp_directory_path() / "ddz-first-run-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

class DemoSetTest : public testing::Test {
 protected:
  void SetUp() override {
    const ShellRun made =
        Shell("python3 " +
              Quoted(fs::path(DDZ_SOURCE_DIR) / "tools" / "make_demo.py") +
              " " + Quoted(dir_.path() / "demo"));
    ASSERT_EQ(made.status, 0) << made.output;
  }
  fs::path Demo(const std::string& name) const {
    return dir_.path() / "demo" / name;
  }

  TempDir dir_;
};

TEST_F(DemoSetTest, LabelCataloguesHoldWholeRecordsOfEveryDiskType) {
  for (const char* name : {"Testrun.ETT", "Spiele.ETT"}) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadBytes(Demo(name));
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.size() % kLabelRecordLength, 0u);
  }
  const std::string bytes = ReadBytes(Demo("Testrun.ETT"));
  const std::size_t count = bytes.size() / kLabelRecordLength;
  EXPECT_GE(count, 12u);
  std::set<std::string> types;
  bool multi_disk_set = false;
  bool umlauts = false;
  for (std::size_t n = 0; n < count; ++n) {
    const LabelRecord record =
        LabelRecord::FromBytes(std::string_view(bytes).substr(
            n * kLabelRecordLength, kLabelRecordLength));
    types.insert(record.Get(label_field::kDiskTyp));
    if (record.Get(label_field::kDiskGesamt) == "3  " &&
        record.Get(label_field::kDiskXvonY) == "2  ") {
      multi_disk_set = true;
    }
    for (int field = 1; field <= kLabelFieldCount; ++field) {
      for (const char* umlaut : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"}) {
        if (record.Get(field).find(Utf8ToCp437(umlaut)) != std::string::npos)
          umlauts = true;
      }
    }
    // A record written new carries zeros in its spare bytes.
    EXPECT_EQ(bytes.substr(n * kLabelRecordLength + kLabelSpareOffset,
                           kLabelSpareLength),
              std::string(kLabelSpareLength, '\0'));
  }
  EXPECT_EQ(types, (std::set<std::string>{"1 ", "2 ", "3 ", "4 "}));
  EXPECT_TRUE(multi_disk_set);
  EXPECT_TRUE(umlauts);
}

// The file catalogue holds what the read-in makes of the sample diskettes'
// listings (as a set of entries): every listing line between the header and the
// closing line, trimmed, behind the disk name padded to 8 and "/".
TEST_F(DemoSetTest, FileCatalogueIsTheReadInOfTheSampleDiskettes) {
  std::vector<std::string> expected;
  DriveMap drives;
  drives.Map('A', Demo("A"));
  drives.Map('B', Demo("B"));
  const DosFiles files(Demo(""), drives);
  for (const auto& [drive, disk_name] :
       {std::pair{'A', "WORD50  "}, std::pair{'B', "SPIELE1 "}}) {
    const auto listing = ListDrive(files, drive);
    ASSERT_TRUE(listing.has_value());
    const std::string bytes = [&] {
      std::string joined;
      for (const std::string& line : *listing) joined += line + "\r\n";
      return joined;
    }();
    const std::vector<std::string> items = ReadTextItems(bytes);
    ASSERT_GT(items.size(), 5u);
    for (std::size_t k = 4; k < items.size(); ++k) {
      const std::string entry = disk_name + std::string("/") + items[k];
      if (entry.substr(12, 6).find('e') != std::string::npos) break;
      expected.push_back(entry);
    }
  }
  // The order of a listing's entries is the file system's; the demo's is by
  // name.
  const std::string kat = ReadBytes(Demo("Demo.KAT"));
  std::vector<std::string> entries = ReadTextItems(kat);
  std::sort(entries.begin(), entries.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries, expected);
  ASSERT_GE(kat.size(), 2u);
  EXPECT_EQ(kat.substr(kat.size() - 2), "\r\n");
  // A subdirectory is among the entries.
  EXPECT_NE(kat.find("<DIR>"), std::string::npos);
}

TEST_F(DemoSetTest, InstalledPrinterIsAModelTheProgramKnows) {
  DosFiles files(Demo(""), DriveMap{});
  const std::optional<std::string> model = InstalledPrinterModel(files);
  ASSERT_TRUE(model.has_value());
  EXPECT_FALSE(SelectPrinterCodes(*model).printer_reset.empty()) << *model;
}

TEST_F(DemoSetTest, SampleDiskettesHaveDosNamesOnly) {
  for (const char* drive : {"A", "B"}) {
    for (const auto& entry : fs::recursive_directory_iterator(Demo(drive))) {
      EXPECT_TRUE(IsValidDosName(entry.path().filename().string()))
          << entry.path();
    }
  }
}

struct OptionCase {
  const char* name;
  const char* args;
  int status;
  const char* shows;
};

class CommandLineTest : public testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineTest, PrintsAndEndsWithoutATerminal) {
  const OptionCase& c = GetParam();
  const ShellRun run = Shell(Quoted(DDZ_BINARY) + " " + c.args);
  EXPECT_EQ(run.status, c.status) << run.output;
  EXPECT_NE(run.output.find(c.shows), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    testing::Values(
        OptionCase{"Help", "--help", 0, "Beenden: Q"},
        OptionCase{"HelpNamesTheSettings", "--help", 0, "DOROREDIDIZ_PRINTER"},
        OptionCase{"HelpNamesTheImageDrives", "--help", 0,
                   "DOROREDIDIZ_DRIVE_A_SIZE"},
        OptionCase{"Version", "--version", 0, "DOROREDIDIZ 2.00a"},
        OptionCase{"UnknownOption", "--colour", 2, "unbekannte Option"},
        OptionCase{"StrayArgument", "work", 2, "Aufruf: dororedidiz"},
        OptionCase{"TwoOptions", "--help --version", 2, "zu viele"}),
    [](const testing::TestParamInfo<OptionCase>& info) {
      return info.param.name;
    });

// The variables the settings sections of the README, --help and the manual
// page describe: the README's table rows, the names --help starts its lines
// with, the manual page's tags under UMGEBUNG.
std::set<std::string> DescribedSettings(const std::string& text,
                                        const std::string& from,
                                        const std::string& to,
                                        const std::regex& entry) {
  std::set<std::string> names;
  const std::size_t begin = text.find(from);
  if (begin == std::string::npos) return names;
  const std::size_t end = text.find(to, begin + from.size());
  const std::string section = text.substr(begin, end - begin);
  for (std::sregex_iterator it(section.begin(), section.end(), entry), last;
       it != last; ++it) {
    for (std::size_t group = 1; group < it->size(); ++group)
      if ((*it)[group].matched) names.insert((*it)[group].str());
  }
  return names;
}

// Every user's setting of the snapshot's table is described in the
// README's table, in --help and in the manual page, and they describe no
// other variable but those the program sets for its print commands and
// the print preview's own.
TEST(SettingDocsTest, READMEHelpAndManualPageDescribeTheSettingsTable) {
  std::set<std::string> expected = {"DOROREDIDIZ_LABEL_LINES",
                                    "DOROREDIDIZ_PAPER"};
  for (const SettingName& setting : kSettingNames) {
    if (setting.users) expected.insert(std::string(setting.name));
  }
  const fs::path source(DDZ_SOURCE_DIR);
  struct Document {
    const char* name;
    std::string text;
    const char* from;
    const char* to;
    std::regex entry;
  };
  const Document documents[] = {
      {"README.md", ReadBytes(source / "README.md"), "\n## Settings\n", "\n## ",
       std::regex(R"(\n\| `([A-Z][A-Z0-9_]*)` \|)")},
      {"--help", Shell(Quoted(DDZ_BINARY) + " --help").output,
       "\nUmgebungsvariablen:\n", "\n\n",
       std::regex(R"(\n  ([A-Z][A-Z0-9_]*)(?:, ([A-Z][A-Z0-9_]*))?)")},
      {"dororedidiz.1", ReadBytes(source / "doc" / "dororedidiz.1"),
       "\n.SH UMGEBUNG\n", "\n.SH ",
       std::regex(
           R"(\n\.TP\n\.B ([A-Z][A-Z0-9_]*)(?:\\fR, \\fB([A-Z][A-Z0-9_]*))?)")},
  };
  for (const Document& document : documents) {
    EXPECT_EQ(DescribedSettings(document.text, document.from, document.to,
                                document.entry),
              expected)
        << document.name;
  }
}

// The README's one install line holds every package its table of needs
// names, so that one command installs all the build uses.
TEST(ReadmeNeedsTest, TheInstallLineHoldsEveryPackageOfTheTable) {
  std::istringstream readme(ReadBytes(fs::path(DDZ_SOURCE_DIR) / "README.md"));
  std::set<std::string> install_line;
  std::vector<std::string> table;
  bool in_table = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("sudo apt-get install g++ ")) {
      std::istringstream words(line);
      for (std::string word; words >> word;) install_line.insert(word);
    } else if (line.starts_with("| package (Debian) |")) {
      in_table = true;
    } else if (in_table && !line.starts_with("|")) {
      in_table = false;
    } else if (in_table && !line.starts_with("|---")) {
      // The packages are the backquoted names of the first column.
      const std::string first = line.substr(1, line.find('|', 1) - 1);
      for (std::size_t at = first.find('`'); at != std::string::npos;
           at = first.find('`', first.find('`', at + 1) + 1)) {
        table.push_back(first.substr(at + 1, first.find('`', at + 1) - at - 1));
      }
    }
  }
  ASSERT_FALSE(install_line.empty());
  ASSERT_GT(table.size(), 10U);
  for (const std::string& package : table) {
    EXPECT_TRUE(install_line.contains(package)) << package;
  }
}

// The two manual pages as man shows them: the name line is the name, a
// dash and the description, with no hyphen that line breaking put in, and
// each page names the other.
TEST(ManualPageTest, NameLineAndEachOtherUnderSeeAlso) {
  if (Shell("command -v groff").status != 0) GTEST_SKIP() << "no groff";
  const fs::path doc = fs::path(DDZ_SOURCE_DIR) / "doc";
  const std::pair<const char*, const char*> pages[] = {
      {"dororedidiz", "dororedidiz-preview(1)"},
      {"dororedidiz-preview", "dororedidiz(1)"}};
  for (const auto& [page, other] : pages) {
    SCOPED_TRACE(page);
    for (const char* width : {"60", "80", "100"}) {
      const ShellRun shown =
          Shell("groff -ww -man -Tutf8 -P-cbou -rLL=" + std::string(width) +
                "n " + Quoted(doc / (std::string(page) + ".1")));
      ASSERT_EQ(shown.status, 0) << shown.output;
      const std::size_t name = shown.output.find("BEZEICHNUNG\n");
      const std::size_t end = shown.output.find("\n\n", name);
      ASSERT_NE(name, std::string::npos) << shown.output;
      std::string line;
      std::istringstream rows(shown.output.substr(name + 12, end - name - 12));
      for (std::string word; rows >> word;)
        line += (line.empty() ? "" : " ") + word;
      EXPECT_TRUE(line.starts_with(std::string(page) + " - ")) << line;
      EXPECT_EQ(line.find("\u2010"), std::string::npos)
          << width << ": " << line;
      const std::size_t see_also = shown.output.find("SIEHE AUCH\n");
      ASSERT_NE(see_also, std::string::npos);
      EXPECT_NE(shown.output.find(other, see_also), std::string::npos);
    }
  }
}

TEST(DemoOptionTest, SetsUpTheDemoOnceAndNeverOverwrites) {
  TempDir dir;
  const ShellRun first = Shell("cd " + Quoted(dir.path()) + " && " +
                               Quoted(DDZ_BINARY) + " --demo");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "Testrun.ETT"));
  EXPECT_TRUE(fs::is_regular_file(dir.path() / "Demo.KAT"));
  EXPECT_TRUE(fs::is_directory(dir.path() / "A" / "TEXTE"));
  // The sample diskettes keep the dates of the demo set.
  const auto written = fs::last_write_time(dir.path() / "A" / "WORD.EXE");
  EXPECT_LT(written, fs::file_time_type::clock::now() -
                         std::chrono::hours(24 * 365 * 20));

  { std::ofstream(dir.path() / "Testrun.ETT", std::ios::trunc) << "mine"; }
  const ShellRun second = Shell("cd " + Quoted(dir.path()) + " && " +
                                Quoted(DDZ_BINARY) + " --demo");
  EXPECT_EQ(second.status, 1) << second.output;
  EXPECT_EQ(ReadBytes(dir.path() / "Testrun.ETT"), "mine");
}

// run.sh in a copy of the repository's layout, with a stand-in program that
// reports where it runs and which drives it was given.
class RunScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    const fs::path root = repo_.path();
    fs::copy_file(fs::path(DDZ_SOURCE_DIR) / "run.sh", root / "run.sh");
    fs::create_directories(root / "tools");
    fs::copy_file(fs::path(DDZ_SOURCE_DIR) / "tools" / "make_demo.py",
                  root / "tools" / "make_demo.py");
    fs::create_directories(root / "build");
    std::ofstream(root / "build" / "CMakeCache.txt") << "";
    WriteScript(root / "build" / "dororedidiz",
                "echo \"PROGRAM in $PWD A=$DOROREDIDIZ_DRIVE_A args=$*\"\n"
                "echo \"PRINTER=$DOROREDIDIZ_PRINTER\"\n");
    // cmake builds nothing; it notes its calls and configuring makes the
    // cache. A build prints what ninja prints with CMake's source globs: the
    // glob check, then progress, or "no work to do" once "up-to-date"
    // exists. A dry run, which cannot run the glob check, always announces
    // the regeneration behind it.
    fs::create_directories(root / "bin");
    WriteScript(root / "bin" / "cmake",
                "echo \"$*\" >> \"$(dirname \"$0\")/calls\"\n"
                "case \"$*\" in\n"
                "  *' -- -n') echo '[0/2] Re-checking globbed directories...'\n"
                "             echo '[1/2] Re-running CMake...' ;;\n"
                "  --build*) echo '[0/2] Re-checking globbed directories...'\n"
                "            if [ -e \"$(dirname \"$0\")/up-to-date\" ]; then\n"
                "              echo 'ninja: no work to do.'\n"
                "            else echo '[1/9] Building CXX object'; fi ;;\n"
                "  -S*) mkdir -p \"$4\" && touch \"$4/CMakeCache.txt\" ;;\n"
                "esac\n"
                "exit 0\n");
  }
  static void WriteScript(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
  }
  ShellRun RunScript(const std::string& args,
                     const std::string& environment = "") {
    return Shell(
        "env -u DOROREDIDIZ_DRIVE_A -u DOROREDIDIZ_DRIVE_B "
        "-u DOROREDIDIZ_PRINTER " +
        environment + " PATH=" + Quoted(repo_.path() / "bin") +
        ":\"$PATH\" bash " + Quoted(repo_.path() / "run.sh") + " " + args);
  }

  TempDir repo_;
};

TEST_F(RunScriptTest, MakesTheDemoWorkDirectoryOnlyWhenItIsMissing) {
  const fs::path work = repo_.path() / "work";
  const ShellRun first = RunScript("");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_TRUE(fs::is_regular_file(work / "Testrun.ETT"));
  EXPECT_NE(first.output.find("PROGRAM in " + work.string() +
                              " A=" + (work / "A").string()),
            std::string::npos)
      << first.output;
  EXPECT_NE(first.output.find("Laufwerke A:="), std::string::npos);

  fs::remove(work / "Testrun.ETT");
  const ShellRun second = RunScript("");
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_FALSE(fs::exists(work / "Testrun.ETT"));
}

TEST_F(RunScriptTest, ADemoThatFailsHalfWayLeavesNoWorkDirectory) {
  const fs::path script = repo_.path() / "tools" / "make_demo.py";
  fs::rename(script, repo_.path() / "make_demo.py");
  std::ofstream(script) << "import pathlib, sys\n"
                           "out = pathlib.Path(sys.argv[1])\n"
                           "out.mkdir(parents=True, exist_ok=True)\n"
                           "(out / 'Testrun.ETT').touch()\n"
                           "sys.exit(1)\n";
  const ShellRun failed = RunScript("");
  EXPECT_NE(failed.status, 0) << failed.output;
  EXPECT_EQ(failed.output.find("PROGRAM in"), std::string::npos);
  EXPECT_FALSE(fs::exists(repo_.path() / "work"));

  fs::rename(repo_.path() / "make_demo.py", script);
  const ShellRun second = RunScript("");
  ASSERT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(fs::is_directory(repo_.path() / "work" / "A"));
  int entries_beside_work = 0;
  for ([[maybe_unused]] const auto& entry :
       fs::directory_iterator(repo_.path())) {
    ++entries_beside_work;
  }
  // run.sh, tools/, build/, bin/ and work/: no half-made directory.
  EXPECT_EQ(entries_beside_work, 5);
}

// The first build takes a while: it is announced and its progress shown.
// It builds all that "cmake --install" installs, not the program alone.
TEST_F(RunScriptTest, ShowsTheBuildAndBuildsWhatInstallNeeds) {
  fs::remove(repo_.path() / "build" / "CMakeCache.txt");
  const ShellRun first = RunScript("");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("wird gebaut"), std::string::npos)
      << first.output;
  EXPECT_NE(first.output.find("[1/9] Building CXX object"), std::string::npos)
      << first.output;
  const std::string calls = ReadBytes(repo_.path() / "bin" / "calls");
  EXPECT_NE(calls.find("--build " + (repo_.path() / "build").string() + "\n"),
            std::string::npos)
      << calls;
  EXPECT_EQ(calls.find("--target"), std::string::npos) << calls;

  // Up to date: not a word about building, not even ninja's.
  std::ofstream(repo_.path() / "bin" / "up-to-date") << "";
  const ShellRun again = RunScript("");
  ASSERT_EQ(again.status, 0) << again.output;
  for (const char* word : {"Building", "gebaut", "Re-checking", "no work"}) {
    EXPECT_EQ(again.output.find(word), std::string::npos)
        << word << " in " << again.output;
  }
  EXPECT_NE(again.output.find("PROGRAM in"), std::string::npos) << again.output;
}

// A build that fails stops run.sh before the program starts.
TEST_F(RunScriptTest, AFailedBuildDoesNotStartTheProgram) {
  WriteScript(repo_.path() / "bin" / "cmake",
              "case \"$*\" in --build*) echo 'error: x'; exit 1 ;; esac\n");
  const ShellRun run = RunScript("");
  EXPECT_NE(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("error: x"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("PROGRAM in"), std::string::npos) << run.output;
}

// A printout in the demo becomes page images of the preview, in a place
// run.sh names; a printer the user has set stays.
TEST_F(RunScriptTest, PrintsToThePreviewWhenItIsBuilt) {
  const fs::path work = repo_.path() / "work";
  const ShellRun without = RunScript("");
  EXPECT_NE(without.output.find("PRINTER=\n"), std::string::npos)
      << without.output;

  fs::create_directories(repo_.path() / "build" / "preview");
  const fs::path preview =
      repo_.path() / "build" / "preview" / "dororedidiz-preview";
  WriteScript(preview, "echo \"$*\" > \"$(dirname \"$0\")/args\"\n");
  const ShellRun run = RunScript("");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("; Ausdrucke als Seitenbilder in " +
                            (work / "Ausdruck").string() + "/"),
            std::string::npos)
      << run.output;
  // The setting is a print command the shell runs as it stands.
  const std::size_t at = run.output.find("PRINTER=|");
  ASSERT_NE(at, std::string::npos) << run.output;
  const std::string command =
      run.output.substr(at + 9, run.output.find('\n', at) - at - 9);
  EXPECT_EQ(Shell("echo job | " + command).status, 0) << command;
  EXPECT_EQ(ReadBytes(preview.parent_path() / "args"),
            "-o " + (work / "Ausdruck").string() + "\n");

  const ShellRun mine = RunScript("", "DOROREDIDIZ_PRINTER=/dev/usb/lp0");
  EXPECT_NE(mine.output.find("PRINTER=/dev/usb/lp0\n"), std::string::npos)
      << mine.output;
  EXPECT_EQ(mine.output.find("Seitenbilder"), std::string::npos);
}

TEST_F(RunScriptTest, UsesAGivenDirectoryAsItIsAndPassesOptions) {
  const fs::path mine = repo_.path() / "mine";
  const ShellRun run = RunScript(Quoted(mine));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::is_directory(mine));
  EXPECT_TRUE(fs::is_empty(mine));

  // --demo is the program's to do: run.sh makes no demo of its own first,
  // which would leave the program's demo nothing but names already taken.
  const ShellRun demo = RunScript("--demo");
  EXPECT_NE(demo.output.find("args=--demo"), std::string::npos) << demo.output;
  EXPECT_FALSE(fs::exists(repo_.path() / "work" / "Testrun.ETT"));
  fs::remove_all(repo_.path() / "work");

  const ShellRun help = RunScript("--help");
  EXPECT_NE(help.output.find("args=--help"), std::string::npos) << help.output;
  EXPECT_FALSE(fs::exists(repo_.path() / "work"));
}

}  // namespace
}  // namespace ddz

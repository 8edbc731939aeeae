// The program's data (help texts, demo set) found beside the program
// itself: in the build tree and under whatever prefix it is installed.
#include "os/program_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/shell_quote.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

// The order is part of the contract: the installed place comes first. It is found by replacing the
// program's own directory with "share", so for a build tree it points into the source directory,
// /home/u/src/share. The directories are worked out from the path alone and need not exist.
TEST(ProgramDataTest, TheShareDirectoryOfThePrefixThenBesideTheProgram) {
  struct Case {
    const char* program;
    const char* installed;
    const char* beside;
  };
  for (const Case& c : {
           Case{"/usr/local/bin/dororedidiz", "/usr/local/share/dororedidiz",
                "/usr/local/bin/share/dororedidiz"},
           Case{"/home/u/src/build/dororedidiz",
                "/home/u/src/share/dororedidiz",
                "/home/u/src/build/share/dororedidiz"},
       }) {
    const std::vector<fs::path> dirs = DataDirectoriesOf(c.program);
    ASSERT_EQ(dirs.size(), 2u);
    EXPECT_EQ(dirs[0], fs::path(c.installed)) << c.program;
    EXPECT_EQ(dirs[1], fs::path(c.beside)) << c.program;
  }
}

TEST(ProgramDataTest, TheBuildTreeHoldsTheHelpFileAndTheDemoBesideTheProgram) {
  const fs::path data =
      fs::path(DDZ_BINARY).parent_path() / "share" / kDataDirName;
  EXPECT_TRUE(fs::is_regular_file(data / "HILFED.ata")) << data;
  EXPECT_TRUE(fs::is_regular_file(data / "demo" / "Testrun.ETT")) << data;
}

// Gives the exit status, or -1 when the command was ended by a signal or could not be run. Input
// from /dev/null keeps a program that asks for a key from waiting forever. In a line joined by &&
// the redirections apply to the last command only.
int RunQuietly(const std::string& command) {
  const int raw =
      std::system((command + " </dev/null >/dev/null 2>&1").c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Installed under a prefix the build was not configured for, the program
// still finds its demo set and help file there.
TEST(ProgramDataTest, AnInstalledProgramFindsItsDataUnderAnyPrefix) {
  std::string pattern =
      (fs::temp_directory_path() / "ddz-install-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in place, so root may be taken from pattern only
  // after this call.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  const fs::path prefix = root / "prefix";
  const fs::path build = fs::path(DDZ_BINARY).parent_path();
  ASSERT_EQ(RunQuietly(Quoted(DDZ_CMAKE) + " --install " + Quoted(build) +
                       " --prefix " + Quoted(prefix)),
            0);
  const fs::path program = prefix / "bin" / "dororedidiz";
  ASSERT_TRUE(fs::exists(program));
  EXPECT_TRUE(
      fs::is_regular_file(DataDirectoriesOf(program)[0] / "HILFED.ata"));

  // A fresh, empty directory: whatever is found in it afterwards was put there by the demo run.
  // The cd happens in the child shell and leaves the test's own working directory alone.
  const fs::path work = root / "work";
  fs::create_directories(work);
  EXPECT_EQ(
      RunQuietly("cd " + Quoted(work) + " && " + Quoted(program) + " --demo"),
      0);
  EXPECT_TRUE(fs::is_regular_file(work / "Testrun.ETT"));
  EXPECT_TRUE(fs::is_directory(work / "A"));
  fs::remove_all(root);
}

}  // namespace
}  // namespace ddz

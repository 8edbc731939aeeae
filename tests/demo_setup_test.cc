// Setting up the demo set in a working directory: copied whole with its file
// times, never over a name that is there, and under the fault loop either
// all of it or, with the failure reported, none of it.
#include "os/demo_setup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "os/files/dos_files.h"
#include "support/fault_loop.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;

// What a directory tree holds: each file's bytes and time, and each
// directory as "<DIR>", by relative path.
using Tree = std::map<std::string, std::string>;

Tree Contents(const fs::path& root, bool with_hidden = true) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().lexically_relative(root).string();
    if (!with_hidden && entry.path().filename().string().starts_with("."))
      continue;
    if (entry.is_directory()) {
      tree[name] = "<DIR>";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    struct stat info {};
    ::stat(entry.path().c_str(), &info);
    tree[name] = std::string(std::istreambuf_iterator<char>(in), {}) + " @" +
                 std::to_string(info.st_mtim.tv_sec) + "." +
                 std::to_string(info.st_mtim.tv_nsec);
  }
  return tree;
}

std::string WithoutTime(const std::string& held) {
  return held.substr(0, held.rfind(" @"));
}

class DemoSetUpTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (fs::temp_directory_path() / "ddz-demo-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    source_ = root_ / "demo";
    work_ = root_ / "work";
    fs::create_directories(source_ / "A" / "TEXTE");
    fs::create_directories(work_);
    // Old file times, to a fraction of a second, and a file larger than
    // one read of the copy.
    Put("Demo.KAT", std::string(70000, 'k'), 763723500);
    Put("PRNST.INI", "EPSON\r\n", 763723501);
    Put("A/WORD.EXE", "MZ word", 700000000);
    Put("A/TEXTE/BRIEF.DOC", "Lieber ...", 700000002);
    SetTime("A/TEXTE", 700000003);
    SetTime("A", 700000004);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Put(const std::string& name, const std::string& bytes,
           std::time_t when) {
    std::ofstream(source_ / name, std::ios::binary) << bytes;
    SetTime(name, when);
  }
  void SetTime(const std::string& name, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 250000000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (source_ / name).c_str(), times, 0), 0);
  }
  std::string SetUpHere(HostFs& host = PosixHostFs()) {
    return SetUpDemo({root_ / "not-installed", source_}, work_, host);
  }

  fs::path root_;
  fs::path source_;
  fs::path work_;
};

TEST_F(DemoSetUpTest, CopiesTheWholeSetWithItsFileTimes) {
  EXPECT_EQ(SetUpHere(), "");
  EXPECT_EQ(Contents(work_), Contents(source_));
}

TEST_F(DemoSetUpTest, ANameThatIsThereStopsItBeforeAnythingIsCopied) {
  fs::create_symlink(root_ / "nowhere", work_ / "PRNST.INI");
  EXPECT_EQ(SetUpHere(), (work_ / "PRNST.INI").string() +
                             " gibt es schon; nichts wurde angelegt");
  EXPECT_EQ(fs::read_symlink(work_ / "PRNST.INI"), root_ / "nowhere");
  EXPECT_EQ(std::distance(fs::directory_iterator(work_), {}), 1);
  EXPECT_EQ(SetUpDemo({root_ / "not-installed"}, work_),
            "die Beispieldaten sind nicht installiert");
}

// Each host call failing in turn: the whole demo (a failure that loses
// nothing, such as a close after the sync, is passed over) or nothing of it
// and the failure named. A crash at each: every file there is whole.
TEST_F(DemoSetUpTest, AFailureLeavesAllOfTheDemoOrNoneOfItAndSaysWhy) {
  const Tree whole = Contents(source_);
  DosFiles files(work_, DriveMap{});
  std::string report;
  ForEachFault(
      files,
      [&] {
        fs::remove_all(work_);
        fs::create_directories(work_);
      },
      [&] { report = SetUpHere(files.Host()); },
      [&](const FaultCase& c) {
        const Tree now = Contents(work_);
        if (c.crash) {
          // Times may not be set yet, temporary files may stay behind.
          for (const auto& [name, held] : Contents(work_, false)) {
            EXPECT_EQ(WithoutTime(held), WithoutTime(whole.at(name)))
                << name << " is not whole";
          }
        } else if (report.empty()) {
          EXPECT_EQ(now, whole);
        } else {
          EXPECT_EQ(now, Tree{}) << report;
          EXPECT_NE(report.find(std::strerror(ENOSPC)), std::string::npos)
              << report;
        }
      });
}

}  // namespace
}  // namespace ddz

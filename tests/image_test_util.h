// The fixtures of the diskette-image tests: a drive A that is an image
// file made with mformat in each test, a drive B that is a directory, and
// the mtools commands the tests use to fill and look into the image.
#ifndef DDZ_TESTS_IMAGE_TEST_UTIL_H_
#define DDZ_TESTS_IMAGE_TEST_UTIL_H_

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "os/command_interpreter.h"
#include "os/drives/mtools.h"
#include "os/files/text_items.h"
#include "os/process/process.h"
#include "support/screen_test.h"

namespace ddz {

namespace image_test {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The entries the read-in stores from a listing file: the items from the
// fifth on, up to the closing line (a lower-case "e" in its columns 4 to 9
// once the leading blanks are gone).
inline Names ReadInEntries(const std::string& listing) {
  const Names items = ReadTextItems(listing);
  Names entries;
  for (std::size_t k = 4; k < items.size(); ++k) {
    if (items[k].size() > 3 &&
        items[k].substr(3, 6).find('e') != std::string::npos) {
      break;
    }
    entries.push_back(items[k]);
  }
  return entries;
}

// A drive A that is a diskette image ("word55.img" beside the working
// directory, not made yet) and a drive B that is a directory.
class DriveAImageTest : public ScreenTest {
 protected:
  DriveAImageTest() : image_(work_dir_.parent_path() / "word55.img") {}

  // format_size: the drive's DOROREDIDIZ_DRIVE_A_SIZE.
  void MapDriveA(const fs::path& path, Mtools tools,
                 std::string format_size = {}) {
    DriveMap drives;
    drives.Map('A', path);
    drives.SetFormatSize('A', std::move(format_size));
    drives.Map('B', drive_b_);
    drives.Map('C', work_dir_);
    session_.reset();
    machine_ = std::make_unique<Machine>(
        backend_, clock_, DosFiles(work_dir_, drives, std::move(tools)),
        printer_);
    session_ = std::make_unique<Session>(*machine_);
    session_->DetectDisplayMode();
  }

  void Run(const std::string& line) { RunCommand(*machine_, line); }
  // The files a format makes beside the image, left behind.
  Names TemporaryImages() const {
    Names left;
    const std::string prefix = "." + image_.filename().string() + ".";
    for (const auto& entry : fs::directory_iterator(image_.parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix)) left.push_back(name);
    }
    return left;
  }
  std::string Listing() {
    Run("dir a: > Datei.INT");
    return ReadFile("Datei.INT");
  }

  fs::path image_;
};

// The same, with mtools, which the tests use to make and look into images.
class ImageDriveTest : public DriveAImageTest {
 protected:
  void SetUp() override {
    if (!tools_.Has("mformat") || !tools_.Has("mdir")) {
      GTEST_SKIP() << "mtools is not installed, so the diskette-image tests "
                      "cannot run (Debian package \"mtools\": apt-get install "
                      "mtools; ./test.sh installs it when run as root)";
    }
    MapDriveA(image_, tools_);
  }

  // Runs an mtools command on the image, which must succeed; its output.
  std::string Mtool(const std::string& tool, const Names& args) {
    const ProcessResult result = tools_.Run(tool, image_, args);
    EXPECT_TRUE(result.Succeeded()) << tool << ": " << result.err;
    return result.out;
  }
  void MakeImage(int kb, const std::string& label = {}) {
    Names args = {"-C", "-f", std::to_string(kb)};
    if (!label.empty()) args.insert(args.end(), {"-v", label});
    args.push_back("::");
    Mtool("mformat", args);
  }
  // Copies a host file with these bytes and this time into the image.
  void AddFile(const std::string& path, const std::string& bytes,
               std::time_t when = LocalTime(1994, 3, 15, 9, 5)) {
    const fs::path host = work_dir_.parent_path() / "upload";
    std::ofstream(host, std::ios::binary) << bytes;
    timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
    Mtool("mcopy", {"-m", host.string(), "::/" + path});
    fs::remove(host);
  }
  void AddDirectory(const std::string& path) { Mtool("mmd", {"::/" + path}); }
  // The names in the image's directory, as mdir prints them (capitals
  // aside), sorted.
  Names NamesIn(const std::string& path = "") {
    const std::optional<DosDirectory> dir =
        machine_->files().ListDirectory("A:\\" + path);
    EXPECT_TRUE(dir.has_value());
    Names names;
    if (dir) {
      for (const DosDirEntry& entry : dir->entries)
        names.push_back(entry.dos_name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void WriteProtect() {
    fs::permissions(image_, fs::perms::owner_read | fs::perms::group_read);
  }
  std::string ImageBytes() const {
    std::ifstream in(image_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::string Geometry() {
    const std::string info = Mtool("minfo", {"::"});
    std::smatch match;
    EXPECT_TRUE(std::regex_search(info, match,
                                  std::regex("mformat -t ([0-9]+) -h ([0-9]+) "
                                             "-s ([0-9]+)")))
        << info;
    return match.size() == 4
               ? match[1].str() + "/" + match[2].str() + "/" + match[3].str()
               : std::string{};
  }
  Mtools tools_;
};

// The program on PATH, or an empty path.
inline fs::path OnPath(const std::string& name) {
  const std::string path = Mtools::DefaultSearchPath();
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const fs::path candidate = fs::path(path.substr(start, end - start)) / name;
    start = end + 1;
    if (candidate.is_absolute() && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
  }
  return {};
}

// A directory of mtools commands for a drive: the installed ones, except
// those given a shell script of their own (its body after "#!/bin/sh").
inline std::string ToolsWith(
    const fs::path& dir, const std::map<std::string, std::string>& scripts) {
  fs::create_directories(dir);
  for (const char* tool : {"mdir", "mren", "mdel", "mtype", "mformat", "mcopy",
                           "mattrib", "mmd", "minfo"}) {
    const fs::path link = dir / tool;
    fs::remove(link);
    if (const auto script = scripts.find(tool); script != scripts.end()) {
      std::ofstream(link) << "#!/bin/sh\n" << script->second << "\n";
      fs::permissions(link, fs::perms::owner_all);
    } else if (const fs::path real = OnPath(tool); !real.empty()) {
      fs::create_symlink(real, link);
    }
  }
  return dir.string();
}

// A loop block device over an image file, detached again at the end; it
// needs root and a kernel that lends one (IsAttached says whether it did).
class LoopDevice {
 public:
  LoopDevice(const fs::path& file, bool read_only) {
    const fs::path losetup = OnPath("losetup");
    if (losetup.empty() || ::geteuid() != 0) return;
    std::vector<std::string> argv = {losetup.string(), "-f", "--show"};
    if (read_only) argv.push_back("-r");
    argv.push_back(file.string());
    const ProcessResult result = RunProcess(argv, {"PATH=/usr/sbin:/sbin"}, 20);
    if (!result.Succeeded()) return;
    std::string name = result.out;
    while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
      name.pop_back();
    device_ = name;
  }
  ~LoopDevice() {
    if (device_.empty()) return;
    RunProcess({OnPath("losetup").string(), "-d", device_.string()},
               {"PATH=/usr/sbin:/sbin"}, 20);
  }
  LoopDevice(const LoopDevice&) = delete;
  LoopDevice& operator=(const LoopDevice&) = delete;
  bool IsAttached() const { return !device_.empty(); }
  const fs::path& device() const { return device_; }

 private:
  fs::path device_;
};

}  // namespace image_test

}  // namespace ddz

#endif  // DDZ_TESTS_IMAGE_TEST_UTIL_H_

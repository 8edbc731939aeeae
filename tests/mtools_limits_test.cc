// The time limits of the mtools commands: formatting a whole diskette may
// take up to three minutes, every other command the shorter limit. Each
// side is shown with stand-in tools, one that hangs and one that ends at
// once, under limits small enough that nothing waits long.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "os/drives/mtools.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

class MtoolsLimitsTest : public ::testing::Test {
 protected:
  MtoolsLimitsTest() {
    std::random_device random;
    dir_ = fs::temp_directory_path() /
           ("ddz-mtools-limits-" + std::to_string(random()));
    fs::create_directories(dir_);
  }
  ~MtoolsLimitsTest() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // A stand-in for the tool that hangs, or that ends at once.
  void Tool(const std::string& name, bool hangs) {
    const fs::path path = dir_ / name;
    std::ofstream(path) << (hangs ? "#!/bin/sh\nexec /bin/sleep 60\n"
                                  : "#!/bin/sh\necho fertig\n");
    fs::permissions(path, fs::perms::owner_all);
  }
  ProcessResult Run(const std::string& tool, MtoolsLimits limits) {
    return Mtools(dir_.string(), limits).Run(tool, dir_ / "disk.img", {});
  }
  fs::path dir_;
};

constexpr double kShort = 0.05;  // seconds
constexpr double kLong = 1000;

TEST_F(MtoolsLimitsTest, FormattingHasThreeMinutesAndOtherCommandsLess) {
  const MtoolsLimits defaults;
  EXPECT_EQ(defaults.format_seconds, 180);
  EXPECT_LT(defaults.command_seconds, defaults.format_seconds);
}

TEST_F(MtoolsLimitsTest, TheFormatterRunsUnderTheFormattingLimit) {
  Tool("mformat", /*hangs=*/true);
  Tool("mdir", /*hangs=*/false);
  const MtoolsLimits limits{.command_seconds = kLong, .format_seconds = kShort};
  EXPECT_EQ(Run("mformat", limits).outcome, ProcessResult::Outcome::kTimedOut);
  EXPECT_TRUE(Run("mdir", limits).Succeeded());
}

TEST_F(MtoolsLimitsTest, EveryOtherCommandRunsUnderTheCommandLimit) {
  Tool("mformat", /*hangs=*/false);
  Tool("mdir", /*hangs=*/true);
  const MtoolsLimits limits{.command_seconds = kShort, .format_seconds = kLong};
  EXPECT_EQ(Run("mdir", limits).outcome, ProcessResult::Outcome::kTimedOut);
  EXPECT_TRUE(Run("mformat", limits).Succeeded());
}

}  // namespace
}  // namespace ddz

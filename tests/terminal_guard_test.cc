// The terminal guard's signal dispositions, in a child process of their own.
#include "os/terminal/terminal_guard.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "os/files/dos_files.h"
#include "os/runtime_error.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

// Writes past a file-size limit with the guard installed and ends with the
// run-time error's number (0 when the write went through).
[[noreturn]] void WritePastTheLimit(const fs::path& dir) {
  InstallTerminalGuard(GuardSetup{});
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 4096;
  setrlimit(RLIMIT_FSIZE, &limit);
  DosFiles files(dir, DriveMap{});
  try {
    files.WriteAll("GROSS.ETT", std::string(10000, 'x'));
  } catch (const RuntimeError& error) {
    _exit(error.number());
  }
  _exit(0);
}

TEST(TerminalGuardDeathTest, AWritePastTheFileSizeLimitIsADiskFullError) {
  const fs::path dir = fs::temp_directory_path() /
                       ("ddz-guard-" + std::to_string(std::random_device()()));
  fs::create_directories(dir);
  // Without the guard SIGXFSZ would end the child in the middle of writing.
  EXPECT_EXIT(WritePastTheLimit(dir), ::testing::ExitedWithCode(err::kDiskFull),
              "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ddz

// One run per working directory: the lock on ".dororedidiz.lock".
#include "os/files/work_dir_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "os/testing/faulty_host_fs.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;
using Claim = WorkDirLock::Claim;

class WorkDirLockTest : public testing::Test {
 protected:
  WorkDirLockTest()
      : dir_(fs::temp_directory_path() /
             ("ddz-lock-" + std::to_string(std::random_device()()))) {
    fs::create_directories(dir_);
  }
  ~WorkDirLockTest() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(WorkDirLockTest, ASecondRunFindsTheDirectoryInUseUntilTheFirstEnds) {
  {
    WorkDirLock first;
    ASSERT_EQ(first.Take(dir_), Claim::kHeld);
    WorkDirLock second;
    EXPECT_EQ(second.Take(dir_), Claim::kInUse);
    // Another directory is free.
    fs::create_directories(dir_ / "other");
    EXPECT_EQ(second.Take(dir_ / "other"), Claim::kHeld);
  }
  // The file stays behind (deleting it would race a starting run) and is
  // no obstacle to the next.
  EXPECT_TRUE(fs::is_regular_file(dir_ / kWorkDirLockName));
  WorkDirLock next;
  EXPECT_EQ(next.Take(dir_), Claim::kHeld);
}

// Without a lock to be had the run goes on as it did before there was one;
// only another run's lock keeps it from starting.
TEST_F(WorkDirLockTest, NoLockToBeHadLetsTheRunGoOn) {
  struct Case {
    const char* name;
    int failing_call;  // of the seam, from 1; 0 for none
    int errno_value;
    bool read_only;
  };
  const Case cases[] = {
      {"file system without locks", 2, ENOLCK, false},
      {"lock call not supported", 2, EINVAL, false},
      {"read-only directory", 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / kWorkDirLockName);
    FaultyHostFs host;
    host.SetReadOnly(c.read_only);
    if (c.failing_call > 0) host.FailCall(c.failing_call, c.errno_value);
    WorkDirLock lock(host);
    EXPECT_EQ(lock.Take(dir_), Claim::kNoLock);
    WorkDirLock other;  // the lock attempt left nothing held
    EXPECT_EQ(other.Take(dir_), Claim::kHeld);
  }
}

TEST_F(WorkDirLockTest, ALinkAtTheLockFileNameIsNotFollowed) {
  const fs::path target = dir_ / "elsewhere";
  fs::create_symlink(target, dir_ / kWorkDirLockName);
  WorkDirLock lock;
  EXPECT_EQ(lock.Take(dir_), Claim::kNoLock);
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace ddz

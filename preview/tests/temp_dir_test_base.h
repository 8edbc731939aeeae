// A test with a fresh directory of its own, removed afterwards.
#ifndef DDZ_PREVIEW_TESTS_TEMP_DIR_TEST_BASE_H_
#define DDZ_PREVIEW_TESTS_TEMP_DIR_TEST_BASE_H_

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace ddz::preview {

class TempDirTest : public testing::Test {
 protected:
  // The process number keeps test programs running side by side apart, the test name the tests
  // within one. Leftovers under the same name are cleared first.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("ddz_preview_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The stream is a temporary, closed at the end of the statement, so a program started next finds
  // all bytes.
  static void Put(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that does not open reads as an empty string.
  static std::string Get(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path dir_;
};

}  // namespace ddz::preview

#endif  // DDZ_PREVIEW_TESTS_TEMP_DIR_TEST_BASE_H_

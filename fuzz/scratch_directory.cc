/*
 * Makes one uniquely named directory below the system's temporary directory, with subdirectories
 * for the working directory and the two drives. Clear runs once in the constructor and again for
 * each input, before Write puts files into the working directory. Files then hands out the same
 * directories as DOS drives, with C: on the working directory.
 */
#include "fuzz/scratch_directory.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ddz::fuzz {
namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory() {
  std::string pattern = (fs::temp_directory_path() / "ddz-fuzz-XXXXXX");
  // mkdtemp fills in the X's in place, so pattern names the real directory only after this call.
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("no scratch directory in " + pattern);
  root_ = pattern;
  work_dir_ = root_ / "work";
  Clear();
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ec;
  // With the error_code a failed removal cannot throw out of the destructor.
  fs::remove_all(root_, ec);
}

DosFiles ScratchDirectory::Files() const {
  DriveMap drives;
  drives.Map('A', root_ / "a");
  drives.Map('B', root_ / "b");
  drives.Map('C', work_dir_);
  return DosFiles(work_dir_, drives);
}

void ScratchDirectory::Write(std::string_view name,
                             std::string_view bytes) const {
  std::ofstream out(work_dir_ / name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void ScratchDirectory::Clear() const {
  for (const char* sub : {"work", "a", "b"}) {
    std::error_code ec;
    fs::remove_all(root_ / sub, ec);
    fs::create_directories(root_ / sub);
  }
}

const ScratchDirectory& Scratch() {
  static const ScratchDirectory scratch;
  return scratch;
}

}  // namespace ddz::fuzz

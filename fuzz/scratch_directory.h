// A working directory of a fuzz target's own, with drives A: and B: beside
// it, made once per process and removed when it ends. Each input writes the
// files it needs into it; Clear empties it again for the next input.
#ifndef DDZ_FUZZ_SCRATCH_DIRECTORY_H_
#define DDZ_FUZZ_SCRATCH_DIRECTORY_H_

#include <filesystem>
#include <string_view>

#include "os/files/dos_files.h"

namespace ddz::fuzz {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& work_dir() const { return work_dir_; }
  // The working directory with drives A: and B: mapped beside it.
  DosFiles Files() const;
  // Writes a file of the working directory under its host name.
  void Write(std::string_view name, std::string_view bytes) const;
  // Removes everything the last input left in the directories.
  void Clear() const;

 private:
  std::filesystem::path root_;
  std::filesystem::path work_dir_;
};

// The process's scratch directory.
const ScratchDirectory& Scratch();

}  // namespace ddz::fuzz

#endif  // DDZ_FUZZ_SCRATCH_DIRECTORY_H_

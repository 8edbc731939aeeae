/*
 * Derives the possible data directories from the running program's path, read from the
 * /proc/self/exe link; whether they exist is not checked here.
 */
#include "os/program_data.h"

#include <system_error>

namespace ddz {
namespace fs = std::filesystem;

std::vector<fs::path> DataDirectoriesOf(const fs::path& executable) {
  const fs::path bin = executable.parent_path();
  return {bin.parent_path() / "share" / kDataDirName,
          bin / "share" / kDataDirName};
}

std::vector<fs::path> ProgramDataDirectories() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return DataDirectoriesOf(self);
}

}  // namespace ddz

#include "os/demo_setup.h"

#include <system_error>

#include "os/program_data.h"

namespace ddz {
namespace fs = std::filesystem;
namespace {

// Copies a directory tree, giving every copy its original's file time.
void CopyTree(const fs::path& from, const fs::path& to) {
  fs::create_directory(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    const fs::path target = to / entry.path().filename();
    if (entry.is_directory()) {
      CopyTree(entry.path(), target);
    } else if (entry.is_regular_file()) {
      fs::copy_file(entry.path(), target);
    } else {
      continue;
    }
    fs::last_write_time(target, entry.last_write_time());
  }
}

}  // namespace

std::vector<fs::path> DemoSetDirectories() {
  std::vector<fs::path> dirs = ProgramDataDirectories();
  for (fs::path& dir : dirs) dir /= "demo";
  return dirs;
}

std::string SetUpDemo(const std::vector<fs::path>& sources,
                      const fs::path& dir) {
  std::error_code ec;
  const fs::path* source = nullptr;
  for (const fs::path& candidate : sources) {
    if (fs::is_directory(candidate, ec)) {
      source = &candidate;
      break;
    }
  }
  if (source == nullptr) return "die Beispieldaten sind nicht installiert";
  try {
    for (const fs::directory_entry& entry : fs::directory_iterator(*source)) {
      const fs::path target = dir / entry.path().filename();
      if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) {
        return target.string() + " gibt es schon; nichts wurde angelegt";
      }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(*source)) {
      const fs::path target = dir / entry.path().filename();
      if (entry.is_directory()) {
        CopyTree(entry.path(), target);
      } else {
        fs::copy_file(entry.path(), target);
      }
      fs::last_write_time(target, entry.last_write_time());
    }
  } catch (const fs::filesystem_error& e) {
    return e.what();
  }
  return {};
}

}  // namespace ddz

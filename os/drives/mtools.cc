#include "os/drives/mtools.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace ddz {
namespace fs = std::filesystem;

Mtools::Shared::~Shared() {
  if (private_dir.empty()) return;
  std::error_code ec;
  fs::remove_all(private_dir, ec);
}

Mtools::Mtools(std::string search_path, MtoolsLimits limits,
               Processes& processes)
    : search_path_(std::move(search_path)),
      limits_(limits),
      processes_(&processes),
      shared_(std::make_shared<Shared>()) {}

std::string Mtools::DefaultSearchPath() {
  const char* path = std::getenv("PATH");
  return path != nullptr && *path != '\0' ? path
                                          : "/usr/local/bin:/usr/bin:/bin";
}

bool Mtools::TakeMissingNotice() const {
  if (!shared_->found_missing || shared_->missing_told) return false;
  shared_->missing_told = true;
  return true;
}

void Mtools::RearmMissingNotice() const {
  shared_->found_missing = false;
  shared_->missing_told = false;
}

fs::path Mtools::Find(const std::string& tool) const {
  std::size_t start = 0;
  while (start <= search_path_.size()) {
    std::size_t end = search_path_.find(':', start);
    if (end == std::string::npos) end = search_path_.size();
    const std::string dir = search_path_.substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir[0] != '/') continue;  // only absolute directories
    const fs::path candidate = fs::path(dir) / tool;
    if (processes_->IsProgram(candidate)) return candidate;
  }
  return {};
}

const std::vector<std::string>& Mtools::Environment() const {
  if (!environment_.empty()) return environment_;
  if (shared_->private_dir.empty()) {
    // A TMPDIR that names no directory is passed over, not thrown about.
    std::error_code ec;
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    std::string pattern = (temp / "dororedidiz-mtools-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      shared_->private_dir = pattern;
      // The names on a diskette are code page 437, as the program's own
      // texts are; mtools would read them as code page 850 by default.
      std::ofstream(shared_->private_dir / "mtoolsrc")
          << "default_codepage=437\n";
    }
  }
  const fs::path dir = shared_->private_dir.empty() ? fs::path("/nonexistent")
                                                    : shared_->private_dir;
  environment_ = {
      "PATH=" + search_path_,
      "HOME=" + dir.string(),
      "MTOOLSRC=" + (dir / "mtoolsrc").string(),
      "MTOOLS_SKIP_CHECK=1",
      "LC_ALL=C.UTF-8",
  };
  return environment_;
}

ProcessResult Mtools::Run(const std::string& tool, const fs::path& image,
                          const std::vector<std::string>& args) const {
  const fs::path program = Find(tool);
  if (program.empty()) {
    shared_->found_missing = true;
    ProcessResult missing;
    missing.outcome = ProcessResult::Outcome::kNotFound;
    return missing;
  }
  std::vector<std::string> argv = {program.string(), "-i", image.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  return processes_->Run(
      argv, Environment(),
      tool == "mformat" ? limits_.format_seconds : limits_.command_seconds);
}

}  // namespace ddz

/*
 * Finds mtools commands along a list of directories and runs them on an image, with an environment
 * built here instead of the caller's own. Run locates the tool with Find, then hands its full path
 * and the strings from Environment to Processes. The private directory and the missing-tool flags
 * sit in Shared, which copies of an Mtools hold jointly: the last copy to go removes the
 * directory, and const methods can change the flags.
 */
#include "os/drives/mtools.h"

#include <fcntl.h>

#include <cerrno>
#include <string_view>

#include "os/drives/random_names.h"

namespace ddz {
namespace fs = std::filesystem;

namespace {

// The temporary directory: the one setting names, when it is a directory,
// else /tmp (a setting that names no directory is passed over, not thrown
// about).
fs::path TemporaryDirectory(HostFs& host,
                            const std::optional<std::string>& setting) {
  if (!setting) return "/tmp";
  HostStat stat;
  if (host.Stat(*setting, stat) == 0 &&
      stat.type == HostStat::Type::kDirectory) {
    return *setting;
  }
  return "/tmp";
}

// A new directory of the program's own in the temporary directory, or an
// empty path when none can be made.
fs::path MakePrivateDirectory(HostFs& host,
                              const std::optional<std::string>& temp_dir) {
  const fs::path temp = TemporaryDirectory(host, temp_dir);
  // A name already taken (EEXIST) is worth another draw; other errors would most likely repeat, so
  // they end the loop at once.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path dir = temp / ("dororedidiz-mtools-" + RandomLetters(6));
    const int error = host.MakeDirectory(dir, 0700);
    if (error == 0) return dir;
    if (error != EEXIST) break;
  }
  return {};
}

// Writes a small file; one that cannot be written is left as it came out.
void WriteSmallFile(HostFs& host, const fs::path& path, std::string_view text) {
  int fd = -1;
  if (host.OpenCreating(path, O_WRONLY | O_CREAT | O_TRUNC, 0666, fd) != 0)
    return;
  std::size_t done = 0;
  host.Write(fd, text.data(), text.size(), done);
  host.Close(fd);
}

}  // namespace

Mtools::Shared::~Shared() {
  // The directory is made on demand, so an empty path means there is nothing to remove.
  if (private_dir.empty()) return;
  std::vector<HostDirItem> items;
  host->List(private_dir, items);
  for (const HostDirItem& item : items) host->Unlink(private_dir / item.name);
  host->RemoveDirectory(private_dir);
}

// processes and host are kept as pointers and must outlive this object and its copies; ~Shared
// still uses host.
Mtools::Mtools(std::string search_path, MtoolsLimits limits,
               Processes& processes, HostFs& host)
    : search_path_(std::move(search_path)),
      limits_(limits),
      processes_(&processes),
      shared_(std::make_shared<Shared>(host)) {}

std::string Mtools::DefaultSearchPath() {
  return "/usr/local/bin:/usr/bin:/bin";
}

std::string Mtools::SearchPathFrom(const Settings& settings) {
  return settings.path && !settings.path->empty() ? *settings.path
                                                  : DefaultSearchPath();
}

Mtools Mtools::FromSettings(const Settings& settings, MtoolsLimits limits,
                            Processes& processes, HostFs& host) {
  Mtools mtools(SearchPathFrom(settings), limits, processes, host);
  // The first variable set wins even if it names no directory: TMPDIR=/gone with TMP=/var/tmp ends
  // in /tmp, not /var/tmp.
  for (const std::optional<std::string>* value :
       {&settings.tmpdir, &settings.tmp, &settings.temp, &settings.tempdir}) {
    if (*value) {
      mtools.temp_dir_ = **value;
      break;
    }
  }
  return mtools;
}

bool Mtools::TakeMissingNotice() const {
  // Run sets found_missing; Has does not, so merely asking for a tool triggers no notice.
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
  // For "/a:/b" start goes 0, 3, 6; 6 is past the size of 5 and ends the loop.
  while (start <= search_path_.size()) {
    std::size_t end = search_path_.find(':', start);
    if (end == std::string::npos) end = search_path_.size();
    const std::string dir = search_path_.substr(start, end - start);
    start = end + 1;
    // An empty or relative entry would make the program found depend on the current directory.
    if (dir.empty() || dir[0] != '/') continue;  // only absolute directories
    const fs::path candidate = fs::path(dir) / tool;
    if (processes_->IsProgram(candidate)) return candidate;
  }
  return {};
}

const std::vector<std::string>& Mtools::Environment() const {
  // Once built the list has five strings, so empty means not built yet. A copy made earlier builds
  // its own list but reuses the shared directory.
  if (!environment_.empty()) return environment_;
  if (shared_->private_dir.empty()) {
    shared_->private_dir = MakePrivateDirectory(*shared_->host, temp_dir_);
    // The names on a diskette are code page 437, as the program's own
    // texts are; mtools would read them as code page 850 by default.
    if (!shared_->private_dir.empty()) {
      WriteSmallFile(*shared_->host, shared_->private_dir / "mtoolsrc",
                     "default_codepage=437\n");
    }
  }
  // Without a private directory, HOME and MTOOLSRC still point away from the user's own
  // configuration. The list is cached, so this object does not try again.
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

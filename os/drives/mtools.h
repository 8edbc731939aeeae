// The mtools commands (Debian package "mtools") that read and write the FAT
// file system of a diskette image or an unmounted floppy device. Each runs
// directly with an argument vector, the image given with -i, and an
// environment of its own: MTOOLS_SKIP_CHECK=1, a private configuration
// file that sets only the DOS code page 437, a private home and a fixed UTF-8
// locale, so that no user configuration changes what they do or print.
#ifndef DDZ_OS_DRIVES_MTOOLS_H_
#define DDZ_OS_DRIVES_MTOOLS_H_

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/files/host_fs.h"
#include "os/process/process.h"
#include "os/settings.h"

namespace ddz {

// How long a command may take before the drive counts as not ready (a
// floppy device without a diskette can hang): formatting writes a whole
// diskette, every other command reads or changes a few sectors.
struct MtoolsLimits {
  double command_seconds = 20;
  double format_seconds = 180;
};

class Mtools {
 public:
  // search_path: the directories the commands are looked for in, separated
  // by ":" (the program's PATH, as SearchPathFrom gives it; the usual
  // directories of installed programs by default). The commands are looked
  // for and run through processes; their private configuration is made
  // through host.
  explicit Mtools(std::string search_path = DefaultSearchPath(),
                  MtoolsLimits limits = {},
                  Processes& processes = HostProcesses(),
                  HostFs& host = PosixHostFs());

  // Runs tool ("mdir", "mren", ...) on the image, as
  // tool -i IMAGE args..., within its time limit. A tool that is not
  // installed gives the outcome kNotFound.
  ProcessResult Run(const std::string& tool, const std::filesystem::path& image,
                    const std::vector<std::string>& args) const;

  // Whether the command is installed on the search path.
  bool Has(const std::string& tool) const { return !Find(tool).empty(); }

  // True the first time it is asked after a command was not found since
  // the last RearmMissingNotice, so that a screen names the missing package
  // once however many commands it tried.
  bool TakeMissingNotice() const;
  // A screen that works on drives starts afresh: a command not found from
  // now on is told again.
  void RearmMissingNotice() const;

  static std::string DefaultSearchPath();
  // The settings' PATH, or the default search path when it is not set or
  // empty.
  static std::string SearchPathFrom(const Settings& settings);
  // The mtools of the settings: their search path, and the private
  // configuration in the temporary directory the first of TMPDIR, TMP,
  // TEMP and TEMPDIR that is set names (when it is a directory; /tmp
  // otherwise, and without any of them).
  static Mtools FromSettings(const Settings& settings, MtoolsLimits limits = {},
                             Processes& processes = HostProcesses(),
                             HostFs& host = PosixHostFs());

 private:
  struct Shared {
    explicit Shared(HostFs& host) : host(&host) {}
    ~Shared();
    HostFs* host;
    std::filesystem::path private_dir;  // holds the configuration
    bool found_missing = false;
    bool missing_told = false;
  };
  std::filesystem::path Find(const std::string& tool) const;
  const std::vector<std::string>& Environment() const;

  std::string search_path_;
  MtoolsLimits limits_;
  Processes* processes_;
  std::optional<std::string> temp_dir_;
  std::shared_ptr<Shared> shared_;
  mutable std::vector<std::string> environment_;
};

}  // namespace ddz

#endif  // DDZ_OS_DRIVES_MTOOLS_H_

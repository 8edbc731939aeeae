// What the program does with its command line: without a command it starts
// the full-screen program; "--help" and "--version" print and end, "--demo"
// sets up the demo data in the current directory, and "--search",
// "--read-in", "--export" and "--import" work on the catalogues there
// without a screen. "-C DIR" makes DIR the current directory first.
#ifndef DDZ_APP_COMMAND_LINE_H_
#define DDZ_APP_COMMAND_LINE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ddz {

enum class StartAction {
  kRun,
  kHelp,
  kVersion,
  kDemo,
  kSearch,  // operands: PATTERN
  kReadIn,  // operands: FILE.KAT SOURCE...
  kExport,  // operands: FILE
  kImport,  // operands: FILE.csv FILE.ETT
  kUsageError
};

struct StartRequest {
  StartAction action = StartAction::kRun;
  std::string error;      // for kUsageError: what was wrong (UTF-8)
  std::string directory;  // -C DIR, or empty
  std::vector<std::string> operands;
  std::optional<std::string> disk_name;  // --name NAME of --read-in
};

// The arguments behind the program name.
StartRequest ParseCommandLine(std::span<const std::string_view> args);

// The texts printed for --help and --version and after a usage error
// (UTF-8, for the terminal the program was started from).
std::string HelpText();
std::string VersionText();
std::string UsageHint();
// Printed instead of starting when another run of the program holds the
// working directory (its host path, UTF-8).
std::string DirectoryInUseText(std::string_view work_dir);

}  // namespace ddz

#endif  // DDZ_APP_COMMAND_LINE_H_

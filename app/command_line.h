// What the program does with its command line: without arguments it starts
// the full-screen program; "--help" and "--version" print and end, "--demo"
// sets up the demo data in the current directory.
#ifndef DDZ_APP_COMMAND_LINE_H_
#define DDZ_APP_COMMAND_LINE_H_

#include <span>
#include <string>
#include <string_view>

namespace ddz {

enum class StartAction { kRun, kHelp, kVersion, kDemo, kUsageError };

struct StartRequest {
  StartAction action = StartAction::kRun;
  std::string error;  // for kUsageError: what was wrong (UTF-8)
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

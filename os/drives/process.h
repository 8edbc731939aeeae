// Runs an outside program directly, with an argument vector and an
// environment of its own (never through a shell), and collects what it
// writes. A program that does not end in time is killed. Programs are
// started through a small seam (Processes), so that tests can answer for
// them.
#ifndef DDZ_OS_DRIVES_PROCESS_H_
#define DDZ_OS_DRIVES_PROCESS_H_

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace ddz {

struct ProcessResult {
  enum class Outcome {
    kExited,    // ran to its end; exit_code holds its status
    kNotFound,  // no such program on the search path
    kTimedOut,  // still running at the deadline, and killed
    kFailed     // it could not be started, or a signal ended it
  };
  Outcome outcome = Outcome::kFailed;
  int exit_code = -1;
  std::string out;  // standard output
  std::string err;  // standard error
  bool Succeeded() const {
    return outcome == Outcome::kExited && exit_code == 0;
  }
};

// The clock a deadline is judged by: the steady clock, or a test's own.
using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

// Runs argv[0], looked up on the search path of the program itself, with
// argv and exactly the environment given (as "NAME=value" texts). Standard
// input is empty, and it runs in a session of its own, without the
// terminal, so that no question it might ask can read the user's keys.
// Blocks until the program has ended, or for at most
// timeout_seconds as now tells them; a program still running then is
// killed.
ProcessResult RunProcess(
    const std::vector<std::string>& argv,
    const std::vector<std::string>& environment, double timeout_seconds,
    const SteadyNow& now = &std::chrono::steady_clock::now);

// How the program starts outside programs.
class Processes {
 public:
  virtual ~Processes() = default;
  // As RunProcess.
  virtual ProcessResult Run(const std::vector<std::string>& argv,
                            const std::vector<std::string>& environment,
                            double timeout_seconds) = 0;
  // Whether path is a program that can be run: a plain file this process
  // may execute.
  virtual bool IsProgram(const std::filesystem::path& path) = 0;
};

// The host's: RunProcess, and the file's type and execute permission.
Processes& HostProcesses();

}  // namespace ddz

#endif  // DDZ_OS_DRIVES_PROCESS_H_

// Outside programs for tests: each program (by file name) is answered with
// a result set for it, without anything being run, and every run is kept
// with the time limit it was given. A program started with a pipe takes
// the bytes written to it, or fails as its script says.
#ifndef DDZ_OS_TESTING_SCRIPTED_PROCESSES_H_
#define DDZ_OS_TESTING_SCRIPTED_PROCESSES_H_

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "os/process/process.h"

namespace ddz {

class ScriptedProcesses : public Processes {
 public:
  struct Call {
    std::vector<std::string> argv;
    double timeout_seconds = 0;
  };
  // How a program started with a pipe behaves; nothing is run, nothing
  // waits.
  struct PipedScript {
    int start_error = 0;  // the start fails with this errno
    // Writes fail with write_error once this many bytes have been taken
    // (a write that goes past it takes the bytes up to it first).
    std::size_t takes = static_cast<std::size_t>(-1);
    int write_error = EPIPE;
    int exit_code = 0;
    int unread = 0;  // bytes it leaves in the pipe
    // It does not end by itself; SIGKILL ends it (SIGTERM too unless
    // ignores_term).
    bool runs_on = false;
    bool ignores_term = false;
  };
  // One start of a piped program and what happened to it.
  struct PipedRun {
    std::vector<std::string> argv;
    std::vector<std::string> environment;
    bool quiet = false;
    bool own_group = false;
    std::string received;  // the bytes written into the pipe
    bool input_closed = false;
    bool ended = false;
    bool collected = false;
    std::vector<int> signals;  // sent to its process group, in order
  };

  // The runs of program (a file name such as "mdir", in any directory)
  // give result. A program with no answer is not there.
  void Answer(const std::string& program, ProcessResult result);
  // The piped starts of program behave as script says.
  void AnswerPiped(const std::string& program, PipedScript script);
  const std::vector<Call>& calls() const { return calls_; }
  // Every piped start that was made, in order (a failed one too).
  const std::vector<std::shared_ptr<PipedRun>>& piped_runs() const {
    return piped_runs_;
  }

  ProcessResult Run(const std::vector<std::string>& argv,
                    const std::vector<std::string>& environment,
                    double timeout_seconds) override;
  bool IsProgram(const std::filesystem::path& path) override;
  int StartPiped(const std::vector<std::string>& argv,
                 const std::vector<std::string>& environment, bool quiet,
                 bool own_group,
                 std::unique_ptr<PipedProcess>& process) override;

 private:
  std::map<std::string, ProcessResult> answers_;
  std::map<std::string, PipedScript> piped_answers_;
  std::vector<Call> calls_;
  std::vector<std::shared_ptr<PipedRun>> piped_runs_;
};

}  // namespace ddz

#endif  // DDZ_OS_TESTING_SCRIPTED_PROCESSES_H_

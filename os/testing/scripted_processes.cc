/*
 * Stands in for starting programs: nothing is run, and the answers come from two tables keyed by
 * file name, answers_ for Run and piped_answers_ for StartPiped. Both record what they were asked
 * before looking an answer up. A piped start hands out a ScriptedPipe, which writes what happens
 * to it into a PipedRun that piped_runs_ holds too, so the record outlives the pipe.
 */
#include "os/testing/scripted_processes.h"

#include <poll.h>

#include <algorithm>
#include <csignal>

namespace ddz {
namespace {

// /usr/bin/lpr and lpr both give lpr, so an answer holds whatever directory the program is started
// from.
std::string ProgramName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

class ScriptedPipe : public PipedProcess {
 public:
  ScriptedPipe(ScriptedProcesses::PipedScript script,
               std::shared_ptr<ScriptedProcesses::PipedRun> run)
      : script_(script), run_(std::move(run)) {}

  int Write(std::string_view bytes, std::size_t& done) override {
    done = 0;
    if (run_->input_closed) return EBADF;
    // Each write is cut to the room left, so received never grows past takes. With takes at 10,
    // two writes of 8 bytes take 8 and 2, and a third takes none and gets write_error.
    const std::size_t room = script_.takes - run_->received.size();
    done = std::min(room, bytes.size());
    run_->received.append(bytes.substr(0, done));
    return done == 0 && !bytes.empty() ? script_.write_error : 0;
  }
  int PollWritable(std::chrono::milliseconds /*timeout*/,
                   short& revents) override {
    revents = POLLOUT;
    return 1;
  }
  void CloseInput() override {
    run_->input_closed = true;
    // A program not scripted to run on ends with its input; one that is ends only by a signal.
    if (!script_.runs_on) run_->ended = true;
  }
  bool WaitForEnd(std::chrono::milliseconds /*timeout*/,
                  int& exit_code) override {
    exit_code = script_.exit_code;
    if (run_->ended) run_->collected = true;
    return run_->ended;
  }
  int Unread() override { return script_.unread; }
  int Room() override { return -1; }
  bool Collected() override {
    if (run_->ended) run_->collected = true;
    return run_->collected;
  }
  void SignalGroup(int signal_number) override {
    run_->signals.push_back(signal_number);
    // ignores_term holds off SIGTERM only. The -1 goes into this pipe's own copy of the script, so
    // the next start has the scripted code again.
    if (signal_number == SIGKILL ||
        (signal_number == SIGTERM && !script_.ignores_term)) {
      run_->ended = true;
      script_.exit_code = -1;
    }
  }

 private:
  ScriptedProcesses::PipedScript script_;
  std::shared_ptr<ScriptedProcesses::PipedRun> run_;
};

}  // namespace

void ScriptedProcesses::Answer(const std::string& program,
                               ProcessResult result) {
  answers_[program] = std::move(result);
}

ProcessResult ScriptedProcesses::Run(
    const std::vector<std::string>& argv,
    const std::vector<std::string>& /*environment*/, double timeout_seconds) {
  calls_.push_back({argv, timeout_seconds});
  ProcessResult missing;
  missing.outcome = ProcessResult::Outcome::kNotFound;
  if (argv.empty()) return missing;
  const auto answer = answers_.find(ProgramName(argv[0]));
  return answer != answers_.end() ? answer->second : missing;
}

bool ScriptedProcesses::IsProgram(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  return answers_.count(name) != 0 || piped_answers_.count(name) != 0;
}

void ScriptedProcesses::AnswerPiped(const std::string& program,
                                    PipedScript script) {
  piped_answers_[program] = script;
}

int ScriptedProcesses::StartPiped(const std::vector<std::string>& argv,
                                  const std::vector<std::string>& environment,
                                  bool quiet, bool own_group,
                                  std::unique_ptr<PipedProcess>& process) {
  auto run = std::make_shared<PipedRun>();
  run->argv = argv;
  run->environment = environment;
  run->quiet = quiet;
  run->own_group = own_group;
  piped_runs_.push_back(run);
  // Failed starts leave process as it was, yet stay in piped_runs_.
  if (argv.empty()) return EINVAL;
  const auto answer = piped_answers_.find(ProgramName(argv[0]));
  if (answer == piped_answers_.end()) return ENOENT;
  if (answer->second.start_error != 0) return answer->second.start_error;
  process = std::make_unique<ScriptedPipe>(answer->second, std::move(run));
  return 0;
}

}  // namespace ddz

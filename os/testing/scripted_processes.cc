#include "os/testing/scripted_processes.h"

namespace ddz {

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
  const auto answer =
      answers_.find(std::filesystem::path(argv[0]).filename().string());
  return answer != answers_.end() ? answer->second : missing;
}

bool ScriptedProcesses::IsProgram(const std::filesystem::path& path) {
  return answers_.count(path.filename().string()) != 0;
}

}  // namespace ddz

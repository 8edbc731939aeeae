// Outside programs for tests: each program (by file name) is answered with
// a result set for it, without anything being run, and every run is kept
// with the time limit it was given.
#ifndef DDZ_OS_TESTING_SCRIPTED_PROCESSES_H_
#define DDZ_OS_TESTING_SCRIPTED_PROCESSES_H_

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "os/drives/process.h"

namespace ddz {

class ScriptedProcesses : public Processes {
 public:
  struct Call {
    std::vector<std::string> argv;
    double timeout_seconds = 0;
  };

  // The runs of program (a file name such as "mdir", in any directory)
  // give result. A program with no answer is not there.
  void Answer(const std::string& program, ProcessResult result);
  const std::vector<Call>& calls() const { return calls_; }

  ProcessResult Run(const std::vector<std::string>& argv,
                    const std::vector<std::string>& environment,
                    double timeout_seconds) override;
  bool IsProgram(const std::filesystem::path& path) override;

 private:
  std::map<std::string, ProcessResult> answers_;
  std::vector<Call> calls_;
};

}  // namespace ddz

#endif  // DDZ_OS_TESTING_SCRIPTED_PROCESSES_H_

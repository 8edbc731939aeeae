// Runs an outside program directly, with an argument vector and an
// environment of its own (never through a shell), and collects what it
// writes. A program that does not end in time is killed. Programs are
// started through a small seam (Processes), so that tests can answer for
// them; so is a program that reads what this one writes into a pipe (a
// print command).
#ifndef DDZ_OS_PROCESS_PROCESS_H_
#define DDZ_OS_PROCESS_PROCESS_H_

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

// A program started with a pipe to its standard input (see
// Processes::StartPiped). Letting it go closes the pipe if it is still
// open; a program that has not been collected then is left to run.
class PipedProcess {
 public:
  virtual ~PipedProcess() = default;
  // Writes what the pipe takes now, without waiting: 0 with done bytes,
  // EAGAIN when it takes none, or the errno of the failure (EPIPE: the
  // program no longer reads).
  virtual int Write(std::string_view bytes, std::size_t& done) = 0;
  // Waits up to timeout for room in the pipe, as poll(2) does for POLLOUT:
  // above 0 with the events in revents, 0 when the time ran out, below 0
  // with errno set.
  virtual int PollWritable(std::chrono::milliseconds timeout,
                           short& revents) = 0;
  // Closes the pipe: the program reads the end of its input. What it
  // leaves unread stays in view (see Unread).
  virtual void CloseInput() = 0;
  // Waits up to timeout for the program to end; true once it has ended and
  // been collected, with exit_code its exit status (-1 when a signal ended
  // it).
  virtual bool WaitForEnd(std::chrono::milliseconds timeout,
                          int& exit_code) = 0;
  // The bytes left unread in the pipe by a program that has ended; 0 when
  // that cannot be told.
  virtual int Unread() = 0;
  // The bytes the pipe has room for now (its size less what the program
  // has not read yet); -1 when that cannot be told.
  virtual int Room() = 0;
  // Collects the program if it has ended, without waiting; true once it
  // has.
  virtual bool Collected() = 0;
  // Sends signal_number to the process group the program leads.
  virtual void SignalGroup(int signal_number) = 0;
};

// How the program starts outside programs.
class Processes {
 public:
  virtual ~Processes() = default;
  // Starts argv[0] (a path, or a name looked up on the search path of the
  // program itself) with argv and exactly the environment given, reading a
  // pipe as its standard input; the write end does not block. The program
  // starts with the default handling of SIGPIPE and SIGXFSZ (which this
  // program ignores) and, with own_group, in a process group of its own,
  // so that it can be stopped with every process it starts; with quiet its
  // output and errors go to /dev/null (they would spoil the full-screen
  // display), else it shares this program's. 0 with the process, or the
  // errno of the failure (ENOENT: no such program).
  virtual int StartPiped(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment,
                         bool quiet, bool own_group,
                         std::unique_ptr<PipedProcess>& process) = 0;
  // As RunProcess.
  virtual ProcessResult Run(const std::vector<std::string>& argv,
                            const std::vector<std::string>& environment,
                            double timeout_seconds) = 0;
  // Whether path is a program that can be run: a plain file this process
  // may execute.
  virtual bool IsProgram(const std::filesystem::path& path) = 0;
};

// The host's: RunProcess, posix_spawnp, and the file's type and execute
// permission.
Processes& HostProcesses();

}  // namespace ddz

#endif  // DDZ_OS_PROCESS_PROCESS_H_

/*
 * Runs a program under a deadline and gathers its two output streams through pipes. RunProcess
 * prepares pipes, file actions and attributes, spawns the child, then alternates between poll and
 * Drain until both pipes end or time runs out; the child is waited for on either path, so no
 * zombie is left. Host offers this behind the Processes interface, and a failed start is reported
 * in the result's outcome.
 */
#include "os/drives/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace ddz {
namespace {

// Both ends of a pipe, closed when they go out of scope.
class Pipe {
 public:
  Pipe() {
    // O_CLOEXEC keeps these descriptors out of the started program; the copies dup2 makes as 1 and
    // 2 do not carry the flag.
    if (::pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  bool ok() const { return fds_[0] >= 0; }
  int read_end() const { return fds_[0]; }
  int write_end() const { return fds_[1]; }
  void CloseRead() { Close(fds_[0]); }
  void CloseWrite() { Close(fds_[1]); }

 private:
  static void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    // The -1 makes a second call harmless: the destructor would otherwise close a number that may
    // have been reused.
    fd = -1;
  }
  int fds_[2] = {-1, -1};
};

// The pointers refer into texts, which must stay alive and unchanged during the spawn; the null
// pointer ends the list.
std::vector<char*> CStrings(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts)
    pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Reads what is there; false once the writer has closed its end.
bool Drain(int fd, std::string& into) {
  // Reads once per call, at most 4096 bytes, so that the caller checks the deadline between reads.
  // A read error counts as the end, too.
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment,
                         double timeout_seconds, const SteadyNow& now) {
  ProcessResult result;
  // The early returns rely on the defaults, kFailed and exit code -1.
  if (argv.empty()) return result;
  Pipe out;
  Pipe err;
  if (!out.ok() || !err.ok()) return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out.write_end(), 1);
  posix_spawn_file_actions_adddup2(&actions, err.write_end(), 2);
  // The program starts with the default signal handling, whatever this
  // process has set for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // SETSID also makes the child leader of a process group numbered as its pid, which the
  // kill(-pid) below depends on.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF |
                                            POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETSID);

  std::vector<char*> args = CStrings(argv);
  std::vector<char*> env = CStrings(environment);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, &attributes,
                                     args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // posix_spawnp returns the error number itself rather than setting errno.
  if (spawned != 0) {
    result.outcome = spawned == ENOENT ? ProcessResult::Outcome::kNotFound
                                       : ProcessResult::Outcome::kFailed;
    return result;
  }
  // A pipe reports its end once every write end is closed; with these left open the loop would run
  // to the deadline.
  out.CloseWrite();
  err.CloseWrite();

  using Clock = std::chrono::steady_clock;
  const auto deadline =
      now() + std::chrono::duration_cast<Clock::duration>(
                  std::chrono::duration<double>(timeout_seconds));
  bool out_open = true;
  bool err_open = true;
  while (out_open || err_open) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now());
    if (left.count() <= 0) {
      // The whole process group it leads goes: a program it started
      // itself would otherwise live on (and hold the pipes).
      ::kill(-pid, SIGKILL);
      WaitFor(pid);
      // Output read before the deadline stays in the result.
      result.outcome = ProcessResult::Outcome::kTimedOut;
      return result;
    }
    // poll skips an entry whose descriptor is negative and leaves its revents at 0.
    pollfd fds[2] = {{out_open ? out.read_end() : -1, POLLIN, 0},
                     {err_open ? err.read_end() : -1, POLLIN, 0}};
    // The cast above cuts fractions off, so one is added: with 1.7 ms left, count() is 1 and poll
    // waits up to 2 ms instead of waking early.
    const int ready = ::poll(fds, 2, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno != EINTR) break;
    // Any event counts, not just POLLIN, since a closed pipe may report POLLHUP alone. After EINTR
    // revents is still 0, and the loop only works out the time again.
    if (out_open && fds[0].revents != 0)
      out_open = Drain(out.read_end(), result.out);
    if (err_open && fds[1].revents != 0)
      err_open = Drain(err.read_end(), result.err);
  }
  // Both outputs are closed: the program has ended or is about to.
  const int status = WaitFor(pid);
  // A program ended by a signal keeps the default kFailed.
  if (WIFEXITED(status)) {
    result.outcome = ProcessResult::Outcome::kExited;
    result.exit_code = WEXITSTATUS(status);
  }
  return result;
}

namespace {

class Host : public Processes {
 public:
  ProcessResult Run(const std::vector<std::string>& argv,
                    const std::vector<std::string>& environment,
                    double timeout_seconds) override {
    return RunProcess(argv, environment, timeout_seconds);
  }
  bool IsProgram(const std::filesystem::path& path) override {
    struct stat info {};
    // stat follows links, so a link to a program counts. The type check is needed because on a
    // directory X_OK means permission to search it.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
  }
};

}  // namespace

Processes& HostProcesses() {
  static Host host;
  return host;
}

}  // namespace ddz

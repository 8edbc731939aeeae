/*
 * Starts outside programs with posix_spawnp, in two ways. RunProcess gives the child empty input,
 * gathers both its outputs until they close or the deadline passes, and collects it before
 * returning. StartPipedProcess returns at once with a HostPipedProcess, which owns the write end
 * of the child's input and leaves feeding, waiting and signalling to its holder. Host offers both
 * through the Processes interface.
 */
#include "os/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace ddz {
namespace {

// Both ends of a pipe, closed when they go out of scope.
class Pipe {
 public:
  Pipe() {
    // O_CLOEXEC keeps both ends out of the child, apart from the copies that the spawn actions
    // make. After a failure both stay -1, which ok() reports.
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
    // The -1 makes a second close harmless, so the destructor may run after CloseRead or
    // CloseWrite.
    fd = -1;
  }
  int fds_[2] = {-1, -1};
};

// The pointers lead into texts, which must outlive the result unchanged. The null at the end marks
// where the list stops for posix_spawnp.
std::vector<char*> CStrings(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts)
    pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// Reads what is there; false once the writer has closed its end.
bool Drain(int fd, std::string& into) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
      // One read per call is enough: what is left makes the caller's next poll return at once.
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    return false;
  }
}

// Starts argv[0] (looked up on the search path) with argv, environment,
// actions and attributes, which it destroys: 0 with pid, or the errno.
int Spawn(const std::vector<std::string>& argv,
          const std::vector<std::string>& environment,
          posix_spawn_file_actions_t& actions, posix_spawnattr_t& attributes,
          pid_t& pid) {
  std::vector<char*> args = CStrings(argv);
  std::vector<char*> env = CStrings(environment);
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, &attributes,
                                     args.data(), env.data());
  // Destroyed whether or not the start succeeded, so callers must not use or destroy them again.
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return spawned;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Waits up to timeout for the child to end; true with its status when it
// did (and it has been collected).
bool WaitForChild(pid_t pid, std::chrono::milliseconds timeout, int& status) {
  // A process descriptor becomes readable when the process ends, so poll can wait for it with a
  // time limit, which waitpid cannot.
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd wait{pidfd, POLLIN, 0};
    while (::poll(&wait, 1, static_cast<int>(timeout.count())) < 0 &&
           errno == EINTR) {
    }
    ::close(pidfd);
    // After a time-out waitpid gives 0 here, not pid, so the result is false.
    return ::waitpid(pid, &status, WNOHANG) == pid;
  }
  // No process descriptors on this kernel: look now and then.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // Looked at before the deadline, so even a timeout of 0 checks once.
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// A second descriptor on the read side of the pipe whose write end is fd,
// or -1 when the system gives none.
int OpenReadEnd(int fd) {
  // Opening the /proc entry makes a new descriptor on the same pipe, which may read although fd
  // itself only writes.
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

void CloseOnce(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Owns the two descriptors but not the child's life: the destructor neither signals nor waits.
// Once collected_ is set the system may give pid_ to another process, so no method waits for or
// signals it after that.
class HostPipedProcess : public PipedProcess {
 public:
  HostPipedProcess(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
  ~HostPipedProcess() override {
    CloseOnce(fd_);
    CloseOnce(probe_);
  }
  HostPipedProcess(const HostPipedProcess&) = delete;
  HostPipedProcess& operator=(const HostPipedProcess&) = delete;

  int Write(std::string_view bytes, std::size_t& done) override {
    done = 0;
    const ssize_t sent = ::write(fd_, bytes.data(), bytes.size());
    if (sent < 0) return errno;
    done = static_cast<std::size_t>(sent);
    return 0;
  }
  int PollWritable(std::chrono::milliseconds timeout, short& revents) override {
    pollfd wait{fd_, POLLOUT, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(timeout.count()));
    revents = wait.revents;
    return ready;
  }
  void CloseInput() override {
    // A read end of our own keeps the pipe, and what the program left in
    // it, beyond the program's end; it reads nothing, so the program still
    // sees the end of its input.
    if (fd_ < 0) return;
    // Must come before fd_ is closed, because the path leads through fd_.
    probe_ = OpenReadEnd(fd_);
    CloseOnce(fd_);
  }
  bool WaitForEnd(std::chrono::milliseconds timeout, int& exit_code) override {
    int status = 0;
    // A child already collected is not waited for again; the kept exit code is given.
    if (!collected_ && WaitForChild(pid_, timeout, status)) {
      collected_ = true;
      exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    exit_code = exit_code_;
    return collected_;
  }
  int Unread() override {
    int count = 0;
    if (probe_ < 0 || ::ioctl(probe_, FIONREAD, &count) != 0) count = 0;
    // The probe serves one count only; a later call gives 0.
    CloseOnce(probe_);
    return count;
  }
  int Room() override {
    int unread = 0;
    const int size = fd_ < 0 ? -1 : ::fcntl(fd_, F_GETPIPE_SZ);
    if (size < 0 || ::ioctl(fd_, FIONREAD, &unread) != 0) return -1;
    // For example, a pipe of 65536 bytes with 4096 unread has room for 61440.
    return size - unread;
  }
  bool Collected() override {
    if (!collected_) {
      int status = 0;
      const pid_t result = ::waitpid(pid_, &status, WNOHANG);
      // ECHILD means that there is no such child left to wait for, which counts as collected too.
      collected_ = result == pid_ || (result < 0 && errno == ECHILD);
    }
    return collected_;
  }
  void SignalGroup(int signal_number) override {
    // The negative number addresses the group whose leader is the child; that group exists only if
    // it was started with own_group.
    if (!collected_) ::kill(-pid_, signal_number);
  }

 private:
  pid_t pid_;
  int fd_;
  int probe_ = -1;
  bool collected_ = false;
  int exit_code_ = -1;
};

int StartPipedProcess(const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment, bool quiet,
                      bool own_group, std::unique_ptr<PipedProcess>& process) {
  if (argv.empty()) return EINVAL;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The copy made by dup2 does not close on exec, so the child keeps the pipe as its standard
  // input only.
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  if (quiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                     O_WRONLY, 0);
    // Actions run in order, so standard output already leads to /dev/null when it is copied.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  // Ignored signals stay ignored across exec, so the child would otherwise inherit that setting.
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // Group 0 means a new group numbered as the child's pid; it takes effect only with
  // POSIX_SPAWN_SETPGROUP below.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(
      &attributes, static_cast<short>(POSIX_SPAWN_SETSIGDEF |
                                      (own_group ? POSIX_SPAWN_SETPGROUP : 0)));
  pid_t pid = -1;
  const int spawned = Spawn(argv, environment, actions, attributes, pid);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    return spawned;
  }
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  // The process object now owns the write end. This side has closed its read end, so a write can
  // fail with EPIPE once the child's side stops reading.
  process = std::make_unique<HostPipedProcess>(pid, fds[1]);
  return 0;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment,
                         double timeout_seconds, const SteadyNow& now) {
  ProcessResult result;
  if (argv.empty()) return result;
  Pipe out;
  Pipe err;
  // An early return leaves the outcome at kFailed, its default.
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
  // A blocked signal would stay blocked in the child, so it starts with an empty mask.
  posix_spawnattr_setsigmask(&attributes, &none);
  // The new session also makes the child leader of a group numbered as its pid, which the kill at
  // the deadline relies on.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF |
                                            POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETSID);

  pid_t pid = -1;
  const int spawned = Spawn(argv, environment, actions, attributes, pid);
  if (spawned != 0) {
    result.outcome = spawned == ENOENT ? ProcessResult::Outcome::kNotFound
                                       : ProcessResult::Outcome::kFailed;
    return result;
  }
  // Unless this process closes its own write ends, the pipes never report their end and the loop
  // runs to the deadline.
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
      result.outcome = ProcessResult::Outcome::kTimedOut;
      return result;
    }
    // poll skips an entry whose descriptor is -1, so a closed output no longer wakes the loop.
    pollfd fds[2] = {{out_open ? out.read_end() : -1, POLLIN, 0},
                     {err_open ? err.read_end() : -1, POLLIN, 0}};
    // left is rounded down, so 1 ms is added: with 1.7 ms to go, poll waits 2 ms and does not wake
    // just short of the deadline.
    const int ready = ::poll(fds, 2, static_cast<int>(left.count()) + 1);
    if (ready < 0 && errno != EINTR) break;
    // Any event leads to a read, since a closed writer may show only POLLHUP. After EINTR revents
    // is still 0 and nothing is read.
    if (out_open && fds[0].revents != 0)
      out_open = Drain(out.read_end(), result.out);
    if (err_open && fds[1].revents != 0)
      err_open = Drain(err.read_end(), result.err);
  }
  // Both outputs are closed: the program has ended or is about to.
  const int status = WaitFor(pid);
  // A child ended by a signal keeps the default kFailed and exit code -1.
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
  int StartPiped(const std::vector<std::string>& argv,
                 const std::vector<std::string>& environment, bool quiet,
                 bool own_group,
                 std::unique_ptr<PipedProcess>& process) override {
    return StartPipedProcess(argv, environment, quiet, own_group, process);
  }
  bool IsProgram(const std::filesystem::path& path) override {
    struct stat info {};
    // stat follows symbolic links, so a link to a program counts; directories, which can also
    // carry execute permission, do not.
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

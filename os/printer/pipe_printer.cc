#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "os/printer/printer_channel.h"
#include "os/printer/printer_send.h"
#include "os/runtime_error.h"

extern char** environ;

namespace ddz {
namespace {

constexpr const char* kShell = "/bin/sh";

// A directory is "executable" to access() as well, but the shell cannot
// run it.
bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool FoundOnPath(const std::string& name, const std::string& dirs) {
  if (name.find('/') != std::string::npos) return IsExecutableFile(name);
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    if (IsExecutableFile(dir + "/" + name)) return true;
    start = end + 1;
  }
  return false;
}

bool IsShellBuiltin(const std::string& word) {
  static const std::set<std::string> kBuiltins = {
      ":",    ".",     "(",     "{",     "[",      "cd",   "command", "echo",
      "eval", "exec",  "exit",  "false", "printf", "read", "set",     "test",
      "true", "while", "until", "if",    "for",    "case"};
  return kBuiltins.count(word) != 0;
}

// Waits up to timeout for the child to end; true with its status when it did.
bool WaitForChild(pid_t pid, std::chrono::milliseconds timeout, int& status) {
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd >= 0) {
    pollfd wait{pidfd, POLLIN, 0};
    while (::poll(&wait, 1, static_cast<int>(timeout.count())) < 0 &&
           errno == EINTR) {
    }
    ::close(pidfd);
    return ::waitpid(pid, &status, WNOHANG) == pid;
  }
  // No process descriptors on this kernel: look now and then.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// A second descriptor on the read side of the pipe whose write end is fd,
// or -1 when the system gives none.
int OpenReadEnd(int fd) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// The bytes still in the pipe that fd reads; 0 when it cannot be told.
int UnreadBytes(int fd) {
  int count = 0;
  if (fd < 0 || ::ioctl(fd, FIONREAD, &count) != 0) return 0;
  return count;
}

}  // namespace

PipePrinter::PipePrinter(std::string command, std::chrono::milliseconds timeout,
                         std::string search_path)
    : command_(std::move(command)),
      timeout_(timeout),
      search_path_(std::move(search_path)) {
  IgnoreBrokenPipes();
}

PipePrinter::~PipePrinter() {
  if (fd_ >= 0) ::close(fd_);
  if (pid_ > 0) still_running_.push_back(pid_);
  ReapFinished();
}

bool PipePrinter::Ready() {
  // Commands of earlier jobs that were still running are collected here
  // too, so that none is left a zombie until the next printout.
  ReapFinished();
  if (!IsExecutableFile(kShell)) return false;
  const std::string word = CommandWord(command_);
  if (word.empty()) return false;
  return IsShellBuiltin(word) || FoundOnPath(word, search_path_);
}

void PipePrinter::Start() {
  ReapFinished();
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    throw RuntimeError(err::kDeviceFault, command_);
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The command reads the job on its standard input; what it says would
  // spoil the full-screen display, so its output goes nowhere.
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                   O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  sigset_t defaults;
  sigemptyset(&defaults);
  // The program ignores these two; the command gets them back.
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // A process group of its own, so that a command that overruns the
  // time-out can be stopped with every process it started.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  char sh[] = "sh";
  char dash_c[] = "-c";
  char* argv[] = {sh, dash_c, command_.data(), nullptr};
  // The program's environment, with the label height of a label job only
  // (never one the program itself was started with).
  const std::string prefix = std::string(kLabelLinesVariable) + "=";
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).starts_with(prefix)) continue;
    environment.push_back(*entry);
  }
  std::string label_lines = prefix + std::to_string(label_lines_);
  if (label_lines_ > 0) environment.push_back(label_lines.data());
  environment.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, kShell, &actions, &attributes, argv,
                                  environment.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    throw RuntimeError(err::kDeviceFault, command_);
  }
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  fd_ = fds[1];
  pid_ = pid;
}

void PipePrinter::Abandon() {
  label_lines_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (pid_ > 0) still_running_.push_back(pid_);
  pid_ = -1;
  ReapFinished();
}

void PipePrinter::StopCommand(pid_t pid) {
  ::kill(-pid, SIGTERM);
  int status = 0;
  if (!WaitForChild(pid, std::chrono::seconds(1), status)) {
    ::kill(-pid, SIGKILL);
    still_running_.push_back(pid);  // collected by a later look
  }
}

void PipePrinter::ReapFinished() {
  std::erase_if(still_running_, [](pid_t pid) {
    int status = 0;
    const pid_t result = ::waitpid(pid, &status, WNOHANG);
    return result == pid || (result < 0 && errno == ECHILD);
  });
}

void PipePrinter::Write(std::string_view bytes) {
  if (fd_ < 0) Start();
  try {
    SendAll(
        fd_, bytes, timeout_, [](int) { return err::kDeviceFault; },
        [] { return 0; });
  } catch (...) {
    Abandon();
    throw;
  }
}

void PipePrinter::EndJob() {
  label_lines_ = 0;
  ReapFinished();
  if (fd_ < 0) return;
  // A read end of our own keeps the pipe, and what the command left in it,
  // beyond the command's end; it reads nothing, so the command still sees
  // the end of the job when the write end is closed.
  const int probe = OpenReadEnd(fd_);
  ::close(fd_);
  fd_ = -1;
  const pid_t pid = pid_;
  pid_ = -1;
  int status = 0;
  const bool ended = WaitForChild(pid, timeout_, status);
  const int unread = ended ? UnreadBytes(probe) : 0;
  if (probe >= 0) ::close(probe);
  if (!ended) {
    // Whether it ever prints what it was sent is not known: the printout
    // has failed (a time-out), and the command is stopped so that it does
    // not print after all once the user has printed again.
    StopCommand(pid);
    throw RuntimeError(err::kDeviceTimeout, command_);
  }
  // A command that ended before it had read the whole printout (true,
  // head -c 100) lost the rest of it.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || unread > 0) {
    throw RuntimeError(err::kDeviceFault, command_);
  }
}

}  // namespace ddz

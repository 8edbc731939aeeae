#include <algorithm>
#include <cerrno>
#include <csignal>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "os/printer/printer_channel.h"
#include "os/printer/printer_send.h"
#include "os/runtime_error.h"

extern char** environ;

namespace ddz {
namespace {

constexpr const char* kShell = "/bin/sh";
// How long a command stopped with SIGTERM has before SIGKILL.
constexpr std::chrono::seconds kStopGrace{1};

bool FoundOnPath(Processes& processes, const std::string& name,
                 const std::string& dirs) {
  if (name.find('/') != std::string::npos) return processes.IsProgram(name);
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    if (processes.IsProgram(dir + "/" + name)) return true;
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

// The program's environment, with the label height of a label job only
// (never one the program itself was started with).
std::vector<std::string> CommandEnvironment(int label_lines) {
  const std::string prefix = std::string(kLabelLinesVariable) + "=";
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string_view(*entry).starts_with(prefix)) continue;
    environment.emplace_back(*entry);
  }
  if (label_lines > 0)
    environment.push_back(prefix + std::to_string(label_lines));
  return environment;
}

constexpr int kSmallBlock = 4096;
constexpr int kLargeBlock = 32 * 1024;
// Bytes of the pipe's room that may be lost to its partly read pages.
constexpr int kRoomMargin = 8 * 1024;

}  // namespace

PipePrinter::PipePrinter(std::string command, std::chrono::milliseconds timeout,
                         std::string search_path, Processes& processes)
    : command_(std::move(command)),
      timeout_(timeout),
      search_path_(std::move(search_path)),
      processes_(&processes) {
  IgnoreBrokenPipes();
}

PipePrinter::~PipePrinter() {
  if (running_) {
    running_->CloseInput();
    still_running_.push_back(std::move(running_));
  }
  ReapFinished();
}

bool PipePrinter::Ready() {
  // Commands of earlier jobs that were still running are collected here
  // too, so that none is left a zombie until the next printout.
  ReapFinished();
  if (!processes_->IsProgram(kShell)) return false;
  const std::string word = CommandWord(command_);
  if (word.empty()) return false;
  return IsShellBuiltin(word) || FoundOnPath(*processes_, word, search_path_);
}

void PipePrinter::Start() {
  ReapFinished();
  // The command reads the job on its standard input; what it says would
  // spoil the full-screen display, so its output goes nowhere. A process
  // group of its own lets a command that overruns the time-out be stopped
  // with every process it started.
  const int failure = processes_->StartPiped(
      {kShell, "-c", command_}, CommandEnvironment(label_lines_),
      /*quiet=*/true, /*own_group=*/true, running_);
  if (failure != 0) {
    running_.reset();
    throw RuntimeError(err::kDeviceFault, command_);
  }
}

void PipePrinter::Abandon() {
  label_lines_ = 0;
  if (running_) {
    running_->CloseInput();
    still_running_.push_back(std::move(running_));
  }
  ReapFinished();
}

void PipePrinter::StopCommand(std::unique_ptr<PipedProcess> command) {
  command->SignalGroup(SIGTERM);
  int exit_code = 0;
  if (!command->WaitForEnd(kStopGrace, exit_code)) {
    command->SignalGroup(SIGKILL);
    still_running_.push_back(std::move(command));  // collected by a later look
  }
}

void PipePrinter::ReapFinished() {
  std::erase_if(still_running_, [](const std::unique_ptr<PipedProcess>& p) {
    return p->Collected();
  });
}

void PipePrinter::Write(std::string_view bytes) {
  if (!running_) Start();
  PipedProcess& command = *running_;
  const SendTarget target{
      .write = [&command](
                   std::string_view part,
                   std::size_t& done) { return command.Write(part, done); },
      .poll_writable =
          [&command](std::chrono::milliseconds timeout, short& revents) {
            return command.PollWritable(timeout, revents);
          }};
  try {
    SendAll(
        target, bytes, timeout_, [](int) { return err::kDeviceFault; },
        [] { return 0; });
  } catch (...) {
    Abandon();
    throw;
  }
}

std::size_t PipePrinter::GatherLimit() {
  const int room = running_ ? running_->Room() : -1;
  if (room < 0) return kSmallBlock;
  return static_cast<std::size_t>(
      std::clamp(room - kRoomMargin, kSmallBlock, kLargeBlock));
}

void PipePrinter::EndJob() {
  label_lines_ = 0;
  ReapFinished();
  if (!running_) return;
  std::unique_ptr<PipedProcess> command = std::move(running_);
  command->CloseInput();
  int exit_code = 0;
  if (!command->WaitForEnd(timeout_, exit_code)) {
    // Whether it ever prints what it was sent is not known: the printout
    // has failed (a time-out), and the command is stopped so that it does
    // not print after all once the user has printed again.
    StopCommand(std::move(command));
    throw RuntimeError(err::kDeviceTimeout, command_);
  }
  // A command that ended before it had read the whole printout (true,
  // head -c 100) lost the rest of it.
  if (exit_code != 0 || command->Unread() > 0) {
    throw RuntimeError(err::kDeviceFault, command_);
  }
}

}  // namespace ddz

// The printer destinations through the platform's seams: a print command
// started through the process seam, a device or named pipe opened, written
// and closed through the file seam, so that each failure can be injected.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "os/printer/printer_channel.h"
#include "os/runtime_error.h"
#include "os/testing/faulty_host_fs.h"
#include "os/testing/scripted_processes.h"
#include "support/screen_test.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Script = ScriptedProcesses::PipedScript;

constexpr char kCommand[] = "lp -d QUEUE -o raw";

// The shell, and lp on the search path.
ScriptedProcesses WithShell(Script shell) {
  ScriptedProcesses processes;
  processes.AnswerPiped("sh", shell);
  processes.Answer("lp", {});
  return processes;
}

TEST(PipePrinterSeamTest, TheJobGoesToTheCommandTheShellStarts) {
  ScriptedProcesses processes = WithShell({});
  PipePrinter printer(kCommand, kPrinterTimeout, "/usr/bin", processes);
  EXPECT_TRUE(printer.Ready());
  printer.SetLabelLines(14);
  printer.Write("\033@label");
  printer.Write(std::string(10000, 'x'));
  printer.EndJob();
  printer.Write("list");
  printer.EndJob();
  ASSERT_EQ(processes.piped_runs().size(), 2u);
  const auto& label = *processes.piped_runs()[0];
  EXPECT_EQ(label.argv, (std::vector<std::string>{"/bin/sh", "-c", kCommand}));
  EXPECT_TRUE(label.quiet);
  EXPECT_TRUE(label.own_group);
  EXPECT_EQ(label.received, "\033@label" + std::string(10000, 'x'));
  EXPECT_TRUE(label.input_closed);
  EXPECT_TRUE(label.collected);
  const auto has_lines = [](const ScriptedProcesses::PipedRun& run) {
    return std::count(run.environment.begin(), run.environment.end(),
                      std::string(kLabelLinesVariable) + "=14") == 1;
  };
  EXPECT_TRUE(has_lines(label));
  EXPECT_EQ(processes.piped_runs()[1]->received, "list");
  EXPECT_FALSE(has_lines(*processes.piped_runs()[1]));

  ScriptedProcesses no_shell;
  no_shell.Answer("lp", {});
  EXPECT_FALSE(
      PipePrinter(kCommand, kPrinterTimeout, "/usr/bin", no_shell).Ready());
  ScriptedProcesses no_lp;
  no_lp.AnswerPiped("sh", {});
  EXPECT_FALSE(
      PipePrinter(kCommand, kPrinterTimeout, "/usr/bin", no_lp).Ready());
}

// A command that cannot be started, stops reading at any byte, fails or
// leaves part of the job unread: the printout is a device fault (25), and
// the next one starts a command of its own.
TEST(PipePrinterSeamTest, EveryFailureOfTheCommandIsADeviceFault) {
  const std::string job(9000, 'j');
  struct Case {
    const char* name;
    Script script;
  };
  std::vector<Case> cases = {
      {"cannot start", {.start_error = ENOMEM}},
      {"not there", {.start_error = ENOENT}},
      {"fails", {.exit_code = 3}},
      {"killed", {.exit_code = -1}},
      {"leaves bytes unread", {.unread = 1}},
  };
  for (std::size_t takes :
       {std::size_t{0}, std::size_t{1}, std::size_t{4096}, job.size() - 1}) {
    cases.push_back({"stops reading", {.takes = takes}});
    cases.push_back({"write fails", {.takes = takes, .write_error = EIO}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.script.takes));
    ScriptedProcesses processes = WithShell(c.script);
    PipePrinter printer(kCommand, kPrinterTimeout, "/usr/bin", processes);
    EXPECT_EQ(ErrorNumberOf([&] {
                printer.Write(job.substr(0, 3000));
                printer.Write(job.substr(3000));
                printer.EndJob();
              }),
              err::kDeviceFault);
    printer.EndJob();  // the failed job was closed already
    EXPECT_EQ(ErrorNumberOf([&] { printer.Write("next"); }),
              c.script.start_error != 0 || c.script.takes < 4
                  ? err::kDeviceFault
                  : 0);
    printer.StopJob();
    for (const auto& run : processes.piped_runs()) {
      EXPECT_TRUE(c.script.start_error != 0 || run->input_closed);
    }
    EXPECT_EQ(processes.piped_runs().size(), 2u);
  }
}

// A command still running at the time-out fails the printout (24) and is
// stopped with its process group: SIGTERM, and SIGKILL for one that does
// not end then; a later check collects it.
TEST(PipePrinterSeamTest, ACommandRunningOnIsStoppedWithItsGroup) {
  for (const bool ignores_term : {false, true}) {
    SCOPED_TRACE(ignores_term ? "ignores SIGTERM" : "ends on SIGTERM");
    ScriptedProcesses processes =
        WithShell({.runs_on = true, .ignores_term = ignores_term});
    PipePrinter printer(kCommand, milliseconds(100), "/usr/bin", processes);
    printer.Write("job");
    EXPECT_EQ(ErrorNumberOf([&] { printer.EndJob(); }), err::kDeviceTimeout);
    const auto& run = *processes.piped_runs()[0];
    const std::vector<int> signals = ignores_term
                                         ? std::vector<int>{SIGTERM, SIGKILL}
                                         : std::vector<int>{SIGTERM};
    EXPECT_EQ(run.signals, signals);
    EXPECT_TRUE(printer.Ready());
    EXPECT_TRUE(run.collected);
  }
}

// A host file system that takes one path for a device of the given major
// number (1: a device without status, written as it is; 6 a parallel
// printer, 180 a USB printer) or a named pipe, with the status byte a
// printer gives, and that may take no bytes (a printer that stalls).
class DeviceHostFs : public FaultyHostFs {
 public:
  DeviceHostFs(fs::path device, HostStat::Type type, unsigned major)
      : device_(std::move(device)), type_(type), major_(major) {}
  void SetStatus(int status) { status_ = status; }
  void TakeNothing() { takes_nothing_ = true; }

  int Stat(const fs::path& path, HostStat& stat) override {
    const int result = FaultyHostFs::Stat(path, stat);
    if (result == 0 && path == device_) {
      stat.type = type_;
      stat.device_major = major_;
    }
    return result;
  }
  int PrinterStatus(int fd, int& status) override {
    if (const int result = FaultyHostFs::PrinterStatus(fd, status);
        result != ENOTTY) {
      return result;  // a failure armed by the test
    }
    status = status_;
    return 0;
  }
  int Write(int fd, const char* bytes, std::size_t length,
            std::size_t& done) override {
    if (!takes_nothing_) return FaultyHostFs::Write(fd, bytes, length, done);
    done = 0;
    return EAGAIN;
  }
  int PollWritable(int fd, std::chrono::milliseconds timeout,
                   short& revents) override {
    if (!takes_nothing_)
      return FaultyHostFs::PollWritable(fd, timeout, revents);
    revents = 0;
    return 0;
  }

 private:
  fs::path device_;
  HostStat::Type type_;
  unsigned major_;
  int status_ = 0x98;  // ready
  bool takes_nothing_ = false;
};

class PathPrinterSeamTest : public ::testing::Test {
 protected:
  PathPrinterSeamTest()
      : dir_(fs::temp_directory_path() /
             ("ddz-printer-seam-" + std::to_string(std::random_device()()))) {
    fs::create_directories(dir_);
  }
  ~PathPrinterSeamTest() override { fs::remove_all(dir_); }
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  fs::path dir_;
};

// What the destination is comes from the file seam: a printer device or a
// named pipe takes its bytes in small blocks, a file any amount.
TEST_F(PathPrinterSeamTest, TheKindOfDestinationIsAskedOfTheFileSeam) {
  const fs::path path = dir_ / "lp0";
  std::ofstream(path) << "";
  struct Case {
    HostStat::Type type;
    unsigned major;
    std::size_t gather;
  };
  for (const Case& c : {Case{HostStat::Type::kCharDevice, 6, 0},
                        Case{HostStat::Type::kCharDevice, 180, 0},
                        Case{HostStat::Type::kCharDevice, 1, 0},
                        Case{HostStat::Type::kStream, 0, 0},
                        Case{HostStat::Type::kFile, 0, 64 * 1024}}) {
    SCOPED_TRACE(c.major);
    DeviceHostFs host(path, c.type, c.major);
    PathPrinter printer(path, kPrinterTimeout, host);
    EXPECT_EQ(printer.GatherLimit(), c.gather);
  }
}

// A device written as it is: its open, each write and its close go
// through the file seam, and each of them failing fails the printout as a
// device fault.
TEST_F(PathPrinterSeamTest, EachHostCallOfADeviceJobMayFail) {
  const fs::path path = dir_ / "device";
  std::ofstream(path) << "";
  DeviceHostFs host(path, HostStat::Type::kCharDevice, 1);
  const auto job = [&] {
    PathPrinter printer(path, kPrinterTimeout, host);
    printer.Write("first ");
    printer.Write("second");
    printer.EndJob();
  };
  host.Reset();
  job();
  const int calls = host.calls();
  EXPECT_EQ(Read(path), "first second");  // written as a device: no append
  EXPECT_EQ(calls, 5);                    // stat, open, two writes, close
  for (int n = 2; n <= calls; ++n) {
    SCOPED_TRACE(n);
    host.Reset();
    host.FailCall(n, EIO);
    EXPECT_EQ(ErrorNumberOf(job), err::kDeviceFault);
    EXPECT_TRUE(host.fault_hit());
  }
}

// The status byte of a printer device comes through the file seam: it
// says whether the printer is ready, and why a printer that takes nothing
// stalls.
TEST_F(PathPrinterSeamTest, APrintersStatusByteComesThroughTheFileSeam) {
  const fs::path path = dir_ / "lp0";
  std::ofstream(path) << "";
  struct Case {
    unsigned major;
    int status;
    bool ready;
    int stalled_error;  // of a job the printer takes nothing of
  };
  for (const Case& c : {Case{6, 0x98, true, err::kDeviceTimeout},
                        Case{6, 0x18, false, err::kDeviceTimeout},  // busy
                        Case{6, 0xB8, false, err::kOutOfPaper},
                        Case{6, 0x88, false, err::kDeviceFault},  // off-line
                        Case{180, 0x18, true, err::kDeviceTimeout},
                        Case{180, 0x38, false, err::kOutOfPaper}}) {
    SCOPED_TRACE(std::to_string(c.major) + " " + std::to_string(c.status));
    DeviceHostFs host(path, HostStat::Type::kCharDevice, c.major);
    host.SetStatus(c.status);
    PathPrinter printer(path, milliseconds(100), host);
    EXPECT_EQ(printer.Ready(), c.ready);
    host.TakeNothing();
    EXPECT_EQ(ErrorNumberOf([&] { printer.Write("job"); }), c.stalled_error);
  }
}

}  // namespace
}  // namespace ddz

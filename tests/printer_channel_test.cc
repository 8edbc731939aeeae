// The printer channel: the status byte of printer devices, files, pipes to
// commands, and destinations that fail or stall.
#include "os/printer/printer_channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "os/printer/print_job.h"
#include "os/printer/printer_send.h"
#include "os/printer/printer_status.h"
#include "os/runtime_error.h"
#include "os/testing/captured_printer.h"
#include "support/scoped_env.h"
#include "support/screen_test.h"

namespace ddz {
namespace {
namespace fs = std::filesystem;
using std::chrono::milliseconds;

TEST(PrinterStatusTest, DecodesTheStatusByteOfBothDeviceKinds) {
  using K = PrinterDeviceKind;
  using S = PrinterState;
  struct Case {
    K kind;
    int status;
    S state;
  };
  const Case cases[] = {
      {K::kParallel, 0x98, S::kReady},  // not busy, selected, no error
      {K::kParallel, 0xDF, S::kReady},  // acknowledge and low bits do not
                                        // matter
      {K::kParallel, 0x18, S::kBusy},
      {K::kParallel, 0xB8, S::kPaperOut},
      {K::kParallel, 0x38, S::kPaperOut},  // paper out wins over busy
      {K::kParallel, 0xA0, S::kPaperOut},  // and over off-line and error
      {K::kParallel, 0x88, S::kOffline},
      {K::kParallel, 0x80, S::kOffline},
      {K::kParallel, 0x90, S::kError},
      {K::kParallel, 0x00, S::kOffline},
      {K::kUsb, 0x18, S::kReady},  // no busy bit on USB
      {K::kUsb, 0x98, S::kReady},
      {K::kUsb, 0x38, S::kPaperOut},
      {K::kUsb, 0x08, S::kOffline},
      {K::kUsb, 0x10, S::kError},
      {K::kUsb, 0x00, S::kOffline},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodePrinterStatus(c.kind, c.status), c.state)
        << (c.kind == K::kUsb ? "usb " : "parallel ") << std::hex << c.status;
  }
  // A USB printer reads like a parallel one that is never busy.
  for (int status = 0; status < 256; ++status) {
    EXPECT_EQ(DecodePrinterStatus(K::kUsb, status),
              DecodePrinterStatus(K::kParallel, status | 0x80))
        << status;
  }
  EXPECT_EQ(ErrorNumberOfState(S::kReady), 0);
  EXPECT_EQ(ErrorNumberOfState(S::kBusy), err::kDeviceTimeout);
  EXPECT_EQ(ErrorNumberOfState(S::kPaperOut), err::kOutOfPaper);
  EXPECT_EQ(ErrorNumberOfState(S::kOffline), err::kDeviceFault);
  EXPECT_EQ(ErrorNumberOfState(S::kError), err::kDeviceFault);
}

TEST(PrintJobTest, APrintoutEndsTheLineALabelLeftOpenALabelRunKeepsIt) {
  struct Case {
    PrintJob::Kind kind;
    std::string_view bytes;
    bool open_after;
  };
  const Case cases[] = {{PrintJob::Kind::kPrintout, "Liste\r\n", false},
                        {PrintJob::Kind::kPrintout, "", true},  // sent nothing
                        {PrintJob::Kind::kLabels, "\x1B@", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    CapturedPrinter printer;
    printer.label_line_open() = true;
    PrintJob job(printer, c.kind);
    job.Write(c.bytes);
    job.Finish();
    EXPECT_EQ(printer.label_line_open(), c.open_after);
  }
}

TEST(CommandWordTest, FindsWhatTheShellRuns) {
  EXPECT_EQ(CommandWord("lp -d QUEUE -o raw"), "lp");
  EXPECT_EQ(CommandWord("  cat>out"), "cat");
  EXPECT_EQ(CommandWord("LANG=C PRINTER=x lpr"), "lpr");
  EXPECT_EQ(CommandWord("'/usr/bin/lp' -o raw"), "/usr/bin/lp");
  EXPECT_EQ(CommandWord("(cat; echo) > x"), "(");
  EXPECT_EQ(CommandWord("   "), "");
  EXPECT_EQ(CommandWord("A=1"), "");
}

class PrinterChannelTest : public ::testing::Test {
 protected:
  PrinterChannelTest() {
    dir_ = fs::temp_directory_path() /
           ("ddz-printer-" + std::to_string(std::random_device()()));
    fs::create_directories(dir_);
  }
  ~PrinterChannelTest() override {
    std::error_code ec;
    fs::permissions(dir_ / "locked", fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  static std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes + "\r\n\033E";
  }
  fs::path dir_;
};

TEST_F(PrinterChannelTest, AFileIsAppendedToJobByJob) {
  const fs::path file = dir_ / "printout.prn";
  PathPrinter printer(file);
  EXPECT_TRUE(printer.Ready());
  EXPECT_FALSE(fs::exists(file)) << "the check creates nothing";
  printer.Write(AllBytes());
  printer.Write("");
  printer.EndJob();
  printer.EndJob();  // no job: nothing happens
  printer.Write("second");
  printer.EndJob();
  EXPECT_EQ(Read(file), AllBytes() + "second");
  EXPECT_TRUE(printer.Ready());
}

TEST_F(PrinterChannelTest, DestinationsThatCannotBeOpenedAreNotReady) {
  const fs::path destinations[] = {
      dir_ / "missing" / "printout.prn",  // no such directory
      dir_,                               // a directory
      "/dev/ddz-no-such-printer",         // a device that is not there
  };
  for (const fs::path& path : destinations) {
    PathPrinter printer(path);
    EXPECT_FALSE(printer.Ready()) << path;
    EXPECT_EQ(ErrorNumberOf([&] { printer.Write("x"); }), err::kDeviceFault)
        << path;
  }
  EXPECT_FALSE(fs::exists("/dev/ddz-no-such-printer"));
  if (::geteuid() != 0) {  // root writes everywhere
    fs::create_directory(dir_ / "locked");
    fs::permissions(dir_ / "locked",
                    fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(PathPrinter(dir_ / "locked" / "x.prn").Ready());
  }
}

TEST_F(PrinterChannelTest, ADeviceWithoutStatusIsReadyWhenItOpens) {
  PathPrinter printer("/dev/null");
  EXPECT_TRUE(printer.Ready());
  printer.Write("bytes");
  printer.EndJob();
}

TEST_F(PrinterChannelTest,
       AFifoWithoutReaderIsNotReadyAndOneThatStallsTimesOut) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PathPrinter printer(fifo, milliseconds(200));
  EXPECT_FALSE(printer.Ready());
  const int reader =
      ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // never reads
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(printer.Ready());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorNumberOf([&] { printer.Write(std::string(1 << 20, 'x')); }),
            err::kDeviceTimeout);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  ::close(reader);
}

TEST_F(PrinterChannelTest, AFifoKeptByTheCheckIsNotReadyOnceItsReaderLeft) {
  const fs::path fifo = dir_ / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  PathPrinter printer(fifo);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(printer.Ready());  // kept open from here
  ::close(reader);
  EXPECT_FALSE(printer.Ready());
  const int next = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(next, 0);
  EXPECT_TRUE(printer.Ready());
  printer.Write("to the next reader");
  printer.EndJob();
  char buffer[64] = {};
  EXPECT_EQ(::read(next, buffer, sizeof buffer), 18);
  ::close(next);
}

enum class Destination {
  kOneShotFifoReader,  // reads the FIFO once, to its end (cat FIFO > out)
  kFifoNobodyReads,
  kCommandTrue,     // exits 0 at once
  kCommandHead100,  // exits 0 after 100 bytes
  kCommandFalse,
};

struct DestinationCase {
  const char* name;
  Destination destination;
  int error;  // of the job, 0 when it is printed
};

class PrinterDestinationTest : public PrinterChannelTest,
                               public ::testing::WithParamInterface<
                                   std::tuple<DestinationCase, std::size_t>> {};

// The readiness check and a whole job: the job is printed, or it fails as
// a device fault; never is a printout lost without a word.
TEST_P(PrinterDestinationTest, TheJobArrivesOrIsADeviceFault) {
  const auto& [c, size] = GetParam();
  const std::string job(size, 'j');
  const fs::path fifo = dir_ / "fifo";
  std::unique_ptr<PrinterPort> printer;
  std::string received;
  std::thread reader;
  switch (c.destination) {
    case Destination::kOneShotFifoReader:
    case Destination::kFifoNobodyReads:
      ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
      printer = std::make_unique<PathPrinter>(fifo, milliseconds(2000));
      break;
    case Destination::kCommandTrue:
      printer = std::make_unique<PipePrinter>("true", milliseconds(2000));
      break;
    case Destination::kCommandHead100:
      printer = std::make_unique<PipePrinter>("head -c 100 >/dev/null",
                                              milliseconds(2000));
      break;
    case Destination::kCommandFalse:
      printer = std::make_unique<PipePrinter>("false", milliseconds(2000));
      break;
  }
  if (c.destination == Destination::kOneShotFifoReader) {
    reader = std::thread([&] {
      const int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return;
      char buffer[4096];
      ssize_t n;
      while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        received.append(buffer, static_cast<std::size_t>(n));
      ::close(fd);
    });
    // The reader counts once it waits in its open().
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(2000);
    bool ready = false;
    while (!(ready = printer->Ready()) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(5));
    }
    EXPECT_TRUE(ready);
    // The user confirms the printout a moment after the check.
    std::this_thread::sleep_for(milliseconds(50));
  } else {
    EXPECT_EQ(printer->Ready(), c.destination != Destination::kFifoNobodyReads);
  }
  const int error = ErrorNumberOf([&] {
    printer->Write(job);
    printer->EndJob();
  });
  EXPECT_EQ(error, c.error);
  if (reader.joinable()) {
    // A reader still waiting for a writer is let go.
    ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    reader.join();
    EXPECT_EQ(received.size(), job.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    DestinationsAndSizes, PrinterDestinationTest,
    ::testing::Combine(
        ::testing::Values(
            DestinationCase{"OneShotFifoReader",
                            Destination::kOneShotFifoReader, 0},
            DestinationCase{"FifoNobodyReads", Destination::kFifoNobodyReads,
                            err::kDeviceFault},
            DestinationCase{"True", Destination::kCommandTrue,
                            err::kDeviceFault},
            DestinationCase{"Head100", Destination::kCommandHead100,
                            err::kDeviceFault},
            DestinationCase{"False", Destination::kCommandFalse,
                            err::kDeviceFault}),
        ::testing::Values(std::size_t{1000}, std::size_t{200000})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" +
             std::to_string(std::get<1>(info.param)) + "Bytes";
    });

TEST_F(PrinterChannelTest, APipeDeliversTheJobToItsCommand) {
  const fs::path out = dir_ / "out";
  PipePrinter printer("cat >> '" + out.string() + "'");
  EXPECT_TRUE(printer.Ready());
  printer.Write(AllBytes());
  printer.Write(std::string(200000, 'y'));  // more than a pipe holds
  printer.EndJob();
  EXPECT_EQ(Read(out), AllBytes() + std::string(200000, 'y'));
  printer.Write("next job");
  printer.EndJob();
  EXPECT_EQ(Read(out).substr(AllBytes().size() + 200000), "next job");
}

// Only a label job's command finds the label height, also when the program
// itself was started with the variable set.
TEST_F(PrinterChannelTest, ALabelJobsCommandGetsItsLabelLines) {
  ScopedEnv inherited(kLabelLinesVariable);
  inherited.Set("99");
  const fs::path out = dir_ / "out";
  PipePrinter printer("echo \"[$DOROREDIDIZ_LABEL_LINES]\" >> '" +
                      out.string() + "'; cat >/dev/null");
  printer.SetLabelLines(14);
  printer.Write("label");
  printer.EndJob();
  printer.Write("list");
  printer.EndJob();
  printer.SetLabelLines(9);
  printer.Write("label");
  printer.StopJob();
  printer.Write("list");
  printer.EndJob();
  // A stopped job's command is not waited for, so the last two commands may
  // write their lines in either order.
  std::vector<std::string> lines;
  std::istringstream text(Read(out));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"[14]", "[9]", "[]", "[]"}));
}

TEST_F(PrinterChannelTest, PipeReadinessLooksForTheShellAndTheCommand) {
  EXPECT_TRUE(PipePrinter("lp-is-not-needed=1 cat").Ready());
  EXPECT_TRUE(PipePrinter("/bin/cat > /dev/null").Ready());
  EXPECT_TRUE(PipePrinter("exec cat").Ready());
  EXPECT_FALSE(PipePrinter("ddz-no-such-command -o raw").Ready());
  EXPECT_FALSE(PipePrinter("/nonexistent/lp").Ready());
  EXPECT_FALSE(PipePrinter("").Ready());
  // A directory passes access(X_OK) but is nothing the shell can run.
  EXPECT_FALSE(PipePrinter("'" + dir_.string() + "' -o raw").Ready());
}

TEST_F(PrinterChannelTest, ACommandThatFailsOrDiesIsADeviceFault) {
  // The command may end before the byte is written or after: the job fails
  // either way.
  PipePrinter failing("exit 3", milliseconds(5000));
  EXPECT_EQ(ErrorNumberOf([&] {
              failing.Write("x");
              failing.EndJob();
            }),
            err::kDeviceFault);

  PipePrinter dying("true", milliseconds(5000));
  EXPECT_EQ(ErrorNumberOf([&] {
              for (int i = 0; i < 64; ++i)
                dying.Write(std::string(1 << 16, 'x'));
            }),
            err::kDeviceFault);
  dying.EndJob();  // the failed job was closed already
}

TEST_F(PrinterChannelTest, ACommandThatReadsNothingTimesOutQuickly) {
  PipePrinter printer("sleep 2", milliseconds(200));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ErrorNumberOf([&] { printer.Write(std::string(1 << 20, 'x')); }),
            err::kDeviceTimeout);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(PrinterChannelTest, AStoppedJobEndsAtOnceWhileTheCommandDrains) {
  const fs::path out = dir_ / "out";
  PipePrinter printer("sleep 0.5; cat > '" + out.string() + "'",
                      milliseconds(5000));
  printer.Write("stopped here");
  const auto start = std::chrono::steady_clock::now();
  printer.StopJob();
  EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(300));
  // What was sent stays sent: the command still gets it.
  std::this_thread::sleep_for(milliseconds(900));
  EXPECT_EQ(Read(out), "stopped here");
  EXPECT_TRUE(printer.Ready());  // and is collected

  PathPrinter file(dir_ / "file.prn");
  file.Write("part");
  file.StopJob();
  file.StopJob();  // no job: nothing happens
  EXPECT_EQ(Read(dir_ / "file.prn"), "part");
}

// The processes whose parent is this one, zombies included.
std::set<pid_t> Children() {
  std::set<pid_t> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    std::getline(in, stat);
    const auto paren = stat.rfind(')');
    if (paren == std::string::npos) continue;
    std::istringstream rest(stat.substr(paren + 1));
    std::string state;
    pid_t parent = 0;
    rest >> state >> parent;
    if (parent == ::getpid()) children.insert(std::stoi(name));
  }
  return children;
}

// A command still running at the time-out may never print what it was
// sent: the printout has failed, and the command and whatever it started
// are stopped, so that nothing prints later behind the user's back.
TEST_F(PrinterChannelTest, ACommandStillRunningAtTheTimeOutFailsAndIsStopped) {
  for (const char* command :
       {"sleep 60", "cat > /dev/null; sleep 60", "sleep 60 | cat"}) {
    SCOPED_TRACE(command);
    const std::set<pid_t> before = Children();
    PipePrinter printer(command, milliseconds(100));
    printer.Write("a job that fits in the pipe");
    std::set<pid_t> started = Children();
    for (pid_t pid : before) started.erase(pid);
    ASSERT_EQ(started.size(), 1u);
    const pid_t shell = *started.begin();
    EXPECT_EQ(ErrorNumberOf([&] { printer.EndJob(); }), err::kDeviceTimeout);
    EXPECT_TRUE(printer.Ready());  // the next printout's check collects
    EXPECT_EQ(Children().count(shell), 0u) << "left running or a zombie";
    // No process of the command's group is left either (once the system
    // has collected the ones the shell started).
    const auto deadline = std::chrono::steady_clock::now() + milliseconds(3000);
    while (::kill(-shell, 0) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(10));
    }
    EXPECT_NE(::kill(-shell, 0), 0);
  }
}

// A pipe filled until it takes no more bytes; the read end stays open.
struct FullPipe {
  FullPipe() {
    EXPECT_EQ(::pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
    const std::string block(4096, 'x');
    while (::write(fds[1], block.data(), block.size()) > 0) {
    }
  }
  ~FullPipe() {
    if (fds[0] >= 0) ::close(fds[0]);
    ::close(fds[1]);
  }
  int fds[2] = {-1, -1};
};

TEST(WaitUntilWritableTest, WaitsForRoomAndReportsWhyThereIsNone) {
  const auto never = [] { return 0; };
  using Clock = std::chrono::steady_clock;
  {
    FullPipe pipe;
    char buffer[65536];
    ASSERT_GT(::read(pipe.fds[0], buffer, sizeof buffer), 0);
    WaitUntilWritable(HostTarget(PosixHostFs(), pipe.fds[1]),
                      milliseconds(5000), never);  // room now
  }
  {
    FullPipe pipe;
    std::thread reader([&] {
      std::this_thread::sleep_for(milliseconds(100));
      char buffer[65536];
      while (::read(pipe.fds[0], buffer, sizeof buffer) > 0) {
      }
    });
    const auto start = Clock::now();
    WaitUntilWritable(HostTarget(PosixHostFs(), pipe.fds[1]),
                      milliseconds(5000), never);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    reader.join();
  }
  {
    FullPipe pipe;
    const auto start = Clock::now();
    EXPECT_EQ(ErrorNumberOf([&] {
                WaitUntilWritable(HostTarget(PosixHostFs(), pipe.fds[1]),
                                  milliseconds(300), never);
              }),
              err::kDeviceTimeout);
    EXPECT_GE(Clock::now() - start, milliseconds(300));
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  }
  {
    FullPipe pipe;  // a printer that reports paper out while it waits
    int asked = 0;
    EXPECT_EQ(ErrorNumberOf([&] {
                WaitUntilWritable(
                    HostTarget(PosixHostFs(), pipe.fds[1]), milliseconds(30000),
                    [&] { return ++asked == 2 ? err::kOutOfPaper : 0; });
              }),
              err::kOutOfPaper);
    EXPECT_EQ(asked, 2);
  }
  {
    FullPipe pipe;  // the other side has gone
    ::close(pipe.fds[0]);
    pipe.fds[0] = -1;
    EXPECT_EQ(ErrorNumberOf([&] {
                WaitUntilWritable(HostTarget(PosixHostFs(), pipe.fds[1]),
                                  milliseconds(5000), never);
              }),
              err::kDeviceFault);
  }
}

TEST_F(PrinterChannelTest, TheSettingChoosesTheDestination) {
  auto standard = OpenPrinter("", dir_);
  standard->Write("a");
  standard->EndJob();
  EXPECT_EQ(Read(dir_ / "LPT1.PRN"), "a");

  auto relative = OpenPrinter("sub.prn", dir_);
  relative->Write("b");
  relative->EndJob();
  EXPECT_EQ(Read(dir_ / "sub.prn"), "b");

  auto pipe = OpenPrinter("|cat > '" + (dir_ / "piped").string() + "'", dir_);
  EXPECT_NE(dynamic_cast<PipePrinter*>(pipe.get()), nullptr);
  pipe->Write("c");
  pipe->EndJob();
  EXPECT_EQ(Read(dir_ / "piped"), "c");
}

}  // namespace
}  // namespace ddz

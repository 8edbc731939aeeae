// The program started on a pseudo terminal that answers the device
// attributes question as a terminal does, as a user starts it:
//  - from its start to the complete title frame, next to a bare C program,
//    built here, that writes the same bytes to the same kind of terminal;
//  - starting and quitting (a key, "q", Enter on "JA") in a working
//    directory of 100 000 files, next to one read of that directory
//    (ls -f).
// The counters "program_ms", "peer_ms" and "ratio" are those of
// paired_times.h.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/paired_times.h"
#include "os/drives/mtools.h"
#include "os/process/process.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A program running on the slave side of a fresh 80 x 25 pseudo terminal.
class OnPty {
 public:
  OnPty(const std::vector<std::string>& argv, const fs::path& dir) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      setenv("TERM", "xterm-256color", 1);
      std::vector<char*> args;
      for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~OnPty() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Wait();
    }
    close(master_);
  }
  // Reads until count bytes have come (count 0: until quiet for quiet_ms).
  std::string Read(std::size_t count, int quiet_ms = 300) {
    std::string got;
    char buffer[65536];
    while (count == 0 || got.size() < count) {
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, count == 0 ? quiet_ms : 10000) <= 0) break;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<std::size_t>(n));
      // The terminal's answer to the device attributes question (DA1),
      // with which the program knows that no more answers come.
      if (!answered_ && got.find("\x1b[c") != std::string::npos) {
        answered_ = true;
        Type("\x1b[?62;22c");
      }
    }
    return got;
  }
  pid_t pid() const { return pid_; }
  void Type(std::string_view keys) {
    if (write(master_, keys.data(), keys.size()) < 0)
      throw std::runtime_error("write");
  }
  // Waits for the end, reading what comes meanwhile.
  void Wait() {
    for (;;) {
      int status = 0;
      const pid_t done = waitpid(pid_, &status, WNOHANG);
      if (done == pid_ || done < 0) break;
      Read(0, 5);
    }
    pid_ = -1;
  }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  bool answered_ = false;
};

fs::path FreshDirectory(const std::string& name) {
  const fs::path dir =
      fs::temp_directory_path() /
      ("ddz-bench-" + name + "-" + std::to_string(std::random_device()()));
  fs::create_directories(dir);
  return dir;
}

fs::path BuildC(const fs::path& dir, const std::string& name,
                const std::string& source_text,
                const std::vector<std::string>& libraries = {}) {
  const fs::path source = dir / (name + ".c");
  const fs::path binary = dir / name;
  std::ofstream(source) << source_text;
  std::vector<std::string> argv = {
      DDZ_COMPILER, "-x", "c", "-O2", "-o", binary.string(), source.string()};
  argv.insert(argv.end(), libraries.begin(), libraries.end());
  const ProcessResult built =
      RunProcess(argv, {"PATH=" + Mtools::DefaultSearchPath()}, 120);
  if (!built.Succeeded()) throw std::runtime_error(name + " not built");
  return binary;
}

// The peak memory (VmHWM) of a running process, in KB.
double PeakKB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6));
  }
  return 0;
}

// A C program that writes bytes to its standard output in one write.
fs::path BuildBareWriter(const fs::path& dir, const std::string& bytes) {
  std::string source =
      "#include <unistd.h>\nstatic const unsigned char b[] = {";
  for (unsigned char byte : bytes) source += std::to_string(byte) + ',';
  source +=
      "};\nint main(void) { return write(1, b, sizeof b) != sizeof b; }\n";
  return BuildC(dir, "bare", source);
}

void BM_StartToTitleFrame(benchmark::State& state) {
  const fs::path dir = FreshDirectory("start");
  std::string title;
  {
    OnPty first({DDZ_BINARY}, dir);
    title = first.Read(0, 500);
  }
  const fs::path bare = BuildBareWriter(dir, title);
  PairedTimes times;
  for (auto _ : state) {
    times.Program([&] {
      OnPty run({DDZ_BINARY}, dir);
      if (run.Read(title.size()).size() < title.size())
        state.SkipWithError("the title frame did not come");
    });
    times.Peer([&] {
      OnPty run({bare.string()}, dir);
      run.Read(title.size());
    });
  }
  times.Report(state);
  state.counters["bytes"] = static_cast<double>(title.size());
  fs::remove_all(dir);
}
BENCHMARK(BM_StartToTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartAndQuitAmong100000Files(benchmark::State& state) {
  const fs::path dir = FreshDirectory("many");
  for (int i = 1; i <= 100000; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Urlaubsfoto 2023-07-14 Nr %06d.jpg", i);
    std::ofstream(dir / name);
  }
  std::size_t title_bytes = 0;
  {
    OnPty first({DDZ_BINARY}, dir);
    title_bytes = first.Read(0, 500).size();
  }
  PairedTimes times;
  for (auto _ : state) {
    times.Program([&] {
      OnPty run({DDZ_BINARY}, dir);
      run.Read(title_bytes);
      // A key for the title, "q" and Enter on "JA": typed ahead, they wait
      // in the program's key buffer for their screens.
      run.Type("xq\r");
      run.Wait();
    });
    times.Peer([&] {
      RunProcess({"ls", "-f", dir.string()},
                 {"PATH=" + Mtools::DefaultSearchPath()}, 60);
    });
  }
  times.Report(state);
  fs::remove_all(dir);
}
BENCHMARK(BM_StartAndQuitAmong100000Files)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The peak memory at the main menu (a key typed on the title screen), next
// to a minimal ncurses program (initscr, refresh, getch) on the same kind
// of terminal. Counters: "program_kb" and "peer_kb", the medians of the
// runs, and "ratio". Both vary by some 100 KB from run to run: the kernel
// maps code in aligned blocks (fault-around), and where a library's code
// falls in them changes with its random load address.
double MedianKB(std::vector<double> kb) {
  std::sort(kb.begin(), kb.end());
  return kb.empty() ? 0 : kb[kb.size() / 2];
}

void BM_PeakMemoryAtMainMenu(benchmark::State& state) {
  const fs::path dir = FreshDirectory("memory");
  const fs::path peer = BuildC(dir, "minimal",
                               "#include <curses.h>\n"
                               "int main(void) {\n"
                               "  initscr(); refresh(); getch(); endwin();\n"
                               "  return 0;\n"
                               "}\n",
                               {"-lncursesw"});
  std::vector<double> program_kb;
  std::vector<double> peer_kb;
  for (auto _ : state) {
    // Each start in a directory of its own, as the first start there.
    const fs::path start = dir / std::to_string(program_kb.size());
    fs::create_directory(start);
    OnPty run({DDZ_BINARY}, start);
    run.Read(0, 300);
    run.Type("x");
    run.Read(0, 300);
    program_kb.push_back(PeakKB(run.pid()));
    OnPty minimal({peer.string()}, start);
    minimal.Read(0, 300);
    peer_kb.push_back(PeakKB(minimal.pid()));
  }
  const double program = MedianKB(program_kb);
  const double minimal = MedianKB(peer_kb);
  state.counters["program_kb"] = program;
  state.counters["peer_kb"] = minimal;
  state.counters["ratio"] = minimal > 0 ? program / minimal : 0;
  fs::remove_all(dir);
}
BENCHMARK(BM_PeakMemoryAtMainMenu)->Iterations(9);

}  // namespace
}  // namespace ddz

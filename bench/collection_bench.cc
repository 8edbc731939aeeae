// The command-line commands on a collection, each next to its peer in the
// same run: --search over 1,000 file catalogues of 150 entries against
// `grep -i` of the same files (goal: at most twice its time), and
// --read-in of 100 diskette images against running `mdir` on each image
// (goal: at most 1.5 times its time). Both are run as programs, through
// the shell, so each side pays for starting its processes. The counter
// "ratio" is the program's time divided by its peer's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace ddz {
namespace {

namespace fs = std::filesystem;

constexpr int kCatalogues = 1000;
constexpr int kEntries = 150;
constexpr int kImages = 100;

// Wall-clock seconds the shell command takes, its output discarded.
double Seconds(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  const auto end = std::chrono::steady_clock::now();
  if (status == -1)
    std::fprintf(stderr, "could not run: %s\n", command.c_str());
  return std::chrono::duration<double>(end - start).count();
}

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name) {
    std::random_device random;
    dir_ = fs::temp_directory_path() /
           ("ddz-bench-" + name + "-" + std::to_string(random()));
    fs::create_directories(dir_);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// 1,000 catalogues named as the chooser creates them ("Box0001.KAT"), each
// of 150 entries, one in ten a WORD*.EXE.
const ScratchDir& Catalogues() {
  static const std::unique_ptr<ScratchDir> scratch = [] {
    auto made = std::make_unique<ScratchDir>("search");
    for (int c = 1; c <= kCatalogues; ++c) {
      char name[32];
      std::snprintf(name, sizeof name, "Box%04d.KAT", c);
      std::ofstream out(made->dir() / name, std::ios::binary);
      for (int e = 1; e <= kEntries; ++e) {
        char line[80];
        std::snprintf(
            line, sizeof line, "DISK%04d/%-8s %-3s%9d  01.02.93  12:00\r\n", c,
            e % 10 == 0 ? "WORDPERF" : ("FILE" + std::to_string(e)).c_str(),
            e % 10 == 0 ? "EXE" : "DAT", e * 1000);
        out << line;
      }
    }
    return made;
  }();
  return *scratch;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs the program's command and its peer's in turn, once per iteration
// (prepare first, untimed), and reports both times and their ratio.
void MeasurePair(
    benchmark::State& state, const std::string& program,
    const std::string& peer, const std::string& goal,
    const std::function<void()>& prepare = [] {}) {
  double ours = 0;
  double theirs = 0;
  for (auto _ : state) {
    prepare();
    const double a = Seconds(program);
    const double b = Seconds(peer);
    state.SetIterationTime(a);
    ours += a;
    theirs += b;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["program_s"] = ours / n;
  state.counters["peer_s"] = theirs / n;
  state.counters["ratio"] = ours / theirs;
  state.SetLabel(goal);
}

void BM_SearchAgainstGrep(benchmark::State& state) {
  const fs::path& dir = Catalogues().dir();
  const std::string program =
      Quoted(DDZ_BINARY) + " -C " + Quoted(dir) + " --search 'WORD*.EXE'";
  const std::string grep = "grep -i WORD " + Quoted(dir) + "/*.KAT";
  MeasurePair(state, program, grep, "goal: ratio <= 2 (grep -i)");
}
BENCHMARK(BM_SearchAgainstGrep)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// 100 images of 720 KB, one file each (100 entries fit one catalogue).
const ScratchDir* Images() {
  static const std::unique_ptr<ScratchDir> scratch = [] {
    auto made = std::make_unique<ScratchDir>("images");
    const fs::path file = made->dir() / "README.TXT";
    std::ofstream(file) << "hello";
    for (int i = 1; i <= kImages; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "disk%03d.img", i);
      const fs::path image = made->dir() / name;
      if (std::system(("mformat -C -f 720 -i " + Quoted(image) + " :: && " +
                       "mcopy -i " + Quoted(image) + " " + Quoted(file) +
                       " :: >/dev/null 2>&1")
                          .c_str()) != 0)
        return std::unique_ptr<ScratchDir>();
    }
    fs::remove(file);
    return made;
  }();
  return scratch.get();
}

void BM_ReadInAgainstMdir(benchmark::State& state) {
  const ScratchDir* images = Images();
  if (images == nullptr) {
    state.SkipWithError("mtools (mformat, mcopy, mdir) is not installed");
    return;
  }
  const fs::path& dir = images->dir();
  const std::string program = "cd " + Quoted(dir) + " && " +
                              Quoted(DDZ_BINARY) +
                              " --read-in Bench.KAT disk*.img";
  const std::string mdir = "cd " + Quoted(dir) +
                           " && for f in disk*.img; do mdir -i \"$f\" ::; done";
  MeasurePair(state, program, mdir, "goal: ratio <= 1.5 (mdir on each image)",
              [&] { fs::remove(dir / "Bench.KAT"); });
}
BENCHMARK(BM_ReadInAgainstMdir)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace ddz

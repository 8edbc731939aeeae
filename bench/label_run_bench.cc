// Printing all labels (F6) of the big catalogue, 32 767 records, with the
// built-in label "Standart1": into a capture file, and to the print command
// "|cat >/dev/null", each timed side by side with cat moving the same bytes
// the same way (cat FILE > COPY; cat FILE | cat >/dev/null). The counters:
// "program_ms", "peer_ms", "ratio" (see paired_times.h) and "bytes" the
// size of the printout.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/big_catalogue.h"
#include "bench/paired_times.h"
#include "labels/definition_files.h"
#include "labels/label_printing.h"
#include "labels/label_state.h"
#include "os/drives/mtools.h"
#include "os/files/dos_files.h"
#include "os/machine.h"
#include "os/printer/printer_channel.h"
#include "os/process/process.h"
#include "os/testing/headless.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"
#include "ui/session.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

class LabelRun {
 public:
  explicit LabelRun(const std::string& printer_setting) {
    dir_ = fs::temp_directory_path() /
           ("ddz-bench-labels-" + std::to_string(std::random_device()()));
    fs::create_directories(dir_);
    std::ofstream(dir_ / "Testrun.ETT", std::ios::binary) << BigCatalogue();
    std::ofstream(dir_ / "PRNST.INI", std::ios::binary) << "Epson LQ-550\r\n";
    capture_ = dir_ / "capture.prn";
    DriveMap drives;
    drives.Map('C', dir_);
    printer_ = OpenPrinter(
        printer_setting.empty() ? capture_.string() : printer_setting, dir_);
    machine_ = std::make_unique<Machine>(backend_, clock_,
                                         DosFiles(dir_, drives), *printer_);
    session_ = std::make_unique<Session>(*machine_);
    session_->DetectDisplayMode();
    SaveRestoreScreen(*session_, 1);
    WriteBuiltInLabel(machine_->files());
  }
  ~LabelRun() {
    session_.reset();
    machine_.reset();
    printer_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // The label "Standart1", F6 on record 1, the dialogues of the first
  // print run (printer ready, no frame, quality as it is, confirmed), and
  // Esc once all are printed.
  void PrintAll() {
    fs::remove(capture_);
    for (const char* name : {"CR", "F6", "CR", "W", "J", "ESC"})
      backend_.Add(InputEvent::Key(RawKeyOfName(name)), /*at_wait_only=*/true);
    LabelState state;
    PrintLabels(*session_, state, nullptr);
  }
  const fs::path& dir() const { return dir_; }
  const fs::path& capture() const { return capture_; }

 private:
  fs::path dir_;
  fs::path capture_;
  HeadlessBackend backend_;
  FakeClock clock_;
  std::unique_ptr<PrinterPort> printer_;
  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Session> session_;
};

// sh runs a fixed script; the paths are its arguments, never part of it.
void Shell(const std::string& script, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"sh", "-c", script, "sh"};
  argv.insert(argv.end(), args.begin(), args.end());
  RunProcess(argv, {"PATH=" + Mtools::DefaultSearchPath()}, 120);
}

void BM_PrintAllLabelsToFile(benchmark::State& state) {
  LabelRun run("");
  PairedTimes times;
  run.PrintAll();
  const fs::path bytes = run.dir() / "printout.bin";
  fs::copy_file(run.capture(), bytes);
  const fs::path copy = run.dir() / "copy.bin";
  for (auto _ : state) {
    times.Program([&] { run.PrintAll(); });
    times.Peer([&] { Shell("cat \"$1\" > \"$2\"", {bytes, copy}); });
  }
  times.Report(state);
  state.counters["bytes"] = static_cast<double>(fs::file_size(bytes));
}
BENCHMARK(BM_PrintAllLabelsToFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_PrintAllLabelsToCommand(benchmark::State& state) {
  LabelRun file_run("");
  file_run.PrintAll();
  const fs::path bytes = file_run.dir() / "printout.bin";
  fs::copy_file(file_run.capture(), bytes);
  LabelRun run("|cat >/dev/null");
  PairedTimes times;
  for (auto _ : state) {
    times.Program([&] { run.PrintAll(); });
    times.Peer([&] { Shell("cat \"$1\" | cat >/dev/null", {bytes}); });
  }
  times.Report(state);
  state.counters["bytes"] = static_cast<double>(fs::file_size(bytes));
}
BENCHMARK(BM_PrintAllLabelsToCommand)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace ddz

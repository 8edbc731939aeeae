// The label catalogue on its largest size, 32 767 records (6.1 MB): a
// search that scans to the end without a match, paging the record list to
// its last page, and deleting record 1 (the full rebuild), next to a plain
// crash-safe copy of the same file for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bench/big_catalogue.h"
#include "bench_machine.h"
#include "catalogue/commands.h"
#include "os/files/dos_files.h"
#include "os/machine.h"
#include "os/testing/captured_printer.h"
#include "os/testing/headless.h"
#include "records/catalogue_file.h"
#include "records/label_record.h"
#include "ui/input.h"
#include "ui/screen_primitives.h"
#include "ui/session.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

constexpr int kRecords = kMaxLabelRecords;

// A headless machine in a fresh directory holding the big catalogue.
class Rig : public BenchMachine {
 public:
  Rig() : BenchMachine("catalogue") {
    SaveRestoreScreen(s(), 1);
    catalogue_ = BigCatalogue();
    Restore();
  }
  void Restore() {
    std::ofstream out(dir() / "GROSS.ETT", std::ios::binary | std::ios::trunc);
    out.write(catalogue_.data(),
              static_cast<std::streamsize>(catalogue_.size()));
  }

 private:
  std::string catalogue_;
};

void BM_SearchWithoutMatch(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    // Choose the catalogue, search ProgrammName for a text no record has,
    // and leave the browse after "Label nicht gefunden".
    rig.Keys({"CR", "F4", "DOWN", "DOWN", "x", "y", "z", "CR", "ESC"});
    SearchAndChange(rig.s());
  }
}
BENCHMARK(BM_SearchWithoutMatch)->Unit(benchmark::kMillisecond);

void BM_RecordListToLastPage(benchmark::State& state) {
  Rig rig;
  const int pages = (kRecords + 12) / 13;
  for (auto _ : state) {
    rig.Keys({"CR"});
    for (int i = 1; i < pages; ++i) rig.Keys({"DOWN"});
    rig.Keys({"ESC"});
    RecordList(rig.s());
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_RecordListToLastPage)->Unit(benchmark::kMillisecond);

void BM_DeleteFirstRecord(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.Restore();
    state.ResumeTiming();
    rig.Keys({"CR", "F3", "x", "ESC"});
    SearchAndChange(rig.s());
  }
}
BENCHMARK(BM_DeleteFirstRecord)->Unit(benchmark::kMillisecond);

// The same rebuild without the screens.
void BM_DeleteFirstRecordFileOnly(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.Restore();
    state.ResumeTiming();
    CatalogueFile file(rig.s().machine.files(), "GROSS.ETT");
    file.DeleteRecord(1);
    file.Close();
  }
}
BENCHMARK(BM_DeleteFirstRecordFileOnly)->Unit(benchmark::kMillisecond);

// For comparison: copying the catalogue as safely (read it, write the copy,
// flush it to disk and rename it into place).
void BM_CopyCatalogue(benchmark::State& state) {
  Rig rig;
  DosFiles& files = rig.s().machine.files();
  for (auto _ : state) {
    state.PauseTiming();
    rig.Restore();  // the same fresh file as the deletions start from
    state.ResumeTiming();
    const std::string bytes = files.ReadAll("GROSS.ETT");
    AtomicRewrite copy(rig.dir() / "KOPIE.ETT", rig.dir() / "KOPIE.TMP");
    copy.Write(bytes);
    copy.Commit();
  }
}
BENCHMARK(BM_CopyCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ddz

// A working directory of 10 000 files with long names such as
// "Urlaubsfoto 2023-07-14 Nr 00001.jpg" beside three label catalogues:
// listing it with its short aliases, opening and leaving the catalogue
// selection screen, and the look-ups of quitting (five work files, all
// missing), next to `ls -l` of the same directory for comparison. The
// selection screen is meant to stay within three times `ls -l`.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_machine.h"
#include "os/drives/mtools.h"
#include "os/files/dos_files.h"
#include "os/files/dos_names.h"
#include "os/machine.h"
#include "os/process/process.h"
#include "os/testing/captured_printer.h"
#include "os/testing/headless.h"
#include "ui/input.h"
#include "ui/select_catalogue.h"
#include "ui/session.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

constexpr int kLongNames = 10000;

class LargeDirectory : public BenchMachine {
 public:
  LargeDirectory() : BenchMachine("directory") {
    for (int i = 1; i <= kLongNames; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "Urlaubsfoto 2023-07-14 Nr %05d.jpg", i);
      std::ofstream(dir() / name) << i;
    }
    for (const char* name : {"KUNDEN.ETT", "SPIELE.ETT", "texte.ett"})
      std::ofstream(dir() / name) << std::string(187, ' ');
  }
};

void BM_ListWithAliases(benchmark::State& state) {
  LargeDirectory large;
  for (auto _ : state) benchmark::DoNotOptimize(ListDosDirectory(large.dir()));
}
BENCHMARK(BM_ListWithAliases)->Unit(benchmark::kMillisecond);

void BM_SelectionScreen(benchmark::State& state) {
  LargeDirectory large;
  for (auto _ : state) {
    large.Keys({"ESC"});
    std::string name;
    SelectCatalogueFile(large.s(), name, "ETT", 0);
  }
}
BENCHMARK(BM_SelectionScreen)->Unit(benchmark::kMillisecond);

void BM_QuitLookups(benchmark::State& state) {
  LargeDirectory large;
  DosFiles& files = large.s().machine.files();
  for (auto _ : state) {
    for (const char* name :
         {"DAT.INT", "Bild.0", "Labdefli.dat", "LabInh1.DAT", "DruckDef.DAT"})
      files.DeleteIfExists(name);
  }
}
BENCHMARK(BM_QuitLookups)->Unit(benchmark::kMillisecond);

// For comparison: the long listing of the same directory by ls, run with
// an argument vector (the directory's name never passes a shell).
void BM_LsLong(benchmark::State& state) {
  LargeDirectory large;
  const std::vector<std::string> argv = {"ls", "-l", large.dir().string()};
  // The user's locale, which decides how ls sorts.
  std::vector<std::string> environment = {"PATH=" +
                                          Mtools::DefaultSearchPath()};
  for (const char* name : {"LANG", "LC_ALL", "LC_COLLATE"}) {
    if (const char* value = std::getenv(name))
      environment.push_back(std::string(name) + "=" + value);
  }
  for (auto _ : state) {
    if (!RunProcess(argv, environment, 60).Succeeded())
      state.SkipWithError("ls failed");
  }
}
BENCHMARK(BM_LsLong)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ddz

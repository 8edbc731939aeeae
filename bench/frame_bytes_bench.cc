// Bytes per frame of the program's own screens as the terminal driver sends
// them: the title screen and the main screen as whole frames, and the frame
// of one move in an open pull-down menu, each without and with the short
// forms terminfo may offer (erase to the end of the row, repeat a
// character). The counter "bytes" is the size of one frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "app/startup.h"
#include "bench/frame_bench_util.h"
#include "os/files/dos_files.h"
#include "os/machine.h"
#include "os/terminal/frame_writer.h"
#include "os/testing/captured_printer.h"
#include "os/testing/headless.h"
#include "ui/input.h"
#include "ui/session.h"

namespace ddz {
namespace {

namespace fs = std::filesystem;

struct ProgramFrames {
  CellScreen title;
  CellScreen main_screen;
  CellScreen menu_open;
  CellScreen menu_moved;
};

// Runs the program headless: a key on the title screen, "e" for the first
// pull-down menu, one step down in it. The last frame shown before each
// key is the screen that key was typed on.
ProgramFrames RunTheProgram() {
  const fs::path dir = fs::temp_directory_path() /
                       ("ddz-frames-" + std::to_string(std::random_device()()));
  fs::create_directories(dir);
  HeadlessBackend backend;
  FakeClock clock;
  CapturedPrinter printer;
  DriveMap drives;
  drives.Map('C', dir);
  std::map<std::size_t, CellScreen> by_keys_left;
  {
    Machine machine(backend, clock, DosFiles(dir, drives), printer);
    Session session(machine);
    for (std::string_view name : {"x", "e", "DOWN"})
      backend.Add(InputEvent::Key(RawKeyOfName(name)));
    backend.on_present = [&](const CellScreen& screen) {
      by_keys_left[backend.Pending()] = screen;
    };
    try {
      RunProgram(session);
    } catch (const ScriptExhausted&) {
      // The frames are all there.
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (by_keys_left.size() < 4) throw std::runtime_error("frames missing");
  return {by_keys_left[3], by_keys_left[2], by_keys_left[1], by_keys_left[0]};
}

const ProgramFrames& Frames() {
  static const ProgramFrames frames = RunTheProgram();
  return frames;
}

WriterOptions OptionsOf(const benchmark::State& state) {
  WriterOptions options;
  options.erase_line = state.range(0) != 0;
  options.repeat = state.range(1) != 0;
  return options;
}

void BM_TitleFrame(benchmark::State& state) {
  RenderWholeFrame(state, Frames().title, OptionsOf(state));
}
void BM_MainScreenFrame(benchmark::State& state) {
  RenderWholeFrame(state, Frames().main_screen, OptionsOf(state));
}

void BM_MenuMoveFrame(benchmark::State& state) {
  FrameWriter writer(OptionsOf(state));
  std::string out;
  for (auto _ : state) {
    state.PauseTiming();
    writer.Invalidate();
    writer.Render(Frames().menu_open, out);
    out.clear();
    state.ResumeTiming();
    writer.Render(Frames().menu_moved, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

// Arguments: erase to the row end, repeat a character.
#define DDZ_FRAME_OPTIONS \
  ArgNames({"erase_line", "repeat"})->ArgsProduct({{0, 1}, {0, 1}})
BENCHMARK(BM_TitleFrame)->DDZ_FRAME_OPTIONS;
BENCHMARK(BM_MainScreenFrame)->DDZ_FRAME_OPTIONS;
BENCHMARK(BM_MenuMoveFrame)->DDZ_FRAME_OPTIONS;

}  // namespace
}  // namespace ddz

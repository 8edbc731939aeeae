// The frame writer: bytes and time of a whole first frame, and of a frame in
// which one menu entry (11 cells) has changed colour, as when the highlight
// moves in a pull-down menu. Only the changed cells may be sent.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/frame_bench_util.h"
#include "os/cell_screen.h"
#include "os/cp437.h"
#include "os/terminal/frame_writer.h"

namespace ddz {
namespace {

constexpr int kEntryRow = 5;
constexpr int kEntryCol = 4;
constexpr int kEntryWidth = 11;

// A desktop like the program's main screen: a menu bar, a framed info
// field and an open pull-down menu, with entry 3 highlighted or not.
CellScreen Desktop(bool entry_highlighted) {
  CellScreen s;
  s.SetColor(7, 1);
  s.Clear();
  s.SetColor(0, 3);
  s.PrintAt(1, 1, std::string(80, ' '));
  s.PrintAt(1, 2, " Etikett   Datei   Drucken   Definieren   Dienste   Quit");
  s.SetColor(14, 1);
  for (int row = 14; row <= 22; ++row)
    s.PrintAt(row, 10, "│"_cp + std::string(58, ' ') + "│"_cp);
  s.PrintAt(13, 10, "┌"_cp + std::string(58, '\xC4') + "┐"_cp);
  s.PrintAt(23, 10, "└"_cp + std::string(58, '\xC4') + "┘"_cp);
  s.SetColor(15, 1);
  s.PrintAt(16, 25, "DOROREDIDIZ 2.00a  DISKETTENVERWALTUNG");
  s.SetColor(0, 7);
  s.PrintAt(2, 2, "╔"_cp + std::string(kEntryWidth + 2, '\xCD') + "╗"_cp);
  const char* entries[] = {"Eingabe    ", "Suchen     ", "Ändern     ",
                           "Liste      ", "Drucken    ", "Löschen    ",
                           "Zurück     "};
  for (int i = 0; i < 7; ++i) {
    s.SetColor(0, 7);
    s.PrintAt(3 + i, 2, "║ "_cp);
    if (3 + i == kEntryRow && entry_highlighted) s.SetColor(15, 0);
    s.PrintAt(3 + i, kEntryCol, Utf8ToCp437(entries[i]));
    s.SetColor(0, 7);
    s.PrintAt(3 + i, kEntryCol + kEntryWidth, " ║"_cp);
  }
  s.PrintAt(10, 2, "╚"_cp + std::string(kEntryWidth + 2, '\xCD') + "╝"_cp);
  return s;
}

void BM_FullFrame(benchmark::State& state) {
  RenderWholeFrame(state, Desktop(false), WriterOptions{});
  state.SetBytesProcessed(static_cast<std::int64_t>(
      state.iterations() * static_cast<std::int64_t>(state.counters["bytes"])));
}
BENCHMARK(BM_FullFrame);

void BM_OneEntryChanged(benchmark::State& state) {
  const CellScreen screens[2] = {Desktop(false), Desktop(true)};
  FrameWriter writer;
  std::string out;
  writer.Render(screens[0], out);
  std::size_t frames = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    out.clear();
    writer.Render(screens[++frames % 2], out);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = frames ? static_cast<double>(bytes) / frames : 0;
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_OneEntryChanged);

}  // namespace
}  // namespace ddz

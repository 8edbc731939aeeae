// Bytes of a page turn, in the file catalogue (10 entries a page) and in
// the record list of the big label catalogue, as the frame writer sends
// them to a terminal whose terminfo entry is xterm-256color, next to the
// fewest bytes that can turn the page (see FewestBytes). The counters:
// "bytes" the writer's frame, "without_moves" the same writer with absolute
// moves only, "bound" the fewest bytes, "ratio" bytes over bound.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "bench/big_catalogue.h"
#include "bench_machine.h"
#include "catalogue/commands.h"
#include "filecat/commands.h"
#include "filecat/filecat_state.h"
#include "os/cp437.h"
#include "os/terminal/frame_writer.h"
#include "os/terminal/terminfo.h"
#include "ui/screen_primitives.h"

namespace ddz {
namespace {

struct Turn {
  CellScreen before;
  CellScreen after;
};

// Runs a screen headless with the keys after choosing the file: the frame
// shown at the wait for the last key but one, and at the wait for the last.
template <typename Screen>
Turn TurnOf(BenchMachine& rig, std::initializer_list<std::string_view> keys,
            Screen&& screen) {
  std::map<std::size_t, CellScreen> by_keys_left;
  rig.Keys(keys);
  rig.backend().on_present = [&](const CellScreen& shown) {
    by_keys_left[rig.backend().Pending()] = shown;
  };
  screen();
  rig.backend().on_present = nullptr;
  return {by_keys_left[2], by_keys_left[1]};
}

int Digits(int n) { return static_cast<int>(std::to_string(n).size()); }

// The fewest bytes that bring a terminal from one screen to the other with
// the forms xterm offers: every changed cell's glyph in UTF-8; before a cell
// the cursor does not stand on, the shortest of an absolute move, a move
// right, to a column, CR, CR LF or LF, or the unchanged cells in between
// sent again when they need no other colour; each change of colour as an
// SGR with only the parameters that change; the cursor hidden while cells
// are drawn and shown at its place at the end.
std::size_t FewestBytes(const CellScreen& from, const CellScreen& to) {
  std::size_t bytes = 0;
  int row = 0;  // where the cursor stands; 0 unknown
  int col = 0;
  int attr = -1;  // the colour in force
  const auto glyph_bytes = [](const Cell& cell) {
    std::string utf8;
    AppendUtf8(utf8, Cp437Glyph(cell.ch));
    return utf8.size();
  };
  // The cheapest way right along row r from column a to column b.
  const auto along = [&](int r, int a, int b) -> std::size_t {
    if (a == b) return 0;
    std::size_t best = 3 + Digits(b);  // ESC [ n G
    if (b == 1) best = 1;              // CR
    if (b > a) {
      best = std::min<std::size_t>(best, b == a + 1 ? 3 : 3 + Digits(b - a));
      std::size_t gap = 0;
      bool same_colour = true;
      for (int c = a; c < b; ++c) {
        same_colour &= to.At(r, c).attr == attr;
        gap += glyph_bytes(to.At(r, c));
      }
      if (same_colour) best = std::min(best, gap);
    }
    return best;
  };
  const auto move = [&](int r, int c) -> std::size_t {
    if (r == row && c == col) return 0;
    std::size_t best = 4 + Digits(r) + Digits(c);  // ESC [ r ; c H
    if (row == r) best = std::min(best, along(r, col, c));
    if (row != 0 && r == row + 1) {
      best = std::min(best, 2 + along(r, 1, c));
      best = std::min(best, 1 + along(r, col, c));
    }
    return best;
  };
  const auto sgr = [](int from_attr, int to_attr) -> std::size_t {
    std::size_t params = 0;
    std::size_t count = 0;
    if (from_attr < 0 || (from_attr & 0x0F) != (to_attr & 0x0F)) {
      params += 2;
      ++count;
    }
    if (from_attr < 0 || (from_attr & 0x70) != (to_attr & 0x70)) {
      params += 2;
      ++count;
    }
    if (from_attr >= 0 && (from_attr & 0x80) != (to_attr & 0x80)) {
      params += (to_attr & 0x80) ? 1 : 2;
      ++count;
    }
    return 3 + params + (count - 1);
  };
  bool drawing = false;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      const Cell& cell = to.At(r, c);
      if (cell == from.At(r, c)) continue;
      if (!drawing && from.Cursor().visible) bytes += 6;  // ESC [ ? 25 l
      drawing = true;
      bytes += move(r, c);
      if (cell.attr != attr) {
        bytes += sgr(attr, cell.attr);
        attr = cell.attr;
      }
      bytes += glyph_bytes(cell);
      row = r;
      col = c + 1;
      if (c == kScreenCols) row = col = 0;
    }
  }
  if (to.Cursor().visible) {
    bytes += move(to.Cursor().row, to.Cursor().col);
    if (drawing || !from.Cursor().visible) bytes += 6;  // ESC [ ? 25 h
  }
  return bytes;
}

WriterOptions XtermOptions(bool with_moves) {
  const TerminfoFacts facts = ReadTerminfo(-1, "xterm-256color");
  return WriterOptions{
      false,        true,  facts.erase_line,
      facts.repeat, false, with_moves ? facts.moves : CursorMoves{}};
}

std::size_t TurnBytes(const Turn& turn, bool with_moves) {
  FrameWriter writer(XtermOptions(with_moves));
  std::string out;
  writer.Render(turn.before, out);
  out.clear();
  writer.Render(turn.after, out);
  return out.size();
}

void ReportTurn(benchmark::State& state, const Turn& turn) {
  FrameWriter writer(XtermOptions(true));
  std::string out;
  for (auto _ : state) {
    writer.Invalidate();
    out.clear();
    writer.Render(turn.before, out);
    out.clear();
    writer.Render(turn.after, out);
    benchmark::DoNotOptimize(out.data());
  }
  const double bound =
      static_cast<double>(FewestBytes(turn.before, turn.after));
  state.counters["bytes"] = static_cast<double>(out.size());
  state.counters["without_moves"] = static_cast<double>(TurnBytes(turn, false));
  state.counters["bound"] = bound;
  state.counters["ratio"] = static_cast<double>(out.size()) / bound;
}

void BM_FileCataloguePageTurn(benchmark::State& state) {
  BenchMachine rig("pageturn");
  {
    std::ofstream kat(rig.dir() / "TEST.KAT", std::ios::binary);
    for (int k = 1; k <= 25; ++k) {
      std::string disk = "DISK" + std::to_string(k % 7);
      std::string name = "DATEI" + std::to_string(k);
      disk.resize(8, ' ');
      name.resize(8, ' ');
      const std::string size = std::to_string(1000 * k + 17 * k * k);
      kat << disk << "/" << name << " TXT" << std::string(9 - size.size(), ' ')
          << size << "  01.02.93  12:00\r\n";
    }
  }
  FileCatalogueState catalogue;
  const Turn turn = TurnOf(rig, {"CR", "DOWN", "ESC"},
                           [&] { ShowFileCatalogue(rig.s(), catalogue); });
  ReportTurn(state, turn);
}
BENCHMARK(BM_FileCataloguePageTurn);

void BM_RecordListPageTurn(benchmark::State& state) {
  BenchMachine rig("pageturn");
  SaveRestoreScreen(rig.s(), 1);
  {
    std::ofstream ett(rig.dir() / "GROSS.ETT", std::ios::binary);
    ett << BigCatalogue(100);
  }
  const Turn turn =
      TurnOf(rig, {"CR", "DOWN", "ESC"}, [&] { RecordList(rig.s()); });
  ReportTurn(state, turn);
}
BENCHMARK(BM_RecordListPageTurn);

}  // namespace
}  // namespace ddz

// Measuring whole frames of the frame writer.
#ifndef DDZ_BENCH_FRAME_BENCH_UTIL_H_
#define DDZ_BENCH_FRAME_BENCH_UTIL_H_

#include <benchmark/benchmark.h>

#include <string>

#include "os/cell_screen.h"
#include "os/terminal/frame_writer.h"

namespace ddz {

// Renders the screen as a first frame, over and over; the counter "bytes"
// is the size of one such frame.
inline void RenderWholeFrame(benchmark::State& state, const CellScreen& screen,
                             WriterOptions options) {
  FrameWriter writer(options);
  std::string out;
  for (auto _ : state) {
    out.clear();
    writer.Invalidate();
    writer.Render(screen, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

}  // namespace ddz

#endif  // DDZ_BENCH_FRAME_BENCH_UTIL_H_

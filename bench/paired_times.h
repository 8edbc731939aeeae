// Timing the program and its peer side by side: each iteration runs both,
// and the medians and their ratio are reported as the counters
// "program_ms", "peer_ms" and "ratio" (program over peer).
#ifndef DDZ_BENCH_PAIRED_TIMES_H_
#define DDZ_BENCH_PAIRED_TIMES_H_

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace ddz {

class PairedTimes {
 public:
  template <typename F>
  void Program(F&& run) {
    program_.push_back(Time(run));
  }
  template <typename F>
  void Peer(F&& run) {
    peer_.push_back(Time(run));
  }
  void Report(benchmark::State& state) {
    const double program = Median(program_);
    const double peer = Median(peer_);
    state.counters["program_ms"] = program;
    state.counters["peer_ms"] = peer;
    state.counters["ratio"] = peer > 0 ? program / peer : 0;
  }

 private:
  template <typename F>
  static double Time(F& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now() - start)
        .count();
  }
  static double Median(std::vector<double> times) {
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

  std::vector<double> program_;
  std::vector<double> peer_;
};

}  // namespace ddz

#endif  // DDZ_BENCH_PAIRED_TIMES_H_

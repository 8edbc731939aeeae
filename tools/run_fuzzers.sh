#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz/) and runs each on
# its seed corpus for as long as asked, all at once.
#
#   tools/run_fuzzers.sh [SECONDS] [TARGET...]
#
# SECONDS is each target's budget (default 30). New inputs go to a corpus
# of the run in build-fuzz/corpus/TARGET (fuzz/corpus/ in the repository is
# only read); a crash, a leak, undefined behaviour or an input slower than
# 10 seconds is kept as build-fuzz/artifacts/TARGET-* and the script exits
# with 1, naming it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
shift || true
build="$here/build-fuzz"

if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  CXX=clang++ cmake -S "$here" -B "$build" -G Ninja \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDDZ_FUZZ=ON -DDDZ_TESTS=OFF \
      -DDDZ_BENCH=OFF "${launcher[@]}" >/dev/null
fi
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  mapfile -t targets < <(cd "$here/fuzz/corpus" && ls)
fi
cmake --build "$build" --target "${targets[@]}" >/dev/null

mkdir -p "$build/artifacts"
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$build/artifacts/$target-" \
      "$build/corpus/$target" "$here/fuzz/corpus/$target" \
      >"$build/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$build/$target.log")
    echo "run_fuzzers.sh: $target: nothing found in ${runs:-?} inputs"
  else
    failed=1
    echo "run_fuzzers.sh: $target FAILED; see $build/$target.log:" >&2
    grep -E 'ERROR|SUMMARY|Test unit written' "$build/$target.log" >&2 || true
  fi
done
exit "$failed"

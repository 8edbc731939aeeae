#!/usr/bin/env bash
# Builds the program (release, incrementally) and starts it in DIR (default work/).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="${1:-$here/work}"
if [ ! -f "$here/build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DDDZ_TESTS=OFF -DDDZ_BENCH=OFF >/dev/null
fi
cmake --build "$here/build" --target dororedidiz >/dev/null
mkdir -p "$dir"
cd "$dir"
exec "$here/build/dororedidiz"

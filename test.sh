#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ ! -f "$here/build-test/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$here/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DDDZ_SANITIZE=ON
fi
cmake --build "$here/build-test" -j "$(nproc)"
cd "$here/build-test"
ctest --output-on-failure -j "$(nproc)" "$@"

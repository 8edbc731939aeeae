#!/usr/bin/env bash
# Builds the test suite with AddressSanitizer and UndefinedBehaviorSanitizer and runs it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The diskette-image tests need mtools; a fresh machine of this project
# (running as root) gets it here, anywhere else those tests say they were
# skipped and why.
if ! command -v mformat >/dev/null 2>&1 && [ "$(id -u)" = 0 ] &&
   command -v apt-get >/dev/null 2>&1; then
  echo "test.sh: installing mtools for the diskette-image tests"
  apt-get install -y mtools >/dev/null ||
    { apt-get update >/dev/null && apt-get install -y mtools >/dev/null; } ||
    echo "test.sh: mtools could not be installed; the image tests are skipped"
fi
# The print preview's label sheets (--sheet) read the gLabels templates of
# glabels-data at run time; the tests carry a template file of their own.
if [ ! -d /usr/share/libglabels-3.0/templates ] && [ "$(id -u)" = 0 ] &&
   command -v apt-get >/dev/null 2>&1; then
  echo "test.sh: installing glabels-data for the label sheets"
  apt-get install -y glabels-data >/dev/null ||
    { apt-get update >/dev/null && apt-get install -y glabels-data >/dev/null; } ||
    echo "test.sh: glabels-data could not be installed"
fi
if [ ! -f "$here/build-test/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$here/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DDDZ_SANITIZE=ON
fi
cmake --build "$here/build-test" -j "$(nproc)"
cd "$here/build-test"
ctest --output-on-failure -j "$(nproc)" "$@"

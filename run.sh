#!/usr/bin/env bash
# Builds the program (release, incrementally) and starts it.
#
#   ./run.sh [DIR] [OPTION...]
#
# DIR is the working directory (default work/ beside this script). When the
# default work/ does not exist yet, it is created with the demo data: sample
# catalogues and two sample diskettes work/A and work/B. An existing
# directory, and any DIR given, is used as it is. Drives A: and B: point at
# DIR/A and DIR/B when those exist and DOROREDIDIZ_DRIVE_A/_B are not set;
# printouts go to the print preview, as page images in DIR/Ausdruck, when it
# is built and DOROREDIDIZ_PRINTER is not set.
# Options (--help, --version, --demo) go to the program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$here/work"
default_dir=1
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  dir="$1"
  default_dir=0
  shift
fi

build="$here/build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "run.sh: das Programm wird gebaut (beim ersten Mal etwa eine Minute)"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DDDZ_TESTS=OFF -DDDZ_BENCH=OFF >/dev/null
fi
# Everything "cmake --install build" installs (the program, the print
# preview, the demo set), showing the build's progress. CMake checks the
# source globs on every build, so a dry run always finds work (and shows
# none of the real work behind it); the build itself runs, and of a build
# that is up to date, which prints only that check and ninja's "no work to
# do", nothing is shown.
cmake --build "$build" |
  { grep -v -e 'Re-checking globbed directories' \
            -e '^ninja: no work to do' || true; }

# With --demo the program sets up the demo itself, in a directory that has
# none of its names yet.
make_demo="$default_dir"
for option in "$@"; do
  case "$option" in
    --help|-h|--version|-V) exec "$build/dororedidiz" "$@" ;;
    --demo) make_demo=0 ;;
  esac
done

if [ "$make_demo" = 1 ] && [ ! -e "$dir" ]; then
  if command -v python3 >/dev/null; then
    # Made beside its place and moved there whole: a demo that fails half-way
    # leaves no work/ that the next run would take for the user's own.
    partial="$dir.partial.$$"
    rm -rf "$partial"
    mkdir -p "$partial"
    if ! python3 "$here/tools/make_demo.py" "$partial"; then
      rm -rf "$partial"
      echo "run.sh: Beispieldaten in $dir konnten nicht angelegt werden" >&2
      exit 1
    fi
    mv "$partial" "$dir"
    echo "run.sh: $dir mit Beispieldaten angelegt"
  else
    mkdir -p "$dir"
    echo "run.sh: $dir angelegt (ohne Beispieldaten: python3 fehlt)"
  fi
fi
mkdir -p "$dir"
cd "$dir"

# What run.sh has set is said in one line.
settings=()
drives=""
for letter in A B; do
  variable="DOROREDIDIZ_DRIVE_$letter"
  if [ -z "${!variable:-}" ] && [ -d "$PWD/$letter" ]; then
    export "$variable=$PWD/$letter"
    drives="$drives $letter:=$PWD/$letter"
  fi
done
if [ -n "$drives" ]; then
  settings+=("Laufwerke${drives}")
fi
# The print preview as the printer: every printout becomes page images
# (page-001.png, ...) that any image viewer shows.
preview="$build/preview/dororedidiz-preview"
if [ -z "${DOROREDIDIZ_PRINTER:-}" ] && [ -x "$preview" ]; then
  quoted() { printf "'%s'" "${1//\'/\'\\\'\'}"; }
  export DOROREDIDIZ_PRINTER="|$(quoted "$preview") -o $(quoted "$PWD/Ausdruck")"
  settings+=("Ausdrucke als Seitenbilder in $PWD/Ausdruck/")
fi
if [ "${#settings[@]}" -gt 0 ]; then
  line="${settings[0]}"
  for setting in "${settings[@]:1}"; do line="$line; $setting"; done
  echo "run.sh: $line"
fi
exec "$build/dororedidiz" "$@"

#!/usr/bin/env python3
"""Checks the include lines of the sources against the program's layers.

    check_layers.py [ROOT]

The layers, from the bottom: os/ (the platform), ui/ (the toolkit and what
the subsystems share), the subsystems catalogue/, filecat/, labels/ and
utilities/ (which never include each other), collection/ (the command-line
commands that work across the subsystems' catalogues) and app/ on top. A folder may
include its own headers and those of the layers below it. os/testing/ holds
the test doubles: only tests and benchmarks include it. Above os/ no source
includes a host header (the platform layer is the only way to the host).

Prints every offending line and exits 1 when there is one.
"""

import pathlib
import re
import sys

SUBSYSTEMS = {"catalogue", "filecat", "labels", "utilities"}
# What each layer may include, besides itself.
ALLOWED = {
    "os": {"os"},
    "ui": {"os", "ui"},
    "collection": {"os", "ui", "collection"} | SUBSYSTEMS,
    "app": {"os", "ui", "collection", "app"} | SUBSYSTEMS,
    "preview": {"os", "preview"},
}
for subsystem in SUBSYSTEMS:
    ALLOWED[subsystem] = {"os", "ui", subsystem}
# Tests, benchmarks and fuzz targets see everything.
UNCHECKED = {"tests", "bench", "fuzz"}

HOST_HEADER = re.compile(r"^(filesystem|unistd\.h|fcntl\.h|termios\.h|sys/.*)$")
ABOVE_OS = {"ui", "collection", "app"} | SUBSYSTEMS
# Sources above os/ that still need a host header, each with its reason.
HOST_HEADER_ALLOWED = {
    # The program's entry point builds the machine from the host's
    # working directory.
    "app/main.cc": {"filesystem"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The layer of a source (os/testing is a layer of its own)."""
    parts = path.parts
    if parts[:2] == ("os", "testing"):
        return "os/testing"
    return parts[0]


def check(root):
    problems = []
    sources = sorted(
        p for p in root.rglob("*")
        if p.suffix in {".cc", ".h"} and p.is_file()
        and not any(part.startswith("build") or part.startswith(".")
                    for part in p.relative_to(root).parts))
    for source in sources:
        rel = source.relative_to(root)
        layer = layer_of(rel)
        if layer in UNCHECKED:
            continue
        for number, line in enumerate(
                source.read_text(encoding="utf-8", errors="replace")
                .splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, header = match.groups()
            where = f"{rel}:{number}: {line.strip()}"
            if kind == "<":
                if (layer in ABOVE_OS and HOST_HEADER.match(header)
                        and header not in HOST_HEADER_ALLOWED.get(
                            rel.as_posix(), set())):
                    problems.append(f"{where}: host header above os/")
                continue
            target = layer_of(pathlib.PurePosixPath(header))
            if target == layer:
                continue
            if target == "os/testing":
                problems.append(f"{where}: test doubles outside tests")
            elif layer == "os/testing":
                if target != "os":
                    problems.append(f"{where}: os/testing may use only os/")
            elif target not in ALLOWED.get(layer, set()):
                problems.append(f"{where}: {layer}/ may not include {target}/")
    return problems


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else ".").resolve()
    problems = check(root)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_layers: {len(problems)} include(s) against the layers")
        return 1
    print("check_layers: every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

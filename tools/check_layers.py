#!/usr/bin/env python3
"""Checks the include lines of the sources against the program's layers.

    check_layers.py [ROOT]

The layers, from the bottom: os/ (the platform), records/ (the label
catalogue's record and file, which several subsystems read), ui/ (the
toolkit and the screens the subsystems share), the subsystems catalogue/,
filecat/, labels/ and
utilities/ (which never include each other), collection/ (the command-line
commands that work across the subsystems' catalogues) and app/ on top. A folder may
include its own headers and those of the layers below it. os/testing/ holds
the test doubles: only tests and benchmarks include it. Above os/ no source
includes a host header, and no header speaks of host types such as
std::filesystem (the platform layer is the only way to the host).

Inside os/ the parts have an order too: the base (texts, errors, cells,
input events, the clock and backend interfaces) includes nothing else of
os/; the terminal and the process seam (outside programs started) only the
base; files and drives (which need each other: a drive may be a diskette
image) the base, and drives the process seam too (mtools); the printer
channel the base, files (a capture file is written through the file seam)
and the process seam (a print command); the
directory listing and the demo set-up those; and the machine, the console,
the command interpreter and the formatter it runs at the top anything below
them.

Prints every offending line and exits 1 when there is one.
"""

import pathlib
import re
import sys

SUBSYSTEMS = {"catalogue", "filecat", "labels", "utilities"}
# What each layer may include, besides itself.
ALLOWED = {
    "os": {"os"},
    "records": {"os", "records"},
    "ui": {"os", "records", "ui"},
    "collection": {"os", "records", "ui", "collection"} | SUBSYSTEMS,
    "app": {"os", "records", "ui", "collection", "app"} | SUBSYSTEMS,
    "preview": {"os", "preview"},
}
for subsystem in SUBSYSTEMS:
    ALLOWED[subsystem] = {"os", "records", "ui", subsystem}

# The parts of os/, each with the parts it may include besides itself. A
# source of os/'s own folder belongs to the part its name is listed under.
OS_TOP_FILES = {"machine", "console", "command_interpreter", "image_formatter"}
OS_STORAGE_FILES = {"dir_listing", "demo_setup"}
OS_PARTS_ALLOWED = {
    "os/base": set(),
    "os/terminal": {"os/base"},
    "os/process": {"os/base"},
    "os/printer": {"os/base", "os/files", "os/process"},
    "os/files": {"os/base", "os/drives"},
    "os/drives": {"os/base", "os/files", "os/process"},
    "os/storage": {"os/base", "os/files", "os/drives", "os/process"},
    "os/top": {"os/base", "os/terminal", "os/printer", "os/files",
               "os/drives", "os/process", "os/storage"},
}
# Tests, benchmarks and fuzz targets see everything; so do the preview's
# tests (preview/tests), which are tests of their own folder.
UNCHECKED = {"tests", "bench", "fuzz"}

HOST_HEADER = re.compile(r"^(filesystem|unistd\.h|fcntl\.h|termios\.h|sys/.*)$")
ABOVE_OS = {"records", "ui", "collection", "app"} | SUBSYSTEMS
# A header above os/ that names a host type hands the host to its users.
HOST_TYPE = re.compile(r"std::filesystem|\bfs::|\bstruct stat\b|\bpid_t\b")
# Headers above os/ that still speak of host paths, each with its reason.
HOST_TYPE_ALLOWED = {
    # The command-line commands take the directories and diskette images
    # the user names on the command line.
    "app/collection_run.h",
    "collection/catalogue_files.h",
    "collection/read_in_sources.h",
}
# Sources above os/ that still need a host header, each with its reason.
HOST_HEADER_ALLOWED = {
    # The program's entry point builds the machine from the host's
    # working directory.
    "app/main.cc": {"filesystem"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def os_part_of(path):
    """The part of os/ a source or header belongs to."""
    parts = path.parts
    if len(parts) > 2:
        return "os/" + parts[1]
    stem = pathlib.PurePosixPath(parts[-1]).stem
    if stem in OS_TOP_FILES:
        return "os/top"
    if stem in OS_STORAGE_FILES:
        return "os/storage"
    return "os/base"


def layer_of(path):
    """The layer of a source (os/testing is a layer of its own)."""
    parts = path.parts
    if parts[:2] == ("os", "testing"):
        return "os/testing"
    if parts[:2] == ("preview", "tests"):
        return "tests"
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
        text = source.read_text(encoding="utf-8", errors="replace")
        if (layer in ABOVE_OS and source.suffix == ".h"
                and rel.as_posix() not in HOST_TYPE_ALLOWED):
            for number, line in enumerate(text.splitlines(), 1):
                if HOST_TYPE.search(line.split("//")[0]):
                    problems.append(f"{rel}:{number}: {line.strip()}: "
                                    "host type in a header above os/")
        for number, line in enumerate(text.splitlines(), 1):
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
            if target == layer == "os":
                part = os_part_of(rel)
                target_part = os_part_of(pathlib.PurePosixPath(header))
                if (target_part != part and target_part
                        not in OS_PARTS_ALLOWED[part]):
                    problems.append(
                        f"{where}: {part} may not include {target_part}")
                continue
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

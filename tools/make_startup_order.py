#!/usr/bin/env python3
"""Writes app/startup_order.txt: the functions the program runs from its
start to the main menu, one symbol a line.

The program's link places these functions side by side at the front of its
code (the linker's symbol ordering file), so that the start touches a few
hundred kilobytes of code instead of pages spread over all of it: the kernel
maps each touched piece of code together with its neighbours (fault-around),
and every one of those pages counts in the program's memory.

    tools/make_startup_order.py BUILD_DIR

BUILD_DIR holds a Release build of the program (build-rel, say). The program
runs under valgrind's callgrind on a pseudo terminal, in an empty directory,
in the demo set and once more in the first directory (where the first run,
killed at the main menu, left its label work files, as a crash would), is
brought to the main menu by a key each time, and the functions it ran are
written in name order, so that the file changes only where the start does.
Run it again when the start changes; a name that no longer exists is skipped
by the linker, so a stale list costs memory, never correctness. Needs
valgrind.
"""

import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "..", "app", "startup_order.txt")


def read_until_quiet(fd, quiet_s, answered):
    """Reads the program's output until it is quiet for quiet_s seconds,
    answering the device attributes question as a terminal does."""
    got = b""
    while True:
        ready, _, _ = select.select([fd], [], [], quiet_s)
        if not ready:
            return got, answered
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return got, answered
        if not chunk:
            return got, answered
        got += chunk
        if not answered and b"\x1b[c" in got:
            os.write(fd, b"\x1b[?62;22c")
            answered = True


def functions_to_main_menu(binary, directory):
    """The symbols of binary that ran from its start to the main menu."""
    for name in os.listdir(directory):
        if name.startswith("callgrind.out"):
            os.remove(os.path.join(directory, name))
    profile = os.path.join(directory, "callgrind.out")
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(directory)
        os.environ["TERM"] = "xterm-256color"
        os.execvp("valgrind", ["valgrind", "--tool=callgrind", "--demangle=no",
                               "--callgrind-out-file=" + profile, binary])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    _, answered = read_until_quiet(fd, 3, False)
    os.write(fd, b"x")  # the key that leaves the title screen
    read_until_quiet(fd, 3, answered)
    subprocess.run(["callgrind_control", "--dump", str(pid)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    dumps = []
    for _ in range(100):
        dumps = [name for name in os.listdir(directory)
                 if name.startswith("callgrind.out.")]
        if dumps:
            break
        time.sleep(0.1)
    time.sleep(0.5)  # the dump is complete once written
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    os.close(fd)
    if not dumps:
        sys.exit("make_startup_order: callgrind wrote no profile")
    return ran_in(os.path.join(directory, dumps[0]), binary)


def ran_in(profile, binary):
    """The functions of binary with costs in a callgrind profile. Names and
    objects are given once in full and then by number: "fn=(12) name"."""
    objects, names, ran = {}, {}, set()
    current_object = None
    entry = re.compile(r"^(ob|fn|cob|cfn)=\((\d+)\)(?: (.*))?$")
    with open(profile, errors="replace") as lines:
        for line in lines:
            match = entry.match(line.rstrip("\n"))
            if not match:
                continue
            kind, number, name = match.groups()
            table = objects if kind in ("ob", "cob") else names
            if name:
                table[number] = name
            if kind == "ob":
                current_object = objects[number]
            elif kind == "fn" and current_object and os.path.realpath(
                    current_object) == binary:
                # "'2" marks a second level of recursion, not another symbol.
                symbol = names[number].split("'")[0]
                # "0x..." is code without a symbol, "(below main)" the C
                # library's start.
                if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_.$]*", symbol):
                    ran.add(symbol)
    return ran


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = os.path.realpath(os.path.join(sys.argv[1], "dororedidiz"))
    ran = set()
    with tempfile.TemporaryDirectory(prefix="ddz-order-") as top:
        empty = os.path.join(top, "empty")
        demo = os.path.join(top, "demo")
        os.makedirs(empty)
        os.makedirs(demo)
        subprocess.run([binary, "--demo"], cwd=demo, check=True,
                       stdout=subprocess.DEVNULL)
        for directory in (empty, demo, empty):
            here = functions_to_main_menu(binary, directory)
            print(f"make_startup_order: {len(here)} functions in {directory}")
            ran |= here
    with open(OUTPUT, "w") as out:
        out.write("".join(symbol + "\n" for symbol in sorted(ran)))
    print(f"make_startup_order: {len(ran)} functions in {OUTPUT}")


if __name__ == "__main__":
    if shutil.which("valgrind") is None:
        sys.exit("make_startup_order: valgrind is needed")
    main()

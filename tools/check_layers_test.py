#!/usr/bin/env python3
"""Tests of check_layers.py on small trees of sources."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_layers  # noqa: E402


class CheckLayersTest(unittest.TestCase):
    def problems(self, files):
        with tempfile.TemporaryDirectory() as root:
            for name, text in files.items():
                path = pathlib.Path(root) / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text)
            return check_layers.check(pathlib.Path(root))

    def test_includes_down_the_layers_pass(self):
        self.assertEqual(self.problems({
            "app/a.cc": '#include "catalogue/c.h"\n#include "ui/u.h"\n'
                        '#include "collection/k.h"\n',
            "collection/k.h": '#include "filecat/f.h"\n#include "ui/u.h"\n',
            "catalogue/c.h": '#include "ui/u.h"\n#include "os/o.h"\n',
            "ui/u.h": '#include "os/files/f.h"\n#include <string>\n',
            "os/o.h": '#include <filesystem>\n#include <unistd.h>\n',
            "tests/t.cc": '#include "os/testing/headless.h"\n',
            "preview/tests/p_test.cc": '#include "support/fault_loop.h"\n',
        }), [])

    def test_includes_against_the_layers_fail(self):
        cases = {
            "ui/u.cc": '#include "app/menus.h"\n',
            "os/o.cc": '#include "ui/input.h"\n',
            "catalogue/c.cc": '#include "filecat/f.h"\n',
            "labels/l.cc": '#include "app/commands.h"\n',
            "filecat/f.cc": '#include "collection/csv.h"\n',
            "collection/k.cc": '#include "app/command_line.h"\n',
            "app/a.cc": '#include "os/testing/headless.h"\n',
            "os/printer/p.cc": '#include "os/testing/captured_printer.h"\n',
        }
        for name, text in cases.items():
            with self.subTest(name=name):
                self.assertEqual(len(self.problems({name: text})), 1)

    def test_parts_of_os_keep_their_order(self):
        self.assertEqual(self.problems({
            "os/machine.h": '#include "os/files/dos_files.h"\n'
                            '#include "os/printer/printer_port.h"\n',
            "os/files/dos_files.cc": '#include "os/drives/image_drive.h"\n'
                                     '#include "os/cp437.h"\n',
            "os/drives/image_drive.h": '#include "os/files/host_fs.h"\n',
            "os/dir_listing.h": '#include "os/files/dos_files.h"\n',
            "os/terminal/t.cc": '#include "os/cell_screen.h"\n',
            "os/printer/p.cc": '#include "os/files/host_fs.h"\n'
                               '#include "os/process/process.h"\n',
            "os/drives/mtools.h": '#include "os/process/process.h"\n',
            "os/process/process.cc": '#include "os/runtime_error.h"\n',
        }), [])
        cases = {
            "os/cp437.cc": '#include "os/files/dos_names.h"\n',
            "os/terminal/t.cc": '#include "os/printer/printer_port.h"\n',
            "os/printer/p.cc": '#include "os/machine.h"\n',
            "os/printer/q.cc": '#include "os/drives/image_drive.h"\n',
            "preview/p.cc": '#include "support/fault_loop.h"\n',
            "os/drives/d.cc": '#include "os/console.h"\n',
            "os/files/f.cc": '#include "os/dir_listing.h"\n',
            "os/process/p.cc": '#include "os/files/host_fs.h"\n',
            "os/process/q.cc": '#include "os/printer/printer_port.h"\n',
        }
        for name, text in cases.items():
            with self.subTest(name=name):
                self.assertEqual(len(self.problems({name: text})), 1)

    def test_host_types_in_headers_above_os_fail(self):
        for name, text in {
            "ui/u.h": "void F(const std::filesystem::path& p);\n",
            "records/r.h": "fs::path Where();\n",
            "labels/l.h": "int Size(struct stat* s);\n",
        }.items():
            with self.subTest(name=name):
                self.assertEqual(len(self.problems({name: text})), 1)
        # In a source, or in a comment of a header, it is no host type.
        self.assertEqual(self.problems({
            "ui/u.cc": "namespace fs = std::filesystem;\n",
            "ui/u.h": "// not a std::filesystem::path\n",
        }), [])

    def test_host_headers_above_os_fail(self):
        for header in ("filesystem", "unistd.h", "fcntl.h", "sys/stat.h",
                       "termios.h"):
            with self.subTest(header=header):
                for layer in ("ui", "collection"):
                    found = self.problems(
                        {f"{layer}/x.cc": f"#include <{header}>\n"})
                    self.assertEqual(len(found), 1)
                    self.assertIn("host header", found[0])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/TARGET/.

    make_fuzz_seeds.py [OUT]

Seeds are small, valid inputs of each parser: a start from which libFuzzer
mutates. They are made here from the demo set and the help file, so that
each byte of them can be read in the repository.
"""

import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent


def demo_files():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, str(ROOT / "tools" / "make_demo.py"),
                        tmp], check=True, stdout=subprocess.DEVNULL)
        out = {}
        for name in ("Demo.KAT", "Testrun.ETT", "Spiele.ETT", "PRNST.INI"):
            out[name] = (pathlib.Path(tmp) / name).read_bytes()
        return out


MDIR = (" Volume in drive : is WORD55\n"
        " Volume Serial Number is 784C-6F1F\n"
        "Directory for ::/SUB\n\n"
        "readme   txt         5 2026-12-23  19:27\n"
        "EINLAN~1 TEX         1 1994-03-15   9:05  Ein langer Name.text\n"
        "SUB          <DIR>     1994-03-15   9:05\n"
        "        3 files                   6 bytes\n"
        "                          1 406 976 bytes free\n\n").encode()

# Label-definition files as start-up writes them for the built-in label:
# a 36-byte size record, then content and print-default lines.
SIZE_RECORD = b"Standart1           " + bytes(16)
CONTENT = (b"Standart1/*Programm-Name*\r\nStandart1/*Version*\r\n"
           b"Standart1/\r\nStandart1/Kommentar: *Kommentar  1*\r\n")
DEFAULTS = b"Standart1/Testrun\r\nStandart1/1\r\nStandart1/Fett$\r\n"


def provider_strings(*parts):
    """Byte strings as FuzzedDataProvider's ConsumeRandomLengthString reads
    them one after another: a backslash doubled, and each string ended by a
    backslash and another byte."""
    out = b""
    for part in parts[:-1]:
        out += part.replace(b"\\", b"\\\\") + b"\\n"
    return out + parts[-1]


def program_seed(file_index, content, keys):
    """The whole-program target's input: the data file's content from the
    front, then the keys and last the choice of file, both taken from the
    back."""
    return (content.replace(b"\\", b"\\\\") + b"\\n" + bytes(reversed(keys))
            + bytes([file_index]))


# Key bytes of the program target: the index of a named key, or a character.
ESC, CR, UP, DOWN, F1, F2, F6, F10 = 0, 1, 2, 3, 15, 16, 20, 24


def seeds():
    demo = demo_files()
    help_lines = (ROOT / "data" / "HILFED.ata").read_bytes().split(b"\r\n")
    return {
        "mdir_listing_fuzz": {
            "listing": MDIR,
            "empty": MDIR.replace(b"readme", b"No files\n#"),
            "error": b'File "::X.TXT" not found\n',
        },
        "input_decoder_fuzz": {
            "keys": b"\x03\x1b[A\x1b[B\x1bOP\x1b[15~x\xc3\xa4\r\x1b",
            "mouse": b"\x05\x1b[<0;10;5M\x1b[<0;10;5m\x1b[M !!\x1b[M#!!",
            "alt": b"\x01\x1bq\x1b\x1b[1;5H",
        },
        "escp_reader_fuzz": {
            "label": (b"\x1b@\x1bx1\x1b4\xc9\xcd\xcd\xbb\r\n\x0eBreit\x14"
                      b"\r\n\x1bEFett\x1bF\x1bw1Hoch\x1bw0\r\n\x0f"
                      b"schmal\x12\x1bD\x05\x00\tTab\x0c"),
            "styles": b"\x1b!\x38x\x1bq\x03y\x1b-\x01z\x1cV\x01h\x1bM\r\n",
        },
        "file_catalogue_fuzz": {
            "name": b"WORD\n" + demo["Demo.KAT"],
            "size": b">4000\n" + demo["Demo.KAT"],
        },
        "label_definitions_fuzz": {
            "builtin": provider_strings(SIZE_RECORD, CONTENT, DEFAULTS),
        },
        "label_catalogue_fuzz": {
            "testrun": b"*Programm-Name* *Disk-Typ* *Kommentar  1*\n"
                       + demo["Testrun.ETT"][:3 * 187],
        },
        "help_file_fuzz": {
            "main": b"Haupt\n" + b"\r\n".join(help_lines[:30]),
        },
        "printer_ini_fuzz": {
            "epson": demo["PRNST.INI"],
            "two": b"NEC P6\r\n" + demo["PRNST.INI"],
        },
        "csv_import_fuzz": {
            "labels": (b"WORD*.EXE\nDiskNr,ProgrammName,Kommentar2\r\n"
                       b"1,Word,\"FORMAT, XCOPY\"\r\n2,\"12\"\" Disk\",\r\n"),
            "bad": b"*.BAS\nDiskNr,Foo\r\n,\"offen\r\n",
        },
        "program_fuzz": {
            # The title, Etikett menu, the record list of Testrun.
            "records": program_seed(
                0, demo["Testrun.ETT"][:4 * 187],
                [CR, ord("E"), CR, CR, DOWN, DOWN, ESC, ESC]),
            # Disk/Datei, show the file catalogue.
            "filecat": program_seed(
                2, demo["Demo.KAT"], [CR, ord("S"), DOWN, CR, CR, DOWN, ESC]),
            # Drucken, Etiketten, print one and all.
            "print": program_seed(
                3, demo["PRNST.INI"], [CR, ord("A"), CR, CR, F2, CR, F6, ESC]),
            # Help and quit.
            "quit": program_seed(0, b"", [CR, F1, CR, ord("Q"), ord("J")]),
        },
    }


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else (
        ROOT / "fuzz" / "corpus")
    for target, files in seeds().items():
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in files.items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the demo working directory of DOROREDIDIZ into DIR.

    make_demo.py DIR

DIR receives two label catalogues ("Testrun.ETT", the one the built-in label
merges, and "Spiele.ETT"), two sample diskettes as the directories A/ and B/
(small files with 8.3 names, a subdirectory, dates of the late 1980s) and the
file catalogue "Demo.KAT" read in from them, entry for entry as the program's
own read-in writes it, and the installed printer "PRNST.INI" (an Epson, so
that labels print at once). Every byte is made here: the program's formats are
CP437 text with CR LF lines and 187-byte label records.

DIR may exist; files of the demo already in it are replaced.
"""

import os
import sys
import time

ENCODING = "cp437"
CRLF = b"\r\n"

# The label record: twelve blank-filled text fields and five spare bytes
# that a newly written record holds as zeros.
LABEL_FIELDS = [  # (name, width)
    ("DiskNr", 5),
    ("DiskBox", 3),
    ("ProgrammName", 15),
    ("Version", 6),
    ("DiskName", 15),
    ("Kategorie", 15),
    ("DiskGesamt", 3),
    ("DiskXvonY", 3),
    ("DiskTyp", 2),
    ("Kommentar1", 15),
    ("Kommentar2", 50),
    ("Kommentar3", 50),
]
LABEL_RECORD_LENGTH = 187

# DiskTyp: 1 = 360 KB, 2 = 1,2 MB, 3 = 720 KB, 4 = 1,44 MB.
TESTRUN = [
    ("1", "1", "MS-DOS", "3.30", "Startdiskette", "Betriebssystem", "2", "1",
     "1", "Original", "Systemdiskette mit COMMAND.COM", "Schreibschutz drauf lassen!"),
    ("2", "1", "MS-DOS", "3.30", "Ergänzungen", "Betriebssystem", "2", "2",
     "1", "Original", "Hilfsprogramme: FORMAT, XCOPY, MODE", ""),
    ("3", "1", "Word", "5.0", "Programm", "Textverarbeitung", "3", "1",
     "2", "Lizenz 0815", "Microsoft Word mit Maustreiber", "Seriennummer im Handbuch"),
    ("4", "1", "Word", "5.0", "Druckertreiber", "Textverarbeitung", "3", "2",
     "2", "Lizenz 0815", "Treiber für Epson, NEC und IBM-Drucker", ""),
    ("5", "1", "Word", "5.0", "Rechtschreibung", "Textverarbeitung", "3", "3",
     "2", "Lizenz 0815", "Deutsches Wörterbuch und Trennhilfe", ""),
    ("6", "2", "Turbo Pascal", "5.5", "Compiler", "Programmierung", "1", "1",
     "3", "Sicherung", "Turbo Pascal mit Units und Beispielen", "Übungsaufgaben im Ordner ÜBUNG"),
    ("7", "2", "dBASE", "IV", "Installation", "Datenbank", "2", "1",
     "4", "Firma", "Kundenkartei und Rechnungen", "Jährliche Sicherung am 31.12."),
    ("8", "2", "dBASE", "IV", "Daten", "Datenbank", "2", "2",
     "4", "Firma", "Adressen der Außendienstler", "Nicht weitergeben"),
    ("9", "3", "Lotus 1-2-3", "2.01", "Programm", "Tabellen", "1", "1",
     "1", "Buchhaltung", "Haushaltsbuch 1988 und 1989", ""),
    ("10", "3", "Norton Util.", "4.5", "Werkzeuge", "Hilfsprogramme", "1", "1",
     "3", "Notfall", "Gelöschte Dateien zurückholen mit UNERASE", ""),
    ("11", "3", "PC Tools", "5.5", "Deluxe", "Hilfsprogramme", "1", "1",
     "4", "", "Festplatte optimieren, Backup, Desktop", ""),
    ("12", "4", "GW-BASIC", "3.23", "Interpreter", "Programmierung", "1", "1",
     "1", "Schule", "Kleine Spiele und Übungen aus der AG", "Größte Sammlung: MÄRCHEN.BAS"),
]

SPIELE = [
    ("1", "5", "Pirates!", "1.0", "Spiel", "Simulation", "1", "1",
     "1", "Kopierschutz", "Handbuch als Code-Rad nötig", ""),
    ("2", "5", "Larry", "1.0", "Spiel", "Adventure", "2", "1",
     "3", "Ab 18", "Leisure Suit Larry im Land der Lounge-Echsen", ""),
    ("3", "5", "Larry", "1.0", "Spiel (Teil 2)", "Adventure", "2", "2",
     "3", "Ab 18", "", ""),
    ("4", "5", "Sim City", "1.0", "Spiel", "Simulation", "1", "1",
     "4", "", "Städte bauen; Katastrophen abschalten", ""),
    ("5", "6", "Tetris", "1.0", "Spiel", "Geschick", "1", "1",
     "1", "Spectrum Holo.", "Bestenliste von Jürgen", ""),
]

# The sample diskettes: (name, size, date "DD.MM.YY", time "HH:MM"), a
# subdirectory as (name, None, date, time, files).
DISK_A = [
    ("TEXTE", None, "12.03.89", "09:15", [
        ("BRIEF.DOC", 3840, "12.03.89", "09:40"),
        ("ANGEBOT.DOC", 7168, "14.03.89", "16:02"),
    ]),
    ("WORD.EXE", 281600, "20.10.88", "12:00"),
    ("WORD.HLP", 98304, "20.10.88", "12:00"),
    ("MAUS.COM", 13312, "20.10.88", "12:00"),
    ("NORMAL.STY", 1536, "02.02.89", "11:30"),
    ("LIESMICH.TXT", 4217, "20.10.88", "12:00"),
]
DISK_B = [
    ("SPIELE", None, "01.06.89", "18:20", [
        ("TETRIS.EXE", 45056, "01.06.89", "18:21"),
        ("TETRIS.DAT", 128, "03.06.89", "20:45"),
    ]),
    ("SIMCITY.EXE", 203776, "15.11.89", "10:10"),
    ("CITIES.DAT", 32768, "16.11.89", "19:05"),
    ("AUTOEXEC.BAT", 212, "15.11.89", "10:12"),
]
DISK_NAMES = {"A": "WORD50", "B": "SPIELE1"}
# The installed printer model, as "Drucker-Install" stores it.
DEMO_PRINTER = "Epson"


def label_record(values):
    record = b""
    for (_, width), value in zip(LABEL_FIELDS, values):
        field = value.encode(ENCODING)[:width]
        record += field + b" " * (width - len(field))
    record += b"\0" * (LABEL_RECORD_LENGTH - len(record))
    assert len(record) == LABEL_RECORD_LENGTH
    return record


def write_catalogue(path, records):
    with open(path, "wb") as out:
        for values in records:
            out.write(label_record(values))


def timestamp(date, clock):
    day, month, year = (int(part) for part in date.split("."))
    hour, minute = (int(part) for part in clock.split(":"))
    return time.mktime((1900 + year, month, day, hour, minute, 0, 0, 0, -1))


def listing_line(name, size, date, clock):
    """A directory listing's line for one entry, as the read-in stores it:
    name, extension, size or <DIR>, date and time."""
    base, _, ext = name.partition(".")
    size_text = " <DIR>   " if size is None else str(size).rjust(9)
    return f"{base:<8} {ext:<3}{size_text}  {date}  {clock}"


def make_disk(root, entries):
    """Creates the diskette's files and returns the listing lines of its
    root: subdirectories first, then files, each group by name."""
    os.makedirs(root, exist_ok=True)
    lines = []
    dirs = sorted((e for e in entries if e[1] is None), key=lambda e: e[0])
    files = sorted((e for e in entries if e[1] is not None), key=lambda e: e[0])
    for name, _, date, clock, children in dirs:
        sub = os.path.join(root, name)
        make_disk(sub, children)
        stamp = timestamp(date, clock)
        os.utime(sub, (stamp, stamp))
        lines.append(listing_line(name, None, date, clock))
    for name, size, date, clock in files:
        path = os.path.join(root, name)
        with open(path, "wb") as out:
            # Demo contents: a line of text repeated to the listed size.
            text = f"Demodatei {name} - DOROREDIDIZ\r\n".encode(ENCODING)
            out.write((text * (size // len(text) + 1))[:size])
        stamp = timestamp(date, clock)
        os.utime(path, (stamp, stamp))
        lines.append(listing_line(name, size, date, clock))
    return lines


def kat_entry(disk_name, line):
    return (disk_name.ljust(8) + "/" + line.strip()).encode(ENCODING) + CRLF


def main(argv):
    if len(argv) != 2:
        print("Aufruf: make_demo.py VERZEICHNIS", file=sys.stderr)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    write_catalogue(os.path.join(out, "Testrun.ETT"), TESTRUN)
    write_catalogue(os.path.join(out, "Spiele.ETT"), SPIELE)
    kat = b""
    for drive, entries in (("A", DISK_A), ("B", DISK_B)):
        for line in make_disk(os.path.join(out, drive), entries):
            kat += kat_entry(DISK_NAMES[drive], line)
    with open(os.path.join(out, "Demo.KAT"), "wb") as catalogue:
        catalogue.write(kat)
    with open(os.path.join(out, "PRNST.INI"), "wb") as printer:
        printer.write(DEMO_PRINTER.encode(ENCODING) + CRLF)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Exports logs with `tallyscope-cli export` and reads the exports back.

    check_roundtrip.py CLI SHARED FIXTURES [QSOS]

The logs: every log of SHARED/real-logs, the fixtures' ADIF logs, and logs of QSOS records
(default 3000) of the realistic generator SHARED/bench/gen_adif.py in each of its kinds (byte
lengths, lengths in characters, a field per line with CR LF, evil comments). For each:
 - ADI: loading the export gives the table of the log, value for value (both dumped);
 - ADX: Python's own XML parser finds every value of the table in its record, as the grid
   shows it (UTF-8, or Windows-1252 for other bytes; U+FFFD for what XML cannot hold);
 - CSV: Python's csv module reads the field names, then every row of the table, alike.
Prints a line per log and exits 1 at the first difference.
"""
import csv
import io
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

CLI, SHARED, FIXTURES = sys.argv[1:4]
QSOS = int(sys.argv[4]) if len(sys.argv) > 4 else 3000
KINDS = {
    "bytes": [],
    "chars": ["--len-units", "chars"],
    "field-per-line-crlf": ["--field-per-line", "--crlf"],
    "evil-comments": ["--evil-comments"],
}
CP1252_HIGH = ("\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152"
               "\u008d\u017d\u008f\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122"
               "\u0161\u203a\u0153\u009d\u017e\u0178")
XML_BAD = re.compile("[^\t\n\r\u0020-\ud7ff\ue000-\ufffd\U00010000-\U0010ffff]")


def fail(what):
    print("FAIL:", what)
    sys.exit(1)


def run(*args):
    done = subprocess.run([CLI, *args], capture_output=True)
    return done.returncode, done.stdout, done.stderr


def unescape(cell):
    return re.sub(rb"\\(.)", lambda m: {b"t": b"\t", b"r": b"\r", b"n": b"\n"}.get(m.group(1), m.group(1)), cell)


def dump(path):
    code, out, err = run("dump", path)
    if code not in (0, 3):
        fail(f"dump {path}: exit {code}: {err.decode(errors='replace')}")
    return [[unescape(cell) for cell in line.split(b"\t")] for line in out.split(b"\n")[:-1]]


def shown(value):
    """A cell as the grid shows it."""
    try:
        return value.decode("utf-8")
    except UnicodeDecodeError:
        return "".join(CP1252_HIGH[b - 0x80] if 0x80 <= b < 0xA0 else chr(b) for b in value)


def check_adi(log, table, work):
    out = os.path.join(work, "export.adi")
    code, _, err = run("export", log, out)
    if code not in (0, 3):
        fail(f"export {log}: exit {code}: {err.decode(errors='replace')}")
    again = dump(out)
    if again != table:
        for r, (a, b) in enumerate(zip(table, again)):
            if a != b:
                fail(f"{log}: ADI round trip differs in row {r}:\n  {a}\n  {b}")
        fail(f"{log}: ADI round trip has {len(again)} rows, not {len(table)}")


def adx_name(element):
    if element.tag == "APP":
        return f"APP_{element.get('PROGRAMID')}_{element.get('FIELDNAME')}".upper()
    if element.tag == "USERDEF":
        return element.get("FIELDNAME").upper()
    return element.tag


def check_adx(log, table, work):
    out = os.path.join(work, "export.adx")
    code, _, err = run("export", log, out)
    if code not in (0, 3):
        fail(f"export {log} as ADX: exit {code}: {err.decode(errors='replace')}")
    root = ET.parse(out).getroot()
    if root.tag != "ADX" or root.find("HEADER/ADIF_VER").text != "3.1.6":
        fail(f"{log}: ADX without its header")
    declared = {u.text.upper() for u in root.findall("HEADER/USERDEF")}
    records = root.findall("RECORDS/RECORD")
    if len(records) != len(table) - 1:
        fail(f"{log}: ADX holds {len(records)} records, not {len(table) - 1}")
    names = [n.decode("utf-8", errors="replace").upper() for n in table[0][1:]]
    for row, record in zip(table[1:], records):
        expected = {name: XML_BAD.sub("\ufffd", shown(value)) for name, value in zip(names, row[1:]) if value}
        got = {}
        for element in record:
            name = adx_name(element)
            if element.tag == "USERDEF" and name not in declared:
                fail(f"{log}: USERDEF {name} is not declared in the header")
            got[name] = element.text or ""
        if got != expected:
            diff = {k: (expected.get(k), got.get(k)) for k in set(expected) | set(got) if expected.get(k) != got.get(k)}
            fail(f"{log}: ADX record of line {row[0].decode()} differs: {diff}")


def check_csv(log, table, work):
    out = os.path.join(work, "export.csv")
    code, _, err = run("export", log, out)
    if code not in (0, 3):
        fail(f"export {log} as CSV: exit {code}: {err.decode(errors='replace')}")
    with open(out, encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f, strict=True))
    expected = [[shown(cell) for cell in row[1:]] for row in table]
    # The header holds the names as the log wrote them; the table holds them in upper case.
    if [n.upper() for n in rows[0]] != expected[0] or rows[1:] != expected[1:]:
        fail(f"{log}: CSV differs from the table")


def check(log):
    table = dump(log)
    with tempfile.TemporaryDirectory() as work:
        check_adi(log, table, work)
        check_adx(log, table, work)
        check_csv(log, table, work)
    print(f"{os.path.basename(log)}: {len(table) - 1} QSOs, ADI, ADX and CSV hold the table")


def main():
    logs = []
    real = os.path.join(SHARED, "real-logs")
    if os.path.isdir(real):
        logs += sorted(os.path.join(real, n) for n in os.listdir(real) if n.endswith((".adi", ".adif")))
    else:
        print(f"(no real logs in {real})")
    adif = os.path.join(FIXTURES, "adif")
    logs += sorted(os.path.join(adif, n) for n in os.listdir(adif) if n.endswith(".adi"))
    generator = os.path.join(SHARED, "bench", "gen_adif.py")
    with tempfile.TemporaryDirectory() as generated:
        if os.path.isfile(generator):
            for kind, options in KINDS.items():
                path = os.path.join(generated, f"{kind}.adi")
                subprocess.run([sys.executable, generator, str(QSOS), "-o", path, "--jobs", "2", *options],
                               check=True, capture_output=True)
                logs.append(path)
        else:
            print(f"(no generator {generator})")
        for log in logs:
            code, _, _ = run("dump", log)
            if code in (0, 3):
                check(log)
    print("every export holds its table")


main()

#!/usr/bin/env python3
"""Loads logs of the shared generator with `tallyscope-cli dump` and checks every value.

    bench/check_generated_logs.py CLI GEN_ADIF [QSOS] [--keep DIR]

For each kind of log (byte lengths, lengths counted in characters, field per line with CR LF,
and both at once) the generator writes a log of QSOS records (default 20000). The log is
read a second time here, independently: tag by tag, taking each value by its length in the
units the generator counted (its .meta.json says which). The dump must hold the record count,
a column for every field the generator wrote, and exactly those values (angle brackets
removed, as the program shows them); the only other columns allowed are the empty ones that
"<" inside comments make. Prints one line per log and exits 1 on the first difference.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

KINDS = {
    "bytes": [],
    "chars": ["--len-units", "chars"],
    "field-per-line-crlf": ["--field-per-line", "--crlf"],
    "chars-field-per-line-crlf": ["--len-units", "chars", "--field-per-line", "--crlf"],
}
TAG = re.compile(rb"<([^<>:\s]+)(?::(\d+)(?::[A-Za-z]+)?)?>")


def expected_records(data, in_chars):
    """The records of a generated log: a dict of upper-case name -> value, first one wins."""
    records, record = [], {}
    pos = data.upper().find(b"<EOH>") + 5
    while True:
        m = TAG.search(data, pos)
        if not m:
            break
        name, length = m.group(1).upper(), m.group(2)
        pos = m.end()
        if length is None:
            if name == b"EOR":
                records.append(record)
                record = {}
            continue
        n = int(length)
        if in_chars:
            # n code points from here: decode enough bytes, then measure what they took.
            text = data[pos:pos + 4 * n].decode("utf-8", errors="ignore")[:n]
            raw = text.encode("utf-8")
        else:
            raw = data[pos:pos + n]
        pos += len(raw)
        record.setdefault(name.decode("ascii"), raw.replace(b"<", b"").replace(b">", b""))
    return records


def unescape(cell):
    return re.sub(rb"\\(.)", lambda m: {b"t": b"\t", b"r": b"\r", b"n": b"\n"}.get(m.group(1), m.group(1)), cell)


def check(cli, log):
    meta = json.load(open(log + ".meta.json"))
    data = open(log, "rb").read()
    records = expected_records(data, meta["options"]["len_units"] == "chars")
    dump = subprocess.run([cli, "dump", log], stdout=subprocess.PIPE, check=True).stdout
    rows = [[unescape(c) for c in line.split(b"\t")] for line in dump.split(b"\n")[:-1]]
    header = [h.decode() for h in rows[0]]
    problems = []
    if len(records) != meta["records"] or len(rows) - 1 != meta["records"]:
        problems.append("records: generated %d, parsed %d, dumped %d" % (meta["records"], len(records), len(rows) - 1))
    missing = set(meta["fields"]) - set(header)
    if missing:
        problems.append("fields without a column: %s" % sorted(missing))
    values = 0
    for c, name in enumerate(header[1:], start=1):
        known = name in meta["fields"]
        for r, record in enumerate(records[:len(rows) - 1], start=1):
            want = record.get(name, b"") if known else b""
            if rows[r][c] != want:
                problems.append("row %d %s: %r, generated %r" % (r, name, rows[r][c], want))
                break
            values += 1 if want else 0
        if len(problems) > 5:
            break
    return problems, len(records), values


def main():
    args = sys.argv[1:]
    keep = None
    if "--keep" in args:
        keep = args[args.index("--keep") + 1]
        del args[args.index("--keep"):args.index("--keep") + 2]
    cli, gen = args[0], args[1]
    qsos = args[2] if len(args) > 2 else "20000"
    folder = keep or tempfile.mkdtemp(prefix="tallyscope-generated-")
    os.makedirs(folder, exist_ok=True)
    failed = False
    for kind, options in KINDS.items():
        log = os.path.join(folder, "%s-%s.adi" % (kind, qsos))
        if not os.path.exists(log + ".meta.json"):
            subprocess.run([sys.executable, gen, qsos, "-o", log] + options, stdout=subprocess.DEVNULL, check=True)
        problems, records, values = check(cli, log)
        print("%-28s %s: %d records, %d values checked" % (kind, "ok" if not problems else "FAILED", records, values))
        for p in problems:
            print("    " + p)
        failed |= bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

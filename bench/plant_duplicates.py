#!/usr/bin/env python3
"""Plants duplicate QSOs in an ADIF log, as a merged or twice-imported log holds them.

Usage:
    plant_duplicates.py IN OUT [--share 0.05] [--seed S]

Copies a share of IN's records (5 % by default, chosen at random but the same for the same
seed) and puts each copy back a little later in the file, as one of:
  * an exact copy (the log merged twice, a contest log imported again): 40 %;
  * the same QSO logged by another program, TIME_ON 1 to 15 minutes later: 40 %
    (earlier instead where later would pass midnight);
  * the same with CALL in lower case: 20 %.
Prints the number of records and of planted duplicates. Only the records' bytes are
copied; the header stays as it is.
"""
import argparse
import random
import re

EOR = re.compile(rb"<eor>", re.IGNORECASE)
TIME_ON = re.compile(rb"<time_on:(\d+)(?::[a-z])?>(\d{4,6})", re.IGNORECASE)
CALL = re.compile(rb"(<call:(\d+)(?::[a-z])?>)", re.IGNORECASE)


def shifted(record, minutes):
    """The record with TIME_ON `minutes` later (or earlier, to stay on its day)."""
    match = TIME_ON.search(record)
    if not match:
        return record
    text = match.group(2)
    if len(text) not in (4, 6) or int(match.group(1)) != len(text):
        return record
    hour, minute = int(text[:2]), int(text[2:4])
    if hour > 23 or minute > 59:
        return record
    total = hour * 60 + minute + minutes
    if total >= 24 * 60:
        total -= 2 * minutes
    new = b"%02d%02d" % (total // 60, total % 60) + text[4:]
    return record[:match.start(2)] + new + record[match.end(2):]


def lowered_call(record):
    match = CALL.search(record)
    if not match:
        return record
    start = match.end(1)
    end = start + int(match.group(2))
    return record[:start] + record[start:end].lower() + record[end:]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("--share", type=float, default=0.05)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    with open(args.input, "rb") as f:
        data = f.read()
    ends = [m.end() for m in EOR.finditer(data)]
    header_end = data.lower().find(b"<eoh>")
    start = header_end + 5 if header_end >= 0 else 0
    bounds = []
    for end in ends:
        bounds.append((start, end))
        start = end
    count = len(bounds)
    chosen = sorted(rng.sample(range(count), int(count * args.share)))
    # A copy goes in after a record up to 50 records further on.
    after = {}
    for index in chosen:
        record = data[bounds[index][0]:bounds[index][1]]
        kind = rng.random()
        if kind < 0.4:
            copy = record
        elif kind < 0.8:
            copy = shifted(record, rng.randint(1, 15))
        else:
            copy = lowered_call(shifted(record, rng.randint(0, 15)))
        place = min(count - 1, index + rng.randint(0, 50))
        after.setdefault(place, []).append(copy)

    with open(args.output, "wb") as out:
        out.write(data[:bounds[0][0]] if bounds else data)
        for index, (begin, end) in enumerate(bounds):
            out.write(data[begin:end])
            for copy in after.get(index, ()):
                out.write(copy)
        if bounds:
            out.write(data[bounds[-1][1]:])
    print(f"{count} records, {len(chosen)} duplicates planted")


if __name__ == "__main__":
    main()

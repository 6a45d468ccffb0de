#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Peak memory of `brimlow --check` on a pool of one single line, as a multiple of its size.

Writes pools of SIZE MiB that are one long line into a temporary folder, runs `brimlow --check` on
each, takes the peak resident memory from the kernel (wait4) and subtracts that of a check of a
tiny pool (the program and its libraries). A check has to hold the file's bytes once; the growth
may be at most LIMIT times the file's size, and one time more where the pool keeps the line as a
question's text. Prints one line per pool and exits 1 when a pool is above its limit.

    bench/check_memory.py build/src/app/brimlow [--size 200] [--limit 1.25]

The pools:
  windows-1252  "Café au lait " over and over in Windows-1252, no marker: nothing is loaded
  marker        "#x" and ASCII letters: a marker line the check quotes
  question      "#1" and ASCII letters: a question that ends with the file
  kept text     a question whose text is the long line, with two answers: the pool keeps it
"""

import argparse
import os
import subprocess
import sys
import tempfile

MIB = 1 << 20


def write_pool(path, head, piece, tail, size):
    """Writes `head`, `piece` over and over and `tail`, `size` bytes in all."""
    block = piece * max(1, MIB // len(piece))
    with open(path, "wb") as f:
        f.write(head)
        left = size - len(head) - len(tail)
        while left > 0:
            chunk = block[:left]
            f.write(chunk)
            left -= len(chunk)
        f.write(tail)


def peak_kib(program, pool):
    """Peak resident memory of `program --check pool` in KiB, and its exit code."""
    child = subprocess.Popen([program, "--check", pool], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, env=dict(os.environ, LC_ALL="C"))
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_maxrss, child.returncode


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("program", help="the brimlow program")
    ap.add_argument("--size", type=int, default=200, help="size of each pool in MiB (default 200)")
    ap.add_argument("--limit", type=float, default=1.25,
                    help="largest growth of the peak as a multiple of the file's size (default 1.25)")
    args = ap.parse_args()

    size = args.size * MIB
    letters = b"abcdefghijklmnopqrstuvwxyz"
    # name, head, the piece repeated, tail, copies of the line the pool itself keeps
    pools = [
        ("windows-1252", b"", "Caf\u00e9 au lait ".encode("cp1252"), b"", 0),
        ("marker", b"#x", letters, b"", 0),
        ("question", b"#1", letters, b"", 0),
        ("kept text", b"#1\r\n", letters, b"\r\n#2\r\nXyes\r\n no\r\n#\r\n", 1),
    ]
    failed = False
    with tempfile.TemporaryDirectory(prefix="brimlow-check-memory-") as tmp:
        tiny = os.path.join(tmp, "tiny.bml")
        with open(tiny, "wb") as f:
            f.write(b"#1\nQ\n#2\nXA\n#\n")
        base, code = peak_kib(args.program, tiny)
        if code != 0:
            print(f"brimlow --check of a tiny pool ended with {code}", file=sys.stderr)
            return 2
        print(f"tiny pool: peak {base / 1024:.0f} MiB (subtracted below)")
        for name, head, piece, tail, kept in pools:
            path = os.path.join(tmp, name.replace(" ", "-") + ".bml")
            write_pool(path, head, piece, tail, size)
            peak, code = peak_kib(args.program, path)
            os.remove(path)
            multiple = (peak - base) * 1024 / size
            limit = args.limit + kept
            verdict = "ok" if multiple <= limit else f"ABOVE {limit}"
            failed |= multiple > limit or code not in (0, 1)
            print(f"{name}: {args.size} MiB file, peak {peak / 1024:.0f} MiB, growth {multiple:.2f} x the "
                  f"file, exit {code}: {verdict}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Peak memory of `brimlow --convert` and `brimlow --check` on big GIFT, Aiken and Moodle XML files.

Writes files of SIZE MiB into a temporary folder (one huge question text, one line of answers,
many questions, one question of many long answers), runs `brimlow --convert FILE out.bml` and
`brimlow --check FILE` on each, takes the peak resident memory from the kernel (wait4), subtracts
that of the same command on a tiny file (the program, its libraries, Qt's offscreen platform) and
prints the growth as a multiple of the file's size. Exits 1 when one is above LIMIT or a command
crashed.

    bench/convert_memory.py build/src/app/brimlow [--size 100] [--limit 4]
"""

import argparse
import os
import subprocess
import sys
import tempfile

MIB = 1 << 20


def write_file(path, head, piece, tail, size):
    """Writes `head`, `piece` over and over (whole pieces only) and `tail`, about `size` bytes."""
    copies = max(1, MIB // len(piece))
    block = piece * copies
    with open(path, "wb") as f:
        f.write(head)
        left = (size - len(head) - len(tail)) // len(piece)
        while left > 0:
            f.write(block if left >= copies else piece * left)
            left -= copies
        f.write(tail)


def peak_kib(args):
    """Peak resident memory of the command in KiB, and its exit code."""
    child = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             env=dict(os.environ, LC_ALL="C", QT_QPA_PLATFORM="offscreen"))
    _, status, usage = os.wait4(child.pid, 0)
    return usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def xml_question(answer_chars, answers):
    text = b"<answer fraction=\"0\"><text>" + b"w" * answer_chars + b"</text></answer>\n"
    return text * answers


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("program", help="the brimlow program")
    ap.add_argument("--size", type=int, default=100, help="size of each file in MiB (default 100)")
    ap.add_argument("--limit", type=float, default=4.0,
                    help="largest growth of the peak as a multiple of the file's size (default 4)")
    args = ap.parse_args()

    size = args.size * MIB
    # name, file name, head, the piece repeated, tail
    files = [
        ("GIFT one text", "text.gift", b"::T::", b"words of a question ", b" {=a ~b}\n"),
        ("GIFT one line of answers", "answers.gift", b"Which? {=right ", b"~wrong\\=answer ", b"}\n"),
        ("GIFT HTML text", "html.gift", b"[html]", b"<p>words <b>bold</b> ", b" {=a ~b}\n"),
        ("GIFT many questions", "many.gift", b"", b"Which planet is the largest? {=Jupiter ~Mars ~Venus}\n\n", b""),
        ("Aiken one text", "text.txt", b"Q", b"words of a question ", b"\nA. a\nB. b\nANSWER: A\n"),
        ("Aiken many questions", "many.txt", b"", b"Which planet?\nA. Jupiter\nB. Mars\nANSWER: A\n\n", b""),
        ("Moodle XML long answers", "answers.xml", b"<quiz><question type=\"multichoice\">"
         b"<questiontext><text>Which?</text></questiontext>\n", xml_question(MIB, 1), b"</question></quiz>\n"),
        ("Moodle XML many questions", "many.xml", b"<quiz>\n",
         b"<question type=\"multichoice\"><questiontext format=\"html\"><text>&lt;p&gt;Which?&lt;/p&gt;</text>"
         b"</questiontext><answer fraction=\"100\"><text>a</text></answer>"
         b"<answer fraction=\"0\"><text>b</text></answer></question>\n", b"</quiz>\n"),
    ]
    failed = False
    with tempfile.TemporaryDirectory(prefix="brimlow-convert-memory-") as tmp:
        out = os.path.join(tmp, "out.bml")
        tiny = os.path.join(tmp, "tiny.gift")
        with open(tiny, "wb") as f:
            f.write(b"[html]<p>Which?</p>{=a ~b}\n")
        commands = {"--convert": lambda p: [args.program, "--convert", p, out],
                    "--check": lambda p: [args.program, "--check", p]}
        base = {}
        for name, command in commands.items():
            base[name], code = peak_kib(command(tiny))
            if code not in (0, 1):
                print(f"brimlow {name} of a tiny file ended with {code}", file=sys.stderr)
                return 2
            print(f"tiny file, {name}: peak {base[name] / 1024:.0f} MiB (subtracted below)")
        for label, file_name, head, piece, tail in files:
            path = os.path.join(tmp, file_name)
            write_file(path, head, piece, tail, size)
            for name, command in commands.items():
                peak, code = peak_kib(command(path))
                multiple = (peak - base[name]) * 1024 / size
                bad = multiple > args.limit or code not in (0, 1, 2)
                failed |= bad
                print(f"{label}, {name}: {args.size} MiB file, peak {peak / 1024:.0f} MiB, growth "
                      f"{multiple:.2f} x the file, exit {code}: {'ABOVE ' + str(args.limit) if bad else 'ok'}")
            os.remove(path)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

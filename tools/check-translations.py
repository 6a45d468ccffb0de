#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when a text of ours has no German translation.

With --lupdate, the catalogue is first brought up to date with the sources in a temporary copy
(the real one is not touched), so a text added to the code but missing from the catalogue counts
as untranslated too. Then every current message must have a translation that is finished, not
empty, and uses the same %1, %2 ... and %n placeholders as its English source.

    tools/check-translations.py translations/brimlow_de.ts --lupdate /usr/lib/qt6/bin/lupdate --sources src
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%(?:L?[1-9][0-9]?|n)")


def placeholders(text):
    return sorted(set(PLACEHOLDER.findall(text or "")))


def problems(ts_path):
    """Every message of the catalogue that is not translated properly, as lines of text."""
    try:
        root = ET.parse(ts_path).getroot()
    except (ET.ParseError, OSError) as e:
        return [f"{ts_path}: cannot be read: {e}"]
    found = []
    for context in root.iter("context"):
        name = context.findtext("name", default="")
        for message in context.iter("message"):
            source = message.findtext("source", default="")
            translation = message.find("translation")
            where = f"{name}: \"{source}\""
            kind = translation.get("type") if translation is not None else None
            # Texts gone from the code are no longer shown; lupdate marks them so.
            if kind in ("obsolete", "vanished"):
                continue
            if translation is None:
                found.append(f"{where}: no translation")
                continue
            if kind == "unfinished":
                found.append(f"{where}: unfinished")
                continue
            if message.get("numerus") == "yes":
                forms = [f.text or "" for f in translation.iter("numerusform")]
            else:
                forms = [translation.text or ""]
            if not forms or any(not f.strip() for f in forms):
                found.append(f"{where}: empty translation")
                continue
            for form in forms:
                if placeholders(form) != placeholders(source):
                    found.append(f"{where}: placeholders {placeholders(source)} "
                                 f"but the translation has {placeholders(form)}: \"{form}\"")
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("ts", help="the catalogue, e.g. translations/brimlow_de.ts")
    ap.add_argument("--lupdate", help="lupdate program: check against the current sources")
    ap.add_argument("--sources", action="append", default=[],
                    help="folder scanned by lupdate (may be repeated)")
    args = ap.parse_args()

    ts = args.ts
    with tempfile.TemporaryDirectory() as tmp:
        if args.lupdate:
            copy = os.path.join(tmp, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            run = subprocess.run([args.lupdate, "-silent", "-locations", "none", "-no-obsolete",
                                  "-recursive", *args.sources, "-ts", copy],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stdout + run.stderr, file=sys.stderr)
                return 2
            ts = copy
        found = problems(ts)
    for line in found:
        print(f"{args.ts}: {line}")
    if found:
        print(f"{len(found)} text(s) without a proper German translation", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

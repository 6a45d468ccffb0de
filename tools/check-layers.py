#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that every #include "..." under src/ points down the layers.

    tools/check-layers.py [SRC_DIR]     (default: the src/ folder next to tools/)

Prints one line per offending include, "file:line: <from> may not include <to>", and exits 1;
exits 0 when every include is allowed. Includes in <...> are not looked at.
"""
import os
import re
import sys

# Unit: the units it may include (besides itself). "pictures-core" is the PNG decoder
# (src/pictures/png*), "pictures" the rest of src/pictures. "testrun" is the test logic on Qt Core,
# "windows" the test's windows above it (src/testrun/windows); "editor" the pool editor, beside them.
ALLOWED = {
    "pool": {"learning"},
    "random": set(),
    "files": {"pool"},
    "learning": set(),
    "classstats": set(),
    "pictures-core": set(),
    "checker": {"pool", "pictures-core", "interchange"},
    "interchange": {"pool", "files"},
    "testrun": {"pool", "random", "interchange", "files", "learning"},
    "widgets": {"pool", "testrun"},
    "pictures": {"pool", "pictures-core", "widgets"},
    "about": {"widgets", "pool"},
    "windows": {"pool", "testrun", "widgets", "pictures", "pictures-core", "interchange", "files", "learning"},
    "history": {"pool", "widgets", "files", "learning", "testrun", "classstats"},
    "editor": {"pool", "testrun", "widgets", "pictures", "pictures-core", "interchange", "files", "checker", "windows"},
    "resources": set(),
}
ALLOWED["app"] = set(ALLOWED)  # the top: everything

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".cc")


def unit_of(path):
    """The unit of a path relative to src/ ("pool/loader.h"), or None for an unknown folder."""
    parts = path.replace(os.sep, "/").split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "pictures":
        return "pictures-core" if parts[-1].startswith("png") else "pictures"
    if parts[0] == "testrun" and len(parts) > 2 and parts[1] == "windows":
        return "windows"
    return parts[0] if parts[0] in ALLOWED else None


def find_cycle():
    """A cycle in ALLOWED as a list of units, or None."""
    state = {}  # unit -> "open" while on the path, "done" after

    def visit(unit, path):
        state[unit] = "open"
        for dep in sorted(ALLOWED[unit] - {unit}):
            if state.get(dep) == "open":
                return path[path.index(dep):] + [dep]
            if dep not in state:
                found = visit(dep, path + [dep])
                if found:
                    return found
        state[unit] = "done"
        return None

    for unit in sorted(ALLOWED):
        if unit not in state:
            found = visit(unit, [unit])
            if found:
                return found
    return None


def shown(path):
    """The path as the user can click it: relative below the working folder, else absolute."""
    rel = os.path.relpath(path)
    return path if rel.startswith("..") else rel


def check(src):
    """The offending includes under src, as printable lines."""
    problems = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, src)
            source = unit_of(rel)
            with open(full, encoding="utf-8", errors="replace") as f:
                lines = list(f)
            for number, text in enumerate(lines, 1):
                m = INCLUDE.match(text)
                if not m:
                    continue
                target = m.group(1)
                # A bare name is a file next to the includer.
                if "/" not in target:
                    target = os.path.join(os.path.dirname(rel), target)
                dest = unit_of(os.path.normpath(target))
                where = f"{shown(full)}:{number}:"
                if source is None:
                    problems.append(f"{where} {rel} lies in no known folder of src/")
                elif dest is None:
                    problems.append(f'{where} {source} may not include "{m.group(1)}" (no known folder)')
                elif dest != source and dest not in ALLOWED[source]:
                    problems.append(f"{where} {source} may not include {dest}")
    return problems


def main():
    cycle = find_cycle()
    if cycle:
        print("check-layers: the allowed map has a cycle: " + " -> ".join(cycle), file=sys.stderr)
        return 2
    src = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src"))
    if not os.path.isdir(src):
        print(f"check-layers: no folder {src}", file=sys.stderr)
        return 2
    problems = check(src)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The translation check: which catalogues pass and which fail, and why."""

import os
import runpy
import sys
import tempfile
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "check-translations.py")
# The checker is a script, not a module: run its definitions and use them by name.
check = types.SimpleNamespace(**runpy.run_path(SCRIPT, run_name="check_translations"))


def catalogue(messages):
    return ('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n'
            '<TS version="2.1" language="de" sourcelanguage="en">\n<context>\n'
            '    <name>Settings</name>\n' + messages + '</context>\n</TS>\n')


GOOD = ('<message><source>Open %1</source><translation>%1 öffnen</translation></message>\n'
        '<message numerus="yes"><source>%n wrong answers</source><translation>'
        '<numerusform>%n falsche Antwort</numerusform><numerusform>%n falsche Antworten</numerusform>'
        '</translation></message>\n')

# (name, messages, what the one problem says; None when the catalogue passes)
CASES = [
    ("all translated", GOOD, None),
    ("obsolete ignored", GOOD + '<message><source>Gone</source>'
     '<translation type="obsolete">Weg</translation></message>\n', None),
    ("vanished ignored", GOOD + '<message><source>Gone</source>'
     '<translation type="vanished"></translation></message>\n', None),
    ("unfinished", '<message><source>Open</source><translation type="unfinished">Öffnen'
     '</translation></message>\n', "unfinished"),
    ("empty", '<message><source>Open</source><translation></translation></message>\n', "empty"),
    ("blank", '<message><source>Open</source><translation>  </translation></message>\n', "empty"),
    ("no translation element", '<message><source>Open</source></message>\n', "no translation"),
    ("one empty plural form", '<message numerus="yes"><source>%n answers</source><translation>'
     '<numerusform>%n Antwort</numerusform><numerusform></numerusform></translation></message>\n',
     "empty"),
    ("placeholder lost", '<message><source>The file %1 from %2</source>'
     '<translation>Die Datei %1</translation></message>\n', "placeholders"),
    ("placeholder added", '<message><source>The file</source>'
     '<translation>Die Datei %1</translation></message>\n', "placeholders"),
    ("%n lost in a plural form", '<message numerus="yes"><source>%n answers</source><translation>'
     '<numerusform>eine Antwort</numerusform><numerusform>%n Antworten</numerusform>'
     '</translation></message>\n', "placeholders"),
    ("placeholders reordered are fine", '<message><source>%1 from %2</source>'
     '<translation>vom %2: %1</translation></message>\n', None),
    ("not XML", "<message><source>Open</source>", "cannot be read"),
]


class CheckTranslations(unittest.TestCase):
    def test_cases(self):
        for name, messages, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                path = os.path.join(tmp, "brimlow_de.ts")
                with open(path, "w", encoding="utf-8") as f:
                    f.write(catalogue(messages))
                found = check.problems(path)
                if expected is None:
                    self.assertEqual(found, [])
                else:
                    self.assertEqual(len(found), 1, found)
                    self.assertIn(expected, found[0])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=1)

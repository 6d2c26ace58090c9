#!/usr/bin/env python3
"""Writes the fuzz target's seed corpus and keyword dictionary.

    make_inputs.py <repository> <seed directory> <dictionary file>

Seeds: every transcript session (typed lines), and every example program as
a program file followed by typed lines that run and list it.  Dictionary:
every keyword of the keyword tables, read from src/app/keyword_tables.cpp,
plus the separator line and a few bytes the tokeniser treats specially.
"""
import glob
import os
import re
import sys

SEPARATOR = b"\n=====\n"


def keywords(repository):
    text = open(os.path.join(repository, "src/app/keyword_tables.cpp"), encoding="utf-8").read()
    words = set(re.findall(r'\{"([^"\\]+)",', text))
    return sorted(w for w in words if w.strip())


def main():
    repository, seeds, dictionary = sys.argv[1:4]
    os.makedirs(seeds, exist_ok=True)
    n = 0
    for session in sorted(glob.glob(os.path.join(repository, "tests/transcripts/*.in"))):
        with open(session, "rb") as f:
            data = f.read()
        with open(os.path.join(seeds, "typed-" + os.path.basename(session)), "wb") as f:
            f.write(data)
        n += 1
    for sample in sorted(glob.glob(os.path.join(repository, "examples/*.bas")) +
                         glob.glob(os.path.join(repository, "fuzz/regressions/*.txt"))):
        with open(sample, "rb") as f:
            data = f.read()
        if not sample.endswith(".txt"):
            data += SEPARATOR + b"LIST\r\nRUN\r\nPRINT 1\r\n"
        with open(os.path.join(seeds, "program-" + os.path.basename(sample)), "wb") as f:
            f.write(data)
        n += 1
    with open(dictionary, "w", encoding="utf-8") as f:
        for word in keywords(repository):
            f.write('"%s"\n' % word.replace("\\", "\\\\").replace('"', '\\"'))
            f.write('"%s "\n' % word.upper().replace('"', '\\"'))
        for extra in ["\\x0A=====\\x0A", "\\x0D\\x0A", "FUNCTION F(A)", "END FUNCTION", "ERASE ", "CLEAR", "\\x00",
                      "ON ERROR SKIP", "STATIC ", "SUB S(A)", "END SUB", "A$", "F$(0)"]:
            f.write('"%s"\n' % extra)
    print(f"{n} seeds in {seeds}, dictionary {dictionary}")


if __name__ == "__main__":
    main()

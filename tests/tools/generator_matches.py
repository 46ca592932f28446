#!/usr/bin/env python3
"""A content generator still writes what is committed: it runs twice into a scratch folder (the
two runs must agree byte for byte), and every file it writes must equal the one in content/.
Files in content/ that match one of the generator's --owns patterns but that it no longer
writes are reported too. On failure it lists every differing file and the command that
regenerates them.

  generator_matches.py --source REPO --generator tools/content/make_x.py --scratch DIR
                       [--owns GLOB]...
"""
import argparse
import difflib
import filecmp
import fnmatch
import os
import shutil
import subprocess
import sys


def files_under(root):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(found)


def first_lines_of_diff(committed, written, limit=12):
    try:
        with open(committed) as f:
            a = f.readlines()
        with open(written) as f:
            b = f.readlines()
    except (OSError, UnicodeDecodeError):
        return []
    lines = list(difflib.unified_diff(a, b, "content (committed)", "generator (now)", n=1))
    return [line.rstrip("\n") for line in lines[:limit]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, help="the repository root")
    parser.add_argument("--generator", required=True, help="the generator, relative to the root")
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--owns", action="append", default=[], metavar="GLOB",
                        help="content files of this pattern must all be written by the generator")
    args = parser.parse_args()
    name = os.path.splitext(os.path.basename(args.generator))[0]
    tool = os.path.join(args.source, args.generator)
    content = os.path.join(args.source, "content")
    regenerate = "python3 %s" % args.generator

    shutil.rmtree(args.scratch, ignore_errors=True)
    runs = [os.path.join(args.scratch, run) for run in ("a", "b")]
    for out in runs:
        done = subprocess.run([sys.executable, tool, "--out", out], capture_output=True, text=True)
        if done.returncode != 0:
            print("%s: the generator failed (exit %d):\n%s" % (name, done.returncode, done.stderr), file=sys.stderr)
            return 1

    written = files_under(runs[0])
    if not written:
        print("%s: the generator wrote nothing" % name, file=sys.stderr)
        return 1
    if written != files_under(runs[1]) or any(
            not filecmp.cmp(os.path.join(runs[0], f), os.path.join(runs[1], f), shallow=False) for f in written):
        print("%s: two runs wrote different files" % name, file=sys.stderr)
        return 1

    problems, diff = [], []
    for f in written:
        committed = os.path.join(content, f)
        if not os.path.exists(committed):
            problems.append("content/%s: not committed" % f)
        elif not filecmp.cmp(committed, os.path.join(runs[0], f), shallow=False):
            problems.append("content/%s: differs" % f)
            if not diff:
                diff = first_lines_of_diff(committed, os.path.join(runs[0], f))
    made = set(written)
    for f in files_under(content):
        if f not in made and any(fnmatch.fnmatchcase(f, pattern) for pattern in args.owns):
            problems.append("content/%s: the generator does not write it (delete it)" % f)
    if problems:
        print("%s: %d file(s) in content/ are not what the generator writes:" % (name, len(problems)),
              file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        for line in diff:
            print("    " + line, file=sys.stderr)
        print("Regenerate from the repository root with: %s" % regenerate, file=sys.stderr)
        return 1
    print("%s: %d files, deterministic, content/ up to date" % (name, len(written)))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the made-up player names (game/parkour/ai/FakeNamesTable.inc): 1000 entries, 752 of
them distinct, the rest repeating an earlier entry.

Every entry is a first syllable and a second syllable, written with a capital on each
(637 entries) or all in lower case (363), and then nothing (812), a number 0..98 joined
directly (55), after "_" (76) or after "-" (57). The first twelve and the last six entries are
fixed; the rest are drawn from a fixed seed, so every run writes the same table.

Run from the repository root:  python3 tools/content/make_fake_names.py [--out FILE]
"""
import argparse
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "game", "parkour", "ai", "FakeNamesTable.inc")

FIRST = ["Akira", "Byte", "Flare", "Haru", "Hua", "Jin", "Kami", "Kaze", "Liang", "Ling", "Mei", "Neo",
         "Nori", "Oni", "Rift", "Ryu", "Shen", "Tora", "Vex", "Volt", "Xiao", "Yuki", "Zen", "Zhen"]
SECOND = ["Blade", "Byte", "Core", "Dash", "Flux", "Hua", "Jin", "Kai", "Kei", "Ko", "Ling", "Lock", "Mei",
          "Na", "Ren", "Rift", "Shi", "Storm", "Toru", "Vault", "Xun", "Zen"]

COUNT, DISTINCT = 1000, 752
CAPITALISED = 637
SUFFIXES = {"": 812, "direct": 55, "_": 76, "-": 57}

# (first, second, capitalised, suffix kind, number)
HEAD = [("Vex", "Shi", True, "direct", 94), ("Xiao", "Toru", True, "", None), ("Haru", "Blade", True, "_", 81),
        ("Rift", "Dash", True, "", None), ("Nori", "Dash", True, "", None), ("Neo", "Na", False, "", None),
        ("Kami", "Flux", False, "", None), ("Jin", "Ren", True, "", None), ("Shen", "Ren", False, "-", 46),
        ("Byte", "Rift", True, "_", 53), ("Tora", "Vault", True, "", None), ("Nori", "Ren", True, "", None)]
TAIL = [("Jin", "Ko", True, "_", 7), ("Kaze", "Kei", False, "", None), ("Vex", "Blade", True, "", None),
        ("Zhen", "Storm", True, "", None), ("Hua", "Lock", False, "", None), ("Nori", "Core", True, "", None)]

# Of the 248 repeats, how many fall on each kind (the distinct names make up the rest).
REPEATS_CAPITALISED = 158
REPEATS_SUFFIX = {"": 200, "direct": 14, "_": 20, "-": 14}


def text(entry):
    first, second, caps, kind, number = entry
    word = first + second if caps else (first + second).lower()
    if kind == "direct":
        return word + str(number)
    if kind in ("_", "-"):
        return word + kind + str(number)
    return word


def draw_kinds(rng, counts, total):
    kinds = [k for k, n in counts.items() for _ in range(n)]
    assert len(kinds) == total
    rng.shuffle(kinds)
    return kinds


def build():
    rng = random.Random(20240611)
    repeats = COUNT - DISTINCT
    fixed = HEAD + TAIL
    # What the distinct names still need once the fixed entries and the repeats are counted.
    need_caps = CAPITALISED - REPEATS_CAPITALISED - sum(1 for e in fixed if e[2])
    need_suffix = {k: n - REPEATS_SUFFIX[k] - sum(1 for e in fixed if e[3] == k) for k, n in SUFFIXES.items()}
    fresh = DISTINCT - len(fixed)
    caps = [True] * need_caps + [False] * (fresh - need_caps)
    rng.shuffle(caps)
    kinds = draw_kinds(rng, need_suffix, fresh)
    taken = {text(e) for e in fixed}
    middle = []
    for cap, kind in zip(caps, kinds):
        while True:
            number = rng.randrange(99) if kind else None
            entry = (rng.choice(FIRST), rng.choice(SECOND), cap, kind, number)
            if text(entry) not in taken:
                break
        taken.add(text(entry))
        middle.append(entry)
    # The repeats: each copies an earlier entry of the kind it stands for, at a random place
    # after the head and before the tail.
    rep_caps = [True] * REPEATS_CAPITALISED + [False] * (repeats - REPEATS_CAPITALISED)
    rng.shuffle(rep_caps)
    rep_kinds = draw_kinds(rng, REPEATS_SUFFIX, repeats)
    table = list(HEAD) + middle
    for cap, kind in zip(rep_caps, rep_kinds):
        while True:
            at = rng.randrange(len(HEAD) + 1, len(table) + 1)
            earlier = [e for e in table[:at] if e[2] == cap and e[3] == kind]
            if earlier:
                break
        table.insert(at, rng.choice(earlier))
    table += TAIL
    names = [text(e) for e in table]
    check(names, table)
    return names


def check(names, table):
    assert len(names) == COUNT
    assert len(set(names)) == DISTINCT, len(set(names))
    assert sum(1 for e in table if e[2]) == CAPITALISED
    for kind, n in SUFFIXES.items():
        assert sum(1 for e in table if e[3] == kind) == n, kind
    assert names[:12] == [text(e) for e in HEAD] and names[-6:] == [text(e) for e in TAIL]
    seen = set()
    for i, name in enumerate(names):
        # Only the repeats' originals may come first: nothing in the tail appears before it.
        if i >= COUNT - len(TAIL):
            assert name not in seen, name
        seen.add(name)


def write(path, names):
    lines = ["// Written by tools/content/make_fake_names.py; do not edit by hand.\n"]
    for i in range(0, len(names), 8):
        lines.append("    " + " ".join('"%s",' % n for n in names[i:i + 8]) + "\n")
    with open(path, "w") as f:
        f.writelines(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=OUT)
    args = parser.parse_args()
    write(args.out, build())
    return 0


if __name__ == "__main__":
    sys.exit(main())

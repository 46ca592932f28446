#!/usr/bin/env python3
"""Simulates steal-mode sessions over the economy of make_steal.py, to tune its prices,
revenues and rebirth levels: a player who walks to the best catwalk monster it can afford
(one purchase every 10 seconds at most), sells its weakest monster when a better one needs the
slot, collects every 60 seconds, and rebirths as soon as it holds the cash and owns the
required monsters (buying those when they walk by).

    python3 tools/content/steal_economy.py [--runs N] [--levels N]

Prints, per rebirth level, the median and the range of the play time it took over N seeded
sessions, and the money curve of the first session. Reading only: it writes nothing.
"""
import argparse
import random
import statistics
import sys
import os

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_steal as m  # noqa: E402

SPAWN, WALK_TIME, BUY_GAP, COLLECT_GAP = 5, 22.5, 10, 60
GOLD, DIAMOND = 1.25, 1.5


def price(index, variant):
    base = m.SPECIES[index][2]
    return int(base * (1, GOLD, DIAMOND)[variant])


def draw(rng):
    total = sum(w for _, w in m.CATWALK)
    v = rng.random() * total
    rarity = m.CATWALK[-1][0]
    for r, w in m.CATWALK:
        v -= w
        if v <= 0:
            rarity = r
            break
    return rarity


def spawn(rng, forced=None):
    rarity = forced if forced is not None else draw(rng)
    species = [i for i, s in enumerate(m.SPECIES) if s[1] == rarity]
    r = rng.random()
    variant = 2 if r < 0.1 else 1 if r < 0.35 else 0
    return rng.choice(species), variant


def session(seed, levels, trace=None):
    rng = random.Random(seed)
    money, level, t = 500, 0, 0
    owned = []  # [index, variant, held money]
    catwalk = []  # (leaves at, index, variant)
    legendary, mythic, next_spawn, last_buy, last_collect = 300, 905, 5, -99, 0
    times = []
    for i in range(4):
        catwalk.append((t + WALK_TIME * (1 - i / 4), *spawn(rng)))
    while level < levels and t < 6 * 3600:
        t += 1
        legendary -= 1
        mythic -= 1
        next_spawn -= 1
        if next_spawn <= 0:
            next_spawn = SPAWN
            forced = None
            if legendary <= 0:
                legendary, forced = 300, 3
            elif mythic <= 0:
                mythic, forced = 900, 4
            catwalk.append((t + WALK_TIME, *spawn(rng, forced)))
        catwalk = [c for c in catwalk if c[0] > t]
        row = m.REBIRTHS[min(level, len(m.REBIRTHS) - 1)]
        multi, slots = row[3], 8 + (row[6] if level > 0 else 0)
        for mon in owned:
            mon[2] = min(mon[2] + m.SPECIES[mon[0]][3], m.SPECIES[mon[0]][3] * 1800)
        if t - last_collect >= COLLECT_GAP:
            money += int(sum(mon[2] for mon in owned) * multi)
            for mon in owned:
                mon[2] = 0
            last_collect = t
        nxt = m.REBIRTHS[level + 1]
        need = [m_id for m_id in nxt[2] if (m_id % 1000, m_id // 1000) not in [(o[0], o[1]) for o in owned]]
        keep = set(nxt[2])
        saving = money >= nxt[1] // 2  # near the rebirth: only the required monsters are bought
        if t - last_buy >= BUY_GAP and catwalk:
            def worth(c):
                wanted = (c[1] + 1000 * c[2]) in need
                return (wanted, m.SPECIES[c[1]][3])
            best = None
            for c in sorted(catwalk, key=worth, reverse=True):
                cost = price(c[1], c[2])
                wanted = (c[1] + 1000 * c[2]) in need
                if saving and not wanted:
                    continue
                spare = [o for o in owned if (o[0] + 1000 * o[1]) not in keep]
                weakest = min(spare, key=lambda o: m.SPECIES[o[0]][3]) if spare else None
                if len(owned) >= slots:
                    if weakest is None or (not wanted and m.SPECIES[c[1]][3] <= m.SPECIES[weakest[0]][3]):
                        continue
                    refund = price(weakest[0], weakest[1]) // 2
                else:
                    refund = 0
                # Keep enough for the rebirth once the cash is near.
                if cost <= money + refund:
                    best = (c, cost, refund)
                    break
            if best:
                c, cost, refund = best
                if refund:
                    spare = [o for o in owned if (o[0] + 1000 * o[1]) not in keep]
                    weakest = min(spare, key=lambda o: m.SPECIES[o[0]][3])
                    owned.remove(weakest)
                    money += refund
                money -= cost
                owned.append([c[1], c[2], 0])
                catwalk.remove(c)
                last_buy = t
        if money >= nxt[1] and not need:
            level += 1
            times.append(t)
            money = nxt[4]
            owned = []
        if trace is not None and t % 300 == 0:
            trace.append((t, level, money, len(owned)))
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--levels", type=int, default=3)
    args = parser.parse_args()
    trace = []
    results = [session(seed, args.levels, trace if seed == 0 else None) for seed in range(args.runs)]
    print("first purchase: a Common costs %d of the %d starting money" % (m.SPECIES[0][2], 500))
    for lv in range(args.levels):
        reached = [r[lv] - (r[lv - 1] if lv else 0) for r in results if len(r) > lv]
        if not reached:
            print("rebirth %d: not reached in 6 h" % (lv + 1))
            continue
        print("rebirth %d: median %.1f min of play after the previous (%.1f to %.1f), %d of %d sessions"
              % (lv + 1, statistics.median(reached) / 60, min(reached) / 60, max(reached) / 60, len(reached),
                 len(results)))
    print("session 0, every 5 min: (minute, level, money, monsters)")
    print(", ".join("(%d, %d, %d, %d)" % (t // 60, lv, mo, n) for t, lv, mo, n in trace[:14]))


if __name__ == "__main__":
    main()

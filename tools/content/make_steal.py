#!/usr/bin/env python3
"""Writes the steal-monster mode's content: the StealWorld scene (six rooms of two floors around
a 45-unit catwalk, the cauldron, the map, the camera and the HUD) and its benchmark variant
StealBench (22 rooms, for twenty rivals; level_bench only, not in the build list), the monster templates (each
species in its Normal, Gold and Diamond look), the weapons, the player, the HUD and its popups,
the guide arrow, the mode's animator, its materials, and the two reference assets: the sheets
(SerializableSet) and the template and icon lists (SmRefData).

The economy (prices, revenues, rebirth levels, catwalk weights) is the table below;
tools/content/steal_economy.py simulates a session over it.

Run from the repository root: python3 tools/content/make_steal.py [--out DIR]
  --out DIR  the content root to write into (default: the repository's content/)
"""
import argparse
import copy
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from make_level_ui import (BLUE, BLUE_LIP, GREEN, GREEN_LIP, INK, ORANGE, ORANGE_LIP, PANEL, PURPLE, RED, REFERENCE,  # noqa: E402
                           SHADOW, WHITE, YELLOW, chunky_button, hand, image, label, panel, popup_frame, rect, ref,
                           stretch, text, toast, video_icon)
from make_front_ui import portrait  # noqa: E402

SCENE = "StealWorld"
CHARACTER_LAYER = 8
RED_LIP = [0.72, 0.10, 0.10, 1]
PURPLE_LIP = [0.42, 0.24, 0.72, 1]
GREY = [0.62, 0.66, 0.76, 1]
GREY_LIP = [0.42, 0.45, 0.55, 1]
GOLD = [1.0, 0.78, 0.18, 1]

# ---- the economy ----------------------------------------------------------------------------

RARITIES = ["Common", "Rare", "Epic", "Legendary", "Mythic"]
RARITY_COLORS = [[0.72, 0.74, 0.78, 1], [0.25, 0.60, 1.0, 1], [0.72, 0.30, 1.0, 1], [1.0, 0.72, 0.10, 1],
                 [1.0, 0.20, 0.38, 1]]
# name, rarity, price of the Normal variant, revenue per second, body plan (see monster_model)
SPECIES = [
    ("Blobby", 0, 100, 1, "blob"),
    ("Pebblet", 0, 160, 1, "rock"),
    ("Sproutling", 0, 250, 2, "sprout"),
    ("Mushmew", 0, 400, 3, "mushroom"),
    ("Fuzzbop", 0, 600, 4, "fuzz"),
    ("Snailo", 0, 850, 6, "snail"),
    ("Bubblegill", 0, 1200, 8, "fish"),
    ("Chompkin", 0, 1700, 11, "chomp"),
    ("Spikeback", 1, 2600, 16, "spiky"),
    ("Tuskar", 1, 3800, 22, "tusk"),
    ("Jelloop", 1, 5500, 30, "jelly"),
    ("Buzzhorn", 1, 8000, 42, "bee"),
    ("Shellby", 1, 11000, 56, "turtle"),
    ("Flapwing", 1, 15000, 74, "bat"),
    ("Cyclopup", 2, 24000, 110, "cyclops"),
    ("Crystalix", 2, 36000, 155, "crystal"),
    ("Frostfang", 2, 52000, 215, "wolf"),
    ("Lavaburst", 2, 75000, 295, "lava"),
    ("Thundertoad", 2, 110000, 410, "toad"),
    ("Dragonling", 3, 220000, 760, "dragon"),
    ("Phoenixa", 3, 360000, 1180, "bird"),
    ("Krakenette", 3, 560000, 1750, "octopus"),
    ("Golemus", 3, 850000, 2550, "golem"),
    ("Voidwalker", 4, 2500000, 6800, "ghost"),
    ("Starbeast", 4, 5000000, 12500, "star"),
]
# Relative weights of the catwalk draw (forced Legendary and Mythic spawns come on top).
CATWALK = [(0, 58.0), (1, 28.0), (2, 11.0), (3, 2.5), (4, 0.5)]
GOLD_ID, DIAMOND_ID = 1000, 2000


def sid(name):
    return [s[0] for s in SPECIES].index(name)


# level, required cash, required monster ids, multiplier, money after, lock bonus s, upper slots
REBIRTHS = [
    (0, 0, [], 1.0, 0, 0, 0),
    (1, 120000, [sid("Spikeback"), sid("Tuskar")], 1.5, 2500, 10, 2),
    (2, 900000, [sid("Cyclopup"), GOLD_ID + sid("Jelloop")], 2.0, 10000, 20, 4),
    (3, 4000000, [sid("Frostfang"), GOLD_ID + sid("Crystalix")], 3.0, 40000, 30, 5),
    (4, 15000000, [sid("Dragonling"), GOLD_ID + sid("Lavaburst")], 4.0, 150000, 40, 6),
    (5, 60000000, [sid("Phoenixa"), DIAMOND_ID + sid("Thundertoad")], 6.0, 500000, 50, 7),
    (6, 250000000, [sid("Voidwalker"), GOLD_ID + sid("Krakenette")], 8.0, 2000000, 60, 8),
    (7, 1000000000, [sid("Starbeast"), DIAMOND_ID + sid("Golemus")], 12.0, 8000000, 75, 8),
]


def serializable_set():
    return {
        "$type": "SerializableSet",
        "Monsters": [{"index": i, "name": n, "rarity": RARITIES[r], "buy": b, "revenue": v}
                     for i, (n, r, b, v, _) in enumerate(SPECIES)],
        "Rebirths": [{"level": lv, "requiredCash": c, "requiredMonsters": m, "multiplier": x, "cashBonus": bonus,
                      "lockBaseBonus": lock, "slotBonus": slots} for lv, c, m, x, bonus, lock, slots in REBIRTHS],
        "CatwalkRates": [{"rarity": RARITIES[r], "rate": w} for r, w in CATWALK],
    }


VARIANTS = [("N", "Normal"), ("G", "Gold"), ("D", "Diamond")]


def monster_template_name(index, variant):
    return "SmMonster_%02d_%s" % (index, VARIANTS[variant][0])


def icon_name(index, variant):
    return "monsters/%s" % monster_template_name(index, variant)


def sm_ref_data():
    out = {"$type": "SmRefData"}
    for v, (_, vname) in enumerate(VARIANTS):
        key = vname.lower() + "Monsters"
        out[key] = [monster_template_name(i, v) for i in range(len(SPECIES))]
        out["icon" + vname + "Monsters"] = [icon_name(i, v) for i in range(len(SPECIES))]
    out["weapons"] = ["SmWeapon_Bat", "SmWeapon_Hammer"]
    out["iconWeapons"] = []
    return out


# ---- materials ------------------------------------------------------------------------------

def material(name, color, emission=0.0, smooth=0.2, tile=0, contrast=0):
    return {"$type": "Material", "name": name, "color": list(color), "scaleTile": tile, "tileContrast": contrast,
            "emissiveIntensity": emission, "smoothness": smooth}


# Body colours of the species (Normal look); Gold and Diamond replace the body colour.
BODY = {
    "blob": [0.45, 0.85, 0.45, 1], "rock": [0.60, 0.58, 0.55, 1], "sprout": [0.55, 0.80, 0.30, 1],
    "mushroom": [0.95, 0.90, 0.80, 1], "fuzz": [1.0, 0.55, 0.75, 1], "snail": [0.85, 0.70, 0.45, 1],
    "fish": [0.35, 0.70, 0.95, 1], "chomp": [0.95, 0.45, 0.20, 1], "spiky": [0.40, 0.45, 0.85, 1],
    "tusk": [0.60, 0.45, 0.35, 1], "jelly": [0.95, 0.45, 0.85, 1], "bee": [1.0, 0.82, 0.15, 1],
    "turtle": [0.35, 0.65, 0.40, 1], "bat": [0.45, 0.35, 0.60, 1], "cyclops": [0.55, 0.85, 0.85, 1],
    "crystal": [0.55, 0.75, 1.0, 1], "wolf": [0.80, 0.90, 1.0, 1], "lava": [0.90, 0.25, 0.10, 1],
    "toad": [0.30, 0.55, 0.95, 1], "dragon": [0.85, 0.20, 0.25, 1], "bird": [1.0, 0.50, 0.10, 1],
    "octopus": [0.65, 0.30, 0.80, 1], "golem": [0.50, 0.50, 0.58, 1], "ghost": [0.25, 0.15, 0.40, 1],
    "star": [1.0, 0.90, 0.40, 1],
}
VARIANT_BODY = {1: ([1.0, 0.78, 0.12, 1], 0.35, 0.95), 2: ([0.70, 0.95, 1.0, 1], 0.6, 1.0)}


def materials():
    mats = {
        "Mat_SmGrass": material("Mat_SmGrass", [0.46, 0.78, 0.38, 1], tile=0.5, contrast=0.08),
        "Mat_SmPath": material("Mat_SmPath", [0.92, 0.80, 0.55, 1], tile=1, contrast=0.1),
        "Mat_SmCarpet": material("Mat_SmCarpet", [0.86, 0.22, 0.32, 1], smooth=0.1),
        "Mat_SmWall": material("Mat_SmWall", [0.96, 0.93, 0.86, 1], tile=0.6, contrast=0.06),
        "Mat_SmTrim": material("Mat_SmTrim", [0.30, 0.36, 0.55, 1]),
        "Mat_SmFloor": material("Mat_SmFloor", [0.78, 0.62, 0.42, 1], tile=0.8, contrast=0.12),
        "Mat_SmPad": material("Mat_SmPad", [0.30, 0.32, 0.42, 1], smooth=0.5),
        "Mat_SmPadRing": material("Mat_SmPadRing", [1.0, 0.85, 0.30, 1], emission=0.3),
        "Mat_SmDoor": material("Mat_SmDoor", [0.25, 0.75, 1.0, 0.55], emission=0.6, smooth=0.9),
        "Mat_SmRed": material("Mat_SmRed", [1.0, 0.18, 0.18, 1], emission=0.8),
        "Mat_SmGreen": material("Mat_SmGreen", [0.20, 1.0, 0.35, 1], emission=0.8),
        "Mat_SmDark": material("Mat_SmDark", [0.12, 0.12, 0.16, 1], smooth=0.4),
        "Mat_SmBrew": material("Mat_SmBrew", [0.45, 1.0, 0.35, 1], emission=1.0, smooth=0.8),
        "Mat_SmWood": material("Mat_SmWood", [0.55, 0.36, 0.20, 1], tile=1, contrast=0.15),
        "Mat_SmLeaf": material("Mat_SmLeaf", [0.25, 0.62, 0.28, 1]),
        "Mat_SmEyeWhite": material("Mat_SmEyeWhite", [1, 1, 1, 1], smooth=0.7),
        "Mat_SmEyeBlack": material("Mat_SmEyeBlack", [0.05, 0.05, 0.08, 1], smooth=0.9),
        "Mat_SmHorn": material("Mat_SmHorn", [0.98, 0.95, 0.85, 1]),
        "Mat_SmGlint": material("Mat_SmGlint", [1, 1, 1, 1], emission=2.0, smooth=1.0),
        "Mat_SmGoldTrim": material("Mat_SmGoldTrim", GOLD, emission=0.5, smooth=0.95),
        "Mat_SmMetal": material("Mat_SmMetal", [0.75, 0.78, 0.82, 1], smooth=0.9),
        "Mat_SmArrow": material("Mat_SmArrow", [1.0, 0.85, 0.15, 1], emission=0.9),
    }
    for rarity, color in enumerate(RARITY_COLORS):
        name = "Mat_SmRarity%d" % rarity
        mats[name] = material(name, color, emission=0.4)
    for plan, color in BODY.items():
        for v, (letter, _) in enumerate(VARIANTS):
            name = "Mat_SmBody_%s_%s" % (plan, letter)
            if v == 0:
                mats[name] = material(name, color, smooth=0.3)
            else:
                tint, emission, smooth = VARIANT_BODY[v]
                # Tinted toward the metal, with a trace of the species' own colour.
                mixed = [round(0.8 * tint[i] + 0.2 * color[i], 3) for i in range(3)] + [1]
                mats[name] = material(name, mixed, emission=emission, smooth=smooth)
    return mats


# ---- scene-object helpers -------------------------------------------------------------------

def node(name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), components=(), children=(), active=True, tag=None,
         layer=None, oid=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    o["transform"] = {"position": [round(p, 4) for p in pos], "rotation": list(rot), "scale": list(scale)}
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def renderer(kind, mat, shadows=True):
    fields = {"meshKind": kind, "material": mat}
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def mesh(name, kind, mat, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), shadows=True):
    return node(name, pos, rot, scale, components=[renderer(kind, mat, shadows)])


def box_collider(size=(1, 1, 1), center=(0, 0, 0), trigger=False):
    return {"type": "BoxCollider", "fields": {"size": list(size), "center": list(center), "isTrigger": trigger}}


def solid(name, pos, size, mat, rot=(0, 0, 0), shadows=True):
    """A box that is seen and stood on (or walked into): a unit box scaled to size."""
    return node(name, pos, rot, size, components=[renderer("Box", mat, shadows), box_collider()])


def trigger(name, pos, size, tag=None, components=(), children=()):
    return node(name, pos, components=[box_collider(size, trigger=True)] + list(components), children=children,
                tag=tag)


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---- monsters -------------------------------------------------------------------------------

def eyes(y, z, spread=0.13, size=0.13, one=False):
    out = []
    for i, x in enumerate([0] if one else [-spread, spread]):
        s = size * (1.6 if one else 1)
        out.append(mesh("Eye%d" % i, "Sphere", "Mat_SmEyeWhite", (x, y, z), scale=(s, s, s * 0.6), shadows=False))
        out.append(mesh("Pupil%d" % i, "Sphere", "Mat_SmEyeBlack", (x, y, z + s * 0.25),
                        scale=(s * 0.5, s * 0.5, s * 0.3), shadows=False))
    return out


def monster_model(plan, body):
    """The species' shape from primitives: each plan has its own silhouette (horns, shell, wings,
    tentacles, one eye...), so a species reads by its shape and not its colour alone."""
    B = body
    parts = []
    add = parts.append
    if plan == "blob":
        add(mesh("Body", "Sphere", B, (0, 0.45, 0), scale=(0.9, 0.75, 0.9)))
        parts += eyes(0.6, 0.38)
    elif plan == "rock":
        add(mesh("Body", "Box", B, (0, 0.4, 0), (8, 20, 6), (0.8, 0.7, 0.7)))
        add(mesh("Top", "Box", B, (0.1, 0.85, 0), (20, 40, 10), (0.45, 0.35, 0.45)))
        parts += eyes(0.5, 0.36)
    elif plan == "sprout":
        add(mesh("Body", "Capsule", B, (0, 0.45, 0), scale=(0.55, 0.45, 0.55)))
        add(mesh("Stem", "Cylinder", "Mat_SmLeaf", (0, 1.0, 0), scale=(0.06, 0.2, 0.06)))
        add(mesh("LeafL", "Sphere", "Mat_SmLeaf", (-0.18, 1.2, 0), (0, 0, 30), (0.32, 0.08, 0.16)))
        add(mesh("LeafR", "Sphere", "Mat_SmLeaf", (0.18, 1.2, 0), (0, 0, -30), (0.32, 0.08, 0.16)))
        parts += eyes(0.55, 0.26)
    elif plan == "mushroom":
        add(mesh("Stalk", "Cylinder", "Mat_SmEyeWhite", (0, 0.35, 0), scale=(0.4, 0.35, 0.4)))
        add(mesh("Cap", "Sphere", B, (0, 0.8, 0), scale=(1.0, 0.5, 1.0)))
        for i, (x, z) in enumerate([(0.25, 0.2), (-0.2, 0.25), (0, -0.3)]):
            add(mesh("Dot%d" % i, "Sphere", "Mat_SmEyeWhite", (x, 0.98, z), scale=(0.14, 0.06, 0.14)))
        parts += eyes(0.42, 0.2, spread=0.09, size=0.09)
    elif plan == "fuzz":
        add(mesh("Body", "Sphere", B, (0, 0.5, 0), scale=(0.85, 0.85, 0.85)))
        for i in range(8):
            import math
            a = i * math.pi / 4
            add(mesh("Tuft%d" % i, "Sphere", B, (0.42 * math.cos(a), 0.5 + 0.42 * math.sin(a), -0.05),
                     scale=(0.25, 0.25, 0.25)))
        parts += eyes(0.58, 0.4)
    elif plan == "snail":
        add(mesh("Foot", "Capsule", B, (0, 0.15, 0.1), (90, 0, 0), (0.35, 0.45, 0.25)))
        add(mesh("Shell", "Sphere", "Mat_SmWood", (0, 0.5, -0.15), scale=(0.35, 0.6, 0.6)))
        add(mesh("StalkL", "Cylinder", B, (-0.1, 0.45, 0.45), scale=(0.04, 0.18, 0.04)))
        add(mesh("StalkR", "Cylinder", B, (0.1, 0.45, 0.45), scale=(0.04, 0.18, 0.04)))
        parts += eyes(0.65, 0.45, spread=0.1, size=0.08)
    elif plan == "fish":
        add(mesh("Body", "Sphere", B, (0, 0.55, 0), scale=(0.5, 0.6, 0.8)))
        add(mesh("Tail", "Wedge", B, (0, 0.55, -0.5), (0, 180, 90), (0.5, 0.1, 0.35)))
        add(mesh("Fin", "Wedge", B, (0, 0.9, -0.05), (0, 0, 0), (0.06, 0.25, 0.3)))
        parts += eyes(0.62, 0.3, spread=0.2)
    elif plan == "chomp":
        add(mesh("Body", "Sphere", B, (0, 0.55, 0), scale=(0.9, 0.9, 0.9)))
        add(mesh("Mouth", "Box", "Mat_SmDark", (0, 0.45, 0.42), scale=(0.55, 0.12, 0.1)))
        for i in range(4):
            add(mesh("Tooth%d" % i, "Wedge", "Mat_SmHorn", (-0.2 + i * 0.13, 0.5, 0.45), (0, 0, 180), (0.08, 0.1, 0.05)))
        parts += eyes(0.75, 0.36)
    elif plan == "spiky":
        add(mesh("Body", "Capsule", B, (0, 0.45, 0), (90, 0, 0), (0.6, 0.45, 0.55)))
        for i in range(5):
            add(mesh("Spike%d" % i, "Wedge", "Mat_SmHorn", (0, 0.85, -0.35 + i * 0.17), (0, 90, 0), (0.12, 0.3, 0.1)))
        parts += eyes(0.55, 0.45)
    elif plan == "tusk":
        add(mesh("Body", "Box", B, (0, 0.5, 0), scale=(0.7, 0.6, 0.9)))
        add(mesh("TuskL", "Capsule", "Mat_SmHorn", (-0.22, 0.35, 0.5), (60, 0, 0), (0.08, 0.18, 0.08)))
        add(mesh("TuskR", "Capsule", "Mat_SmHorn", (0.22, 0.35, 0.5), (60, 0, 0), (0.08, 0.18, 0.08)))
        for i, x in enumerate([-0.25, 0.25]):
            for j, z in enumerate([-0.3, 0.3]):
                add(mesh("Leg%d%d" % (i, j), "Cylinder", B, (x, 0.1, z), scale=(0.14, 0.12, 0.14)))
        parts += eyes(0.65, 0.46)
    elif plan == "jelly":
        add(mesh("Bell", "Sphere", B, (0, 0.85, 0), scale=(0.8, 0.55, 0.8)))
        for i in range(5):
            import math
            a = i * 2 * math.pi / 5
            add(mesh("Tentacle%d" % i, "Capsule", B, (0.25 * math.cos(a), 0.35, 0.25 * math.sin(a)),
                     scale=(0.07, 0.25, 0.07)))
        parts += eyes(0.85, 0.36)
    elif plan == "bee":
        add(mesh("Body", "Capsule", B, (0, 0.65, 0), (90, 0, 0), (0.5, 0.4, 0.5)))
        add(mesh("Stripe", "Cylinder", "Mat_SmDark", (0, 0.65, -0.05), (90, 0, 0), (0.52, 0.06, 0.52)))
        add(mesh("WingL", "Sphere", "Mat_SmEyeWhite", (-0.3, 1.0, -0.05), (0, 0, 30), (0.35, 0.06, 0.2)))
        add(mesh("WingR", "Sphere", "Mat_SmEyeWhite", (0.3, 1.0, -0.05), (0, 0, -30), (0.35, 0.06, 0.2)))
        add(mesh("Horn", "Wedge", "Mat_SmHorn", (0, 0.85, 0.4), (90, 0, 0), (0.08, 0.25, 0.08)))
        parts += eyes(0.72, 0.38)
    elif plan == "turtle":
        add(mesh("Shell", "Sphere", "Mat_SmLeaf", (0, 0.45, 0), scale=(0.9, 0.5, 1.0)))
        add(mesh("Rim", "Cylinder", B, (0, 0.3, 0), scale=(0.95, 0.05, 1.05)))
        add(mesh("Head", "Sphere", B, (0, 0.4, 0.55), scale=(0.35, 0.3, 0.35)))
        parts += eyes(0.47, 0.7, spread=0.09, size=0.08)
    elif plan == "bat":
        add(mesh("Body", "Sphere", B, (0, 0.75, 0), scale=(0.5, 0.55, 0.45)))
        add(mesh("WingL", "Wedge", B, (-0.45, 0.8, 0), (0, 0, 90), (0.3, 0.5, 0.05)))
        add(mesh("WingR", "Wedge", B, (0.45, 0.8, 0), (0, 0, -90), (0.3, 0.5, 0.05)))
        add(mesh("EarL", "Wedge", B, (-0.14, 1.1, 0), scale=(0.1, 0.2, 0.06)))
        add(mesh("EarR", "Wedge", B, (0.14, 1.1, 0), scale=(0.1, 0.2, 0.06)))
        parts += eyes(0.8, 0.22, spread=0.1, size=0.09)
    elif plan == "cyclops":
        add(mesh("Body", "Capsule", B, (0, 0.7, 0), scale=(0.7, 0.6, 0.6)))
        add(mesh("Horn", "Wedge", "Mat_SmHorn", (0, 1.4, 0.05), scale=(0.12, 0.25, 0.1)))
        parts += eyes(0.95, 0.3, one=True, size=0.16)
    elif plan == "crystal":
        add(mesh("Core", "Box", B, (0, 0.7, 0), (45, 0, 45), (0.55, 0.55, 0.55)))
        for i, (x, y, r) in enumerate([(-0.35, 1.1, 25), (0.35, 1.1, -25), (0, 1.35, 0)]):
            add(mesh("Shard%d" % i, "Wedge", B, (x, y, 0), (0, 0, r), (0.18, 0.45, 0.18)))
        parts += eyes(0.75, 0.4, spread=0.12, size=0.1)
    elif plan == "wolf":
        add(mesh("Body", "Capsule", B, (0, 0.55, -0.05), (90, 0, 0), (0.5, 0.5, 0.5)))
        add(mesh("Head", "Box", B, (0, 0.85, 0.45), scale=(0.45, 0.4, 0.45)))
        add(mesh("Snout", "Box", B, (0, 0.78, 0.75), scale=(0.22, 0.18, 0.25)))
        add(mesh("EarL", "Wedge", B, (-0.15, 1.15, 0.45), scale=(0.12, 0.2, 0.08)))
        add(mesh("EarR", "Wedge", B, (0.15, 1.15, 0.45), scale=(0.12, 0.2, 0.08)))
        add(mesh("Fang", "Wedge", "Mat_SmHorn", (0, 0.65, 0.85), (0, 0, 180), (0.06, 0.1, 0.04)))
        parts += eyes(0.92, 0.68, spread=0.12, size=0.08)
    elif plan == "lava":
        add(mesh("Body", "Sphere", B, (0, 0.5, 0), scale=(0.9, 0.8, 0.9)))
        for i, (x, z) in enumerate([(0, 0), (0.25, 0.1), (-0.25, -0.1)]):
            add(mesh("Flame%d" % i, "Wedge", "Mat_SmArrow", (x, 1.0, z), scale=(0.2, 0.45, 0.2)))
        parts += eyes(0.6, 0.38)
    elif plan == "toad":
        add(mesh("Body", "Sphere", B, (0, 0.45, 0), scale=(1.0, 0.6, 0.85)))
        add(mesh("BoltA", "Box", "Mat_SmArrow", (0.15, 0.95, 0), (0, 0, 30), (0.1, 0.35, 0.06)))
        add(mesh("BoltB", "Box", "Mat_SmArrow", (0.05, 1.2, 0), (0, 0, -30), (0.1, 0.3, 0.06)))
        add(mesh("EyeBumpL", "Sphere", B, (-0.25, 0.75, 0.2), scale=(0.25, 0.25, 0.25)))
        add(mesh("EyeBumpR", "Sphere", B, (0.25, 0.75, 0.2), scale=(0.25, 0.25, 0.25)))
        parts += eyes(0.8, 0.3, spread=0.25, size=0.11)
    elif plan == "dragon":
        add(mesh("Body", "Capsule", B, (0, 0.65, 0), (80, 0, 0), (0.55, 0.55, 0.55)))
        add(mesh("Head", "Sphere", B, (0, 1.15, 0.35), scale=(0.45, 0.4, 0.5)))
        add(mesh("HornL", "Wedge", "Mat_SmHorn", (-0.15, 1.45, 0.3), (-20, 0, 15), (0.08, 0.25, 0.08)))
        add(mesh("HornR", "Wedge", "Mat_SmHorn", (0.15, 1.45, 0.3), (-20, 0, -15), (0.08, 0.25, 0.08)))
        add(mesh("WingL", "Wedge", B, (-0.5, 1.0, -0.15), (0, 20, 70), (0.4, 0.55, 0.05)))
        add(mesh("WingR", "Wedge", B, (0.5, 1.0, -0.15), (0, -20, -70), (0.4, 0.55, 0.05)))
        add(mesh("Tail", "Capsule", B, (0, 0.35, -0.55), (60, 0, 0), (0.18, 0.35, 0.18)))
        parts += eyes(1.22, 0.6, spread=0.12, size=0.09)
    elif plan == "bird":
        add(mesh("Body", "Sphere", B, (0, 0.75, 0), scale=(0.6, 0.7, 0.6)))
        add(mesh("Beak", "Wedge", "Mat_SmArrow", (0, 0.85, 0.35), (90, 0, 0), (0.12, 0.2, 0.1)))
        for i, r in enumerate([-30, 0, 30]):
            add(mesh("Crest%d" % i, "Wedge", "Mat_SmArrow", (0, 1.2, -0.05), (0, 0, r), (0.08, 0.35, 0.06)))
        add(mesh("WingL", "Sphere", B, (-0.4, 0.75, -0.05), (0, 0, 40), (0.15, 0.45, 0.3)))
        add(mesh("WingR", "Sphere", B, (0.4, 0.75, -0.05), (0, 0, -40), (0.15, 0.45, 0.3)))
        parts += eyes(0.95, 0.26, spread=0.12, size=0.08)
    elif plan == "octopus":
        add(mesh("Head", "Sphere", B, (0, 0.95, 0), scale=(0.75, 0.8, 0.7)))
        import math
        for i in range(6):
            a = i * math.pi / 3
            add(mesh("Arm%d" % i, "Capsule", B, (0.32 * math.cos(a), 0.3, 0.32 * math.sin(a)), (0, -math.degrees(a), 35),
                     (0.1, 0.3, 0.1)))
        parts += eyes(1.0, 0.33)
    elif plan == "golem":
        add(mesh("Body", "Box", B, (0, 0.8, 0), scale=(0.8, 0.8, 0.55)))
        add(mesh("Head", "Box", B, (0, 1.45, 0.05), scale=(0.45, 0.4, 0.4)))
        add(mesh("ArmL", "Box", B, (-0.55, 0.7, 0), scale=(0.25, 0.7, 0.25)))
        add(mesh("ArmR", "Box", B, (0.55, 0.7, 0), scale=(0.25, 0.7, 0.25)))
        add(mesh("LegL", "Box", B, (-0.2, 0.2, 0), scale=(0.25, 0.4, 0.3)))
        add(mesh("LegR", "Box", B, (0.2, 0.2, 0), scale=(0.25, 0.4, 0.3)))
        add(mesh("Rune", "Box", "Mat_SmBrew", (0, 0.85, 0.28), (0, 0, 45), (0.18, 0.18, 0.02)))
        parts += eyes(1.5, 0.25, spread=0.1, size=0.08)
    elif plan == "ghost":
        add(mesh("Body", "Capsule", B, (0, 0.85, 0), scale=(0.75, 0.65, 0.65)))
        for i, x in enumerate([-0.25, 0, 0.25]):
            add(mesh("Hem%d" % i, "Wedge", B, (x, 0.2, 0), (0, 0, 180), (0.22, 0.25, 0.5)))
        add(mesh("Halo", "Cylinder", "Mat_SmBrew", (0, 1.65, 0), scale=(0.45, 0.03, 0.45)))
        parts += eyes(1.05, 0.3, spread=0.14, size=0.12)
    elif plan == "star":
        add(mesh("Core", "Sphere", B, (0, 0.85, 0), scale=(0.7, 0.7, 0.6)))
        import math
        for i in range(5):
            a = math.pi / 2 + i * 2 * math.pi / 5
            add(mesh("Point%d" % i, "Wedge", B, (0.45 * math.cos(a), 0.85 + 0.45 * math.sin(a), 0),
                     (0, 0, math.degrees(a) - 90), (0.25, 0.4, 0.2)))
        parts += eyes(0.9, 0.28, spread=0.13, size=0.1)
    else:
        raise SystemExit("no body plan " + plan)
    return parts


def monster_template(index, variant):
    name, rarity, _, _, plan = SPECIES[index]
    letter = VARIANTS[variant][0]
    body = "Mat_SmBody_%s_%s" % (plan, letter)
    # Rarer monsters stand a little taller.
    scale = [1.0, 1.05, 1.12, 1.25, 1.4][rarity]
    model = monster_model(plan, body)
    if variant > 0:
        # Glints: a few bright specks that catch the eye on Gold and Diamond monsters.
        specks = [(-0.35, 1.1, 0.3), (0.4, 0.7, 0.35), (0.1, 1.35, -0.2)] + ([(0.0, 0.4, 0.45)] if variant == 2 else [])
        for i, p in enumerate(specks):
            s = 0.08 if variant == 1 else 0.1
            model.append(mesh("Glint%d" % i, "Sphere", "Mat_SmGlint", p, (45, 45, 0), (s, s, s), shadows=False))
    rarity_ring = mesh("RarityRing", "Cylinder", "Mat_SmRarity%d" % rarity, (0, 0.02, 0), scale=(1.1, 0.02, 1.1),
                       shadows=False)
    return {
        "name": monster_template_name(index, variant),
        "tag": "Monster",
        "components": [
            {"type": "Monster", "fields": {"index": index, "variant": VARIANTS[variant][1],
                                           "textOffset": [0, round(2.0 * scale + 0.4, 2), 0]}},
            box_collider((1.2, 2.0, 1.2), (0, 1.0, 0), trigger=True),
        ],
        "children": [node("Model", scale=(scale, scale, scale), children=model), rarity_ring],
    }


# ---- characters, weapons, the arrow and the animator ----------------------------------------

def weapon_templates():
    bat = {"name": "SmWeapon_Bat", "transform": {"position": [0, 0, 0], "rotation": [80, 0, 0], "scale": [1, 1, 1]},
           "children": [
               mesh("Grip", "Cylinder", "Mat_SmDark", (0, 0.12, 0), scale=(0.07, 0.12, 0.07)),
               mesh("Club", "Capsule", "Mat_SmWood", (0, 0.6, 0), scale=(0.16, 0.45, 0.16)),
               node("Hit", (0, 0.65, 0), components=[box_collider((0.5, 1.1, 0.5), trigger=True)], tag="Weapon"),
           ]}
    hammer = {"name": "SmWeapon_Hammer", "transform": {"position": [0, 0, 0], "rotation": [80, 0, 0],
                                                       "scale": [1, 1, 1]},
              "children": [
                  mesh("Handle", "Cylinder", "Mat_SmWood", (0, 0.4, 0), scale=(0.06, 0.4, 0.06)),
                  mesh("Head", "Box", "Mat_SmMetal", (0, 0.85, 0), scale=(0.45, 0.25, 0.25)),
                  node("Hit", (0, 0.7, 0), components=[box_collider((0.6, 0.9, 0.5), trigger=True)], tag="Weapon"),
              ]}
    return {"SmWeapon_Bat": bat, "SmWeapon_Hammer": hammer}


def player_template():
    return {
        "name": "SmPlayer", "tag": "Player", "layer": CHARACTER_LAYER,
        "components": [
            {"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0],
                                                       "stepOffset": 0.3, "slopeLimit": 45}},
            {"type": "SmCharacterMotor", "fields": {"moveSpeed": 7, "jumpHeight": 1.6, "gravity": -30,
                                                    "groundLayers": 1, "delayRecover": 1,
                                                    "stealCharacterAC": "animators/SmCharacter.json"}},
            {"type": "SmPlayerController", "fields": {"holdPoint": "SmPlayer/HoldPoint"}},
        ],
        "children": [node("HoldPoint", (0, 2.35, 0.25))],
    }


def rival_template():
    # A rival walks a little slower than the player, so a person can run down a thief (who
    # carries at half speed) and still be caught when carrying.
    return {
        "name": "SmRival", "layer": CHARACTER_LAYER,
        "components": [
            {"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0],
                                                       "stepOffset": 0.3, "slopeLimit": 45}},
            {"type": "SmCharacterMotor", "fields": {"moveSpeed": 6, "jumpHeight": 1.6, "gravity": -30,
                                                    "groundLayers": 1, "delayRecover": 1,
                                                    "stealCharacterAC": "animators/SmCharacter.json"}},
            {"type": "NavMeshAgent", "fields": {"radius": 0.4, "height": 1.8, "acceleration": 30,
                                                "stoppingDistance": 0, "updatePosition": False,
                                                "updateRotation": False, "avoidOthers": True}},
            {"type": "SmAIController", "fields": {"holdPoint": "SmRival/HoldPoint"}},
        ],
        "children": [node("HoldPoint", (0, 2.35, 0.25))],
    }


def guide_arrow():
    # Laid from the player to the goal: its length along z is scaled to the distance.
    return {"name": "SmGuideArrow", "children": [
        mesh("Shaft", "Box", "Mat_SmArrow", (0, 0, 0.25), scale=(0.35, 0.05, 0.5), shadows=False),
    ]}


def animator(root):
    with open(os.path.join(root, "animators", "Character.json")) as f:
        base = json.load(f)
    out = copy.deepcopy(base)
    out["name"] = "SmCharacter"
    out["parameters"] += [{"name": "DoAttack", "type": "trigger"}, {"name": "Hold", "type": "bool"}]
    states = out["layers"][0]["states"]
    for s in states:
        if s["name"] in ("Idle", "Run"):
            s.setdefault("transitions", []).insert(0, {"to": "Attack", "conditions": [
                {"parameter": "DoAttack", "mode": "If"}], "duration": 0.05})
        if s["name"] in ("Idle", "Run", "Jump", "Fall", "Land", "Attack"):
            s.setdefault("transitions", []).insert(0, {"to": "Dead", "conditions": [
                {"parameter": "DoDead", "mode": "If"}], "duration": 0.05})
    states.append({"name": "Attack", "length": 1.133, "transitions": [{"to": "Idle", "exitTime": 1, "duration": 0.1}]})
    return out


# ---- rooms ----------------------------------------------------------------------------------

ROOM_W = 12.0   # lateral
ROOM_D = 10.0   # depth, from the front (facing the catwalk) to the back
FRONT_X = 9.0   # distance of a room's front from the catwalk's line
FLOOR_H = 4.0   # height of the upper floor
WALL_H = 8.2
DOOR_W = 4.0
SLOT_DEPTHS = [2.0, 4.0, 6.0, 8.0]
SLOT_LAT = 4.2
ROOMS = [(-1, -16.0), (-1, 0.0), (-1, 16.0), (1, -16.0), (1, 0.0), (1, 16.0)]
RAMP_W = 2.4
# The benchmark's scene: the same world with eleven rooms a side along a longer street, so twenty
# rivals each have a room of their own besides the player's and one that nobody owns. Only
# bench/level_bench loads it; it is not in the build list.
BENCH_SCENE = "StealBench"
BENCH_ROOMS = [(side, float(zc)) for side in (-1, 1) for zc in range(-80, 81, 16)]


class Frame:
    """A room's own axes: depth d from its front (0) to its back (ROOM_D), lateral l across it,
    height y. A room on the catwalk's left (side -1) faces +x, one on its right faces -x."""

    def __init__(self, side, zc):
        self.side, self.zc = side, zc

    def p(self, d, y, l):
        return (self.side * (FRONT_X + d), y, self.zc + l * (-self.side))

    def size(self, sd, sy, sl):
        return (sd, sy, sl)

    def yaw_out(self):
        return 90 if self.side < 0 else -90


def slot(frame, path, floor, index, y):
    d = SLOT_DEPTHS[index % 4]
    l = -SLOT_LAT if index < 4 else SLOT_LAT
    name = "Slot%d" % index
    here = path + "/" + name
    return node(name, frame.p(d, y, l), tag="Interactable", components=[
        box_collider((1.8, 2.2, 1.8), (0, 1.1, 0), trigger=True),
        {"type": "SmMonsterSlot", "fields": {"textDisplay": here + "/Text", "monsterDisplay": here + "/Display"}},
    ], children=[
        mesh("Pad", "Cylinder", "Mat_SmPad", (0, 0.06, 0), scale=(1.5, 0.06, 1.5)),
        mesh("Ring", "Cylinder", "Mat_SmPadRing", (0, 0.04, 0), scale=(1.7, 0.04, 1.7), shadows=False),
        # Monsters face the aisle between the two rows.
        node("Display", (0, 0.12, 0), (0, 0 if (l < 0) == (frame.side < 0) else 180, 0)),
        # Low over the pad: the monster's own label floats above it.
        node("Text", (0, 0.6, 0)),
    ])


def room(i, side, zc):
    f = Frame(side, zc)
    name = "Room%d" % i
    path = name
    half_d, half_l = ROOM_D / 2, ROOM_W / 2
    shell = []
    # The room's floor, walls, upper floor, its ramp outside and the landing by its side door.
    shell.append(solid("Carpet", f.p(half_d, 0.05, 0), f.size(ROOM_D, 0.1, ROOM_W), "Mat_SmFloor"))
    shell.append(solid("BackWall", f.p(ROOM_D + 0.2, WALL_H / 2, 0), (0.4, WALL_H, ROOM_W + 0.8), "Mat_SmWall"))
    shell.append(solid("WallLeft", f.p(half_d, WALL_H / 2, -half_l - 0.2), (ROOM_D, WALL_H, 0.4), "Mat_SmWall"))
    # The right wall has the upper floor's side door at its back end (depth 8 to 10).
    shell.append(solid("WallRight", f.p(half_d, FLOOR_H / 2, half_l + 0.2), (ROOM_D, FLOOR_H, 0.4), "Mat_SmWall"))
    shell.append(solid("WallRightUp", f.p(4.0, FLOOR_H + (WALL_H - FLOOR_H) / 2, half_l + 0.2),
                       (8.0, WALL_H - FLOOR_H, 0.4), "Mat_SmWall"))
    shell.append(solid("WallRightLintel", f.p(9.0, WALL_H - 0.7, half_l + 0.2), (2.0, 1.4, 0.4), "Mat_SmWall"))
    side_w = (ROOM_W - DOOR_W) / 2
    for k, sgn in enumerate([-1, 1]):
        shell.append(solid("Front%d" % k, f.p(-0.2, FLOOR_H / 2, sgn * (DOOR_W / 2 + side_w / 2)),
                           (0.4, FLOOR_H, side_w + 0.4), "Mat_SmWall"))
    shell.append(solid("Lintel", f.p(-0.2, FLOOR_H - 0.3, 0), (0.4, 0.6, DOOR_W), "Mat_SmTrim"))
    shell.append(solid("UpperFloor", f.p(half_d, FLOOR_H - 0.15, 0), (ROOM_D, 0.3, ROOM_W), "Mat_SmFloor"))
    shell.append(solid("Rail", f.p(-0.1, FLOOR_H + 0.5, 0), (0.25, 1.0, ROOM_W + 0.4), "Mat_SmTrim"))
    shell.append(solid("Roof", f.p(half_d, WALL_H + 0.15, 0), (ROOM_D + 1.0, 0.3, ROOM_W + 1.2), "Mat_SmTrim"))
    # The ramp climbs along the right wall, outside, from the front up to the landing.
    ramp_l = half_l + 0.4 + RAMP_W / 2
    import math
    run = 7.0
    angle = math.degrees(math.atan2(FLOOR_H, run))
    length = math.hypot(run, FLOOR_H)
    ramp_rot = (0, 0, angle * side)
    shell.append(node("Ramp", f.p(0.5 + run / 2, FLOOR_H / 2 - 0.1, ramp_l), ramp_rot, (length, 0.2, RAMP_W),
                      components=[renderer("Box", "Mat_SmWood"), box_collider()]))
    shell.append(solid("Landing", f.p(8.8, FLOOR_H - 0.15, ramp_l), (2.8, 0.3, RAMP_W), "Mat_SmWood"))
    shell.append(solid("Threshold", f.p(9.0, FLOOR_H - 0.15, half_l + 0.2), (2.0, 0.3, 0.5), "Mat_SmWood"))
    shell.append(solid("RampRail", f.p(4.5, FLOOR_H / 2 + 0.6, ramp_l + RAMP_W / 2 + 0.1),
                       (9.0, 1.0, 0.15), "Mat_SmTrim"))
    floors = []
    for fl in range(2):
        fpath = path + "/Floor%d" % fl
        y = 0.1 if fl == 0 else FLOOR_H
        slots = [slot(f, fpath, fl, k, y) for k in range(8)]
        if fl == 0:
            door = node("LockDoor", f.p(-0.2, (FLOOR_H - 0.6) / 2, 0), (0, 0, 0), (0.3, FLOOR_H - 0.6, DOOR_W),
                        components=[renderer("Box", "Mat_SmDoor", False), box_collider(), {"type": "SmAuthDoor"}],
                        active=False)
        else:
            door = node("LockDoor", f.p(9.0, FLOOR_H + 1.6, half_l + 0.2), (0, 0, 0), (2.0, 3.2, 0.3),
                        components=[renderer("Box", "Mat_SmDoor", False), box_collider(), {"type": "SmAuthDoor"}],
                        active=False)
        floors.append(node("Floor%d" % fl, components=[{"type": "SmFloor", "fields": {
            "slots": [ref(fpath + "/Slot%d" % k, "SmMonsterSlot") for k in range(8)],
            "lockDoor": ref(fpath + "/LockDoor", "SmAuthDoor")}}], children=slots + [door]))
    button_path = path + "/LockButton"
    lock_button = node("LockButton", f.p(-1.8, 0, 4.6), components=[
        {"type": "SmLockButton", "fields": {"red": button_path + "/Red", "green": button_path + "/Green",
                                            "textPos": button_path + "/TextPos",
                                            "col": ref(button_path, "BoxCollider")}},
        box_collider((1.4, 1.6, 1.4), (0, 0.8, 0), trigger=True),
    ], tag="RoomLockButton", children=[
        mesh("Base", "Cylinder", "Mat_SmDark", (0, 0.2, 0), scale=(1.1, 0.2, 1.1)),
        mesh("Red", "Cylinder", "Mat_SmRed", (0, 0.45, 0), scale=(0.8, 0.06, 0.8), shadows=False),
        mesh("Green", "Cylinder", "Mat_SmGreen", (0, 0.45, 0), scale=(0.8, 0.06, 0.8), shadows=False),
        node("TextPos", (0, 2.0, 0)),
    ])
    lock_button["children"][1]["active"] = False
    gate = node("Gate", f.p(-0.8, 1.2, 0), tag="RoomGate", components=[box_collider((1.6, 2.4, DOOR_W), trigger=True)])
    # The start point faces the catwalk; its box is the safe zone, the aisle behind it (square,
    # so its authored size reads the same in world axes whatever way the room faces).
    start = node("StartPoint", f.p(1.6, 0.1, 0), (0, f.yaw_out(), 0), components=[
        box_collider((4.0, 0.5, 4.0), (0, 0.25, -3.0), trigger=True)])
    steal_wait = node("StealWait", f.p(-3.5, 0.3, 0), components=[box_collider((2.0, 0.5, 6.0), trigger=True)])
    box = node("RoomBox", f.p(half_d, 2.0, 0), components=[box_collider((ROOM_D, 4.0, ROOM_W), trigger=True)])
    sign = node("NameSign", f.p(-0.3, FLOOR_H + 3.6, 0))
    return node(name, components=[{"type": "SmRoom", "fields": {
        "floors": [ref(path + "/Floor%d" % k, "SmFloor") for k in range(2)],
        "roomName": "EMPTY BASE",
        "roomGateTrigger": path + "/Gate",
        "lockButton": ref(button_path, "SmLockButton"),
        "roomBoxBounds": ref(path + "/RoomBox", "BoxCollider"),
        "startPointAndSafeRange": path + "/StartPoint",
        "waitForStealRange": path + "/StealWait",
        "nameDisplay": path + "/NameSign"}}],
        children=[node("Shell", children=shell)] + floors + [lock_button, gate, start, steal_wait, box, sign])


# ---- the world ------------------------------------------------------------------------------

CATWALK_HALF = 22.5


def tree(name, pos, h=3.0, crown=2.4):
    return node(name, pos, children=[
        mesh("Trunk", "Cylinder", "Mat_SmWood", (0, h / 2, 0), scale=(0.4, h / 2, 0.4)),
        mesh("Crown", "Sphere", "Mat_SmLeaf", (0, h + crown * 0.3, 0), scale=(crown, crown * 0.9, crown)),
    ])


def lamp(name, pos):
    return node(name, pos, children=[
        mesh("Pole", "Cylinder", "Mat_SmDark", (0, 1.6, 0), scale=(0.12, 1.6, 0.12)),
        mesh("Bulb", "Sphere", "Mat_SmArrow", (0, 3.3, 0), scale=(0.45, 0.45, 0.45), shadows=False),
    ])


def catwalk():
    parts = [
        solid("Path", (0, 0.04, 0), (5.0, 0.08, 2 * CATWALK_HALF + 6), "Mat_SmPath"),
        mesh("Carpet", "Box", "Mat_SmCarpet", (0, 0.1, 0), scale=(2.6, 0.04, 2 * CATWALK_HALF + 4), shadows=False),
        # The gate the monsters come out of, and the arch they leave through.
        solid("StartArchL", (-2.2, 2.6, -CATWALK_HALF - 1), (0.6, 5.2, 0.6), "Mat_SmTrim"),
        solid("StartArchR", (2.2, 2.6, -CATWALK_HALF - 1), (0.6, 5.2, 0.6), "Mat_SmTrim"),
        solid("StartArchTop", (0, 5.4, -CATWALK_HALF - 1), (5.0, 0.5, 0.7), "Mat_SmGoldTrim"),
        solid("EndArchL", (-2.2, 2.6, CATWALK_HALF + 1), (0.6, 5.2, 0.6), "Mat_SmTrim"),
        solid("EndArchR", (2.2, 2.6, CATWALK_HALF + 1), (0.6, 5.2, 0.6), "Mat_SmTrim"),
        solid("EndArchTop", (0, 5.4, CATWALK_HALF + 1), (5.0, 0.5, 0.7), "Mat_SmGoldTrim"),
    ]
    for k, z in enumerate(range(-20, 21, 8)):
        parts.append(lamp("LampL%d" % k, (-3.6, 0, z)))
        parts.append(lamp("LampR%d" % k, (3.6, 0, z + 4)))
    return node("Catwalk", children=parts)


def cauldron():
    path = "Cauldron"
    return node("Cauldron", (0, 0, -31), tag="Interactable", components=[
        {"type": "Cauldron", "fields": {"textPosition": path + "/TextPos"}},
        box_collider((3.4, 2.5, 3.4), (0, 1.25, 0), trigger=True),
    ], children=[
        node("Pot", components=[renderer("Cylinder", "Mat_SmDark"), box_collider((1, 1, 1), (0, 0, 0))],
             pos=(0, 0.7, 0), scale=(2.4, 0.7, 2.4)),
        mesh("Rim", "Cylinder", "Mat_SmMetal", (0, 1.36, 0), scale=(2.6, 0.08, 2.6)),
        mesh("Brew", "Cylinder", "Mat_SmBrew", (0, 1.47, 0), scale=(2.2, 0.04, 2.2), shadows=False),
        mesh("Bubble0", "Sphere", "Mat_SmBrew", (0.4, 1.6, 0.2), scale=(0.4, 0.4, 0.4), shadows=False),
        mesh("Bubble1", "Sphere", "Mat_SmBrew", (-0.5, 1.55, -0.3), scale=(0.3, 0.3, 0.3), shadows=False),
        mesh("LegA", "Cylinder", "Mat_SmDark", (0.9, 0.2, 0.9), scale=(0.25, 0.2, 0.25)),
        mesh("LegB", "Cylinder", "Mat_SmDark", (-0.9, 0.2, 0.9), scale=(0.25, 0.2, 0.25)),
        mesh("LegC", "Cylinder", "Mat_SmDark", (0, 0.2, -1.2), scale=(0.25, 0.2, 0.25)),
        node("TextPos", (0, 3.4, 0)),
    ])


def world_scene(layout=ROOMS):
    rooms = [room(i, side, zc) for i, (side, zc) in enumerate(layout)]
    # The ground reaches past the outermost rooms and their ramps (100 deep for the six).
    ground_d = max(100, int(2 * (max(abs(zc) for _, zc in layout) + ROOM_W / 2 + 14)))
    decor = [tree("Tree%d" % i, p, 2.6 + (i % 3) * 0.6, 2.0 + (i % 2) * 0.8) for i, p in enumerate([
        (-30, 0, -30), (-33, 0, -5), (-31, 0, 22), (30, 0, -28), (33, 0, 4), (31, 0, 26), (-8, 0, -40), (9, 0, -40),
        (-10, 0, 36), (11, 0, 38), (-26, 0, 34), (27, 0, -38)])]
    objects = [
        node("Map", components=[{"type": "SmMap", "fields": {
            "smRefData": "SmRefData", "serializableSet": "SerializableSet",
            "rooms": [ref("Room%d" % i, "SmRoom") for i in range(len(layout))],
            "playerTemplate": "SmPlayer", "aiTemplate": "SmRival",
            "monsterContainer": "Monsters", "inPos": "CatwalkIn", "outPos": "CatwalkOut",
            "rarityColors": {"items": RARITY_COLORS}}},
            {"type": "WorldLabelManager", "fields": {}},
            {"type": "NavMeshSurface", "fields": {}}]),
        solid("Ground", (0, -0.5, 0), (100, 1, ground_d), "Mat_SmGrass"),
        catwalk(),
        node("CatwalkIn", (0, 0.12, -CATWALK_HALF)),
        node("CatwalkOut", (0, 0.12, CATWALK_HALF)),
        node("Monsters"),
        cauldron(),
    ] + rooms + [node("Decor", children=decor),
                 node("Main Camera", (0, 6, -30), tag="MainCamera", components=[
                     {"type": "Camera", "fields": {"fieldOfView": 60, "farClipPlane": 300}},
                     {"type": "SmCameraManager", "fields": {"yOffset": 1.8, "zOffset": -7, "groundLayers": 1}}]),
                 node("Sun", (0, 30, 0), (52, -30, 0), components=[
                     {"type": "Light", "fields": {"intensity": 1.05, "shadows": True}}]),
                 {"template": "SmUI", "name": "SmUI"}]
    return {"objects": objects}


# ---- the HUD --------------------------------------------------------------------------------

UI = "SmUI"
SAFE = UI + "/SafeArea"
HUD = SAFE + "/Hud"
GROUP = HUD + "/ButtonGroup"
ACTION = SAFE + "/ActionUI"


def round_action(name, path, pos, size, face, lip, caption, icon=None, active=True, anchor=(1, 0), font=40):
    content = ([icon] if icon else []) + [label("Label", caption, font, pos=(0, -4 if not icon else -int(size[1] * 0.28)))]
    return chunky_button(name, path, anchor, pos, size, face, lip, button_type="ButtonWithSound", content=content,
                         active=active)


def sword_icon(pos=(0, 18)):
    return rect("Sword", (0.5, 0.5), None, pos, (20, 90), rotation=-40, components=[image(WHITE, 6)], children=[
        rect("Guard", (0.5, 0), None, (0, 20), (56, 14), components=[image(YELLOW, 6)])])


def coin(name="Coin", pos=(0, 0), size=76):
    return rect(name, (0, 0.5), None, pos, (size, size), components=[image(GOLD, size / 2)], children=[
        rect("Inner", (0.5, 0.5), None, (0, 0), (size * 0.62, size * 0.62), components=[image([1, 0.9, 0.4, 1],
                                                                                                size * 0.31)]),
        label("Sign", "$", int(size * 0.55), color=[0.7, 0.45, 0.05, 1], outline=0)])


def shrinking(text_component):
    """A label whose value grows (money): drawn smaller rather than under the button beside it."""
    text_component["fields"]["shrinkToFit"] = True
    return text_component


def money_panel():
    path = HUD + "/MoneyPanel"
    return rect("MoneyPanel", (0, 1), None, (280, -80), (460, 100), children=[
        rect("Shadow", (0, 0), (1, 1), (0, -8), (8, 8), components=[image(SHADOW, 50)]),
        rect("Back", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([0.08, 0.10, 0.22, 0.82], 50)]),
        coin(pos=(52, 0)),
        # From beside the coin to just short of the add button, so a long sum never runs under it.
        rect("Money", (0, 0), (1, 1), (45, 0), (-230, 0), components=[shrinking(text("$0", 60, [0.55, 1.0, 0.45, 1],
                                                                                      True, "MiddleLeft", 3.5))]),
        chunky_button("AddMoney", path + "/AddMoney", (1, 0.5), (-20, 0), (84, 84), GREEN, GREEN_LIP,
                      button_type="ButtonWithSound", content=[label("Plus", "+", 64, pos=(0, 4))]),
    ])


def timers_panel():
    # On a tall screen the money panel takes the top left, so the timers go below it.
    return rect("Timers", (0.5, 1), None, (0, -92), (560, 130),
                components=[portrait((0.5, 1), pos=(0, -210), size=(560, 130))], children=[
        rect("Shadow", (0, 0), (1, 1), (0, -8), (8, 8), components=[image(SHADOW, 40)]),
        rect("Back", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([0.08, 0.10, 0.22, 0.82], 40)]),
        rect("Captions", (0, 0), (0.62, 1), (20, 0), (-20, 0), components=[text(
            "<color=#FF3361>MYTHIC IN</color>\n<color=#FFB81A>LEGENDARY IN</color>", 40, WHITE, True, "MiddleLeft",
            3)]),
        rect("Times", (0.62, 0), (1, 1), (-16, 0), (-16, 0), components=[text("15:05\n05:00", 44, WHITE, True,
                                                                               "MiddleRight", 3)]),
    ])


def side_button(name, index, face, lip, caption, icon):
    y = 300 - index * 150
    return chunky_button(name, GROUP + "/" + name, (1, 0.5), (-110, y), (170, 130), face, lip, radius=36,
                         button_type="ButtonWithSound", content=[icon, label("Label", caption, 30, pos=(0, -40))])


def icon_box(color, w=60, h=44, pos=(0, 14), radius=10, children=()):
    return rect("Icon", (0.5, 0.5), None, pos, (w, h), components=[image(color, radius)], children=children)


def action_ui():
    root = ACTION + "/Root"

    def act(name, face, lip, caption, pos, extra=(), size=(250, 100)):
        return chunky_button(name, root + "/" + name, (0.5, 0.5), pos, size, face, lip, radius=34,
                             button_type="ButtonWithSound", content=[label("Label", caption, 38, pos=(0, 0))] +
                             list(extra), active=False)

    buy = act("Buy", GREEN, GREEN_LIP, "BUY", (0, 150), size=(280, 120))
    buy["children"][-1]["components"][1]["fields"]["text"] = "BUY"
    buy["children"].append(rect("Price", (0.5, 0), None, (0, 18), (260, 44), components=[
        text("$0", 34, [1, 1, 0.6, 1], True, "MiddleCenter", 2.5)]))
    buy["children"][-2]["components"][0]["fields"]["anchoredPosition"] = [0, 18]
    sell_grab = rect("SellAndGrab", (0.5, 0.5), None, (0, 150), (560, 120), active=False, children=[
        chunky_button("Sell", root + "/SellAndGrab/Sell", (0.5, 0.5), (-145, 0), (260, 110), ORANGE, ORANGE_LIP,
                      radius=34, button_type="ButtonWithSound", content=[
                          label("Label", "SELL", 36, pos=(0, 18)),
                          rect("Price", (0.5, 0), None, (0, 16), (240, 40), components=[
                              text("$0", 30, [1, 1, 0.7, 1], True, "MiddleCenter", 2.5)])]),
        chunky_button("Grab", root + "/SellAndGrab/Grab", (0.5, 0.5), (145, 0), (260, 110), BLUE, BLUE_LIP,
                      radius=34, button_type="ButtonWithSound", content=[label("Label", "CARRY", 38)]),
    ])
    steal = act("Steal", RED, RED_LIP, "STEAL", (0, 150), extra=[video_icon(pos=(-95, 0), scale=0.6, backing=RED)])
    steal["children"][-1]["name"] = "AdsIcon"
    place = act("Place", BLUE, BLUE_LIP, "PLACE HERE", (0, 150), size=(300, 110))
    unlock = act("Unlock", GREEN, GREEN_LIP, "UNLOCK", (0, 150), size=(300, 110),
                 extra=[video_icon(pos=(-112, 0), scale=0.6)])
    for b in (unlock,):
        b["children"][-2]["components"][0]["fields"]["anchoredPosition"] = [30, 0]
    return rect("ActionUI", (0, 0), None, (0, 0), (10, 10), components=[{"type": "SmActionUI", "fields": {
        "root": root, "buyButton": root + "/Buy", "buyPrice": ref(root + "/Buy/Price", "Text"),
        "sellAndGrab": root + "/SellAndGrab", "sellPrice": ref(root + "/SellAndGrab/Sell/Price", "Text"),
        "stealButton": root + "/Steal", "stealButtonAdsIcon": root + "/Steal/AdsIcon",
        "placeButton": root + "/Place", "unlockRoomButton": root + "/Unlock",
        "buyClick": ref(root + "/Buy", "ButtonWithSound"), "sellClick": ref(root + "/SellAndGrab/Sell", "ButtonWithSound"),
        "grabClick": ref(root + "/SellAndGrab/Grab", "ButtonWithSound"),
        "stealClick": ref(root + "/Steal", "ButtonWithSound"), "placeClick": ref(root + "/Place", "ButtonWithSound"),
        "unlockClick": ref(root + "/Unlock", "ButtonWithSound")}}],
        children=[rect("Root", (0.5, 0.5), None, (0, 0), (10, 10), children=[buy, sell_grab, steal, place, unlock])])


def joystick():
    path = HUD + "/Controls/Joystick"
    return rect("Joystick", (0, 0), (0.42, 0.78), (0, 0), (0, 0), components=[
        image([1, 1, 1, 0], raycast=True),
        {"type": "Joystick", "fields": {"background": ref(path + "/Ring", "RectTransform"),
                                        "handle": ref(path + "/Ring/Thumb", "RectTransform"),
                                        "floating": True, "deadZone": 0.1}},
    ], children=[
        rect("Ring", (0, 0), None, (300, 280), (320, 320), components=[image([0.05, 0.07, 0.16, 0.35], 160)],
             children=[
                 rect("Rim", (0, 0), (1, 1), (0, 0), (-16, -16), components=[image([1, 1, 1, 0.18], 152)]),
                 rect("Thumb", (0.5, 0.5), None, (0, 0), (140, 140), children=[
                     rect("Face", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([1, 1, 1, 0.95], 70)]),
                     rect("Core", (0.5, 0.5), None, (0, 0), (76, 76), components=[image([0.85, 0.88, 0.96, 1], 38)]),
                 ]),
             ]),
    ])


TUTORIAL_TEXTS = ["MOVE WITH THE STICK", "BUY A MONSTER FROM THE CATWALK", "LOCK YOUR BASE: STEP ON ITS BUTTON",
                  "COLLECT YOUR MONEY: STEP ON A SLOT"]


def tutorial_template():
    steps = []
    for i, t in enumerate(TUTORIAL_TEXTS):
        # Just under the timers, clear of the room's sign above the door in the first view.
        steps.append(rect("Step%d" % i, (0.5, 1), None, (0, -205), (1000, 100), active=False,
                          components=[image([0.06, 0.08, 0.20, 0.85], 50),
                                      portrait((0.5, 1), pos=(0, -345), size=(1000, 100))], children=[
                              rect("Number", (0, 0.5), None, (50, 0), (76, 76), components=[image(YELLOW, 38)],
                                   children=[label("N", str(i + 1), 44, color=INK, outline=0)]),
                              rect("Caption", (0, 0), (1, 1), (40, 0), (-100, 0),
                                   components=[text(t, 44, YELLOW, True, "MiddleCenter", 0)])]))
    return {
        "name": "SmTutorial",
        "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "SmTutorial", "fields": {"guideArrowTemplate": "SmGuideArrow",
                                              "guideStepUIs": ["SmTutorial/Step%d" % i for i in range(4)]}},
        ],
        "children": steps,
    }


def hud():
    controls = HUD + "/Controls"
    group = rect("ButtonGroup", (0, 0), (1, 1), (0, 0), (0, 0), children=[
        side_button("Rebirth", 0, PURPLE, PURPLE_LIP, "REBIRTH",
                    icon_box(WHITE, 54, 54, radius=27, children=[label("R", "+1", 34, color=PURPLE, outline=0)])),
        side_button("Index", 1, BLUE, BLUE_LIP, "MONSTERS", icon_box(WHITE, 50, 60, radius=8, children=[
            rect("Line", (0.5, 0.5), None, (0, 8), (30, 6), components=[image(BLUE, 3)]),
            rect("Line2", (0.5, 0.5), None, (0, -8), (30, 6), components=[image(BLUE, 3)])])),
        side_button("Fuse", 2, GREEN, GREEN_LIP, "FUSE", icon_box([0.2, 0.22, 0.3, 1], 60, 44, radius=20, children=[
            rect("Brew", (0.5, 1), None, (0, -8), (48, 12), components=[image([0.45, 1, 0.35, 1], 6)])])),
        side_button("Cancel", 3, GREY, GREY_LIP, "EMPTY POT", icon_box(WHITE, 50, 12, radius=6)),
    ])
    return stretch("Hud", components=[{"type": "SmUIManager", "fields": {
        "moneyText": ref(HUD + "/MoneyPanel/Money", "Text"),
        "addMoneyTextTemplate": "SmMoneyChange",
        "spawnTimeText": ref(HUD + "/Timers/Times", "Text"),
        "returnHomeButton": HUD + "/ReturnHome",
        "tutorialTemplate": "SmTutorial",
        "buttonGroup": GROUP,
        "showRebirthButton": GROUP + "/Rebirth",
        "joystick": ref(controls + "/Joystick", "Joystick"),
        "jumpButton": controls + "/Jump",
        "tutorialHint": HUD + "/MoveHint",
        "attackButton": ref(controls + "/Attack", "ButtonWithSound"),
        "teleportButton": ref(HUD + "/ReturnHome", "ButtonWithSound"),
        "rebirthButton": ref(GROUP + "/Rebirth", "ButtonWithSound"),
        "indexButton": ref(GROUP + "/Index", "ButtonWithSound"),
        "fuseButton": ref(GROUP + "/Fuse", "ButtonWithSound"),
        "cancelButton": ref(GROUP + "/Cancel", "ButtonWithSound"),
        "addMoneyButton": ref(HUD + "/MoneyPanel/AddMoney", "ButtonWithSound"),
        "homeButton": ref(HUD + "/Home", "ButtonWithSound"),
        "jumpClick": ref(controls + "/Jump", "ButtonWithSound")}}],
        children=[
            stretch("Controls", children=[
                joystick(),
                chunky_button("Jump", controls + "/Jump", (1, 0), (-230, 200), (210, 210), ORANGE, ORANGE_LIP,
                              button_type="ButtonWithSound", active=False, content=[
                                  rect("Arrow", (0.5, 0.5), None, (0, 30), (54, 54), rotation=45,
                                       components=[image(WHITE, 10)]),
                                  rect("ArrowCut", (0.5, 0.5), None, (0, 10), (54, 54), rotation=45,
                                       components=[image(ORANGE, 10)]),
                                  label("Label", "JUMP", 46, pos=(0, -30))]),
                chunky_button("Attack", controls + "/Attack", (1, 0), (-470, 150), (190, 190), RED, RED_LIP,
                              button_type="ButtonWithSound", content=[sword_icon(), label("Label", "HIT", 42,
                                                                                          pos=(0, -48))]),
            ]),
            money_panel(), timers_panel(), group,
            chunky_button("Home", HUD + "/Home", (1, 1), (-90, -90), (120, 120), GREY, GREY_LIP,
                          button_type="ButtonWithSound", content=[
                              rect("Roof", (0.5, 0.5), None, (0, 14), (54, 54), rotation=45,
                                   components=[image(WHITE, 6)]),
                              rect("Walls", (0.5, 0.5), None, (0, -12), (52, 40), components=[image(WHITE, 4)])]),
            chunky_button("ReturnHome", HUD + "/ReturnHome", (0.5, 1), (0, -250), (420, 110), GREEN, GREEN_LIP,
                          button_type="ButtonWithSound", active=False, radius=40, content=[
                              video_icon(pos=(-150, 0), scale=0.7), label("Label", "RETURN HOME", 40, pos=(40, 0))]),
            # The hand alone: the tutorial's first step already says what to do with the stick.
            rect("MoveHint", (0, 0), None, (300, 280), (400, 400), active=False, children=[hand(pos=(60, 60))]),
        ])


def sm_ui():
    popups = ["AddMoneyPopup", "RebirthPopup", "MonsterIndexPopup", "OfflineEarningsPopup", "SettingPopup"]
    return {
        "name": "SmUI",
        "components": [
            {"type": "Canvas", "fields": {"sortingOrder": 0}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REFERENCE,
                                                "matchWidthOrHeight": 1}},
            {"type": "SafeAreaAndAspectScaler", "fields": {"needInSafeZone": [ref(SAFE, "RectTransform")]}},
            {"type": "UIManager", "fields": {"refData": "RefData", "toastText": ref(UI + "/Toast/Label", "Text"),
                                             "toastPanel": UI + "/Toast"}},
            {"type": "PopupManager", "fields": {"popups": [{"popupTemplate": p} for p in popups],
                                                "moveToSafeArea": ref(UI, "SafeAreaAndAspectScaler")}},
        ],
        "children": [
            stretch("CameraDrag", components=[image([0, 0, 0, 0], raycast=True), {"type": "SmCameraDragHandler"}]),
            stretch("SafeArea", children=[action_ui(), hud()]),
            toast(video=False, width=1100),
        ],
    }


def money_change():
    return rect("SmMoneyChange", (0.5, 0), None, (0, -50), (400, 70), pivot=(0.5, 1),
                components=[text("+0", 48, [0, 1, 0, 1], True, "MiddleCenter", 3)])


# ---- popups ---------------------------------------------------------------------------------

def close_x(path):
    return chunky_button("Close", path, (1, 1), (-30, -30), (96, 96), RED, RED_LIP, button_type="ButtonWithSound",
                         content=[label("X", "X", 48)])


def add_money_popup():
    base = "AddMoneyPopup/Root"
    content = panel((820, 560), "NEED CASH?", GREEN) + [
        coin("BigCoin", (0, 0), 150),
        rect("Amount", (0.5, 0.5), None, (0, -10), (600, 120), components=[text("+50K", 96, [0.3, 0.8, 0.2, 1], True)]),
        rect("Hint", (0.5, 0.5), None, (0, -100), (700, 60), components=[text("Watch a video for cash", 40, INK, True)]),
        chunky_button("Get", base + "/Get", (0.5, 0.5), (0, -210), (420, 120), GREEN, GREEN_LIP, radius=44,
                      button_type="ButtonWithSound", content=[video_icon(pos=(-125, 2), scale=0.8),
                                                              label("Label", "GET", 54, pos=(40, 2))]),
    ]
    content[3]["components"][0]["fields"]["anchorMin"] = [0.5, 0.5]
    content[3]["components"][0]["fields"]["anchorMax"] = [0.5, 0.5]
    content[3]["components"][0]["fields"]["anchoredPosition"] = [0, 120]
    content.append(rect("CloseAt", (0.5, 0.5), None, (410, 280), (1, 1), children=[close_x(base + "/CloseAt/Close")]))
    comp = {"type": "AddMoneyPopup", "fields": {"moneyText": ref(base + "/Amount", "Text"),
                                                "addButton": ref(base + "/Get", "ButtonWithSound"),
                                                "closeButton": ref(base + "/CloseAt/Close", "ButtonWithSound")}}
    return popup_frame("AddMoneyPopup", comp, content)


def rebirth_row(name, caption, y, color, fill=False):
    children = [
        rect("Caption", (0, 0.5), None, (150, 0), (260, 60), components=[text(caption, 36, INK, True, "MiddleLeft")]),
        rect("Bar", (1, 0.5), None, (-170, 0), (300, 56), components=[image([0.85, 0.88, 0.95, 1], 28)], children=[
            rect("Fill", (0, 0), (1, 1), (0, 0), (-8, -8), components=[
                image(color, 24, type="Filled", fillMethod="Horizontal", fillOrigin=0,
                      fillAmount=0.0 if fill else 1.0)]),
            rect("Value", (0, 0), (1, 1), (0, 0), (0, 0), components=[text("", 34, WHITE, True, "MiddleCenter", 2.5)]),
        ]),
    ]
    return rect(name, (0.5, 0.5), None, (-150, y), (700, 64), children=children,
                components=[{"type": "RebirthItemUI", "fields": {
                    "iconDisplay": ref("RebirthPopup/Root/Rows/%s/Bar/Fill" % name, "Image"),
                    "valueText": ref("RebirthPopup/Root/Rows/%s/Bar/Value" % name, "Text")}}])


def rebirth_popup():
    base = "RebirthPopup/Root"
    rows = rect("Rows", (0.5, 0.5), None, (0, 0), (10, 10), children=[
        rebirth_row("RequiredCash", "NEED CASH", 170, GREEN, fill=True),
        rebirth_row("CashBonus", "START WITH", 95, BLUE),
        rebirth_row("Multiplier", "CASH MULTI", 20, PURPLE),
        rebirth_row("LockBonus", "LOCK TIME", -55, ORANGE),
        rebirth_row("SlotBonus", "UPPER SLOTS", -130, [0.2, 0.7, 0.7, 1]),
    ])
    content = panel((1300, 760), "REBIRTH", PURPLE) + [
        rect("Level", (0.5, 0.5), None, (0, 270), (600, 60), components=[text("REBIRTH 1", 40, PURPLE, True)]),
        rows,
        rect("NeedTitle", (0.5, 0.5), None, (400, 215), (380, 50), components=[text("NEED MONSTERS", 34, INK, True)]),
        rect("Needs", (0.5, 0.5), None, (400, 30), (380, 330), components=[
            image([0.93, 0.91, 0.98, 1], 30),
            {"type": "GridArrange", "fields": {"cellSize": [340, 130], "spacing": [10, 10], "padding": [20, 20]}}]),
        rect("Warn", (0.5, 0.5), None, (0, -225), (1100, 50), components=[
            text("Your monsters and cash are traded for the new level", 32, [0.45, 0.35, 0.6, 1], True)]),
        chunky_button("Go", base + "/Go", (0.5, 0.5), (0, -315), (420, 110), PURPLE, PURPLE_LIP, radius=44,
                      button_type="ButtonWithSound", content=[label("Label", "REBIRTH!", 50)]),
        rect("CloseAt", (0.5, 0.5), None, (630, 360), (1, 1), children=[close_x(base + "/CloseAt/Close")]),
    ]
    names = ["RequiredCash", "CashBonus", "Multiplier", "LockBonus", "SlotBonus"]
    fields = {"monsterItemTemplate": "RebirthMonsterItem", "itemRequirementsContainer": base + "/Needs",
              "levelText": ref(base + "/Level", "Text"), "rebirthButton": ref(base + "/Go", "ButtonWithSound"),
              "closeButton": ref(base + "/CloseAt/Close", "ButtonWithSound")}
    for key, n in zip(["requiredCash", "cashBonus", "multiplier", "lockBaseBonus", "slotBonus"], names):
        fields[key] = ref(base + "/Rows/" + n, "RebirthItemUI")
    return popup_frame("RebirthPopup", {"type": "RebirthPopup", "fields": fields}, content)


def rebirth_monster_item():
    # Laid out by a grid on the container: the first at the top, the next below it.
    return rect("RebirthMonsterItem", (0.5, 1), None, (0, -80), (340, 130), components=[
        image([1, 1, 1, 1], 24),
        {"type": "RebirthMonsterItem", "fields": {"iconDisplay": ref("RebirthMonsterItem/Icon", "Image"),
                                                  "nameText": ref("RebirthMonsterItem/Name", "Text")}}],
        children=[rect("Icon", (0, 0.5), None, (70, 0), (110, 110), components=[image(WHITE, 0, preserveAspect=True)]),
                  rect("Name", (0, 0), (1, 1), (65, 0), (-150, 0), components=[text("", 30, INK, True,
                                                                                  "MiddleLeft")])])


def index_tab_button(name, path, pos, caption, face):
    return rect(name, (0.5, 0.5), None, pos, (300, 100), components=[
        {"type": "ButtonWithSound", "fields": {"targetGraphic": ref(path + "/Face", "Image")}},
        {"type": "MonsterIndexTabButton", "fields": {"button": ref(path, "ButtonWithSound"),
                                                     "activeColor": face, "inactiveColor": [0.70, 0.72, 0.80, 1]}}],
        children=[rect("Face", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(face, 30, raycast=True)]),
                  label("Label", caption, 40)])


def monster_index_popup():
    base = "MonsterIndexPopup/Root"
    tabs = []
    content = panel((1500, 860), "MONSTER INDEX", BLUE)
    colors = [[0.45, 0.75, 0.45, 1], GOLD, [0.45, 0.85, 1.0, 1]]
    for v, (_, vname) in enumerate(VARIANTS):
        cpath = base + "/Content%s" % vname
        # The tab rises to 0 when chosen and sinks to -18 otherwise, within its holder.
        holder = rect("TabHolder%s" % vname, (0.5, 0.5), None, (-330 + v * 330, 310), (300, 100))
        holder["children"] = [index_tab_button("Tab", base + "/TabHolder%s/Tab" % vname, (0, 0), vname.upper(),
                                               colors[v])]
        content.append(holder)
        content.append(rect("Content%s" % vname, (0.5, 0.5), None, (0, -60), (1400, 640), active=(v == 0),
                            children=[rect("Grid", (0.5, 0.5), None, (0, 0), (1380, 620), components=[
                                {"type": "GridArrange", "fields": {"cellSize": [176, 136], "spacing": [12, 12]}}])]))
        tabs.append({"content": cpath, "unitTemplate": "MonsterIndexUnit", "unitParent": cpath + "/Grid",
                     "tabButton": ref(base + "/TabHolder%s/Tab" % vname, "MonsterIndexTabButton"), "unitVariant": vname})
    content.append(rect("CloseAt", (0.5, 0.5), None, (730, 410), (1, 1), children=[close_x(base + "/CloseAt/Close")]))
    comp = {"type": "MonsterIndexPopup", "fields": {"tabs": {"items": tabs},
                                                    "closeButton": ref(base + "/CloseAt/Close", "ButtonWithSound")}}
    return popup_frame("MonsterIndexPopup", comp, content)


def monster_index_unit():
    return rect("MonsterIndexUnit", (0, 1), None, (0, 0), (176, 136), components=[
        image([0.94, 0.95, 1.0, 1], 24),
        {"type": "MonsterIndexUnit", "fields": {"monsterName": ref("MonsterIndexUnit/Name", "Text"),
                                                "avatar": ref("MonsterIndexUnit/Avatar", "Image"),
                                                "rarity": ref("MonsterIndexUnit/Rarity", "Text")}}],
        children=[rect("Avatar", (0.5, 1), None, (0, -44), (80, 80), components=[image(WHITE, 0,
                                                                                       preserveAspect=True)]),
                  rect("Name", (0.5, 0), None, (0, 40), (172, 34), components=[text("", 22, INK, True)]),
                  rect("Rarity", (0.5, 0), None, (0, 14), (172, 30), components=[text("", 22, WHITE, True,
                                                                                      "MiddleCenter", 2)])])


def offline_popup():
    base = "OfflineEarningsPopup/Root"
    content = panel((1100, 760), "WHILE YOU WERE AWAY", ORANGE) + [
        rect("Sub", (0.5, 0.5), None, (0, 250), (900, 50), components=[
            text("Your monsters kept earning (up to 30 minutes)", 34, [0.4, 0.4, 0.5, 1], True)]),
        rect("Rows", (0.5, 0.5), None, (0, 200), (900, 10)),
        rect("Total", (0.5, 0.5), None, (0, -230), (900, 80), components=[text("TOTAL $0", 60, [0.2, 0.65, 0.2, 1],
                                                                                True)]),
        chunky_button("Ok", base + "/Ok", (0.5, 0.5), (0, -330), (360, 110), GREEN, GREEN_LIP, radius=44,
                      button_type="ButtonWithSound", content=[label("Label", "NICE!", 50)]),
    ]
    comp = {"type": "OfflineEarningsPopup", "fields": {"rowsParent": base + "/Rows", "rowTemplate": "OfflineRow",
                                                       "totalText": ref(base + "/Total", "Text"),
                                                       "okButton": ref(base + "/Ok", "ButtonWithSound")}}
    return popup_frame("OfflineEarningsPopup", comp, content)


def offline_row():
    return rect("OfflineRow", (0.5, 1), None, (0, 0), (880, 52), pivot=(0.5, 1), components=[
        image([0.95, 0.93, 0.88, 1], 20)], children=[
        rect("Text", (0, 0), (1, 1), (0, 0), (-30, 0), components=[text("", 32, INK, True, "MiddleCenter")])])


# ---- main -----------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", metavar="DIR", default=os.path.join(ROOT, "content"))
    out = parser.parse_args().out
    templates, assets = os.path.join(out, "templates"), os.path.join(out, "assets")
    write(os.path.join(out, "scenes"), SCENE, world_scene())
    write(os.path.join(out, "scenes"), BENCH_SCENE, world_scene(BENCH_ROOMS))
    for index in range(len(SPECIES)):
        for variant in range(3):
            write(templates, monster_template_name(index, variant), monster_template(index, variant))
    for name, data in weapon_templates().items():
        write(templates, name, data)
    write(templates, "SmPlayer", player_template())
    write(templates, "SmRival", rival_template())
    write(templates, "SmGuideArrow", guide_arrow())
    write(templates, "SmUI", sm_ui())
    write(templates, "SmMoneyChange", money_change())
    write(templates, "SmTutorial", tutorial_template())
    write(templates, "AddMoneyPopup", add_money_popup())
    write(templates, "RebirthPopup", rebirth_popup())
    write(templates, "RebirthMonsterItem", rebirth_monster_item())
    write(templates, "MonsterIndexPopup", monster_index_popup())
    write(templates, "MonsterIndexUnit", monster_index_unit())
    write(templates, "OfflineEarningsPopup", offline_popup())
    write(templates, "OfflineRow", offline_row())
    write(assets, "SerializableSet", serializable_set())
    write(assets, "SmRefData", sm_ref_data())
    for name, data in materials().items():
        write(assets, name, data)
    # The animator builds on the parkour character's, read from the repository's content.
    write(os.path.join(out, "animators"), "SmCharacter", animator(os.path.join(ROOT, "content")))


if __name__ == "__main__":
    main()

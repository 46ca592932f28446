#!/usr/bin/env python3
"""Writes the skin models, built from primitives and colours:

  content/templates/Skin_CharacterNN.json  a primitive figure in its colours, with CharacterSkin
                                           and the backpack, pet and weapon attachment points
  content/templates/Skin_BackpackNN.json   backpacks of boxes, spheres and cylinders (00: none)
  content/templates/Skin_PetNN.json        small pets standing on the ground (00: none)
  content/assets/Skin_FaceNN.json          face materials
  content/assets/Skin_Mat_*.json           the materials of the parts

RefData's skin lists (each skin's model and avatar) come from skin_lists(); make_lists.py writes
them into content/assets/RefData.json.

Run from the repository root: python3 tools/content/make_skins.py [--out DIR]
  --out DIR  the content root to write into (default: the repository's content/)
"""
import argparse
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Attachment points on the figure (feet at the origin, about 1.85 m tall, facing +z).
BACKPACK_AT = [0, 1.18, -0.24]
PET_AT = [0.85, 0, -0.75]
WEAPON_AT = [0.38, 0.95, 0.12]

# body, skin, legs, shoes, hair
CHARACTERS = [
    ("#F2613A", "#FFCCA3", "#38519E", "#292933", "#4D2E1A"),  # 00 red shirt, jeans
    ("#3FA7F5", "#F5C29B", "#2B2F3A", "#F2F2F2", "#1C1C1C"),  # 01 sky blue
    ("#57C84D", "#E8B48C", "#6B4A2B", "#3A2A1A", "#E8C15A"),  # 02 green, blond
    ("#F7D23E", "#FFD9B8", "#E05A2B", "#2E2E2E", "#A33B1E"),  # 03 yellow, ginger
    ("#9B5DE5", "#C68B63", "#1F1F2E", "#F15BB5", "#111111"),  # 04 purple
    ("#FF8FB1", "#FFE0CC", "#FFFFFF", "#FF5C8A", "#F9C74F"),  # 05 pink
    ("#222222", "#8D5A3B", "#222222", "#D62828", "#0B0B0B"),  # 06 all black
    ("#F1F1F1", "#FFD7BA", "#3C6E71", "#284B63", "#7A7A7A"),  # 07 white coat
    ("#2EC4B6", "#B07850", "#FF9F1C", "#1B1B1B", "#3D2314"),  # 08 mystery teal
    ("#E63946", "#F4E1D2", "#1D3557", "#F1FAEE", "#FFD166"),  # 09 hero red
    ("#6A994E", "#E9C46A", "#386641", "#BC4749", "#2B2D42"),  # 10 ranger
    ("#FF7F11", "#FFE5D4", "#2F2F2F", "#FF7F11", "#FFFFFF"),  # 11 racer orange
    ("#4361EE", "#F7CAD0", "#4CC9F0", "#3A0CA3", "#7209B7"),  # 12 neon blue
    ("#FFD700", "#FFE8C2", "#B8860B", "#8B4513", "#FFF3B0"),  # 13 gold
]

# name, colour, emission, smoothness
MATERIALS = {
    "Brown": ("#8B5A2B", 0, 0.2), "Tan": ("#D2A86E", 0, 0.2), "Red": ("#E63946", 0, 0.4),
    "Blue": ("#3A86FF", 0, 0.4), "Green": ("#57CC99", 0, 0.4), "Yellow": ("#FFD166", 0, 0.4),
    "Pink": ("#FF8FB1", 0, 0.4), "Purple": ("#9B5DE5", 0, 0.4), "White": ("#F5F5F5", 0, 0.3),
    "Black": ("#1E1E24", 0, 0.5), "Grey": ("#9AA0A6", 0, 0.6), "Orange": ("#FF8C42", 0, 0.4),
    "Flame": ("#FFB703", 0.9, 0.1), "Cyan": ("#4CC9F0", 0.3, 0.6), "Gold": ("#FFC300", 0.2, 0.9),
    "Feather": ("#FFFFFF", 0.1, 0.2),
}

# name, colour, emission, smoothness
FACES = [
    ("Natural", "#FFCCA3", 0, 0.45), ("Tan", "#D9A066", 0, 0.45), ("Cocoa", "#8D5A3B", 0, 0.45),
    ("Panda", "#F7F7F7", 0, 0.3), ("Alien", "#7BD389", 0.05, 0.5), ("Frost", "#8ECAE6", 0.1, 0.6),
    ("Gold", "#FFC300", 0.25, 0.9), ("Robot", "#B0B7C3", 0, 0.95),
]


def color(hex_text):
    h = hex_text.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [1]


def material(name, hex_color, emission=0.0, smoothness=0.35):
    return {"$type": "Material", "name": name, "color": color(hex_color), "scaleTile": 0,
            "tileContrast": 0, "emissiveIntensity": emission, "smoothness": smoothness}


def shape(name, kind, mat, pos, scale, rot=(0, 0, 0)):
    return {"name": name,
            "transform": {"position": list(pos), "rotation": list(rot), "scale": list(scale)},
            "components": [{"type": "MeshRenderer", "fields": {"meshKind": kind, "material": "Skin_Mat_" + mat}}]}


def character(name, palette):
    body, skin, legs, shoes, hair = palette
    return {
        "name": name,
        "components": [
            {"type": "CharacterSkin", "fields": {
                "partParents": {"items": [None, name + "/BackpackParent", None, name + "/PetParent"]},
                "weaponParent": name + "/WeaponParent", "petSpeed": 5}},
            {"type": "PrimitiveCharacter", "fields": {
                "bodyColor": body, "skinColor": skin, "legColor": legs, "shoeColor": shoes, "hairColor": hair}},
            # The model carries the character's animator: the motor drives its parameters and
            # takes its root motion (ladder climbs), and the pose source moves the figure.
            {"type": "Animator", "fields": {"controllerPath": "animators/Character.json"}},
            {"type": "AnimatorPoseSource"},
        ],
        "children": [
            {"name": "BackpackParent", "transform": {"position": BACKPACK_AT}},
            {"name": "PetParent", "transform": {"position": PET_AT}},
            {"name": "WeaponParent", "transform": {"position": WEAPON_AT}},
        ],
    }


# Backpacks hang from the attachment point on the figure's back; their front is +z.
BACKPACKS = [
    None,
    [shape("Bag", "Box", "Brown", (0, 0, -0.12), (0.42, 0.5, 0.22)),
     shape("Pocket", "Box", "Tan", (0, -0.1, -0.25), (0.3, 0.2, 0.08))],
    [shape("Shell", "Sphere", "Green", (0, 0, -0.16), (0.5, 0.56, 0.3)),
     shape("Rim", "Sphere", "Yellow", (0, 0, -0.06), (0.56, 0.62, 0.1))],
    [shape("TankL", "Cylinder", "Grey", (-0.13, 0, -0.16), (0.2, 0.26, 0.2)),
     shape("TankR", "Cylinder", "Grey", (0.13, 0, -0.16), (0.2, 0.26, 0.2)),
     shape("FlameL", "Sphere", "Flame", (-0.13, -0.34, -0.16), (0.14, 0.2, 0.14)),
     shape("FlameR", "Sphere", "Flame", (0.13, -0.34, -0.16), (0.14, 0.2, 0.14))],
    [shape("WingL", "Box", "Feather", (-0.38, 0.08, -0.14), (0.62, 0.3, 0.04), (0, 15, 20)),
     shape("WingR", "Box", "Feather", (0.38, 0.08, -0.14), (0.62, 0.3, 0.04), (0, -15, -20)),
     shape("Core", "Sphere", "Cyan", (0, 0.05, -0.1), (0.16, 0.16, 0.1))],
    [shape("Star", "Box", "Gold", (0, 0, -0.12), (0.36, 0.36, 0.12), (0, 0, 45)),
     shape("Gem", "Sphere", "Red", (0, 0, -0.2), (0.16, 0.16, 0.1))],
]


def pet_parts(style, main, accent):
    eyes = [shape("EyeL", "Sphere", "Black", (-0.08, 0.32, 0.2), (0.06, 0.07, 0.04)),
            shape("EyeR", "Sphere", "Black", (0.08, 0.32, 0.2), (0.06, 0.07, 0.04))]
    if style == "blob":
        return [shape("Body", "Sphere", main, (0, 0.22, 0), (0.46, 0.42, 0.46))] + eyes
    if style == "cat":
        return [shape("Body", "Capsule", main, (0, 0.18, -0.05), (0.26, 0.18, 0.26), (90, 0, 0)),
                shape("Head", "Sphere", main, (0, 0.32, 0.12), (0.28, 0.26, 0.26)),
                shape("EarL", "Wedge", accent, (-0.08, 0.47, 0.12), (0.07, 0.09, 0.05)),
                shape("EarR", "Wedge", accent, (0.08, 0.47, 0.12), (0.07, 0.09, 0.05))] + eyes
    if style == "robot":
        return [shape("Body", "Box", main, (0, 0.2, 0), (0.34, 0.3, 0.3)),
                shape("Head", "Box", accent, (0, 0.42, 0.02), (0.26, 0.16, 0.22)),
                shape("Antenna", "Cylinder", "Black", (0, 0.55, 0.02), (0.03, 0.06, 0.03)),
                shape("Light", "Sphere", "Flame", (0, 0.63, 0.02), (0.06, 0.06, 0.06))] + \
            [shape("EyeL", "Sphere", "Cyan", (-0.06, 0.43, 0.13), (0.05, 0.05, 0.03)),
             shape("EyeR", "Sphere", "Cyan", (0.06, 0.43, 0.13), (0.05, 0.05, 0.03))]
    if style == "bird":
        return [shape("Body", "Sphere", main, (0, 0.24, 0), (0.3, 0.32, 0.34)),
                shape("Beak", "Wedge", "Orange", (0, 0.3, 0.2), (0.06, 0.05, 0.08), (90, 0, 0)),
                shape("WingL", "Sphere", accent, (-0.16, 0.24, -0.02), (0.06, 0.2, 0.24)),
                shape("WingR", "Sphere", accent, (0.16, 0.24, -0.02), (0.06, 0.2, 0.24))] + eyes
    if style == "bunny":
        return [shape("Body", "Sphere", main, (0, 0.2, 0), (0.32, 0.34, 0.34)),
                shape("EarL", "Capsule", main, (-0.06, 0.5, 0.02), (0.06, 0.14, 0.04)),
                shape("EarR", "Capsule", main, (0.06, 0.5, 0.02), (0.06, 0.14, 0.04)),
                shape("Tail", "Sphere", accent, (0, 0.14, -0.18), (0.1, 0.1, 0.1))] + eyes
    raise ValueError(style)


PETS = [None,
        ("blob", "Green", "Yellow"), ("cat", "Orange", "Pink"), ("robot", "Grey", "Blue"),
        ("bird", "Yellow", "Orange"), ("bunny", "White", "Pink"), ("blob", "Pink", "White"),
        ("cat", "Black", "White"), ("robot", "Gold", "Red"), ("bird", "Blue", "Cyan"),
        ("bunny", "Brown", "Tan"), ("blob", "Purple", "Cyan"), ("cat", "White", "Grey"),
        ("robot", "Red", "Black")]


def part_template(name, parts):
    return {"name": name, "children": parts}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def models():
    """Each skin list's models in list order; "" for the skins that wear nothing."""
    return {
        "characterInfos": ["Skin_Character%02d" % i for i in range(len(CHARACTERS))],
        "backInfos": ["" if parts is None else "Skin_Backpack%02d" % i for i, parts in enumerate(BACKPACKS)],
        "petInfos": ["" if recipe is None else "Skin_Pet%02d" % i for i, recipe in enumerate(PETS)],
        "faceInfos": ["Skin_Face%02d" % i for i in range(len(FACES))],
    }


# The picture of skin NN of a list is the one hopscape-thumbnail renders for it.
AVATAR_KINDS = {"characterInfos": "Character", "backInfos": "Backpack", "petInfos": "Pet", "faceInfos": "Face"}


def skin_lists():
    """RefData's four skin lists (make_lists.py puts them into content/assets/RefData.json)."""
    return {key: [{"model": model, "avatar": "avatars/%s%02d" % (AVATAR_KINDS[key], i)}
                  for i, model in enumerate(names)]
            for key, names in models().items()}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", metavar="DIR", default=os.path.join(ROOT, "content"))
    out = parser.parse_args().out
    templates, assets = os.path.join(out, "templates"), os.path.join(out, "assets")
    names = models()
    for name, (hex_color, emission, smooth) in MATERIALS.items():
        write(os.path.join(assets, "Skin_Mat_%s.json" % name),
              material("Skin_Mat_" + name, hex_color, emission, smooth))
    for name, palette in zip(names["characterInfos"], CHARACTERS):
        write(os.path.join(templates, name + ".json"), character(name, palette))
    for name, parts in zip(names["backInfos"], BACKPACKS):
        if parts is not None:
            write(os.path.join(templates, name + ".json"), part_template(name, parts))
    for name, recipe in zip(names["petInfos"], PETS):
        if recipe is not None:
            write(os.path.join(templates, name + ".json"), part_template(name, pet_parts(*recipe)))
    for name, (_, hex_color, emission, smooth) in zip(names["faceInfos"], FACES):
        write(os.path.join(assets, name + ".json"), material(name, hex_color, emission, smooth))


if __name__ == "__main__":
    main()

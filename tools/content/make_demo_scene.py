#!/usr/bin/env python3
"""Writes content/scenes/EngineDemo.json and its materials: a lit course of coloured blocks,
a runner, a follow camera and a HUD with the joystick, a jump button and a popup.

Run from the repository root: python3 tools/content/make_demo_scene.py [--out DIR]
  --out DIR  the content root to write into (default: the repository's content/)
"""
import argparse
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

PALETTE = {
    "Mat_Ground": ([0.55, 0.80, 0.45, 1], 0.02),
    "Mat_Start": ([0.95, 0.95, 0.97, 1], 0.02),
    "Mat_Pink": ([0.96, 0.42, 0.62, 1], 0.04),
    "Mat_Yellow": ([0.98, 0.82, 0.25, 1], 0.04),
    "Mat_Cyan": ([0.25, 0.80, 0.90, 1], 0.04),
    "Mat_Purple": ([0.58, 0.42, 0.88, 1], 0.04),
    "Mat_Orange": ([0.98, 0.58, 0.22, 1], 0.04),
    "Mat_Green": ([0.35, 0.78, 0.40, 1], 0.04),
    "Mat_Goal": ([0.95, 0.30, 0.40, 1], 0.0),
}


def material(name, color, tile):
    return {"$type": "Material", "name": name, "color": color, "scaleTile": tile, "smoothness": 0.35}


def block(name, pos, size, mat, rot=(0, 0, 0)):
    return {
        "name": name,
        "transform": {"position": list(pos), "rotation": list(rot), "scale": list(size)},
        "components": [
            {"type": "MeshRenderer", "fields": {"meshKind": "Box", "material": mat}},
            {"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
        ],
    }


def rect(name, anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5), components=(), children=(), active=True):
    obj = {
        "name": name,
        "components": [{"type": "RectTransform", "fields": {
            "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}}] + list(components),
        "children": list(children),
    }
    if not active:
        obj["active"] = False
    return obj


def image(color, radius=0, raycast=True):
    return {"type": "Image", "fields": {"color": color, "cornerRadius": radius, "raycastTarget": raycast}}


def text(value, size, color=(1, 1, 1, 1), bold=False, align="MiddleCenter", outline=0):
    fields = {"text": value, "fontSize": size, "color": list(color), "bold": bold, "alignment": align,
              "raycastTarget": False}
    if outline:
        fields.update({"outlineWidth": outline, "outlineColor": [0.1, 0.15, 0.3, 0.55]})
    return {"type": "Text", "fields": fields}


def label(name, value, size, color=(1, 1, 1, 1), bold=True):
    return rect(name, (0, 0), (1, 1), (0, 0), (0, 0), components=[text(value, size, color, bold)])


def course():
    objects = [block("Ground", (0, -0.5, 20), (80, 1, 80), "Mat_Ground"),
               block("StartPad", (0, 0.25, 0), (6, 0.5, 6), "Mat_Start")]
    steps = [((0, 0.6, 5.5), (3, 1.2, 3), "Mat_Pink"), ((2.5, 1.2, 8.5), (3, 1.2, 3), "Mat_Yellow"),
             ((-1.0, 1.8, 11.5), (3, 1.2, 3), "Mat_Cyan"), ((1.5, 2.4, 14.5), (3, 1.2, 3), "Mat_Purple"),
             ((-1.5, 3.0, 17.5), (3, 1.2, 3), "Mat_Orange"), ((1.0, 3.6, 20.5), (3, 1.2, 3), "Mat_Green")]
    for i, (pos, size, mat) in enumerate(steps):
        objects.append(block("Step%d" % (i + 1), pos, size, mat))
    objects.append(block("Ramp", (-5, 1.0, 10), (3, 0.4, 10), "Mat_Yellow", rot=(-12, 0, 0)))
    objects.append(block("Bridge", (0, 3.8, 26), (2, 0.4, 8), "Mat_Start"))
    objects.append(block("GoalPad", (0, 4.0, 32), (6, 0.5, 6), "Mat_Goal"))
    for side in (-1, 1):
        objects.append(block("GoalPost%s" % ("L" if side < 0 else "R"), (side * 2.6, 5.8, 32), (0.4, 3.2, 0.4),
                             "Mat_Purple"))
    objects.append(block("GoalBar", (0, 7.5, 32), (5.6, 0.4, 0.4), "Mat_Purple"))
    objects.append({"name": "GoalLabel", "transform": {"position": [0, 8.5, 32]},
                    "components": [{"type": "WorldLabel", "fields": {"text": "<b>FINISH</b>", "fontSize": 6}}]})
    objects.append({"name": "GoalFirework", "transform": {"position": [0, 6, 32]},
                    "components": [{"type": "ParticleEffect", "fields": {"preset": "WinFirework",
                                                                         "playOnAwake": True, "loop": True}}]})
    return objects


def runner():
    return {
        "name": "Runner", "tag": "Player",
        "transform": {"position": [0, 1.6, 0]},
        "components": [
            {"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0, 0]}},
            {"type": "DemoRunner", "fields": {"joystick": {"path": "HUD/JoystickArea", "component": "Joystick"}}},
        ],
        "children": [{"name": "Look", "transform": {"position": [0, -0.9, 0]},
                      "components": [{"type": "PrimitiveCharacter", "fields": {}}]},
                     {"name": "Name", "transform": {"position": [0, 1.4, 0]},
                      "components": [{"type": "WorldLabel", "fields": {"text": "<color=#FFD54A>You</color>",
                                                                       "fontSize": 3.5}}]}],
    }


def hud():
    joystick = rect("JoystickArea", (0, 0), (0.45, 0.65), (0, 0), (0, 0), components=[
        image([1, 1, 1, 0]),
        {"type": "Joystick", "fields": {"background": "HUD/JoystickArea/Ring",
                                        "handle": "HUD/JoystickArea/Ring/Thumb", "floating": True}},
    ], children=[
        rect("Ring", (0, 0), (0, 0), (200, 200), (240, 240), components=[image([1, 1, 1, 0.28], 120, False)],
             children=[rect("Thumb", (0.5, 0.5), (0.5, 0.5), (0, 0), (110, 110),
                            components=[image([1, 1, 1, 0.75], 55, False)])]),
    ])
    jump = rect("JumpButton", (1, 0), (1, 0), (-70, 70), (190, 190), pivot=(1, 0), components=[
        image([1.0, 0.55, 0.2, 0.92], 95),
        {"type": "Button", "fields": {"shortcut": "Jump"}},
    ], children=[label("Label", "JUMP", 44)])
    menu = rect("MenuButton", (1, 1), (1, 1), (-40, -40), (180, 76), pivot=(1, 1), components=[
        image([0.15, 0.17, 0.25, 0.85], 24),
        {"type": "Button", "fields": {}},
    ], children=[label("Label", "MENU", 32)])
    title = rect("Title", (0, 1), (0, 1), (40, -36), (900, 60), pivot=(0, 1), components=[
        text("<b>Hopscape</b> engine demo", 40, (1, 1, 1, 1), False, "UpperLeft", outline=2),
        ])
    hint = rect("Hint", (0, 1), (0, 1), (40, -92), (1000, 44), pivot=(0, 1), components=[
        text("WASD or arrows to run, Space to jump, drag to look around", 26, (1, 1, 1, 1), False,
             "UpperLeft", outline=2)])
    popup = rect("Popup", (0.5, 0.5), (0.5, 0.5), (0, 0), (640, 400), components=[
        image([0.98, 0.97, 0.95, 0.97], 36),
        {"type": "CanvasGroup", "fields": {}},
    ], children=[
        rect("Title", (0, 1), (1, 1), (0, -40), (-60, 70), pivot=(0.5, 1),
             components=[text("<b>Paused</b>", 52, (0.18, 0.2, 0.3, 1))]),
        rect("Body", (0, 0.5), (1, 0.5), (0, 10), (-80, 110),
             components=[text("Run up the coloured steps and cross the bridge to the "
                              "<color=#E0405A><b>FINISH</b></color> arch.", 30, (0.25, 0.27, 0.35, 1))]),
        rect("CloseButton", (0.5, 0), (0.5, 0), (0, 40), (260, 84), pivot=(0.5, 0), components=[
            image([0.25, 0.62, 0.95, 1], 28), {"type": "Button", "fields": {}}],
             children=[label("Label", "CLOSE", 34)]),
    ])
    return {
        "name": "HUD",
        "components": [
            {"type": "Canvas", "fields": {}},
            {"type": "CanvasScaler", "fields": {"referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}},
            {"type": "DemoPopup", "fields": {"openButton": {"path": "HUD/MenuButton", "component": "Button"},
                                             "closeButton": {"path": "HUD/Popup/CloseButton", "component": "Button"},
                                             "panel": {"path": "HUD/Popup", "component": "CanvasGroup"}}},
        ],
        "children": [
            rect("DragArea", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([0, 0, 0, 0]),
                                                                      {"type": "DragArea", "fields": {}}]),
            joystick, jump, menu, title, hint, popup,
        ],
    }


def scene():
    return {"objects": course() + [
        runner(),
        {"name": "Main Camera", "transform": {"position": [0, 4, -8]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60}},
                        {"type": "DemoCamera", "fields": {"target": "Runner",
                                                          "dragArea": {"path": "HUD/DragArea",
                                                                       "component": "DragArea"}}}]},
        {"name": "Sun", "transform": {"rotation": [50, -30, 0]},
         "components": [{"type": "Light", "fields": {"intensity": 1.0}}]},
        hud(),
    ]}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", metavar="DIR", default=os.path.join(ROOT, "content"))
    out = parser.parse_args().out
    for name, (color, tile) in PALETTE.items():
        write(os.path.join(out, "assets", name + ".json"), material(name, color, tile))
    write(os.path.join(out, "scenes", "EngineDemo.json"), scene())


if __name__ == "__main__":
    main()

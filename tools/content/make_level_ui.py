#!/usr/bin/env python3
"""Writes the parkour level's interface: the LevelUI template that every level scene places once
(canvas, camera drag area, HUD, toast, UI and popup managers), the HUD's hint templates
(TutorialUI, ResetCamTut), the end-of-level and lose popups, and the tutorial hint's animator.

The layout is authored for a 1920x1080 screen matched by height, so wider phones gain room at
the sides and the corner controls stay where thumbs reach them.

Run from the repository root: python3 tools/content/make_level_ui.py [--out DIR]
  --out DIR  the content root to write into (default: the repository's content/)
The output is the same for the same script (sorted keys are not needed: dicts keep order).
"""
import argparse
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

REFERENCE = [1920, 1080]

# A bright, high-contrast palette: saturated faces over darker "lips" give the buttons depth.
WHITE = [1, 1, 1, 1]
INK = [0.10, 0.12, 0.22, 1]
SHADOW = [0.05, 0.06, 0.14, 0.45]
ORANGE = [1.00, 0.60, 0.13, 1]
ORANGE_LIP = [0.80, 0.36, 0.05, 1]
GREEN = [0.28, 0.80, 0.36, 1]
GREEN_LIP = [0.13, 0.55, 0.22, 1]
BLUE = [0.22, 0.58, 0.98, 1]
BLUE_LIP = [0.11, 0.35, 0.75, 1]
PURPLE = [0.62, 0.40, 0.96, 1]
YELLOW = [1.00, 0.84, 0.20, 1]
RED = [1.00, 0.22, 0.18, 1]  # the countdowns' authored colour is their warning colour
PANEL = [0.99, 0.97, 0.93, 1]
OUTLINE = [0.06, 0.08, 0.18, 0.85]

TUTORIAL_STATES = ["Move", "Jump", "ScaleUp", "ScaleDown", "ChangeView"]


# ---- building blocks ------------------------------------------------------------------------

def rect(name, anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5),
         components=(), children=(), active=True, rotation=None, oid=None):
    obj = {"name": name}
    if oid:
        obj["id"] = oid
    if not active:
        obj["active"] = False
    if rotation is not None:
        obj["transform"] = {"rotation": [0, 0, rotation]}
    obj["components"] = [{"type": "RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max if anchor_max else anchor_min),
        "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}}] + list(components)
    if children:
        obj["children"] = list(children)
    return obj


def stretch(name, components=(), children=(), active=True, inset=(0, 0), oid=None):
    return rect(name, (0, 0), (1, 1), (0, 0), (-inset[0], -inset[1]), components=components, children=children,
                active=active, oid=oid)


def image(color, radius=0, raycast=False, **extra):
    fields = {"color": list(color), "cornerRadius": radius, "raycastTarget": raycast}
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def text(value, size, color=WHITE, bold=True, align="MiddleCenter", outline=0.0, outline_color=OUTLINE):
    fields = {"text": value, "fontSize": size, "color": list(color), "bold": bold, "alignment": align,
              "raycastTarget": False, "wordWrap": False}
    if outline:
        fields.update({"outlineWidth": outline, "outlineColor": list(outline_color)})
    return {"type": "Text", "fields": fields}


def label(name, value, size, color=WHITE, pos=(0, 0), box=(0, 0), outline=3.0, align="MiddleCenter"):
    return rect(name, (0, 0), (1, 1), pos, box, components=[text(value, size, color, True, align, outline)])


def ref(path, component=None):
    return {"path": path, "component": component} if component else path


def chunky_button(name, path, anchor, pos, size, face, lip, button_type="Button", radius=None, content=(),
                  active=True, extra_fields=None):
    """A pressable pill or disc: a soft shadow, a darker lip, the face and a shine on top."""
    w, h = size
    r = radius if radius is not None else min(w, h) / 2
    fields = {"targetGraphic": ref(path + "/Face", "Image"), "colors": {
        "normalColor": [1, 1, 1, 1], "highlightedColor": [1, 1, 1, 1], "pressedColor": [0.82, 0.82, 0.82, 1],
        "disabledColor": [0.6, 0.6, 0.6, 0.6]}}
    if extra_fields:
        fields.update(extra_fields)
    return rect(name, anchor, anchor, pos, size, components=[{"type": button_type, "fields": fields}], children=[
        rect("Shadow", (0, 0), (1, 1), (0, -14), (8, 8), components=[image(SHADOW, r + 4)]),
        rect("Lip", (0, 0), (1, 1), (0, -8), (0, 0), components=[image(lip, r)]),
        rect("Face", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(face, r, raycast=True)]),
        rect("Shine", (0, 0.5), (1, 1), (0, -6), (-0.22 * w, -12), components=[image([1, 1, 1, 0.22], r * 0.8)]),
    ] + list(content), active=active)


def video_icon(pos=(0, 0), scale=1.0, backing=GREEN):
    """A video: a white screen with a play triangle (a turned square, its left half covered)."""
    s = scale
    return rect("VideoIcon", (0.5, 0.5), None, pos, (84 * s, 60 * s), components=[image(WHITE, 14 * s)], children=[
        rect("Play", (0.5, 0.5), None, (2 * s, 0), (34 * s, 34 * s), rotation=45, components=[image(backing, 4 * s)]),
        rect("Cover", (0.5, 0.5), None, (-14 * s, 0), (32 * s, 52 * s), components=[image(WHITE, 0)]),
    ])


SKIN = [1.0, 0.90, 0.78, 1]
SKIN_SHADE = [0.93, 0.76, 0.62, 1]


def hand(name="Finger", pos=(0, 0), scale=1.0, tilt=25, oid=None):
    """A pointing hand whose fingertip is at the object's origin: the index finger straight out,
    the other fingers folded onto the palm, the thumb along its side, a cuff at the wrist. Every
    part sits on a dark rim so the hand reads over the sky and over the buttons alike."""
    s = scale
    parts = [  # name, centre, size, radius, colour, rotation (the hand points up, tip at 0,0)
        ("Index", (0, -48), (30, 100), 15, SKIN, 0),
        ("Palm", (14, -128), (92, 88), 32, SKIN, 0),
        ("Middle", (40, -92), (28, 46), 14, SKIN_SHADE, 0),
        ("Ring", (62, -100), (26, 42), 13, SKIN_SHADE, 0),
        ("Little", (80, -112), (22, 36), 11, SKIN_SHADE, 0),
        ("Thumb", (-28, -128), (28, 64), 14, SKIN, 32),
        ("Cuff", (16, -184), (86, 28), 10, ORANGE, 0),
    ]
    rims, faces = [], []
    for part, (x, y), (w, h), r, colour, rot in parts:
        rims.append(rect(part + "Rim", (0.5, 0.5), None, (x * s, y * s), ((w + 9) * s, (h + 9) * s),
                         rotation=rot or None, components=[image(INK, (r + 4.5) * s)]))
        faces.append(rect(part, (0.5, 0.5), None, (x * s, y * s), (w * s, h * s), rotation=rot or None,
                          components=[image(colour, r * s)]))
    nail = rect("Nail", (0.5, 0.5), None, (0, -14 * s), (16 * s, 16 * s), components=[image([1, 1, 1, 0.7], 7 * s)])
    # A soft glow round the fingertip shows where it presses.
    glow = rect("Glow", (0.5, 0.5), None, (0, 0), (70 * s, 70 * s), components=[image([1, 1, 1, 0.35], 35 * s)])
    pose = rect("Pose", (0.5, 0.5), None, (0, 0), (10, 10), rotation=tilt, children=[glow] + rims + faces + [nail])
    return rect(name, (0.5, 0.5), None, pos, (10, 10), oid=oid, children=[pose])


def write(folder, name, data):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---- the HUD --------------------------------------------------------------------------------

HUD = "LevelUI/SafeArea/InGameUI"
CONTROLS = HUD + "/ControlUI"

JOYSTICK_REST = (300, 280)
JUMP_POS = (-250, 230)
SLIDER_POS = (-130, 45)


def joystick():
    path = CONTROLS + "/Joystick"
    return rect("Joystick", (0, 0), (0.42, 0.78), (0, 0), (0, 0), components=[
        image([1, 1, 1, 0], raycast=True),
        {"type": "Joystick", "fields": {"background": ref(path + "/Ring", "RectTransform"),
                                        "handle": ref(path + "/Ring/Thumb", "RectTransform"),
                                        "floating": True, "deadZone": 0.1}},
    ], children=[
        rect("Ring", (0, 0), None, JOYSTICK_REST, (320, 320), components=[image([0.05, 0.07, 0.16, 0.35], 160)],
             children=[
                 rect("Rim", (0, 0), (1, 1), (0, 0), (-16, -16), components=[image([1, 1, 1, 0.18], 152)]),
                 rect("Inner", (0, 0), (1, 1), (0, 0), (-40, -40), components=[image([0.05, 0.07, 0.16, 0.25], 140)]),
                 rect("Thumb", (0.5, 0.5), None, (0, 0), (140, 140), children=[
                     rect("Shadow", (0, 0), (1, 1), (0, -8), (6, 6), components=[image(SHADOW, 73)]),
                     rect("Face", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([1, 1, 1, 0.95], 70)]),
                     rect("Core", (0.5, 0.5), None, (0, 0), (76, 76), components=[image([0.85, 0.88, 0.96, 1], 38)]),
                 ]),
             ]),
    ])


def jump_button():
    return chunky_button("JumpButton", CONTROLS + "/JumpButton", (1, 0), JUMP_POS, (250, 250), ORANGE, ORANGE_LIP,
                         button_type="JumpButton", content=[
                             rect("Arrow", (0.5, 0.5), None, (0, 40), (64, 64), rotation=45,
                                  components=[image(WHITE, 10)]),
                             rect("ArrowCut", (0.5, 0.5), None, (0, 16), (64, 64), rotation=45,
                                  components=[image(ORANGE, 10)]),
                             label("Label", "JUMP", 56, pos=(0, -30)),
                         ])


def reset_cam_button():
    return chunky_button("ResetCamButton", CONTROLS + "/ResetCamButton", (1, 0), (-490, 120), (150, 150), BLUE,
                         BLUE_LIP, active=False, content=[
                             rect("Camera", (0.5, 0.5), None, (0, 16), (76, 52), components=[image(WHITE, 12)],
                                  children=[
                                      rect("Bump", (0.5, 1), None, (0, 4), (30, 14), components=[image(WHITE, 5)]),
                                      rect("Lens", (0.5, 0.5), None, (0, 0), (32, 32), components=[image(BLUE, 16)]),
                                  ]),
                             label("Label", "VIEW", 30, pos=(0, -44)),
                         ])


def skip_button():
    return chunky_button("SkipButton", CONTROLS + "/SkipButton", (1, 1), (-200, -210), (300, 120), GREEN, GREEN_LIP,
                         radius=40, content=[
                             video_icon(pos=(-74, 2), scale=0.8),
                             label("Label", "SKIP", 50, pos=(40, 2)),
                         ])


def sign(name, anchor, pos, plus):
    """A drawn "+" or "-": bars of one length and thickness, so the two read as a pair (the font's
    hyphen is a fraction of its plus), each on a dark rim."""
    bar, thick, rim = 46, 12, 5
    bars = [("H", 0)] + ([("V", 90)] if plus else [])
    rims = [rect("Rim" + n, (0.5, 0.5), None, (0, 0), (bar + 2 * rim, thick + 2 * rim), rotation=r or None,
                 components=[image(OUTLINE, (thick + 2 * rim) / 2)]) for n, r in bars]
    faces = [rect("Bar" + n, (0.5, 0.5), None, (0, 0), (bar, thick), rotation=r or None,
                  components=[image(WHITE, thick / 2)]) for n, r in bars]
    return rect(name, anchor, None, pos, (80, 60), children=rims + faces)


def scale_slider():
    path = CONTROLS + "/ScaleSlider"
    return rect("ScaleSlider", (1, 0.5), None, SLIDER_POS, (100, 300), active=False, components=[
        {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0.5, "direction": "BottomToTop",
                                      "fillRect": ref(path + "/Track/Fill", "RectTransform"),
                                      "handleRect": ref(path + "/Track/Handle", "RectTransform"),
                                      "targetGraphic": ref(path + "/Track/Handle/Face", "Image")}},
    ], children=[
        rect("Back", (0, 0), (1, 1), (0, 0), (20, 130), components=[image([0.05, 0.07, 0.16, 0.45], 60, raycast=True)]),
        sign("Plus", (0.5, 1), (0, 36), plus=True),
        sign("Minus", (0.5, 0), (0, -36), plus=False),
        rect("Track", (0.5, 0), (0.5, 1), (0, 0), (34, -40), components=[image([1, 1, 1, 0.35], 17, raycast=True)],
             children=[
                 rect("Fill", (0, 0), (1, 0.5), (0, 0), (0, 0), pivot=(0.5, 0), components=[image(PURPLE, 17)]),
                 rect("Handle", (0.5, 0.5), None, (0, 0), (92, 92), children=[
                     rect("Shadow", (0, 0), (1, 1), (0, -8), (6, 6), components=[image(SHADOW, 49)]),
                     rect("Face", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(WHITE, 46, raycast=True)]),
                     rect("Core", (0.5, 0.5), None, (0, 0), (46, 46), components=[image(PURPLE, 23)]),
                 ]),
             ]),
    ])


def progress_bar():
    return rect("ProgressBar", (0.5, 1), None, (0, -78), (820, 64), children=[
        rect("Shadow", (0, 0), (1, 1), (0, -8), (8, 8), components=[image(SHADOW, 36)]),
        rect("Back", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([0.08, 0.10, 0.22, 0.80], 32)]),
        rect("Fill", (0, 0), (1, 1), (0, 0), (-16, -16), components=[
            image(YELLOW, 24, type="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0.0)]),
        rect("Start", (0, 0.5), None, (0, 0), (84, 84), components=[image(WHITE, 42)],
             children=[rect("Dot", (0.5, 0.5), None, (0, 0), (46, 46), components=[image(GREEN, 23)])]),
        rect("Goal", (1, 0.5), None, (0, 0), (84, 84), components=[image(WHITE, 42)], children=[
            rect("Flag", (0.5, 0.5), None, (4, 4), (34, 26), components=[image(RED, 4)]),
            rect("Pole", (0.5, 0.5), None, (-14, -4), (7, 46), components=[image(INK, 3)]),
        ]),
        # The count sits on its own dark pill, so it reads over the yellow fill and the dark
        # empty part alike.
        rect("TextBack", (0.5, 0.5), None, (0, 0), (170, 50), components=[image([0.06, 0.08, 0.18, 0.88], 25)]),
        rect("Text", (0, 0), (1, 1), (0, 0), (0, 0), components=[text("0/0", 38, WHITE, True, "MiddleCenter", 2.5)]),
    ])


def lava_warning():
    return rect("LavaWarning", (0.5, 1), None, (0, -190), (900, 70), active=False,
                components=[text("LAVA RISES IN", 48, [1.0, 0.72, 0.25, 1], True, "MiddleCenter", 4)], children=[
                    rect("Countdown", (0.5, 0), None, (0, -70), (300, 130),
                         components=[text("10", 120, RED, True, "MiddleCenter", 6)]),
                ])


def color_swatch():
    return rect("CorrectColor", (0.5, 1), None, (0, -250), (170, 170), active=False,
                components=[image(WHITE, 38)], children=[
                    rect("Caption", (0.5, 1), None, (0, 50), (600, 60),
                         components=[text("STAND ON THIS COLOUR", 40, WHITE, True, "MiddleCenter", 4)]),
                    rect("Gloss", (0, 0.5), (1, 1), (0, -8), (-28, -16), components=[image([1, 1, 1, 0.25], 28)]),
                    # The safe cubes' symbol, so the colour can be told by shape (set each cycle).
                    stretch("Symbol", components=[image(INK, preserveAspect=True)], active=False, inset=(24, 24)),
                    rect("Countdown", (0.5, 0), None, (0, -60), (300, 90),
                         components=[text("10.0s", 72, RED, True, "MiddleCenter", 5)]),
                ])


def settings_button():
    """The way out of a level before its end: a gear that opens the settings (home is there)."""
    path = HUD + "/SettingsButton"
    teeth = [rect("Tooth%d" % i, (0.5, 0.5), None, (0, 0), (18, 70), rotation=i * 45, components=[image(WHITE, 5)])
             for i in range(4)]
    button = chunky_button("SettingsButton", path, (0, 1), (90, -90), (120, 120), [0.62, 0.66, 0.76, 1],
                         [0.42, 0.45, 0.55, 1], button_type="ButtonWithSound", content=[
                             rect("Gear", (0.5, 0.5), None, (0, 0), (72, 72), children=teeth + [
                                 rect("Wheel", (0.5, 0.5), None, (0, 0), (52, 52), components=[image(WHITE, 26)]),
                                 rect("Hole", (0.5, 0.5), None, (0, 0), (22, 22),
                                      components=[image([0.62, 0.66, 0.76, 1], 11)])])])
    button["components"].append({"type": "ShowPopupButton", "fields": {"popup": "SettingPopup"}})
    # A tall screen has no room beside the progress bar: the gear goes below its left end.
    button["components"].append({"type": "OrientationLayout", "fields": {"portrait": {
        "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0.5, 0.5], "anchoredPosition": [90, -200],
        "sizeDelta": [120, 120], "scale": [1, 1]}}})
    return button


def in_game_ui():
    return stretch("InGameUI", components=[
        {"type": "InGameUI", "fields": {
            "rootCanvas": ref("LevelUI", "Canvas"),
            "controlUI": ref(CONTROLS, "CanvasGroup"),
            "mainUIs": [HUD + "/ProgressBar"],
            "joystick": ref(CONTROLS + "/Joystick", "Joystick"),
            "jumpButton": ref(CONTROLS + "/JumpButton", "JumpButton"),
            "resetCamButton": ref(CONTROLS + "/ResetCamButton", "Button"),
            "resetCamTutTemplate": "ResetCamTut",
            "skipButton": ref(CONTROLS + "/SkipButton", "Button"),
            "scaleUI": ref(CONTROLS + "/ScaleSlider", "Slider"),
            "progressBar": HUD + "/ProgressBar",
            "progressBarSlider": ref(HUD + "/ProgressBar/Fill", "Image"),
            "progressText": ref(HUD + "/ProgressBar/Text", "Text"),
            "lavaText": ref(HUD + "/LavaWarning", "Text"),
            "countdownLavaText": ref(HUD + "/LavaWarning/Countdown", "Text"),
            "correctColorBlockImage": ref(HUD + "/CorrectColor", "Image"),
            "countdownColorBlockText": ref(HUD + "/CorrectColor/Countdown", "Text"),
            "correctColorSymbolImage": ref(HUD + "/CorrectColor/Symbol", "Image"),
            "tutorialTemplate": "TutorialUI",
        }},
    ], children=[
        stretch("ControlUI", components=[{"type": "CanvasGroup", "fields": {}}], children=[
            joystick(), reset_cam_button(), skip_button(), scale_slider(), jump_button(),
        ]),
        progress_bar(), lava_warning(), color_swatch(), settings_button(),
    ])


def toast(video=True, width=820):
    """Short messages ("VIDEO ADS NOT AVAILABLE") on a dark pill in the HUD's chunky style (a soft
    shadow, a rim, a bright label), high on the screen: below the progress bar, the skip button
    and the gear on wide and tall screens alike, and above the character's head. Messages that
    are not about videos go without the video sign."""
    size = (width, 96)
    panel = rect("Toast", (0.5, 1), None, (0, -360), size, active=False, components=[
        {"type": "CanvasGroup", "fields": {"interactable": False, "blocksRaycasts": False}},
    ], children=[
        rect("Shadow", (0, 0), (1, 1), (0, -10), (8, 8), components=[image(SHADOW, 52)]),
        rect("Rim", (0, 0), (1, 1), (0, 0), (8, 8), components=[image([1, 1, 1, 0.85], 52)]),
        rect("Face", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([0.08, 0.10, 0.22, 0.94], 48)]),
    ] + ([video_icon(pos=(-size[0] / 2 + 70, 0), scale=0.62, backing=[0.08, 0.10, 0.22, 1])] if video else []) + [
        rect("Label", (0, 0), (1, 1), (40, 0) if video else (0, 0), (-120, 0) if video else (-60, 0),
             components=[text("", 40, YELLOW, True, "MiddleCenter")]),
    ])
    return panel


def level_ui():
    return {
        "name": "LevelUI",
        "components": [
            {"type": "Canvas", "fields": {"sortingOrder": 0}},
            {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REFERENCE,
                                                "matchWidthOrHeight": 1}},
            {"type": "SafeAreaAndAspectScaler", "fields": {"needInSafeZone": [ref("LevelUI/SafeArea",
                                                                                  "RectTransform")]}},
            {"type": "UIManager", "fields": {"refData": "RefData", "toastText": ref("LevelUI/Toast/Label", "Text"),
                                             "toastPanel": "LevelUI/Toast"}},
            {"type": "PopupManager", "fields": {
                "popups": [{"popupTemplate": "EndGamePopup"}, {"popupTemplate": "LosePopup"},
                           {"popupTemplate": "UnlockSkinPopup"}, {"popupTemplate": "SettingPopup"}],
                "moveToSafeArea": ref("LevelUI", "SafeAreaAndAspectScaler")}},
        ],
        "children": [
            # Behind everything: drags on free screen turn the camera.
            stretch("CameraDrag", components=[image([0, 0, 0, 0], raycast=True),
                                              {"type": "CameraDragHandler", "fields": {}}]),
            stretch("SafeArea", children=[in_game_ui()]),
            toast(),
        ],
    }


# ---- hint templates -------------------------------------------------------------------------

def tutorial_ui():
    # The hand comes at each control from the side away from its label, and the caption bubble
    # sits high, between the progress bar and the character's head.
    gestures = [
        {"state": "Move", "caption": "DRAG TO RUN", "anchor": [0, 0],
         "from": list(JOYSTICK_REST), "to": [JOYSTICK_REST[0] + 110, JOYSTICK_REST[1] + 110], "tilt": 20},
        {"state": "Jump", "caption": "TAP TO JUMP", "anchor": [1, 0], "from": [JUMP_POS[0] - 80, JUMP_POS[1] + 60],
         "to": [JUMP_POS[0] - 80, JUMP_POS[1] + 60], "tap": True, "tilt": -70},
        {"state": "ScaleUp", "caption": "SLIDE UP TO GROW", "anchor": [1, 0.5],
         "from": [SLIDER_POS[0] - 20, SLIDER_POS[1] - 150], "to": [SLIDER_POS[0] - 20, SLIDER_POS[1] + 170],
         "tilt": -80},
        {"state": "ScaleDown", "caption": "SLIDE DOWN TO SHRINK", "anchor": [1, 0.5],
         "from": [SLIDER_POS[0] - 20, SLIDER_POS[1] + 170], "to": [SLIDER_POS[0] - 20, SLIDER_POS[1] - 150],
         "tilt": -80},
        {"state": "ChangeView", "caption": "SWIPE TO LOOK AROUND", "anchor": [0.5, 0.5], "from": [-300, 250],
         "to": [300, 250], "tilt": 10},
    ]
    return {
        "name": "TutorialUI",
        "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Animator", "fields": {"controllerPath": "animators/TutorialUI.json"}},
            {"type": "TutorialUI", "fields": {"anim": ref("TutorialUI", "Animator")}},
            {"type": "TutorialHintMotion", "fields": {
                "anim": ref("TutorialUI", "Animator"),
                "finger": ref("TutorialUI/Finger", "RectTransform"),
                "caption": ref("TutorialUI/Bubble/Caption", "Text"),
                "gestures": gestures}},
        ],
        "children": [
            rect("Bubble", (0.5, 0.5), None, (0, 365), (760, 96), components=[image([0.06, 0.08, 0.20, 0.78], 50)],
                 children=[rect("Caption", (0, 0), (1, 1), (0, 0), (0, 0),
                                components=[text("", 50, YELLOW, True, "MiddleCenter", 0)])]),
            hand(),
        ],
    }


def reset_cam_tut():
    return rect("ResetCamTut", (0.5, 0.5), None, (0, 0), (150, 150), children=[
        rect("Pulse", (0, 0), (1, 1), (0, 0), (46, 46), components=[image([1, 0.9, 0.3, 0.45], 98),
                                                                      {"type": "PunchScaleLoop", "fields": {}}]),
        rect("Tag", (0.5, 1), None, (0, 70), (150, 56), components=[image(YELLOW, 28)],
             children=[label("Label", "TAP!", 34, color=INK, outline=0)]),
        hand(pos=(40, -40), scale=0.7, tilt=40),
    ])


def tutorial_animator():
    return {
        "name": "TutorialUI",
        "parameters": [],
        "layers": [{"name": "Base Layer", "defaultState": "Move",
                    "states": [{"name": s, "length": 1.6, "loop": True} for s in TUTORIAL_STATES]}],
    }


# ---- popups ---------------------------------------------------------------------------------

def popup_frame(name, component, content, bg=(0.03, 0.04, 0.12, 0.78)):
    """A popup object: its own image dims the screen; the first child is the animated root."""
    return {
        "name": name,
        "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            image(bg, raycast=True),
            component,
        ],
        "children": [stretch("Root", children=content, active=False)],
    }


def panel(size, title, title_color, pos=(0, 0)):
    w, h = size
    return [
        rect("Shadow", (0.5, 0.5), None, (pos[0], pos[1] - 16), (w + 12, h + 12), components=[image(SHADOW, 60)]),
        rect("Panel", (0.5, 0.5), None, pos, (w, h), components=[image(PANEL, 56)]),
        rect("Ribbon", (0.5, 0.5), None, (pos[0], pos[1] + h / 2), (w * 0.72, 120), components=[image(title_color, 60)],
             children=[label("Title", title, 64)]),
    ]


def stat_row(name, caption, y, value="-"):
    """One number of the run: a soft bar with the caption on the left and the value on the right."""
    children = [
        rect("Caption", (0, 0), (0.5, 1), (24, 0), (-24, 0), pivot=(0, 0.5),
             components=[text(caption, 34, [0.36, 0.40, 0.52, 1], True, "MiddleLeft")]),
        rect("Value", (0.5, 0), (1, 1), (-24, 0), (-24, 0), pivot=(1, 0.5),
             components=[text(value, 46, INK, True, "MiddleRight")]),
    ]
    return rect(name, (0.5, 0.5), None, (0, y), (500, 72), components=[image([0.90, 0.92, 0.98, 1], 24)],
                children=children)


def end_game_popup():
    base = "EndGamePopup/Root"
    buttons = [
        chunky_button("HomeButton", base + "/HomeButton", (0.5, 0.5), (-190, -262), (320, 120), BLUE, BLUE_LIP,
                      radius=44, button_type="ButtonWithSound", content=[label("Label", "HOME", 50)]),
        chunky_button("RetryButton", base + "/RetryButton", (0.5, 0.5), (190, -262), (320, 120), GREEN, GREEN_LIP,
                      radius=44, button_type="ButtonWithSound", content=[label("Label", "PLAY AGAIN", 44)]),
    ]
    size = (1000, 740)
    win = rect("Win", (0.5, 0.5), None, (0, 0), size, children=panel(size, "LEVEL COMPLETE!", ORANGE) + [
        rect("Star1", (0.5, 0.5), None, (-430, 370), (70, 70), rotation=45, components=[image(YELLOW, 12)]),
        rect("Star2", (0.5, 0.5), None, (430, 370), (70, 70), rotation=45, components=[image(YELLOW, 12)]),
        rect("Message", (0.5, 0.5), None, (0, 262), (800, 60), components=[text("Great run!", 44, INK, True)]),
    ])
    lose = rect("Lose", (0.5, 0.5), None, (0, 0), size, active=False,
                children=panel(size, "OUCH!", [0.55, 0.58, 0.70, 1]) + [
                    rect("Message", (0.5, 0.5), None, (0, 262), (800, 60),
                         components=[text("So close. Try again!", 44, INK, True)]),
                ])
    avatars = rect("Avatars", (0.5, 0.5), None, (-290, 30), (250, 250), children=[
        rect("Frame", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([0.88, 0.92, 1.0, 1], 125)]),
        rect("Character", (0, 0), (1, 1), (0, 0), (-24, -24), components=[image(WHITE, 0, preserveAspect=True)]),
        rect("PetFrame", (1, 0), None, (10, 20), (120, 120), components=[image([1.0, 0.93, 0.80, 1], 60)],
             children=[rect("Pet", (0, 0), (1, 1), (0, 0), (-16, -16),
                            components=[image(WHITE, 0, preserveAspect=True)])]),
    ])
    # Over the numbers' top right corner, clear of the rows and of the message.
    new_best = rect("NewBest", (1, 1), None, (-80, 28), (190, 48), rotation=5, active=False,
                    components=[image(RED, 24)], children=[label("Label", "NEW BEST!", 30, outline=0)])
    stats = rect("Stats", (0.5, 0.5), None, (170, 30), (500, 330), children=[
        stat_row("Time", "TIME", 123),
        stat_row("Deaths", "DEATHS", 41),
        stat_row("Skipped", "SKIPPED", -41),
        stat_row("Best", "BEST TIME", -123),
        new_best,
    ])
    component = {"type": "EndGamePopup", "fields": {
        "characterAvatar": ref(base + "/Avatars/Character", "Image"),
        "petAvatar": ref(base + "/Avatars/PetFrame/Pet", "Image"),
        "petFrame": base + "/Avatars/PetFrame",
        "win": base + "/Win", "lose": base + "/Lose",
        "homeButton": ref(base + "/HomeButton", "ButtonWithSound"),
        "retryButton": ref(base + "/RetryButton", "ButtonWithSound"),
        "timeText": ref(base + "/Stats/Time/Value", "Text"),
        "deathsText": ref(base + "/Stats/Deaths/Value", "Text"),
        "skippedText": ref(base + "/Stats/Skipped/Value", "Text"),
        "bestText": ref(base + "/Stats/Best/Value", "Text"),
        "newBestBadge": base + "/Stats/NewBest"}}
    return popup_frame("EndGamePopup", component, [win, lose, avatars, stats] + buttons, bg=(0.06, 0.10, 0.30, 0.80))


def lose_popup():
    base = "LosePopup/Root"
    content = [stretch("Backdrop", components=[image([0.30, 0.04, 0.08, 0.45])])] + panel(
        (860, 600), "KEEP GOING?", RED) + [
        rect("Picture", (0.5, 0.5), None, (0, 70), (300, 200), components=[image([1.0, 0.88, 0.78, 1], 40)],
             children=[
                 rect("Flag", (0.5, 0.5), None, (14, 44), (90, 56), components=[image(GREEN, 8)]),
                 rect("Pole", (0.5, 0.5), None, (-36, 18), (12, 110), components=[image(INK, 5)]),
                 label("Next", "NEXT CHECKPOINT", 26, color=INK, pos=(0, -78), outline=0),
             ]),
        rect("Message", (0.5, 0.5), None, (0, -80), (780, 60),
             components=[text("Watch a video to skip ahead", 40, INK, True)]),
        rect("SkipGroup", (0.5, 0.5), None, (0, -195), (420, 124), children=[
            chunky_button("SkipButton", base + "/SkipGroup/SkipButton", (0.5, 0.5), (0, 0), (420, 124), GREEN,
                          GREEN_LIP, radius=46, button_type="ButtonWithSound",
                          content=[video_icon(pos=(-120, 2), scale=0.85), label("Label", "SKIP", 54, pos=(40, 2))]),
        ]),
        rect("NopeButton", (0.5, 0.5), None, (0, -330), (260, 70),
             components=[{"type": "ButtonWithSound", "fields": {"targetGraphic": ref(base + "/NopeButton", "Image")}},
                         image([1, 1, 1, 0.01], 20, raycast=True)],
             children=[label("Label", "No, thanks", 40, color=[0.92, 0.94, 1, 1], outline=2.5)]),
    ]
    component = {"type": "LosePopup", "fields": {
        "nopeButton": base + "/NopeButton",
        "imgBG": ref(base + "/Backdrop", "Image"),
        "gButton": base + "/SkipGroup",
        "skipButton": ref(base + "/SkipGroup/SkipButton", "ButtonWithSound")}}
    return popup_frame("LosePopup", component, content)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", metavar="DIR", default=os.path.join(ROOT, "content"))
    out = parser.parse_args().out
    templates, animators = os.path.join(out, "templates"), os.path.join(out, "animators")
    write(templates, "LevelUI", level_ui())
    write(templates, "TutorialUI", tutorial_ui())
    write(templates, "ResetCamTut", reset_cam_tut())
    write(templates, "EndGamePopup", end_game_popup())
    write(templates, "LosePopup", lose_popup())
    write(animators, "TutorialUI", tutorial_animator())


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the front end: the start-up scene with its loading overlay, the home scene (the 3D
preview stage, the home screen, the level lists), the scene transition screen, and the home
scene's popups (level selection, skins, daily gift, single skin, profile, settings, no
connection, forced update).

Layouts are authored for a 1920x1080 landscape canvas matched by height, like the level's
interface; elements that must move on a tall screen carry an OrientationLayout with their
portrait placement (a 720x1280 phone gets a 1080x1920 canvas).

    python3 tools/content/make_front_ui.py [--out DIR]     (default: content/ of this checkout)

The output is the same for the same script.
"""
import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_level_ui import (BLUE, BLUE_LIP, GREEN, GREEN_LIP, INK, ORANGE, ORANGE_LIP, OUTLINE, PANEL,  # noqa: E402
                           PURPLE, RED, REFERENCE, SHADOW, WHITE, YELLOW, chunky_button, image, label, ref,
                           stretch, text, video_icon)
from make_level_ui import rect as plain_rect  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")

PURPLE_LIP = [0.40, 0.22, 0.72, 1]
PINK = [1.00, 0.42, 0.62, 1]
PINK_LIP = [0.78, 0.22, 0.42, 1]
TEAL = [0.15, 0.78, 0.78, 1]
TEAL_LIP = [0.06, 0.52, 0.55, 1]
RED_LIP = [0.70, 0.10, 0.10, 1]
GREY = [0.62, 0.66, 0.76, 1]
GREY_LIP = [0.42, 0.45, 0.55, 1]
NIGHT = [0.10, 0.12, 0.30, 1]
DIM = [0.03, 0.04, 0.12, 0.78]
SOFT_INK = [0.35, 0.38, 0.52, 1]
CARD_BACK = [0.92, 0.94, 1.0, 1]

SKIN_KINDS = ["Character", "Backpack", "Face", "Pet"]
# The home scene's popups: templates its popup manager copies (the daily gift opens from its button).
POPUPS = ["LevelSelectorPopup", "SkinPopup", "ProfilePopup", "SettingPopup", "NoInternetPopup", "ForceUpdatePopup",
          "UnlockSkinPopup", "MysteryPopup"]
MYSTERY_SKIN = 8


# ---- small pieces ---------------------------------------------------------------------------

def rect(name, *args, scale=None, **kwargs):
    """An interface element, optionally scaled (a picture shown smaller than its native size)."""
    obj = plain_rect(name, *args, **kwargs)
    if scale is not None:
        obj.setdefault("transform", {})["scale"] = [scale, scale, 1]
    return obj


def comp(kind, **fields):
    return {"type": kind, "fields": fields}


def portrait(anchor_min, anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), scale=(1, 1)):
    """The placement an element takes on a tall screen."""
    return comp("OrientationLayout", portrait={
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max if anchor_max else anchor_min),
        "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size), "scale": list(scale)})


def txt(name, value, size, color=WHITE, anchor=(0.5, 0.5), pos=(0, 0), box=(400, 80), outline=0.0, align="MiddleCenter",
        bold=True, active=True):
    return rect(name, anchor, None, pos, box, components=[text(value, size, color, bold, align, outline)],
                active=active)


def disc(name, anchor, pos, size, color, children=(), components=()):
    return rect(name, anchor, None, pos, (size, size), components=[image(color, size / 2)] + list(components),
                children=children)


def button(name, path, anchor, pos, size, face, lip, content=(), radius=None, active=True, kind="ButtonWithSound",
           extra=()):
    b = chunky_button(name, path, anchor, pos, size, face, lip, button_type=kind, radius=radius, content=content,
                      active=active)
    b["components"] += list(extra)
    return b


def canvas_components(order, extra=(), fit=True):
    """A screen canvas; `fit` lets a tall or square screen match width and height alike."""
    out = [comp("Canvas", sortingOrder=order),
           comp("CanvasScaler", uiScaleMode="ScaleWithScreenSize", referenceResolution=REFERENCE,
                matchWidthOrHeight=1)]
    if fit:
        out.append(comp("SafeAreaAndAspectScaler"))
    return out + list(extra)


def write(root, folder, name, data):
    path = os.path.join(root, folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def popup_frame(name, component, content, bg=DIM, safe=True):
    """A popup object: its own image dims the screen; the first child is the animated root."""
    fields = component["fields"]
    if safe:
        fields["needInSafeZone"] = ref(name + "/Root", "RectTransform")
    return {"name": name,
            "components": [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0]),
                           image(bg, raycast=True), component],
            "children": [stretch("Root", children=content, active=False)]}


def panel(size, title, title_color, pos=(0, 0), title_size=60):
    w, h = size
    return [
        rect("Shadow", (0.5, 0.5), None, (pos[0], pos[1] - 16), (w + 12, h + 12), components=[image(SHADOW, 60)]),
        rect("Panel", (0.5, 0.5), None, pos, (w, h), components=[image(PANEL, 56, raycast=True)]),
        rect("Ribbon", (0.5, 0.5), None, (pos[0], pos[1] + h / 2), (min(w * 0.72, 700), 116),
             components=[image(title_color, 58)], children=[label("Title", title, title_size)]),
    ]


def close_button(path, anchor=(1, 1), pos=(-40, -40), size=110):
    """A round red close button with a white cross."""
    return chunky_button("CloseButton", path, anchor, pos, (size, size), RED, RED_LIP, button_type="ButtonWithSound",
                         content=[
                             rect("Bar1", (0.5, 0.5), None, (0, 0), (size * 0.52, size * 0.14), rotation=45,
                                  components=[image(WHITE, size * 0.07)]),
                             rect("Bar2", (0.5, 0.5), None, (0, 0), (size * 0.52, size * 0.14), rotation=-45,
                                  components=[image(WHITE, size * 0.07)]),
                         ])


def scene_title(value):
    """"CourseWorld" -> "COURSE WORLD"."""
    return re.sub(r"(?<=[a-z])(?=[A-Z])", " ", value).upper()


# ---- the 3D world pieces --------------------------------------------------------------------

def node(name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), components=(), children=(), active=True, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if not active:
        o["active"] = False
    o["transform"] = {"position": list(pos), "rotation": list(rot), "scale": list(scale)}
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def mesh(name, kind, material, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), shadows=True):
    fields = {"meshKind": kind, "material": material}
    if not shadows:
        fields["castShadows"] = False
    return node(name, pos, rot, scale, components=[{"type": "MeshRenderer", "fields": fields}])


# ---- the scene transition screen ------------------------------------------------------------

TRANSITION_EDGE = 120
AVATARS = ["avatars/Character%02d" % i for i in range(14)]


def scallops(name, anchor, y, color, count=26, size=170, step=136):
    half = (count - 1) * step / 2
    return rect(name, anchor, None, (0, y), (10, 10), children=[
        rect("Bump%02d" % i, (0.5, 0.5), None, (-half + i * step, 0), (size, size), components=[image(color, size / 2)])
        for i in range(count)])


def sparkle(name, pos, size, color=YELLOW):
    return rect(name, (0.5, 0.5), None, pos, (size, size), rotation=45, components=[image(color, size * 0.18)],
                children=[rect("Core", (0.5, 0.5), None, (0, 0), (size * 0.45, size * 0.45),
                               components=[image(WHITE, size * 0.1)])])


def scene_transition():
    base = "SceneTransition/Curtain"
    face = [0.36, 0.27, 0.86, 1]
    glows = [sparkle("Glow%d" % i, p, s) for i, (p, s) in enumerate(
        [((-230, 120), 54), ((220, 150), 40), ((250, -90), 60), ((-210, -130), 38), ((0, 235), 30)])]
    badge = rect("Badge", (0.5, 0.5), None, (0, 40), (320, 320), children=[
        rect("Shadow", (0, 0), (1, 1), (0, -14), (10, 10), components=[image(SHADOW, 165)]),
        rect("Ring", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(YELLOW, 160)]),
        rect("Face", (0, 0), (1, 1), (0, 0), (-26, -26), components=[image(WHITE, 147)]),
        rect("Icon", (0, 0), (1, 1), (0, 0), (-50, -50), components=[image(WHITE, 0, preserveAspect=True)]),
    ] + glows, components=[comp("LoadGroup", icon=ref(base + "/Badge/Icon", "Image"), sprites=AVATARS,
                                glows=[base + "/Badge/Glow%d" % i for i in range(len(glows))])])
    curtain = rect("Curtain", (0, 0), (1, 1), (0, 0), (0, 2 * TRANSITION_EDGE),
                   components=[image(face, raycast=True)], children=[
        scallops("EdgeTop", (0.5, 1), 0, face),
        scallops("EdgeBottom", (0.5, 0), 0, face),
        rect("Dots", (0.5, 0.5), None, (0, 0), (10, 10), children=[
            rect("Dot%d" % i, (0.5, 0.5), None, p, (s, s), components=[image([1, 1, 1, 0.07], s / 2)])
            for i, (p, s) in enumerate([((-700, 260), 300), ((760, -240), 420), ((-520, -330), 180),
                                        ((600, 330), 160), ((90, -420), 120)])]),
        badge,
        txt("Label", "LOADING...", 64, WHITE, pos=(0, -190), box=(700, 90), outline=4),
    ])
    return {
        "name": "SceneTransition",
        "components": canvas_components(100) + [
            comp("Animator", controllerPath="animators/SceneTransition.json"),
            comp("SceneTransition", loadGroup=ref(base + "/Badge", "LoadGroup")),
            comp("TransitionScreenMotion", animator=ref("SceneTransition", "Animator"),
                 curtain=ref(base, "RectTransform"), badge=ref(base + "/Badge", "RectTransform"),
                 edge=TRANSITION_EDGE),
        ],
        "children": [curtain],
    }


def transition_animator():
    return {"name": "SceneTransition", "parameters": [],
            "layers": [{"name": "Base Layer", "defaultState": "Close",
                        "states": [{"name": "Open", "length": 0.75, "loop": False},
                                   {"name": "Close", "length": 0.75, "loop": False}]}]}


# ---- the start-up scene and its loading overlay ----------------------------------------------

LOGO_COLORS = [ORANGE, YELLOW, GREEN, BLUE, PINK, PURPLE, TEAL, ORANGE]


def hex_color(c):
    return "#%02X%02X%02X" % tuple(int(round(v * 255)) for v in c[:3])


def logo(name, pos, size=170, anchor=(0.5, 1), tagline="PARKOUR RUN", scale_portrait=None):
    """The game's name, one colour a letter, over a dark tagline pill."""
    letters = "HOPSCAPE"
    rich = "".join("<color=%s>%s</color>" % (hex_color(LOGO_COLORS[i]), ch) for i, ch in enumerate(letters))
    width = len(letters) * size * 0.74
    children = [
        rect("Letters", (0.5, 0.5), None, (0, size * 0.12), (width, size * 1.2),
             components=[text(rich, size, WHITE, True, "MiddleCenter", size * 0.055, NIGHT)]),
        rect("Tagline", (0.5, 0.5), None, (0, -size * 0.62), (520, 76), components=[image(NIGHT, 38)],
             children=[label("Text", tagline, 44, color=YELLOW, outline=0)]),
    ]
    extra = [scale_portrait] if scale_portrait else []
    return rect(name, anchor, None, pos, (width + 40, size * 1.6), children=children, components=extra)


def sky_bands(count=10, top=(0.34, 0.60, 0.97), bottom=(0.62, 0.82, 1.0)):
    """Bands from the middle down, each a little lighter: a sky that brightens toward the hills."""
    out = []
    for i in range(count):
        t = (i + 1) / count
        c = [top[k] + (bottom[k] - top[k]) * t for k in range(3)] + [1]
        out.append(rect("Band%d" % i, (0, 0), (1, 0.62 - 0.062 * i), (0, 0), (0, 0), pivot=(0.5, 0),
                        components=[image([round(v, 3) for v in c])]))
    return out


def loading_overlay():
    base = "LoadingOverlay"
    bar = rect("Bar", (0.5, 0), None, (0, 200), (1000, 70), components=[portrait((0.5, 0), None, (0, 260), (900, 70))],
               children=[
        rect("Shadow", (0, 0), (1, 1), (0, -8), (8, 8), components=[image(SHADOW, 38)]),
        rect("Back", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([0.08, 0.10, 0.22, 0.85], 35)]),
        rect("Fill", (0, 0), (1, 1), (0, 0), (-16, -16), components=[
            image(YELLOW, 27, type="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0.0)]),
        rect("Percent", (0, 0), (1, 1), (0, 0), (0, 0), components=[
            text("0%", 40, WHITE, True, "MiddleCenter", 3.5),
            comp("FillPercentText", fill=ref(base + "/Bar/Fill", "Image"))]),
        txt("Caption", "LOADING", 46, WHITE, anchor=(0.5, 1), pos=(0, 46), box=(600, 60), outline=3.5),
    ])
    hills = [disc("Hill%d" % i, (0.5, 0), p, s, c, components=[portrait((0.5, 0), None, pp, (s, s))])
             for i, (p, pp, s, c) in enumerate(
        [((-760, -300), (-420, -380), 900, [0.36, 0.74, 0.34, 1]),
         ((640, -380), (470, -420), 1100, [0.30, 0.66, 0.30, 1]),
         ((-60, -520), (20, -560), 1200, [0.42, 0.80, 0.38, 1])])]
    clouds = [rect("Cloud%d" % i, (0.5, 0.5), None, p, (w, w * 0.36),
                   components=[image([1, 1, 1, 0.9], w * 0.18), portrait((0.5, 0.5), None, pp, (w, w * 0.36))],
                   children=[disc("Puff", (0.5, 1), (w * 0.1, -w * 0.02), w * 0.42, [1, 1, 1, 0.9])])
              for i, (p, pp, w) in enumerate([((-700, 330), (-290, 400), 300), ((720, 250), (300, 370), 380),
                                              ((-820, 60), (-330, -330), 220)])]
    hero = rect("Hero", (0.5, 0.5), None, (0, -40), (340, 340), components=[
        comp("LoadGroup", icon=ref(base + "/Hero/Picture", "Image"), sprites=AVATARS),
        portrait((0.5, 0.5), None, (0, 40), (560, 560))], children=[
        rect("Glow", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([1, 1, 1, 0.28], 280)]),
        rect("Picture", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(WHITE, 0, preserveAspect=True)]),
    ])
    tip = txt("Tip", "Reach a checkpoint and your run is saved", 36, [1, 1, 1, 0.95], anchor=(0.5, 0), pos=(0, 100),
              box=(1000, 60), outline=2.5)
    return {
        "name": "LoadingOverlay",
        "components": canvas_components(50, [comp("LoadingManager", fillBar=ref(base + "/Bar/Fill", "Image"))]),
        "children": [
            stretch("Sky", components=[image([0.34, 0.60, 0.97, 1], raycast=True)]),
        ] + sky_bands() + clouds + hills + [
            logo("Logo", (0, -130), 170, scale_portrait=portrait((0.5, 1), None, (0, -260), (1200, 272),
                                                                   scale=(0.82, 0.82))),
            hero, bar, tip,
        ],
    }


def startup_scene():
    return {"objects": [
        node("Startup", components=[comp("Startup", refData="RefData")]),
        node("Main Camera", (0, 2, -8), tag="MainCamera", components=[comp("Camera", fieldOfView=50)]),
        loading_overlay(),
        node("ForceUpdateChecker", components=[comp("ForceUpdateChecker")]),
        node("InternetChecker", components=[comp("InternetChecker")]),
    ]}


# ---- the home scene: the stage -----------------------------------------------------------------

# Where the preview stands for each skin tab, right of the popup's lists. The camera looks down +z.
SHOWOFF = {
    "Character": ((1.9, 0.0, 0.0), (0, 180, 0), (1, 1, 1)),
    "Backpack": ((1.9, 0.0, 0.0), (0, 20, 0), (1, 1, 1)),
    "Face": ((1.7, -0.8, -2.2), (0, 180, 0), (1.25, 1.25, 1.25)),
    "Pet": ((1.9, 0.0, 0.0), (0, 235, 0), (1, 1, 1)),
}
PODIUM = (1.9, 0.0, 0.0)


def tree(name, pos, height=2.6, crown=2.2, color="Mat_CourseGreen"):
    x, y, z = pos
    return node(name, pos, children=[
        mesh("Trunk", "Cylinder", "Mat_CourseWood", (0, height / 2, 0), scale=(0.35, height / 2, 0.35)),
        mesh("Crown", "Sphere", color, (0, height + crown * 0.3, 0), scale=(crown, crown * 0.9, crown)),
        mesh("Top", "Sphere", color, (0.2, height + crown * 0.75, 0.1), scale=(crown * 0.6, crown * 0.55, crown * 0.6)),
    ])


def cloud(name, pos, s):
    return node(name, pos, children=[
        mesh("A", "Sphere", "Mat_HomeCloud", (0, 0, 0), scale=(3 * s, 1.6 * s, 2 * s), shadows=False),
        mesh("B", "Sphere", "Mat_HomeCloud", (1.6 * s, 0.3 * s, 0), scale=(2.4 * s, 1.8 * s, 1.8 * s), shadows=False),
        mesh("C", "Sphere", "Mat_HomeCloud", (-1.5 * s, -0.1 * s, 0.2 * s), scale=(2 * s, 1.3 * s, 1.6 * s),
             shadows=False),
    ])


def home_stage():
    pads = [("Mat_CourseOrange", (-4.6, 0.6, 5.0), (2.2, 0.5, 2.2)), ("Mat_CourseBlue", (-2.4, 1.5, 8.0), (2.0, 0.5, 2.0)),
            ("Mat_CoursePink", (0.4, 2.5, 10.5), (2.0, 0.5, 2.0)), ("Mat_CourseTeal", (3.6, 3.4, 12.5), (2.2, 0.5, 2.2)),
            ("Mat_CourseYellow", (6.5, 4.2, 16.5), (2.6, 0.5, 2.6))]
    return node("Stage", children=[
        mesh("Ground", "Box", "Mat_CourseGrass", (0, -30, 60), scale=(600, 1, 600)),
        mesh("IslandTop", "Cylinder", "Mat_CourseGrass", (0, -0.6, 3), scale=(16, 0.6, 12)),
        mesh("IslandRock", "Cylinder", "Mat_CourseStone", (0, -3.2, 3), scale=(14, 2.2, 10)),
        mesh("IslandRoot", "Sphere", "Mat_CourseStone", (0, -6.0, 3), scale=(10, 5, 7)),
        mesh("Podium", "Cylinder", "Mat_CourseYellow", (PODIUM[0], -0.15, PODIUM[2]), scale=(2.2, 0.15, 2.2)),
        mesh("PodiumRim", "Cylinder", "Mat_CourseOrange", (PODIUM[0], -0.32, PODIUM[2]), scale=(2.5, 0.12, 2.5)),
        mesh("StartPad", "Box", "Mat_CoursePad", (-3.2, -0.05, 2.0), scale=(3, 0.2, 3)),
        mesh("StartStripe", "Box", "Mat_CourseCheckpoint", (-3.2, 0.07, 2.0), scale=(3.02, 0.05, 0.4)),
        {"template": "Goal", "name": "Goal", "transform": {"position": [-10.0, 0.2, 17.0], "rotation": [0, 25, 0]}},
        tree("TreeL", (-6.8, -0.3, 4.5)), tree("TreeR", (6.2, -0.3, 1.5), 2.2, 1.9, "Mat_CourseTeal"),
        tree("TreeBack", (-1.5, -0.3, 7.2), 3.0, 2.4),
        cloud("Cloud1", (-14, 9, 30), 1.6), cloud("Cloud2", (16, 12, 38), 2.0), cloud("Cloud3", (2, 15, 50), 2.4),
    ] + [mesh("Pad%d" % i, "Box", m, p, scale=s) for i, (m, p, s) in enumerate(pads)])


def showoff_points():
    return node("ShowoffPoints", children=[node(kind, p, r, s) for kind, (p, r, s) in SHOWOFF.items()])


def cloud_material():
    return {"$type": "Material", "name": "Mat_HomeCloud", "color": [1, 1, 1, 1], "scaleTile": 0.04,
            "tileContrast": 0.0, "emissiveIntensity": 0.35, "smoothness": 0.0}


# ---- the home scene: the home screen --------------------------------------------------------

HOME = "HomeCanvas"
SAFE = HOME + "/SafeArea"
HOME_UI = SAFE + "/HomeUI"
LEVELS = HOME_UI + "/LevelList"
THEME_COLORS = {"meadow": (GREEN, GREEN_LIP), "rooftops": (BLUE, BLUE_LIP), "workshop": (PURPLE, PURPLE_LIP),
                "garden": (TEAL, TEAL_LIP), "volcano": (ORANGE, ORANGE_LIP), "party": (GREEN, GREEN_LIP),
                "beach": (TEAL, TEAL_LIP)}
CARD = (330, 270)


def levels_of(root):
    """The levels in the reference data's order, each with its game type and theme. The list comes
    from the course generator itself, not from the RefData.json another generator writes."""
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import make_courses
    listed = make_courses.level_list()
    out = []
    for level in listed:
        recipe_path = os.path.join(os.path.dirname(__file__), "courses", level["sceneName"] + ".json")
        recipe = {}
        if os.path.exists(recipe_path):
            with open(recipe_path) as f:
                recipe = json.load(f)
        out.append({"scene": level["sceneName"], "checkpoints": level["checkpointNumber"],
                    "type": recipe.get("gameType", "Basic"), "theme": recipe.get("theme", "meadow")})
    return out


def card_title(scene):
    words = scene_title(scene).split(" ")
    return "\n".join(words) if len(scene_title(scene)) > 11 else scene_title(scene)


def icon_gift(s=1.0):
    return rect("GiftIcon", (0.5, 0.5), None, (0, -6 * s), (84 * s, 84 * s), children=[
        rect("Box", (0.5, 0), None, (0, 0), (72 * s, 54 * s), components=[image(RED, 8 * s)]),
        rect("Lid", (0.5, 0), None, (0, 50 * s), (84 * s, 20 * s), components=[image([0.86, 0.14, 0.12, 1], 6 * s)]),
        rect("RibbonV", (0.5, 0), None, (0, 0), (14 * s, 70 * s), components=[image(YELLOW, 3 * s)]),
        rect("BowL", (0.5, 0), None, (-13 * s, 70 * s), (26 * s, 26 * s), rotation=45, components=[image(YELLOW, 7 * s)]),
        rect("BowR", (0.5, 0), None, (13 * s, 70 * s), (26 * s, 26 * s), rotation=45, components=[image(YELLOW, 7 * s)]),
    ])


def icon_shirt(s=1.0, color=WHITE, neck=PINK):
    return rect("ShirtIcon", (0.5, 0.5), None, (0, 0), (90 * s, 80 * s), children=[
        rect("SleeveL", (0.5, 0.5), None, (-30 * s, 16 * s), (40 * s, 26 * s), rotation=35,
             components=[image(color, 8 * s)]),
        rect("SleeveR", (0.5, 0.5), None, (30 * s, 16 * s), (40 * s, 26 * s), rotation=-35,
             components=[image(color, 8 * s)]),
        rect("Body", (0.5, 0.5), None, (0, -4 * s), (52 * s, 66 * s), components=[image(color, 10 * s)]),
        disc("Neck", (0.5, 0.5), (0, 28 * s), 22 * s, neck),
    ])


def icon_gear(s=1.0, color=WHITE, hole=GREY):
    teeth = [rect("Tooth%d" % i, (0.5, 0.5), None, (0, 0), (20 * s, 78 * s), rotation=i * 45,
                  components=[image(color, 5 * s)]) for i in range(4)]
    return rect("GearIcon", (0.5, 0.5), None, (0, 0), (80 * s, 80 * s), children=teeth + [
        disc("Wheel", (0.5, 0.5), (0, 0), 58 * s, color), disc("Hole", (0.5, 0.5), (0, 0), 24 * s, hole)])


def icon_grid(s=1.0, color=WHITE):
    cells = [rect("Cell%d" % (i * 2 + j), (0.5, 0.5), None, ((j - 0.5) * 34 * s, (0.5 - i) * 34 * s), (28 * s, 28 * s),
                  components=[image(color, 7 * s)]) for i in range(2) for j in range(2)]
    return rect("GridIcon", (0.5, 0.5), None, (0, 0), (70 * s, 70 * s), children=cells)


def icon_flame(s=1.0):
    return rect("FlameIcon", (0.5, 0.5), None, (0, 0), (70 * s, 90 * s), children=[
        rect("Outer", (0.5, 0.5), None, (0, -6 * s), (50 * s, 50 * s), rotation=45, components=[image(YELLOW, 14 * s)]),
        rect("Tip", (0.5, 0.5), None, (0, 20 * s), (30 * s, 30 * s), rotation=45, components=[image(YELLOW, 6 * s)]),
        rect("Inner", (0.5, 0.5), None, (0, -10 * s), (26 * s, 26 * s), rotation=45, components=[image(WHITE, 8 * s)]),
    ])


def round_button(name, path, anchor, pos, size, face, lip, icon, caption, extra=(), port=None, active=True):
    comps = list(extra) + ([port] if port else [])
    return button(name, path, anchor, pos, (size, size), face, lip, content=[
        icon, txt("Caption", caption, 36, WHITE, anchor=(0.5, 0), pos=(0, -34), box=(260, 50), outline=3.5)],
        extra=comps, active=active)


def progress_row(path, width, checkpoints):
    """A level's bar with "cp/total" on it."""
    return rect("Bar", (0.5, 0.5), None, (0, 18), (width, 40), children=[
        rect("Back", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([0.10, 0.12, 0.26, 0.16], 20)]),
        rect("Fill", (0, 0), (1, 1), (0, 0), (-8, -8), components=[
            image(ORANGE, 16, type="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0.0)]),
        rect("Text", (0, 0), (1, 1), (0, 0), (0, 0), components=[
            text("0/%d" % checkpoints, 28, WHITE, True, "MiddleCenter", 2.5, [0.10, 0.12, 0.26, 0.9])]),
    ])


def online_row(width):
    """"● 3512 online": the number ends just left of the middle, the word starts right of it."""
    return rect("Online", (0.5, 0.5), None, (0, -28), (width, 36), children=[
        disc("Dot", (0.5, 0.5), (-106, 0), 18, GREEN),
        rect("Number", (0.5, 0.5), None, (-46, 0), (84, 36), components=[text("0", 28, INK, True, "MiddleRight")]),
        rect("Caption", (0.5, 0.5), None, (54, 0), (100, 36),
             components=[text("online", 26, SOFT_INK, False, "MiddleLeft")]),
    ])


def level_card(name, path, level, pos, port_pos, remote_key, size=CARD, port_scale=(0.96, 0.96)):
    face, lip = THEME_COLORS.get(level["theme"], (GREEN, GREEN_LIP))
    w, h = size
    has_progress = level["checkpoints"] > 1
    body_children = []
    if has_progress:
        body_children += [progress_row(path + "/Body", w - 70, level["checkpoints"]), online_row(w - 70)]
    else:
        # A level without checkpoints is one run: the lava's climb, or the colour board's rounds.
        goal = "FIND THE COLOUR" if level["type"] == "ColorBlock" else "OUTRUN THE LAVA"
        body_children += [txt("Goal", goal, 28, [0.80, 0.28, 0.08, 1], pos=(0, 14), box=(w - 60, 40)),
                          txt("Hint", "one run, no saves", 26, SOFT_INK, pos=(0, -28), box=(w - 60, 36), bold=False)]
    title = text(card_title(level["scene"]), 38, WHITE, True, "MiddleCenter", 3.5)
    title["fields"]["lineSpacing"] = 0.95
    content = [
        rect("Title", (0.5, 1), None, (0, -14), (w - 30, 96), pivot=(0.5, 1), components=[title]),
        rect("Body", (0.5, 0), None, (0, 18), (w - 40, 118), pivot=(0.5, 0), components=[image(WHITE, 26)],
             children=body_children),
    ]
    unit = comp("LevelSelectorUnit", sceneName=level["scene"], remoteValueKey=remote_key)
    if has_progress:
        unit["fields"].update(progress=ref(path + "/Body/Bar/Fill", "Image"),
                              progressText=ref(path + "/Body/Bar/Text", "Text"),
                              onlineNumber=ref(path + "/Body/Online/Number", "Text"))
    extra = [unit]
    if port_pos is not None:
        extra.append(portrait((0.5, 0), None, port_pos, size, scale=port_scale))
    return button(name, path, (0.5, 0), pos, size, face, lip, radius=40, content=content, extra=extra)


def switch_card(name, path, pos, port_pos, face, lip, icon, caption, sub, size=CARD):
    w, h = size
    return button(name, path, (0.5, 0), pos, size, face, lip, radius=40, content=[
        icon,
        txt("Caption", caption, 44, WHITE, pos=(0, -50), box=(w - 30, 60), outline=3.5),
        txt("Sub", sub, 26, [1, 1, 1, 0.92], pos=(0, -92), box=(w - 30, 36), outline=2),
    ], extra=[portrait((0.5, 0), None, port_pos, size, scale=(0.96, 0.96))])


def grid_positions(count, y, step=354):
    return [((i - (count - 1) / 2) * step, y) for i in range(count)]


def portrait_positions(count):
    """Three cards a row on a tall screen, the last row centred."""
    out = []
    rows = [list(range(i, min(i + 3, count))) for i in range(0, count, 3)]
    for r, row in enumerate(rows):
        y = 190 + (len(rows) - 1 - r) * 300
        for k, _ in enumerate(row):
            out.append(((k - (len(row) - 1) / 2) * 340, y))
    return out


HOME_ROW_LEVELS = 4  # with the lava card, the five cards a landscape screen holds side by side


def home_level_list(levels):
    # The first levels in play order; the LEVELS page lists every one of them.
    main = [lv for lv in levels if lv["type"] != "Lava"][:HOME_ROW_LEVELS]
    lava = [lv for lv in levels if lv["type"] == "Lava"]
    main_path = LEVELS + "/MainMenu"
    lava_path = LEVELS + "/LavaMenu"
    y = 40 + CARD[1] / 2
    spots = grid_positions(len(main) + 1, y)
    ports = portrait_positions(len(main) + 1)
    main_cards = [level_card("Level%d" % i, main_path + "/Level%d" % i, lv, spots[i], ports[i],
                             "home_level_%d" % (i + 1)) for i, lv in enumerate(main)]
    main_cards.append(switch_card("LavaCard", main_path + "/LavaCard", spots[-1], ports[-1], RED, RED_LIP,
                                  rect("Icon", (0.5, 0.5), None, (0, 40), (100, 100), children=[icon_flame(1.3)]),
                                  "LAVA", "%d LEVELS" % len(lava)))
    lspots = grid_positions(len(lava) + 1, y)
    lports = portrait_positions(len(lava) + 1)
    lava_cards = [level_card("Level%d" % i, lava_path + "/Level%d" % i, lv, lspots[i], lports[i], "")
                  for i, lv in enumerate(lava)]
    back_arrow = rect("Icon", (0.5, 0.5), None, (0, 40), (100, 100), children=[
        rect("Head", (0.5, 0.5), None, (-14, 0), (50, 50), rotation=45, components=[image(WHITE, 8)]),
        rect("Cut", (0.5, 0.5), None, (2, 0), (50, 50), rotation=45, components=[image(GREY, 8)]),
        rect("Shaft", (0.5, 0.5), None, (10, 0), (60, 18), components=[image(WHITE, 9)]),
    ])
    lava_cards.append(switch_card("BackCard", lava_path + "/BackCard", lspots[-1], lports[-1], GREY, GREY_LIP,
                                  back_arrow, "BACK", "ALL LEVELS"))
    return stretch("LevelList", components=[comp("LevelSelectorHome", mainMenu=ref(main_path, "RectTransform"),
                                                 lavaMenu=ref(lava_path, "RectTransform"),
                                                 lavaButton=ref(main_path + "/LavaCard", "ButtonWithSound"),
                                                 backButton=ref(lava_path + "/BackCard", "ButtonWithSound"))],
                   children=[stretch("MainMenu", children=main_cards),
                             stretch("LavaMenu", children=lava_cards, active=False)])


def profile_button():
    path = HOME_UI + "/ProfileButton"
    return button("ProfileButton", path, (0, 1), (260, -90), (460, 124), WHITE, [0.72, 0.76, 0.88, 1], radius=62,
                  content=[
                      rect("Avatar", (0, 0.5), None, (66, 0), (104, 104), components=[
                          comp("AvatarUI", avatar=ref(path + "/Avatar/Picture", "Image"),
                               shadow=ref(path + "/Avatar/Shadow", "Image"))], children=[
                          disc("Ring", (0.5, 0.5), (0, 0), 104, ORANGE),
                          disc("Back", (0.5, 0.5), (0, 0), 88, [1.0, 0.93, 0.80, 1]),
                          rect("Shadow", (0.5, 0.5), None, (4, -5), (80, 80),
                               components=[image([0, 0, 0, 0.25], 0, preserveAspect=True)]),
                          rect("Picture", (0.5, 0.5), None, (0, 0), (80, 80),
                               components=[image(WHITE, 0, preserveAspect=True)]),
                      ]),
                      rect("Name", (0, 0.5), None, (300, 14), (300, 56), components=[
                          text("Player", 40, INK, True, "MiddleLeft"),
                          comp("PlayerNameText")]),
                      rect("Hint", (0, 0.5), None, (300, -30), (300, 40),
                           components=[text("TAP TO EDIT", 24, SOFT_INK, True, "MiddleLeft")]),
                  ], extra=[comp("ShowPopupButton", popup="ProfilePopup")])


def home_ui(levels):
    gift_path = HOME_UI + "/GiftButton"
    notice = rect("Notice", (1, 1), None, (-14, -14), (54, 54), components=[image(RED, 27)], children=[
        rect("Ring", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([1, 1, 1, 0], 27)]),
        label("Mark", "!", 40, outline=0)])
    notice["components"].append(comp("PunchScaleLoop"))
    settings = round_button("SettingsButton", HOME_UI + "/SettingsButton", (1, 1), (-110, -100), 130, GREY, GREY_LIP,
                            icon_gear(1.1, WHITE, GREY), "", extra=[comp("ShowPopupButton", popup="SettingPopup")])
    settings["children"] = [c for c in settings["children"] if c["name"] != "Caption"]
    skin = round_button("SkinButton", HOME_UI + "/SkinButton", (0, 0.5), (140, 170), 160, PINK, PINK_LIP,
                        icon_shirt(1.2), "SKINS", extra=[comp("ShowPopupButton", popup="SkinPopup")],
                        port=portrait((0, 0.5), None, (130, 300), (160, 160)))
    gift = round_button("GiftButton", gift_path, (0, 0.5), (140, -50), 160, ORANGE, ORANGE_LIP, icon_gift(1.2),
                        "GIFT", port=portrait((0, 0.5), None, (130, 60), (160, 160)))
    gift["children"].append(notice)
    all_levels = button("LevelsButton", HOME_UI + "/LevelsButton", (1, 0.5), (-200, 10), (320, 130), GREEN, GREEN_LIP,
                        radius=48, content=[
                            rect("Icon", (0.5, 0.5), None, (-96, 0), (80, 80), children=[icon_grid(1.0)]),
                            txt("Caption", "LEVELS", 48, WHITE, pos=(36, 2), box=(200, 70), outline=3.5)],
                        extra=[comp("ShowPopupButton", popup="LevelSelectorPopup"),
                               portrait((1, 0.5), None, (-190, 300), (320, 130))])
    # The steal-monster mode's own scene, entered like a level.
    steal = button("StealButton", HOME_UI + "/StealButton", (1, 0.5), (-200, -150), (320, 130), RED, RED_LIP,
                   radius=48, content=[
                       rect("Icon", (0.5, 0.5), None, (-100, 4), (76, 70), components=[image(WHITE, 30)], children=[
                           disc("EyeL", (0.5, 0.5), (-15, 8), 22, INK), disc("EyeR", (0.5, 0.5), (15, 8), 22, INK),
                           rect("Horn", (0.5, 1), None, (0, 6), (22, 22), rotation=45, components=[image(WHITE, 4)])]),
                       txt("Caption", "MONSTERS", 38, WHITE, pos=(46, 2), box=(210, 70), outline=3.5)],
                   extra=[comp("LevelSelectorUnit", sceneName="StealWorld"),
                          portrait((1, 0.5), None, (-190, 150), (320, 130))])
    title = logo("Title", (0, -215), 150, scale_portrait=portrait((0.5, 1), None, (0, -340), (1030, 240),
                                                                    scale=(0.9, 0.9)))
    hide = [HOME_UI + "/" + n for n in ("Title", "ProfileButton", "SettingsButton", "SkinButton", "GiftButton",
                                        "LevelsButton", "StealButton", "LevelList")]
    return stretch("HomeUI", components=[comp("HomeUI", hideOnInactive=hide, mysteryGift=gift_path,
                                              mysteryGiftNoti=gift_path + "/Notice",
                                              skinBtn=HOME_UI + "/SkinButton")],
                   children=[title, profile_button(), settings, skin, gift, all_levels, steal,
                             home_level_list(levels)])


def home_canvas(levels):
    return {
        "name": HOME,
        "components": canvas_components(0, fit=False, extra=[
            comp("SafeAreaAndAspectScaler", needInSafeZone=[ref(SAFE, "RectTransform")]),
            comp("UIManager", refData="RefData", toastText=ref(HOME + "/Toast", "Text")),
            comp("PopupManager", popups=[{"popupTemplate": t} for t in POPUPS if t != "MysteryPopup"],
                 buttonPopups=[{"popup": "MysteryPopup", "button": ref(HOME_UI + "/GiftButton", "ButtonWithSound")}
                               for t in POPUPS if t == "MysteryPopup"],
                 moveToSafeArea=ref(HOME, "SafeAreaAndAspectScaler")),
        ]),
        "children": [
            stretch("SafeArea", children=[home_ui(levels)]),
            rect("Toast", (0.5, 0.5), None, (0, -180), (1400, 90), active=False,
                 components=[text("", 52, WHITE, True, "MiddleCenter", 4)]),
        ],
    }


def home_scene(levels):
    return {"objects": [
        node("Main Camera", (0, 1.9, -7.2), (7, 0, 0), tag="MainCamera", components=[
            comp("Camera", fieldOfView=50, farClipPlane=400),
            comp("HomeCameraRig", portraitPosition=[0, 1.2, -10.0], portraitRotation=[17, 13.3, 0],
                 portraitFieldOfView=52)]),
        node("Sun", (0, 30, 0), (50, -30, 0), components=[comp("Light", intensity=1.05, shadows=True)]),
        home_stage(),
        showoff_points(),
        node("HomeManager", components=[comp("HomeManager", myCharacterShowoffPoints={
            "items": ["ShowoffPoints/" + k for k in SKIN_KINDS]})]),
        home_canvas(levels),
    ]}


# ---- level selection page -------------------------------------------------------------------

def level_selector_popup(levels):
    base = "LevelSelectorPopup/Root"
    main = [lv for lv in levels if lv["type"] != "Lava"]
    lava = [lv for lv in levels if lv["type"] == "Lava"]
    size = (470, 270)
    port_size = (780, 250)

    # Two columns hold four levels; more take three narrower columns, so three rows never spill
    # out of the page.
    def columns(n):
        return 2 if n <= 4 else 3

    def spots(n):
        cols = columns(n)
        step = 510 if cols == 2 else 400
        rows = (n + cols - 1) // cols
        out = []
        for i in range(n):
            r, c = divmod(i, cols)
            in_row = min(cols, n - r * cols)
            out.append(((c - (in_row - 1) / 2) * step, 545 - r * 300))  # rows from the top down
        return out

    # Portrait: one column of wide cards, or two of narrower ones beyond five levels.
    def port_spots(n):
        if n <= 5:
            return [(0, 1230 - i * 290) for i in range(n)]
        return [((i % 2 - 0.5) * 420, 1230 - (i // 2) * 300) for i in range(n)]

    def cards(menu, items):
        s, p = spots(len(items)), port_spots(len(items))
        card_size = size if columns(len(items)) == 2 else (360, size[1])
        card_port = port_size if len(items) <= 5 else (400, 270)
        out = []
        for i, lv in enumerate(items):
            card = level_card("Level%d" % i, base + "/Page/" + menu + "/Level%d" % i, lv, s[i], None, "", card_size)
            card["components"].append(portrait((0.5, 0), None, p[i], card_port))
            out.append(card)
        return out

    main_units = [base + "/Page/MainMenu/Level%d" % i for i in range(len(main))]
    lava_units = [base + "/Page/LavaMenu/Level%d" % i for i in range(len(lava))]
    tab_y = -150
    page = rect("Page", (0.5, 0.5), None, (0, -20), (1240, 900),
                components=[portrait((0.5, 0.5), None, (0, -20), (980, 1640))], children=[
        rect("Shadow", (0, 0), (1, 1), (0, -16), (12, 12), components=[image(SHADOW, 60)]),
        rect("Panel", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(PANEL, 56, raycast=True)]),
        rect("Ribbon", (0.5, 1), None, (0, 0), (640, 116), components=[image(GREEN, 58)],
             children=[label("Title", "LEVELS", 64)]),
        button("ClassicTab", base + "/Page/ClassicTab", (0.5, 1), (-170, tab_y), (300, 96), BLUE, BLUE_LIP, radius=40,
               content=[txt("Caption", "CLASSIC", 40, WHITE, box=(280, 60), outline=3)]),
        button("LavaTab", base + "/Page/LavaTab", (0.5, 1), (170, tab_y), (300, 96), RED, RED_LIP, radius=40,
               content=[rect("Icon", (0.5, 0.5), None, (-92, 0), (60, 60), children=[icon_flame(0.7)]),
                        txt("Caption", "LAVA", 40, WHITE, pos=(26, 0), box=(200, 60), outline=3)]),
        stretch("MainMenu", children=cards("MainMenu", main)),
        stretch("LavaMenu", children=cards("LavaMenu", lava), active=False),
        close_button(base + "/Page/CloseButton", (1, 1), (-20, -20)),
    ])
    component = comp("LevelSelectorPopup", mainMenu=ref(base + "/Page/MainMenu", "RectTransform"),
                     lavaMenu=ref(base + "/Page/LavaMenu", "RectTransform"),
                     units=[ref(u, "LevelSelectorUnit") for u in main_units + lava_units],
                     lavaButton=ref(base + "/Page/LavaTab", "ButtonWithSound"),
                     backButton=ref(base + "/Page/ClassicTab", "ButtonWithSound"),
                     closeButton=ref(base + "/Page/CloseButton", "ButtonWithSound"))
    return popup_frame("LevelSelectorPopup", component, [page], bg=[0.05, 0.10, 0.30, 0.72])


# ---- skin shop ------------------------------------------------------------------------------

SKIN_CELL = (200, 220)
TAB_ICONS = {"Character": 0, "Backpack": 1, "Face": 1, "Pet": 1}
TAB_CAPTIONS = {"Character": "CHARACTER", "Backpack": "BACKPACK", "Face": "FACE", "Pet": "PET"}
TAB_ON, TAB_OFF = [1.0, 0.84, 0.20, 1], [0.80, 0.84, 0.95, 1]


def check_mark(name="Check", size=40, color=WHITE):
    return rect(name, (0.5, 0.5), None, (0, 0), (size, size), children=[
        rect("Short", (0.5, 0.5), None, (-size * 0.2, -size * 0.05), (size * 0.42, size * 0.16), rotation=-45,
             components=[image(color, size * 0.08)]),
        rect("Long", (0.5, 0.5), None, (size * 0.12, size * 0.05), (size * 0.7, size * 0.16), rotation=45,
             components=[image(color, size * 0.08)]),
    ])


def padlock(name="Padlock", s=1.0, color=(0.98, 0.98, 1.0, 1), hole=(0.10, 0.12, 0.26, 0.62)):
    return rect(name, (0.5, 0.5), None, (0, 0), (60 * s, 70 * s), children=[
        rect("Shackle", (0.5, 0.5), None, (0, 16 * s), (38 * s, 40 * s), components=[image(list(color), 19 * s)]),
        rect("Hole", (0.5, 0.5), None, (0, 12 * s), (20 * s, 30 * s), components=[image(list(hole), 10 * s)]),
        rect("Body", (0.5, 0.5), None, (0, -12 * s), (56 * s, 42 * s), components=[image(list(color), 10 * s)]),
        disc("Key", (0.5, 0.5), (0, -12 * s), 12 * s, [0.10, 0.12, 0.26, 1]),
    ])


def avatar_scroll_unit():
    w, h = SKIN_CELL
    base = "AvatarScrollUnit"
    return rect(base, (0, 1), None, (0, 0), SKIN_CELL, components=[
        {"type": "ButtonWithSound", "fields": {"targetGraphic": ref(base + "/Face", "Image"), "colors": {
            "normalColor": [1, 1, 1, 1], "highlightedColor": [1, 1, 1, 1], "pressedColor": [0.85, 0.85, 0.85, 1],
            "disabledColor": [1, 1, 1, 1]}}},
        comp("AvatarScrollUnit", avatar=ref(base + "/Avatar", "Image"), lockIcon=base + "/Lock", newTag=base + "/New"),
    ], children=[
        rect("Shadow", (0, 0), (1, 1), (0, -8), (4, 4), components=[image(SHADOW, 34)]),
        rect("Face", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(WHITE, 32, raycast=True)]),
        rect("Floor", (0.5, 0), None, (0, 40), (w - 40, 30), components=[image([0.90, 0.92, 0.98, 1], 15)]),
        rect("Avatar", (0.5, 0.5), None, (0, 6), (256, 256), components=[image(WHITE, 0, preserveAspect=True)],
             scale=0.72),
        rect("Lock", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([0.10, 0.12, 0.26, 0.45], 32)],
             children=[rect("Badge", (1, 0), None, (-40, 40), (64, 64), components=[image([0.10, 0.12, 0.26, 0.8], 32)],
                            children=[padlock(s=0.62)])]),
        rect("New", (0, 1), None, (46, -24), (84, 40), active=False, components=[image(RED, 20)],
             children=[label("Text", "NEW", 26, outline=0)]),
    ])


def skin_tab(base, kind, i):
    path = base + "/Tabs/Tab" + kind
    icon = rect("Icon", (0.5, 0.5), None, (0, 14), (256, 256), scale=0.36 if kind != "Face" else 0.44,
                components=[image(WHITE, 0, preserveAspect=True), comp("SkinAvatarImage", type=kind,
                                                                       id=TAB_ICONS[kind])])
    tab = chunky_button("Tab" + kind, path, (0.5, 0.5), ((i - 1.5) * 244, 0), (228, 140), TAB_OFF,
                        [0.60, 0.64, 0.78, 1], button_type="ButtonWithSound", radius=36, content=[
                            icon, txt("Caption", TAB_CAPTIONS[kind], 28, INK, pos=(0, -52), box=(220, 40))])
    tab["components"][1]["fields"]["colors"]["disabledColor"] = [1, 1, 1, 1]
    tab["components"].append(comp("SkinTabButton", activeColor=TAB_ON, inactiveColor=TAB_OFF,
                                  face=ref(path + "/Face", "Image")))
    return tab


def skin_scroll(base, kind):
    path = base + "/Scroll" + kind
    return rect("Scroll" + kind, (0, 0), (1, 1), (0, -125), (-50, -290), active=False, components=[
        image([0.93, 0.95, 1.0, 1], 34, raycast=True), comp("RectMask2D"),
        comp("ScrollRect", content=ref(path + "/Content", "RectTransform"), horizontal=False, vertical=True),
    ], children=[
        rect("Content", (0, 1), (1, 1), (0, 0), (0, 400), pivot=(0.5, 1),
             components=[comp("GridArrange", cellSize=list(SKIN_CELL), spacing=[22, 22], padding=[22, 22])]),
    ])


def skin_popup():
    base = "SkinPopup/Root"
    shop = base + "/Shop"
    actions = base + "/Actions"
    tabs = [skin_tab(shop, k, i) for i, k in enumerate(SKIN_KINDS)]
    scrolls = [skin_scroll(shop, k) for k in SKIN_KINDS]
    shop_panel = rect("Shop", (0, 0.5), None, (70, -30), (1040, 960), pivot=(0, 0.5),
                      components=[portrait((0.5, 0), None, (0, 30), (1040, 1060), pivot=(0.5, 0))], children=[
        rect("Shadow", (0, 0), (1, 1), (0, -16), (12, 12), components=[image(SHADOW, 60)]),
        rect("Panel", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(PANEL, 56, raycast=True)]),
        rect("Ribbon", (0.5, 1), None, (0, 0), (560, 110), components=[image(PINK, 55)],
             children=[label("Title", "SKINS", 62)]),
        # The tab on show stands on the row's line; the others sit lower.
        rect("Tabs", (0.5, 1), None, (0, -150), (1000, 150), children=tabs),
    ] + scrolls)
    check = check_mark("Check", 54)
    check["components"][0]["fields"]["anchoredPosition"] = [-96, 0]
    wear = button("EquipButton", actions + "/EquipButton", (0.5, 0.5), (0, 0), (400, 130), GREEN, GREEN_LIP, radius=50,
                  content=[rect("Cover", (0, 0), (1, 1), (0, -4), (0, 8), components=[image([1, 1, 1, 0], 50)]),
                           check, txt("Caption", "WEAR", 56, WHITE, pos=(40, 2), box=(220, 80), outline=3.5)])
    wear["components"][1]["fields"]["colors"]["disabledColor"] = [1, 1, 1, 1]
    unlock = button("UnlockButton", actions + "/UnlockButton", (0.5, 0.5), (0, 0), (400, 130), GREEN, GREEN_LIP,
                    radius=50, active=False, content=[video_icon(pos=(-110, 2), scale=0.9),
                                                      txt("Caption", "UNLOCK", 52, WHITE, pos=(44, 2), box=(240, 80),
                                                          outline=3.5)])
    open_btn = button("OpenButton", actions + "/OpenButton", (0.5, 0.5), (0, 0), (400, 130), ORANGE, ORANGE_LIP,
                      radius=50, active=False, content=[
                          rect("Icon", (0.5, 0.5), None, (-116, 0), (90, 90), children=[icon_gift(0.9)]),
                          txt("Caption", "OPEN GIFT", 46, WHITE, pos=(40, 2), box=(260, 80), outline=3.5)])
    actions_group = rect("Actions", (1, 0), None, (-430, 120), (460, 300),
                         components=[portrait((0.5, 0), None, (290, 1190), (460, 300))], children=[
        rect("UnlockText", (0.5, 0.5), None, (0, 120), (600, 70), active=False,
             components=[text("In MYSTERY GIFT", 46, WHITE, True, "MiddleCenter", 4)]),
        wear, unlock, open_btn])
    tick = rect("Tick", (1, 1), None, (0, 0), (64, 64), pivot=(0.75, 0.75), active=False,
                components=[image(GREEN, 32)], children=[check_mark("Check", 38)])
    frame = rect("Selected", (0, 0), (1, 1), (0, 0), (20, 20), active=False, children=[
        rect("Top", (0, 1), (1, 1), (0, 0), (0, 10), pivot=(0.5, 1), components=[image(ORANGE, 5)]),
        rect("Bottom", (0, 0), (1, 0), (0, 0), (0, 10), pivot=(0.5, 0), components=[image(ORANGE, 5)]),
        rect("Left", (0, 0), (0, 1), (0, 0), (10, 0), pivot=(0, 0.5), components=[image(ORANGE, 5)]),
        rect("Right", (1, 0), (1, 1), (0, 0), (10, 0), pivot=(1, 0.5), components=[image(ORANGE, 5)]),
    ])
    component = comp("SkinPopup", avatarScrollUnitTemplate="AvatarScrollUnit", tabs={"items": [
        {"scroll": ref(shop + "/Scroll" + k, "ScrollRect"), "skinTabButton": ref(shop + "/Tabs/Tab" + k, "SkinTabButton"),
         "type": k} for k in SKIN_KINDS]},
        tickIcon=ref(base + "/Tick", "RectTransform"), selectedFrame=ref(base + "/Selected", "RectTransform"),
        unlockBtn=ref(actions + "/UnlockButton", "ButtonWithSound"),
        equipBtn=ref(actions + "/EquipButton", "ButtonWithSound"),
        equipBtnImage=ref(actions + "/EquipButton/Cover", "Image"), disableColor=[0.56, 0.60, 0.70, 0.92],
        openBtn=ref(actions + "/OpenButton", "ButtonWithSound"),
        unlockText=ref(actions + "/UnlockText", "Text"),
        closeButton=ref(base + "/CloseButton", "ButtonWithSound"))
    close = close_button(base + "/CloseButton", (1, 1), (-80, -80), 120)
    return popup_frame("SkinPopup", component, [shop_panel, actions_group, close, tick, frame],
                       bg=[0.05, 0.10, 0.30, 0.25])


# ---- single skin and daily gift ---------------------------------------------------------------

def unlock_skin_popup():
    base = "UnlockSkinPopup/Root"
    watch = base + "/WatchAdsGroup"
    ok = base + "/OkGroup"
    content = panel((860, 780), "NEW SKIN!", PINK) + [
        disc("Glow", (0.5, 0.5), (0, 70), 400, [1.0, 0.86, 0.30, 0.45]),
        disc("Stage", (0.5, 0.5), (0, 70), 330, [1.0, 0.95, 0.85, 1]),
        rect("Avatar", (0.5, 0.5), None, (0, 70), (300, 300), components=[image(WHITE, 0, preserveAspect=True)]),
        rect("WatchAdsGroup", (0.5, 0.5), None, (0, -250), (800, 260), children=[
            txt("Message", "Watch a video to wear it now", 40, INK, pos=(0, 70), box=(780, 60)),
            button("WatchButton", watch + "/WatchButton", (0.5, 0.5), (0, -20), (440, 124), GREEN, GREEN_LIP, radius=46,
                   content=[video_icon(pos=(-124, 2), scale=0.85),
                            txt("Caption", "GET IT", 54, WHITE, pos=(40, 2), box=(240, 80), outline=3.5)]),
        ]),
        rect("OkGroup", (0.5, 0.5), None, (0, -250), (800, 260), active=False, children=[
            txt("Message", "It's yours! Wear it from the skin shop", 38, INK, pos=(0, 70), box=(780, 60)),
            button("OkButton", ok + "/OkButton", (0.5, 0.5), (0, -20), (360, 124), BLUE, BLUE_LIP, radius=46,
                   content=[txt("Caption", "GREAT!", 54, WHITE, box=(300, 80), outline=3.5)]),
        ]),
        close_button(base + "/CloseButton", (0.5, 0.5), (390, 350), 100),
    ]
    component = comp("UnlockSkinPopup", avatar=ref(base + "/Avatar", "Image"), okGroup=ok, watchAdsGroup=watch,
                     watchButton=ref(watch + "/WatchButton", "ButtonWithSound"),
                     okButton=ref(ok + "/OkButton", "ButtonWithSound"),
                     closeButton=ref(base + "/CloseButton", "ButtonWithSound"))
    return popup_frame("UnlockSkinPopup", component, content)


def gift_day(base, i, pos, size, port_pos, port_size):
    path = base + "/Day%d" % (i + 1)
    last = i == 6
    w, h = size
    picture = (rect("Picture", (0.5, 0.5), None, (0, 4), (256, 256), scale=0.62,
                    components=[image(WHITE, 0, preserveAspect=True),
                                comp("SkinAvatarImage", type="Character", id=MYSTERY_SKIN)])
               if last else rect("Picture", (0.5, 0.5), None, (0, 0), (100, 100), children=[icon_gift(1.1)]))
    children = [
        rect("Glow", (0, 0), (1, 1), (0, 0), (34, 34), active=False, components=[image([1, 0.9, 0.3, 0.55], 44),
                                                                                comp("PunchScaleLoop")]),
        rect("Shadow", (0, 0), (1, 1), (0, -10), (6, 6), components=[image(SHADOW, 34)]),
        rect("Face", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(CARD_BACK, 32)]),
        txt("Day", "DAY %d" % (i + 1), 34, INK, anchor=(0.5, 1), pos=(0, -30), box=(w - 20, 44)),
        picture,
        txt("Prize", "CHARACTER" if last else "SURPRISE", 24, SOFT_INK, anchor=(0.5, 0), pos=(0, 26),
            box=(w - 20, 34)),
        rect("Claimed", (0, 0), (1, 1), (0, 0), (0, 0), active=False, components=[image([0.10, 0.12, 0.26, 0.55], 32)],
             children=[disc("Disc", (0.5, 0.5), (0, 0), 90, GREEN, children=[check_mark("Check", 56)])]),
    ]
    return rect("Day%d" % (i + 1), (0.5, 0.5), None, pos, size, children=children, components=[
        comp("MysteryGiftUnit", claimedTick=path + "/Claimed", background=ref(path + "/Face", "Image"),
             activeColor=YELLOW, activeGlow=path + "/Glow"),
        portrait((0.5, 0.5), None, port_pos, port_size)])


def mystery_popup():
    base = "MysteryPopup/Root/Board"
    small, big, gap = (170, 230), (340, 230), 16
    left = -(6 * small[0] + 6 * gap + big[0]) / 2
    land = [((left + small[0] / 2 + i * (small[0] + gap), 30), small, None) for i in range(6)]
    land.append(((left + 6 * (small[0] + gap) + big[0] / 2, 30), big, None))
    port = [((-300 + (i % 3) * 300, 380 - (i // 3) * 270), (260, 240)) for i in range(6)] + [((0, -160), (560, 240))]
    days = [gift_day(base, i, land[i][0], land[i][1], port[i][0], port[i][1]) for i in range(7)]
    board = rect("Board", (0.5, 0.5), None, (0, -10), (1560, 700),
                 components=[portrait((0.5, 0.5), None, (0, 0), (1000, 1360))], children=[
        rect("Shadow", (0, 0), (1, 1), (0, -16), (12, 12), components=[image(SHADOW, 60)]),
        rect("Panel", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(PANEL, 56, raycast=True)]),
        rect("Ribbon", (0.5, 1), None, (0, 0), (620, 116), components=[image(ORANGE, 58)],
             children=[label("Title", "DAILY GIFT", 62)]),
        txt("Subtitle", "A new gift every day for 7 days", 36, SOFT_INK, anchor=(0.5, 1), pos=(0, -100),
            box=(900, 50)),
    ] + days + [
        button("ClaimButton", base + "/ClaimButton", (0.5, 0), (0, 100), (420, 126), GREEN, GREEN_LIP, radius=48,
               content=[txt("Caption", "CLAIM", 60, WHITE, box=(380, 80), outline=3.5)]),
        rect("NextDay", (0.5, 0), None, (0, 100), (1100, 80), active=False, children=[
            txt("Text", "Come back tomorrow for the next gift!", 40, INK, box=(1100, 70))]),
        close_button(base + "/CloseButton", (1, 1), (-20, -20)),
    ])
    component = comp("MysteryPopup", mysteryGiftUnits=[ref(base + "/Day%d" % (i + 1), "MysteryGiftUnit")
                                                       for i in range(7)],
                     claimButton=ref(base + "/ClaimButton", "ButtonWithSound"), nextDayText=base + "/NextDay",
                     closeButton=ref(base + "/CloseButton", "ButtonWithSound"))
    return popup_frame("MysteryPopup", component, [board])


# ---- profile and settings ---------------------------------------------------------------------

AVATAR_COUNT = 14


def input_field(name, path, size, placeholder, font=48, limit=0, active=True, pos=(0, 0)):
    w, h = size
    fields = {"textComponent": ref(path + "/Text", "Text"), "placeholder": ref(path + "/Placeholder", "Text"),
              "targetGraphic": ref(path + "/Face", "Image")}
    if limit:
        fields["characterLimit"] = limit
    return rect(name, (0.5, 0.5), None, pos, size, active=active,
                components=[{"type": "InputField", "fields": fields}], children=[
        rect("Lip", (0, 0), (1, 1), (0, -6), (0, 0), components=[image([0.72, 0.76, 0.88, 1], h / 2)]),
        rect("Face", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(WHITE, h / 2, raycast=True)]),
        rect("Pen", (1, 0.5), None, (-50, 0), (14, 44), rotation=-45, components=[image(ORANGE, 4)], children=[
            rect("Tip", (0.5, 0), None, (0, -2), (14, 12), components=[image(INK, 3)])]),
        rect("Placeholder", (0, 0), (1, 1), (0, 0), (-90, 0),
             components=[text(placeholder, font, [0.55, 0.58, 0.70, 1], False, "MiddleCenter")]),
        rect("Text", (0, 0), (1, 1), (0, 0), (-90, 0), components=[text("", font, INK, True, "MiddleCenter")]),
    ])


def avatar_grid(base, columns, cell):
    path = base + "/Avatars"
    rows = (AVATAR_COUNT + columns - 1) // columns
    w, h = columns * cell, rows * cell
    buttons = []
    for i in range(AVATAR_COUNT):
        r, c = divmod(i, columns)
        x = -w / 2 + cell / 2 + c * cell
        y = h / 2 - cell / 2 - r * cell
        bpath = path + "/Avatar%d" % i
        buttons.append(rect("Avatar%d" % i, (0.5, 0.5), None, (x, y), (cell - 16, cell - 16), components=[
            {"type": "ButtonWithSound", "fields": {"targetGraphic": ref(bpath + "/Face", "Image")}}], children=[
            rect("Face", (0.5, 0.5), None, (0, 0), (cell - 16, cell - 16),
                 components=[image([1.0, 0.95, 0.86, 1], (cell - 16) / 2, raycast=True)]),
            rect("Picture", (0.5, 0.5), None, (0, 0), (256, 256), scale=(cell - 30) / 256,
                 components=[image(WHITE, 0, preserveAspect=True), comp("SkinAvatarImage", type="Character", id=i)]),
        ]))
    selecter = disc("Selecter", (0.5, 0.5), (0, 0), cell + 2, ORANGE)
    return rect("Avatars", (0.5, 0.5), None, (0, 0), (w, h), children=[selecter] + buttons), path


def profile_popup():
    base = "ProfilePopup/Root"
    card = base + "/Card"
    grid, grid_path = avatar_grid(card, 5, 150)
    grid["components"].append(portrait((0.5, 0.5), None, (0, -230), grid["components"][0]["fields"]["sizeDelta"]))
    grid["components"][0]["fields"]["anchoredPosition"] = [250, -10]
    name = input_field("NameInput", card + "/Me/NameInput", (520, 104), "Your name", limit=12, pos=(0, -90))
    me = rect("Me", (0.5, 0.5), None, (-370, 0), (540, 600), components=[portrait((0.5, 0.5), None, (0, 380),
                                                                                     (540, 560))], children=[
        rect("Avatar", (0.5, 0.5), None, (0, 130), (280, 280), components=[
            comp("AvatarUI", avatar=ref(card + "/Me/Avatar/Picture", "Image"),
                 shadow=ref(card + "/Me/Avatar/Shadow", "Image"))], children=[
            disc("Ring", (0.5, 0.5), (0, 0), 280, ORANGE),
            disc("Back", (0.5, 0.5), (0, 0), 244, [1.0, 0.95, 0.86, 1]),
            rect("Shadow", (0.5, 0.5), None, (8, -10), (210, 210), components=[image([0, 0, 0, 0.22], 0,
                                                                                     preserveAspect=True)]),
            rect("Picture", (0.5, 0.5), None, (0, 0), (210, 210), components=[image(WHITE, 0, preserveAspect=True)]),
        ]),
        name,
        txt("Hint", "Letters, digits, spaces, _ and -", 28, SOFT_INK, pos=(0, -170), box=(540, 40), bold=False),
        txt("Limit", "up to 12 characters", 28, SOFT_INK, pos=(0, -206), box=(540, 40), bold=False),
    ])
    save = button("SaveButton", card + "/SaveButton", (0.5, 0), (0, 60), (400, 124), GREEN, GREEN_LIP, radius=48,
                  content=[txt("Caption", "SAVE", 60, WHITE, box=(340, 80), outline=3.5)])
    body = rect("Card", (0.5, 0.5), None, (0, -20), (1360, 880),
                components=[portrait((0.5, 0.5), None, (0, -20), (1000, 1560))], children=[
        rect("Shadow", (0, 0), (1, 1), (0, -16), (12, 12), components=[image(SHADOW, 60)]),
        rect("Panel", (0, 0), (1, 1), (0, 0), (0, 0), components=[image(PANEL, 56, raycast=True)]),
        rect("Ribbon", (0.5, 1), None, (0, 0), (600, 116), components=[image(BLUE, 58)],
             children=[label("Title", "PROFILE", 62)]),
        txt("Pick", "PICK YOUR AVATAR", 36, INK, anchor=(0.5, 0.5), pos=(250, 300), box=(700, 50),
            active=True),
        me, grid, save,
        close_button(card + "/CloseButton", (1, 1), (-20, -20)),
    ])
    body["children"][3]["components"].append(portrait((0.5, 0.5), None, (0, 60), (700, 50)))
    component = comp("ProfilePopup", avatarUI=ref(card + "/Me/Avatar", "AvatarUI"),
                     nameInput=ref(card + "/Me/NameInput", "InputField"),
                     avatars=[ref(grid_path + "/Avatar%d" % i, "ButtonWithSound") for i in range(AVATAR_COUNT)],
                     avatarSelecter=ref(grid_path + "/Selecter", "RectTransform"),
                     saveButton=ref(card + "/SaveButton", "ButtonWithSound"),
                     closeButton=ref(card + "/CloseButton", "ButtonWithSound"))
    return popup_frame("ProfilePopup", component, [body])


def switch(name, path, pos):
    """An on/off switch: a track and a knob that slides over and turns green."""
    return rect(name, (0.5, 0.5), None, pos, (160, 76), components=[
        {"type": "Toggle", "fields": {"targetGraphic": ref(path + "/Track", "Image"), "isOn": True}},
        comp("SwitchToggle", activeImage=ref(path + "/KnobOn", "Image"), inActiveImage=ref(path + "/KnobOff", "Image")),
    ], children=[
        rect("Track", (0, 0), (1, 1), (0, 0), (0, 0), components=[image([0.84, 0.87, 0.95, 1], 38, raycast=True)]),
        rect("Groove", (0, 0), (1, 1), (0, 0), (-14, -14), components=[image([0.10, 0.12, 0.26, 0.18], 31)]),
        placed(disc("KnobOff", (0.5, 0.5), (-40, 0), 62, GREY)),
        placed(disc("KnobOn", (0.5, 0.5), (40, 0), 62, [0.28, 0.80, 0.36, 0])),
    ])


def placed(obj):
    """Writes the element's place into its transform too: the switch reads its knobs' places when it
    wakes, before the first layout pass has brought the transform in step."""
    x, y = obj["components"][0]["fields"]["anchoredPosition"]
    obj.setdefault("transform", {})["position"] = [x, y, 0]
    return obj


def icon_speaker(s=1.0, color=INK):
    return rect("Speaker", (0.5, 0.5), None, (0, 0), (70 * s, 70 * s), children=[
        rect("Box", (0.5, 0.5), None, (-14 * s, 0), (18 * s, 26 * s), components=[image(color, 3 * s)]),
        rect("Cone", (0.5, 0.5), None, (-2 * s, 0), (28 * s, 28 * s), rotation=45, components=[image(color, 4 * s)]),
        rect("Wave1", (0.5, 0.5), None, (18 * s, 0), (6 * s, 22 * s), components=[image(color, 3 * s)]),
        rect("Wave2", (0.5, 0.5), None, (28 * s, 0), (6 * s, 36 * s), components=[image(color, 3 * s)]),
    ])


def icon_note(s=1.0, color=INK):
    return rect("Note", (0.5, 0.5), None, (0, 0), (70 * s, 70 * s), children=[
        disc("HeadL", (0.5, 0.5), (-14 * s, -14 * s), 22 * s, color),
        disc("HeadR", (0.5, 0.5), (14 * s, -8 * s), 22 * s, color),
        rect("StemL", (0.5, 0.5), None, (-5 * s, 4 * s), (6 * s, 38 * s), components=[image(color, 3 * s)]),
        rect("StemR", (0.5, 0.5), None, (23 * s, 10 * s), (6 * s, 38 * s), components=[image(color, 3 * s)]),
        rect("Beam", (0.5, 0.5), None, (9 * s, 26 * s), (34 * s, 9 * s), rotation=10, components=[image(color, 3 * s)]),
    ])


def icon_phone(s=1.0, color=INK):
    return rect("Phone", (0.5, 0.5), None, (0, 0), (70 * s, 70 * s), children=[
        rect("Body", (0.5, 0.5), None, (0, 0), (30 * s, 50 * s), components=[image(color, 7 * s)]),
        rect("Screen", (0.5, 0.5), None, (0, 2 * s), (20 * s, 34 * s), components=[image(PANEL, 3 * s)]),
        rect("BuzzL", (0.5, 0.5), None, (-26 * s, 0), (6 * s, 26 * s), components=[image(color, 3 * s)]),
        rect("BuzzR", (0.5, 0.5), None, (26 * s, 0), (6 * s, 26 * s), components=[image(color, 3 * s)]),
    ])


# The play aids stand in a second column: switches, then the two steppers of the controls.
LEFT_X = -390
AID_X = 390
AID_SWITCHES = [("Ghost", "GHOST OF BEST RUN", "ghostToggle"), ("Replay", "DEATH REPLAY", "replayToggle"),
                ("LeftHand", "LEFT-HANDED", "leftHandedToggle"), ("Floating", "FLOATING STICK", "floatingToggle"),
                ("Motion", "REDUCED MOTION", "reducedMotionToggle"), ("BigText", "LARGE TEXT", "largeTextToggle")]
AID_STEPPERS = [("Size", "CONTROL SIZE", "controlSize"), ("Opacity", "CONTROL OPACITY", "controlOpacity")]


def aid_rows(base):
    rows = []
    for i, (key, caption, _) in enumerate(AID_SWITCHES):
        y = 262 - i * 76
        path = base + "/Aid" + key + "Row"
        rows.append(rect("Aid" + key + "Row", (0.5, 0.5), None, (AID_X, y), (700, 66), components=[image(WHITE, 24)],
                         children=[
            txt("Caption", caption, 32, INK, pos=(-110, 0), box=(420, 50), align="MiddleLeft"),
            switch("Switch", path + "/Switch", (240, 0)),
        ]))
    for i, (key, caption, _) in enumerate(AID_STEPPERS):
        y = 262 - (len(AID_SWITCHES) + i) * 76
        path = base + "/Aid" + key + "Row"
        rows.append(rect("Aid" + key + "Row", (0.5, 0.5), None, (AID_X, y), (700, 66), components=[image(WHITE, 24)],
                         children=[
            # The value keeps clear of both buttons at its widest ("125%" in large text).
            txt("Caption", caption, 32, INK, pos=(-130, 0), box=(380, 50), align="MiddleLeft"),
            button("Less", path + "/Less", (0.5, 0.5), (100, 0), (70, 56), BLUE, BLUE_LIP, radius=20,
                   content=[txt("Caption", "-", 44, WHITE, box=(60, 50))]),
            txt("Value", "100%", 30, INK, pos=(203, 0), box=(120, 50)),
            button("More", path + "/More", (0.5, 0.5), (306, 0), (70, 56), BLUE, BLUE_LIP, radius=20,
                   content=[txt("Caption", "+", 44, WHITE, box=(60, 50))]),
        ]))
    return rows


def aid_fields(base):
    fields = {}
    for key, _, field in AID_SWITCHES:
        fields[field] = ref(base + "/Aid" + key + "Row/Switch", "Toggle")
    for key, _, field in AID_STEPPERS:
        path = base + "/Aid" + key + "Row"
        fields[field + "Less"] = ref(path + "/Less", "ButtonWithSound")
        fields[field + "More"] = ref(path + "/More", "ButtonWithSound")
        fields[field + "Text"] = ref(path + "/Value", "Text")
    return fields


def setting_popup():
    # The two columns are wider than a tall screen: there the body shrinks to fit its width.
    base = "SettingPopup/Root/Body"
    rows = [("Vibration", "VIBRATION", icon_phone(1.1, WHITE), PURPLE),
            ("Sound", "SOUND", icon_speaker(1.1, WHITE), ORANGE), ("Music", "MUSIC", icon_note(1.1, WHITE), PINK)]
    children = panel((1560, 800), "SETTINGS", GREY)
    # The ribbon's title takes taps: ten quick ones reveal the access-name entry.
    ribbon = children[2]
    ribbon["children"][0]["components"].append({"type": "Button", "fields": {
        "targetGraphic": ref(base + "/Ribbon/Title", "Text"), "transition": "None"}})
    ribbon["children"][0]["components"][1]["fields"]["raycastTarget"] = True
    for i, (key, caption, icon, color) in enumerate(rows):
        y = 225 - i * 145
        path = base + "/" + key + "Row"
        children.append(rect(key + "Row", (0.5, 0.5), None, (LEFT_X, y), (680, 120), components=[image(WHITE, 36)],
                             children=[
            disc("IconBack", (0.5, 0.5), (-270, 0), 88, color, children=[icon]),
            txt("Caption", caption, 42, INK, pos=(-40, 0), box=(340, 60), align="MiddleLeft"),
            switch("Switch", path + "/Switch", (220, 0)),
        ]))
    cheat = input_field("CheatInput", base + "/CheatInput", (560, 90), "Access name", font=40, pos=(LEFT_X, -150))
    children += [
        cheat,
        rect("Version", (0.5, 0.5), None, (LEFT_X, -358), (600, 40), components=[
            text("", 28, SOFT_INK, False, "MiddleCenter"), comp("VersionText")]),
        button("HomeButton", base + "/HomeButton", (0.5, 0.5), (LEFT_X, -262), (400, 116), BLUE, BLUE_LIP, radius=46,
               content=[rect("House", (0.5, 0.5), None, (-110, 4), (70, 70), children=[
                   rect("Roof", (0.5, 0.5), None, (0, 12), (46, 46), rotation=45, components=[image(WHITE, 6)]),
                   rect("Walls", (0.5, 0.5), None, (0, -10), (48, 36), components=[image(WHITE, 5)]),
                   rect("Door", (0.5, 0.5), None, (0, -16), (14, 24), components=[image(BLUE, 3)])]),
                   txt("Caption", "HOME", 54, WHITE, pos=(40, 2), box=(220, 80), outline=3.5)]),
        close_button(base + "/CloseButton", (0.5, 0.5), (740, 360), 104),
    ]
    children += aid_rows(base)
    component = comp("SettingPopup", vibrationToggle=ref(base + "/VibrationRow/Switch", "Toggle"),
                     soundToggle=ref(base + "/SoundRow/Switch", "Toggle"),
                     musicToggle=ref(base + "/MusicRow/Switch", "Toggle"),
                     cheatPasswordInput=ref(base + "/CheatInput", "InputField"),
                     homeButton=ref(base + "/HomeButton", "ButtonWithSound"),
                     closeButton=ref(base + "/CloseButton", "ButtonWithSound"),
                     cheatLabel=ref(base + "/Ribbon/Title", "Button"),
                     **aid_fields(base))
    body = stretch("Body", components=[portrait((0, 0), (1, 1), (0, 0), (0, 0), scale=(0.66, 0.66))],
                   children=children)
    return popup_frame("SettingPopup", component, [body])


def signal_icon():
    bars = [rect("Bar%d" % i, (0.5, 0), None, (-60 + i * 40, 0), (26, 30 + i * 26), pivot=(0.5, 0),
                 components=[image([0.62, 0.66, 0.76, 1], 8)]) for i in range(4)]
    return rect("Signal", (0.5, 0.5), None, (0, 80), (200, 160), children=[
        rect("Bars", (0.5, 0), None, (0, 0), (200, 120), pivot=(0.5, 0), children=bars),
        disc("Cross", (1, 1), (-10, -10), 76, RED, children=[
            rect("Bar1", (0.5, 0.5), None, (0, 0), (44, 12), rotation=45, components=[image(WHITE, 6)]),
            rect("Bar2", (0.5, 0.5), None, (0, 0), (44, 12), rotation=-45, components=[image(WHITE, 6)])]),
    ])


def no_internet_popup():
    base = "NoInternetPopup/Root"
    content = panel((820, 660), "NO CONNECTION", RED, title_size=54) + [
        signal_icon(),
        txt("Message", "Check your connection and try again.", 38, INK, pos=(0, -70), box=(760, 60)),
        button("RetryButton", base + "/RetryButton", (0.5, 0.5), (0, -200), (380, 120), BLUE, BLUE_LIP, radius=46,
               content=[txt("Caption", "RETRY", 54, WHITE, box=(320, 80), outline=3.5)]),
    ]
    return popup_frame("NoInternetPopup", comp("NoInternetPopup", retryButton=ref(base + "/RetryButton",
                                                                                   "ButtonWithSound")), content)


def force_update_popup():
    base = "ForceUpdatePopup/Root"
    arrow = disc("Badge", (0.5, 0.5), (0, 90), 190, GREEN, children=[
        rect("Head", (0.5, 0.5), None, (0, 22), (80, 80), rotation=45, components=[image(WHITE, 10)]),
        rect("Cut", (0.5, 0.5), None, (0, -6), (80, 80), rotation=45, components=[image(GREEN, 10)]),
        rect("Shaft", (0.5, 0.5), None, (0, -20), (30, 80), components=[image(WHITE, 8)]),
    ])
    content = panel((820, 700), "UPDATE", GREEN) + [
        arrow,
        txt("Message", "A new version of Hopscape is out!", 38, INK, pos=(0, -60), box=(760, 56)),
        txt("Message2", "Update to keep playing.", 34, SOFT_INK, pos=(0, -110), box=(760, 50), bold=False),
        button("UpdateButton", base + "/UpdateButton", (0.5, 0.5), (0, -230), (400, 120), GREEN, GREEN_LIP,
               radius=46, content=[txt("Caption", "UPDATE", 54, WHITE, box=(340, 80), outline=3.5)]),
    ]
    return popup_frame("ForceUpdatePopup", comp("ForceUpdatePopup", updateButton=ref(base + "/UpdateButton",
                                                                                      "ButtonWithSound")), content)


# ---- output ---------------------------------------------------------------------------------

def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "content"),
                        help="the content folder to write into (default: this checkout's)")
    args = parser.parse_args()
    out = args.out
    levels = levels_of(ROOT)
    write(out, "templates", "SceneTransition", scene_transition())
    write(out, "animators", "SceneTransition", transition_animator())
    write(out, "scenes", "Startup", startup_scene())
    write(out, "scenes", "Home", home_scene(levels))
    write(out, "assets", "Mat_HomeCloud", cloud_material())
    write(out, "templates", "LevelSelectorPopup", level_selector_popup(levels))
    write(out, "templates", "SkinPopup", skin_popup())
    write(out, "templates", "AvatarScrollUnit", avatar_scroll_unit())
    write(out, "templates", "UnlockSkinPopup", unlock_skin_popup())
    write(out, "templates", "MysteryPopup", mystery_popup())
    write(out, "templates", "ProfilePopup", profile_popup())
    write(out, "templates", "SettingPopup", setting_popup())
    write(out, "templates", "NoInternetPopup", no_internet_popup())
    write(out, "templates", "ForceUpdatePopup", force_update_popup())


if __name__ == "__main__":
    main()

"""What the levels look like around their routes: each theme's materials, sky, the structures
under the floors, the props beside the course and the far scenery. make_courses.py builds the
routes; this dresses them. Nothing here has a collider: the dressing stands under the floors,
outside every section's footprint, or far off, so it never changes what a route asks.
"""
import math
import random

# name: colour, emission, smoothness, pattern strength, pattern, cell size (m), flow (cells/s)
MATERIALS = {
    "Mat_CourseStone": ("#C9CED6", 0.0, 0.25, 0.22, "Tiles", 1.0, 0),
    "Mat_CoursePad": ("#F4F1EA", 0.0, 0.3, 0.16, "Tiles", 1.25, 0),
    "Mat_CourseCheckpoint": ("#4CC9F0", 0.25, 0.4, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseRed": ("#EF476F", 0.0, 0.4, 0.14, "Tiles", 1.5, 0),
    "Mat_CourseOrange": ("#F78C35", 0.0, 0.4, 0.14, "Tiles", 1.5, 0),
    "Mat_CourseYellow": ("#FFD166", 0.0, 0.4, 0.14, "Tiles", 1.5, 0),
    "Mat_CourseGreen": ("#06D6A0", 0.0, 0.4, 0.14, "Tiles", 1.5, 0),
    "Mat_CourseTeal": ("#1B9AAA", 0.0, 0.4, 0.14, "Tiles", 1.5, 0),
    "Mat_CourseBlue": ("#3A86FF", 0.0, 0.4, 0.14, "Tiles", 1.5, 0),
    "Mat_CoursePurple": ("#8338EC", 0.0, 0.4, 0.14, "Tiles", 1.5, 0),
    "Mat_CoursePink": ("#FF8FB1", 0.0, 0.4, 0.14, "Tiles", 1.5, 0),
    "Mat_CourseWood": ("#A26B3F", 0.0, 0.2, 0.35, "Planks", 0.35, 0),
    "Mat_CourseMetal": ("#8D99AE", 0.0, 0.85, 0.1, "Tiles", 2.0, 0),
    "Mat_CourseDark": ("#2B2D42", 0.0, 0.5, 0.3, "Mottled", 2.0, 0),
    "Mat_CourseGrass": ("#7BC950", 0.0, 0.1, 0.35, "Mottled", 3.0, 0),
    "Mat_CourseRoof": ("#B5524A", 0.0, 0.3, 0.3, "Bricks", 0.7, 0),
    "Mat_CourseGlass": ("#9BF6FF", 0.35, 0.9, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseGoal": ("#FFC300", 0.3, 0.8, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseLava": ("#E0380E", 0.3, 0.25, 0.9, "Lava", 1.0, 0.5),
    "Mat_CourseSpring": ("#FF006E", 0.4, 0.6, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseWind": ("#CAF0F8", 0.3, 0.2, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseSlide": ("#48CAE4", 0.2, 0.95, 0.0, "Tiles", 1.0, 0),
    "Mat_CoursePortal": ("#C77DFF", 0.8, 0.6, 0.0, "Tiles", 1.0, 0),
    # The colour-block board: white cubes tinted per cube, with a grout line round each cube, and
    # the dark ink of the symbols on them.
    "Mat_BlockCube": ("#FFFFFF", 0.0, 0.35, 0.35, "Tiles", 1.0, 0),
    "Mat_SymbolInk": ("#1B1D2B", 0.0, 0.2, 0.0, "Tiles", 1.0, 0),
    # Scenery and themed floors.
    "Mat_CourseBrick": ("#B4563C", 0.0, 0.15, 0.35, "Bricks", 0.5, 0),
    "Mat_CourseFacade": ("#8E9AAF", 0.0, 0.3, 0.55, "Windows", 2.5, 0),
    "Mat_CourseFacadeWarm": ("#C8A27A", 0.0, 0.3, 0.55, "Windows", 2.2, 0),
    "Mat_CourseFacadeDark": ("#4A5368", 0.0, 0.4, 0.5, "Windows", 2.8, 0),
    "Mat_CourseConcrete": ("#A7A9AC", 0.0, 0.15, 0.22, "Mottled", 2.0, 0),
    "Mat_CourseAsphalt": ("#3A3D44", 0.0, 0.2, 0.2, "Mottled", 3.0, 0),
    "Mat_CourseHedge": ("#2F7D32", 0.0, 0.1, 0.45, "Mottled", 0.6, 0),
    "Mat_CourseLeaf": ("#4CAF50", 0.0, 0.1, 0.4, "Mottled", 0.8, 0),
    "Mat_CourseBark": ("#6D4C41", 0.0, 0.1, 0.3, "Planks", 0.25, 0),
    "Mat_CourseSoil": ("#7A5230", 0.0, 0.05, 0.35, "Mottled", 1.5, 0),
    "Mat_CourseFlowerRed": ("#FF5C7A", 0.05, 0.3, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseFlowerYellow": ("#FFE45C", 0.05, 0.3, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseFlowerWhite": ("#FFFFFF", 0.05, 0.3, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseFlowerViolet": ("#B388FF", 0.05, 0.3, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseSand": ("#E8C88A", 0.0, 0.1, 0.25, "Mottled", 2.5, 0),
    "Mat_CourseSandstone": ("#D9975B", 0.0, 0.1, 0.3, "Bricks", 1.6, 0),
    "Mat_CourseCanyon": ("#B8552F", 0.0, 0.1, 0.35, "Mottled", 5.0, 0),
    "Mat_CourseCactus": ("#4E9A3F", 0.0, 0.2, 0.3, "Mottled", 0.5, 0),
    "Mat_CourseSnow": ("#F2F6FA", 0.05, 0.2, 0.12, "Mottled", 2.0, 0),
    "Mat_CourseIce": ("#A8DCF0", 0.1, 0.9, 0.15, "Tiles", 1.5, 0),
    "Mat_CoursePine": ("#2E6B4F", 0.0, 0.1, 0.3, "Mottled", 1.0, 0),
    "Mat_CourseRock": ("#7D7F86", 0.0, 0.15, 0.35, "Mottled", 3.0, 0),
    "Mat_CourseBasalt": ("#3B3532", 0.0, 0.2, 0.45, "Mottled", 2.0, 0),
    "Mat_CourseAsh": ("#5A514D", 0.0, 0.1, 0.3, "Mottled", 4.0, 0),
    "Mat_CourseCrystal": ("#9D7BFF", 0.6, 0.9, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseNight": ("#3B3170", 0.0, 0.4, 0.18, "Tiles", 1.5, 0),
    "Mat_CourseWater": ("#2F9FD8", 0.0, 0.8, 0.5, "Water", 2.0, 0.5),
    "Mat_CourseHazard": ("#F2C12E", 0.0, 0.4, 0.75, "Stripes", 0.5, 0),
    "Mat_CourseWorkbench": ("#C08A55", 0.0, 0.25, 0.3, "Planks", 0.5, 0),
    "Mat_CourseSteel": ("#B0B8C4", 0.0, 0.8, 0.08, "Tiles", 3.0, 0),
    "Mat_CourseCloud": ("#FFFFFF", 0.45, 0.0, 0.06, "Mottled", 6.0, 0),
    "Mat_CourseLantern": ("#FFD27A", 0.9, 0.3, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseTent": ("#F5F0FF", 0.0, 0.2, 0.45, "Stripes", 1.0, 0),
    "Mat_CourseGold": ("#E3B341", 0.1, 0.8, 0.0, "Tiles", 1.0, 0),
    "Mat_CourseEmber": ("#FF7A1A", 0.85, 0.3, 0.0, "Tiles", 1.0, 0),
}
TRANSPARENT = {"Mat_CourseWind", "Mat_CourseGlass"}


def material(name):
    hex_color, emission, smooth, contrast, pattern, cell, flow = MATERIALS[name]
    h = hex_color.lstrip("#")
    color = [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [0.45 if name in TRANSPARENT else 1]
    m = {"$type": "Material", "name": name, "color": color, "scaleTile": round(0.02 / cell, 5) if contrast else 0,
         "tileContrast": contrast, "emissiveIntensity": emission, "smoothness": smooth}
    if pattern != "Tiles":
        m["tilePattern"] = pattern
    if flow:
        m["flowSpeed"] = flow
    if name in TRANSPARENT:
        m["transparent"] = True
    return m


def rgb(hex_color):
    h = hex_color.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]


def look(top, horizon, fog=None, ground=None, fog_range=(60, 320), ambient=("#9DB1CC", "#6B645C"), ambient_k=0.85,
         clouds=0.45, cloud="#FFFFFF", cloud_scale=1.0, sun="#FFF4E0", sun_k=1.05):
    """An Atmosphere look: the fog takes the horizon's colour and the sky below the horizon too,
    so the far world melts into the sky with no band between them."""
    fog = fog or horizon
    return {"skyTopColor": rgb(top), "skyHorizonColor": rgb(horizon), "skyGroundColor": rgb(ground or fog),
            "fogColor": rgb(fog), "fogStartDistance": fog_range[0], "fogEndDistance": fog_range[1],
            "ambientSkyColor": rgb(ambient[0]), "ambientGroundColor": rgb(ambient[1]), "ambientIntensity": ambient_k,
            "cloudCover": clouds, "cloudColor": rgb(cloud), "cloudScale": cloud_scale, "sunColor": rgb(sun),
            "sunIntensity": sun_k}


# theme: floors' materials, pad, the look, what stands under the floors, beside them and far off
THEMES = {
    "meadow": dict(palette=["Mat_CourseGrass", "Mat_CourseYellow", "Mat_CourseWood", "Mat_CourseRed",
                            "Mat_CourseStone", "Mat_CourseBlue", "Mat_CoursePink", "Mat_CourseOrange"],
                   under="island", props="meadow", far="islands", ground="Mat_CourseWater",
                   look=look("#3E8EF0", "#BFE3FF", clouds=0.5)),
    "canyon": dict(palette=["Mat_CourseSandstone", "Mat_CourseSand", "Mat_CourseWood", "Mat_CourseCanyon",
                            "Mat_CourseOrange", "Mat_CourseTeal"],
                   under="mesa", props="desert", far="mesas", ground="Mat_CourseSand",
                   look=look("#4F9BE0", "#F6D7A8", clouds=0.22, cloud_scale=0.8, ambient=("#C9B79A", "#8A5A3A"),
                             sun="#FFE2B0", sun_k=1.15)),
    "frost": dict(palette=["Mat_CourseSnow", "Mat_CourseIce", "Mat_CourseWood", "Mat_CourseRock",
                           "Mat_CourseBlue", "Mat_CourseRed"],
                  under="icecone", props="frost", far="peaks", ground="Mat_CourseSnow",
                  look=look("#7FA8D8", "#E4EEF6", clouds=0.72, cloud="#F4F8FF", cloud_scale=1.3,
                            ambient=("#B8CCE4", "#8A96A8"), sun="#EAF2FF", sun_k=0.95)),
    "dusk": dict(palette=["Mat_CourseNight", "Mat_CourseMetal", "Mat_CoursePurple", "Mat_CoursePink",
                          "Mat_CourseCrystal", "Mat_CourseGold"],
                 under="darkcone", props="crystal", far="spires", ground="Mat_CourseWater",
                 look=look("#1B1446", "#C97C8C", clouds=0.4, cloud="#FFB59A",
                           ambient=("#8A7AC0", "#5A3A50"), ambient_k=0.95, sun="#FFB27A", sun_k=0.95)),
    "rooftops": dict(palette=["Mat_CourseRoof", "Mat_CourseConcrete", "Mat_CourseMetal", "Mat_CourseBrick",
                              "Mat_CourseWood"],
                     under="building", props="roof", far="skyline", ground="Mat_CourseAsphalt",
                     look=look("#3A5FA8", "#EDB796", clouds=0.35, cloud="#FFE0CC",
                               ambient=("#B4A8C8", "#6A5A5A"), sun="#FFD0A0", sun_k=1.1)),
    "garden": dict(palette=["Mat_CourseGrass", "Mat_CourseStone", "Mat_CourseWood", "Mat_CourseHedge",
                            "Mat_CourseBrick"],
                   under="bed", props="garden", far="trees", ground="Mat_CourseGrass",
                   look=look("#4A9BEA", "#CDEBFF", clouds=0.4)),
    "workshop": dict(palette=["Mat_CourseWorkbench", "Mat_CourseSteel", "Mat_CourseHazard", "Mat_CourseWood",
                              "Mat_CourseBlue"],
                     under="legs", props="tools", far="hall", ground="Mat_CourseWood",
                     look=look("#6A5E52", "#B09D85", fog_range=(50, 260), clouds=0.0,
                               ambient=("#D8C8B0", "#6A5A48"), ambient_k=0.95, sun="#FFE8C8", sun_k=0.95)),
    "volcano": dict(palette=["Mat_CourseBasalt", "Mat_CourseRock", "Mat_CourseAsh", "Mat_CourseMetal",
                             "Mat_CourseDark"],
                    under="column", props="vents", far="volcanoes", ground="Mat_CourseLava",
                    look=look("#2A1416", "#8E3E2A", fog_range=(40, 260), clouds=0.6,
                              cloud="#6A4A44", cloud_scale=1.4, ambient=("#B07060", "#5A2A20"), ambient_k=0.9,
                              sun="#FFB080", sun_k=0.9)),
    "party": dict(palette=["Mat_CourseStone"], under=None, props=None, far="fair", ground="Mat_CourseGrass",
                  look=look("#140E3A", "#4A3478", fog_range=(50, 280), clouds=0.25, cloud="#8A7AB8",
                            ambient=("#A8A0E0", "#4A3A60"), ambient_k=1.0, sun="#E8E0FF", sun_k=0.9)),
    "beach": dict(palette=["Mat_CourseSand", "Mat_CourseWood", "Mat_CourseTeal", "Mat_CourseStone",
                           "Mat_CourseYellow"],
                  under="sandbar", props="beach", far="atolls", ground="Mat_CourseWater",
                  look=look("#1E90E8", "#BDF0F4", clouds=0.38, sun="#FFF6E0", sun_k=1.15)),
}


# ---- small builders (deco objects, no colliders) ---------------------------------------------

def _obj(name, pos, scale, mat, kind="Box", rot=(0, 0, 0), shadows=True):
    fields = {"meshKind": kind, "material": mat}
    if not shadows:
        fields["castShadows"] = False
    return {"name": name, "transform": {"position": [round(float(c), 3) + 0.0 for c in pos],
                                        "rotation": [round(float(c), 3) + 0.0 for c in rot],
                                        "scale": [round(float(c), 3) + 0.0 for c in scale]},
            "components": [{"type": "MeshRenderer", "fields": fields}]}


def _group(name, pos, children, rot=(0, 0, 0)):
    return {"name": name, "transform": {"position": [round(float(c), 3) + 0.0 for c in pos],
                                        "rotation": [round(float(c), 3) + 0.0 for c in rot], "scale": [1, 1, 1]},
            "children": children}


def tree(name, pos, h, kind, rng):
    """A tree standing at pos: round crowns, a pine, a palm or a cactus."""
    parts = []
    if kind == "pine":
        parts.append(_obj("Trunk", (0, h * 0.15, 0), (0.5, h * 0.15, 0.5), "Mat_CourseBark", "Cylinder"))
        for k, (y, r) in enumerate(((0.45, 0.42), (0.65, 0.32), (0.82, 0.22))):
            parts.append(_obj("Cone%d" % k, (0, h * y, 0), (h * r, h * 0.38, h * r), "Mat_CoursePine", "Cone"))
        parts.append(_obj("Snow", (0, h * 0.95, 0), (h * 0.12, h * 0.12, h * 0.12), "Mat_CourseSnow", "Cone"))
    elif kind == "palm":
        lean = rng.uniform(-12, 12)
        parts.append(_obj("Trunk", (0, h * 0.45, 0), (0.45, h * 0.45, 0.45), "Mat_CourseBark", "Cylinder",
                          rot=(0, 0, lean)))
        top_x = -math.sin(math.radians(lean)) * h * 0.9
        for k in range(5):
            a = k * 72 + rng.uniform(-10, 10)
            parts.append(_obj("Leaf%d" % k, (top_x + 1.3 * math.sin(math.radians(a)), h * 0.9,
                                             1.3 * math.cos(math.radians(a))),
                              (0.9, 0.15, 3.0), "Mat_CourseLeaf", "Sphere", rot=(18, a, 0)))
    elif kind == "cactus":
        parts.append(_obj("Stem", (0, h / 2, 0), (0.8, h / 2, 0.8), "Mat_CourseCactus", "Cylinder"))
        parts.append(_obj("Top", (0, h, 0), (0.8, 0.8, 0.8), "Mat_CourseCactus", "Sphere"))
        for side in (-1, 1):
            y = h * rng.uniform(0.35, 0.6)
            parts.append(_obj("Arm%d" % side, (side * 0.8, y, 0), (0.9, 0.45, 0.45), "Mat_CourseCactus", "Cylinder",
                              rot=(0, 0, 90)))
            parts.append(_obj("Up%d" % side, (side * 1.2, y + 0.7, 0), (0.45, 0.7, 0.45), "Mat_CourseCactus",
                              "Cylinder"))
    else:
        parts.append(_obj("Trunk", (0, h * 0.3, 0), (0.55, h * 0.3, 0.55), "Mat_CourseBark", "Cylinder"))
        for k in range(3):
            r = h * rng.uniform(0.3, 0.42)
            parts.append(_obj("Crown%d" % k, (rng.uniform(-0.6, 0.6), h * (0.65 + 0.12 * k), rng.uniform(-0.6, 0.6)),
                              (r * 2, r * 1.7, r * 2), "Mat_CourseLeaf" if k != 1 else "Mat_CourseHedge", "Sphere"))
    return _group(name, pos, parts, (0, rng.uniform(0, 360), 0))


def flowers(name, pos, rng, count=7, spread=1.6):
    colours = ["Mat_CourseFlowerRed", "Mat_CourseFlowerYellow", "Mat_CourseFlowerWhite", "Mat_CourseFlowerViolet"]
    parts = [_obj("Bush", (0, 0.25, 0), (spread * 1.6, 0.9, spread * 1.6), "Mat_CourseHedge", "Sphere")]
    for k in range(count):
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(0.2, spread * 0.7)
        parts.append(_obj("Bloom%d" % k, (math.cos(a) * r, 0.65 + rng.uniform(0, 0.2), math.sin(a) * r),
                          (0.32, 0.25, 0.32), rng.choice(colours), "Sphere", shadows=False))
    return _group(name, pos, parts)


def rock(name, pos, size, mat, rng):
    return _obj(name, pos, (size * rng.uniform(0.9, 1.4), size * rng.uniform(0.6, 0.9), size * rng.uniform(0.9, 1.3)),
                mat, "Sphere", rot=(rng.uniform(-15, 15), rng.uniform(0, 360), 0))


def cloud(name, pos, size, rng):
    parts = []
    for k in range(5):
        s = size * rng.uniform(0.5, 1.0)
        parts.append(_obj("Puff%d" % k, ((k - 2) * size * 0.45, rng.uniform(-0.1, 0.25) * size, rng.uniform(-0.3, 0.3) * size),
                          (s * 1.3, s * 0.75, s), "Mat_CourseCloud", "Sphere", shadows=False))
    return _group(name, pos, parts)


def building(name, x, z, w, d, top, bottom, mat, rng, roof_props=True):
    parts = [_obj("Body", (0, (top + bottom) / 2, 0), (w, top - bottom, d), mat)]
    parts.append(_obj("Roof", (0, top + 0.15, 0), (w + 0.4, 0.3, d + 0.4), "Mat_CourseConcrete"))
    if roof_props:
        if rng.random() < 0.5:
            parts.append(_obj("Tank", (w * 0.2, top + 2.6, d * 0.15), (2.2, 1.2, 2.2), "Mat_CourseWood", "Cylinder"))
            parts.append(_obj("TankCap", (w * 0.2, top + 4.2, d * 0.15), (2.4, 0.8, 2.4), "Mat_CourseRoof", "Cone"))
            for lx, lz in ((-0.8, -0.8), (0.8, -0.8), (-0.8, 0.8), (0.8, 0.8)):
                parts.append(_obj("Leg", (w * 0.2 + lx, top + 0.7, d * 0.15 + lz), (0.15, 1.4, 0.15),
                                  "Mat_CourseMetal"))
        if rng.random() < 0.6:
            parts.append(_obj("Unit", (-w * 0.25, top + 0.6, -d * 0.2), (1.6, 0.9, 1.2), "Mat_CourseMetal"))
        if rng.random() < 0.5:
            parts.append(_obj("Antenna", (-w * 0.3, top + 3, d * 0.3), (0.12, 6, 0.12), "Mat_CourseMetal"))
    return _group(name, (x, 0, z), parts)


def volcano(name, x, z, base, height, y, rng):
    parts = [_obj("Cone", (0, y + height / 2, 0), (base, height, base), "Mat_CourseBasalt", "Cone"),
             _obj("Crater", (0, y + height * 0.86, 0), (base * 0.2, height * 0.04, base * 0.2), "Mat_CourseLava",
                  "Cylinder", shadows=False)]
    for k in range(3):
        a = rng.uniform(0, 360)
        parts.append(_obj("Flow%d" % k, (math.sin(math.radians(a)) * base * 0.2, y + height * 0.55,
                                         math.cos(math.radians(a)) * base * 0.2),
                          (base * 0.05, height * 0.55, base * 0.05), "Mat_CourseEmber", "Box",
                          rot=(math.degrees(math.atan2(base / 2, height)) * math.cos(math.radians(a)) * 0.8, 0,
                               -math.degrees(math.atan2(base / 2, height)) * math.sin(math.radians(a)) * 0.8),
                          shadows=False))
    return _group(name, (x, 0, z), parts)


def island(name, x, y, z, r, rng, top="Mat_CourseGrass", body="Mat_CourseSoil", props=None):
    depth = r * rng.uniform(1.2, 1.8)
    parts = [_obj("Top", (0, y - 0.4, 0), (2 * r, 0.8, 2 * r * rng.uniform(0.8, 1.1)), top, "Cylinder"),
             _obj("Body", (0, y - 0.8 - depth / 2, 0), (2 * r * 0.95, depth, 2 * r * 0.9), body, "Cone",
                  rot=(180, 0, 0))]
    for k, p in enumerate(props or []):
        parts.append(p)
    return _group(name, (x, 0, z), parts)


# ---- dressing a course ------------------------------------------------------------------------

class Box:
    """An axis-aligned world box."""

    def __init__(self, x0, x1, y0, y1, z0, z1):
        self.x0, self.x1, self.y0, self.y1, self.z0, self.z1 = x0, x1, y0, y1, z0, z1

    def grow(self, xz, down=0.0, up=0.0):
        return Box(self.x0 - xz, self.x1 + xz, self.y0 - down, self.y1 + up, self.z0 - xz, self.z1 + xz)

    def meets(self, o):
        return (self.x0 < o.x1 and o.x0 < self.x1 and self.y0 < o.y1 and o.y0 < self.y1 and self.z0 < o.z1
                and o.z0 < self.z1)

    def meets_xz(self, o):
        return self.x0 < o.x1 and o.x0 < self.x1 and self.z0 < o.z1 and o.z0 < self.z1


def world_box(course, s, x0, x1, y0, y1, z0, z1):
    a = course.to_world(s, (x0, 0, z0))
    b = course.to_world(s, (x1, 0, z1))
    pos, _ = course.frames[s.index]
    return Box(min(a[0], b[0]), max(a[0], b[0]), pos[1] + y0, pos[1] + y1, min(a[2], b[2]), max(a[2], b[2]))


class Dresser:
    """Places a course's dressing. Floors are the solid floor boxes the sections laid; the
    footprints the whole area each section's parts may use, moving ones included, from well
    below to well above the route."""

    def __init__(self, course, seed):
        self.course = course
        self.rng = random.Random(seed)
        self.floors = []      # (section, local record, world box)
        self.footprints = []  # world boxes
        for s in course.sections:
            for rec in s.floors:
                x0, x1, z0, z1, top, thick = rec
                self.floors.append((s, rec, world_box(course, s, x0, x1, top - thick, top, z0, z1)))
            self.footprints.append(world_box(course, s, s.min_x - 1.0, s.max_x + 1.0, s.low - 1.0, s.high + 6.0,
                                             -2.5 - 1.0, s.max_z + 1.0))
        self.placed = []

    def free(self, box):
        if any(box.meets(f) for f in self.footprints):
            return False
        if any(box.meets(p) for p in self.placed):
            return False
        return True

    def under(self, s, rec, kind, bottom):
        """The structure under one floor, down to `bottom` or to the first floor beneath it."""
        x0, x1, z0, z1, top, thick = rec
        pos, _ = self.course.frames[s.index]
        own = world_box(self.course, s, x0, x1, top - thick, top, z0, z1)
        low = bottom
        for other_s, other_rec, other in self.floors:
            if other_rec is rec:
                continue
            if other.y1 < own.y0 - 0.1 and other.meets_xz(own.grow(-0.05)):
                low = max(low, other.y1 + 0.3 - pos[1])
        y_top = top - thick
        if y_top - low < 0.5:
            return []
        cx, cz, w, d = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
        h = y_top - low
        rng = self.rng
        name = "Under%d" % len(s.dressing)
        if kind == "building":
            mat = rng.choice(["Mat_CourseFacade", "Mat_CourseFacadeWarm", "Mat_CourseFacadeDark"])
            return [_obj(name, (cx, y_top - h / 2, cz), (w, h, d), mat)]
        if kind == "column":
            return [_obj(name, (cx, y_top - h / 2, cz), (w * 0.98, h, d * 0.98), "Mat_CourseBasalt")]
        if kind == "mesa":
            return [_obj(name, (cx, y_top - h / 2, cz), (w, h, d), "Mat_CourseCanyon")]
        if kind == "legs":
            legs = []
            for k, (lx, lz) in enumerate(((x0 + 0.3, z0 + 0.3), (x1 - 0.3, z0 + 0.3), (x0 + 0.3, z1 - 0.3),
                                          (x1 - 0.3, z1 - 0.3))):
                legs.append(_obj("%sLeg%d" % (name, k), (lx, y_top - h / 2, lz), (0.4, h, 0.4), "Mat_CourseSteel"))
            return legs
        if kind == "bed":
            depth = min(h, 3.0)
            return [_obj(name, (cx, y_top - depth / 2, cz), (w, depth, d), "Mat_CourseSoil"),
                    _obj(name + "Hedge", (cx, y_top - depth - 0.6, cz), (w + 0.6, 1.2, d + 0.6), "Mat_CourseHedge")] \
                if h > depth + 1.2 else [_obj(name, (cx, y_top - depth / 2, cz), (w, depth, d), "Mat_CourseSoil")]
        # Cones: a floor seen as the top of an island or a rock.
        depth = min(h, max(w, d) * 1.3 + 1.0)
        mat = {"island": "Mat_CourseSoil", "icecone": "Mat_CourseRock", "darkcone": "Mat_CourseBasalt",
               "sandbar": "Mat_CourseSand"}.get(kind, "Mat_CourseSoil")
        return [_obj(name, (cx, y_top - depth / 2, cz), (w * 1.05, depth, d * 1.05), mat, "Cone", rot=(180, 0, 0))]

    def beside(self, s, kind, count, ground_y):
        """Props beside section s on either side, each only where it is clear of every
        section's footprint and every other prop."""
        rng = self.rng
        out = []
        pos, _ = self.course.frames[s.index]
        for k in range(count * 3):
            if len(out) >= count:
                break
            side = -1 if k % 2 == 0 else 1
            edge = s.max_x if side > 0 else -s.min_x
            x = side * (edge + rng.uniform(3.5, 10.0))
            z = rng.uniform(-2.0, max(0.0, s.max_z))
            made = self.prop(kind, "Prop%d" % len(s.dressing + out), x, z, s, ground_y - pos[1], rng)
            if not made:
                continue
            obj, (hw, y0, y1) = made
            box = world_box(self.course, s, x - hw, x + hw, y0, y1, z - hw, z + hw)
            if self.free(box):
                self.placed.append(box)
                out.append(obj)
        return out

    def prop(self, kind, name, x, z, s, ground, rng):
        """One prop at local (x, z): (object, (half width, bottom, top) in the section's frame)."""
        top = 0.0  # the route's level near the pad
        if kind == "meadow":
            y = top - rng.uniform(3, 7)
            r = rng.uniform(2.0, 3.5)
            extra = [tree("Tree", (0, y, 0), rng.uniform(4, 7), "round", rng)] if rng.random() < 0.6 else \
                [flowers("Flowers", (0, y, 0), rng)]
            return island(name, x, y, z, r, rng, props=extra), (r, y - 2 * r - 1, y + 7)
        if kind == "desert":
            y = top - rng.uniform(4, 8)
            h = rng.uniform(2.5, 4.5)
            parts = [_obj("Mesa", (0, (y + ground) / 2, 0), (3.2, y - ground, 3.2), "Mat_CourseCanyon"),
                     tree("Cactus", (0, y, 0), h, "cactus", rng) if rng.random() < 0.6 else
                     rock("Rock", (0, y + 0.5, 0), 1.6, "Mat_CourseSandstone", rng)]
            return _group(name, (x, 0, z), parts), (2.0, ground, y + h + 1)
        if kind == "frost":
            y = top - rng.uniform(3, 7)
            r = rng.uniform(2.0, 3.2)
            extra = [tree("Pine", (rng.uniform(-0.5, 0.5), y, 0), rng.uniform(4, 8), "pine", rng)]
            return island(name, x, y, z, r, rng, top="Mat_CourseSnow", body="Mat_CourseRock", props=extra), \
                (r, y - 2 * r - 1, y + 8)
        if kind == "crystal":
            y = top - rng.uniform(3, 8)
            r = rng.uniform(1.8, 3.0)
            extra = []
            for k in range(3):
                h = rng.uniform(1.5, 4.5)
                extra.append(_obj("Crystal%d" % k, (rng.uniform(-1, 1), y + h / 2, rng.uniform(-1, 1)), (0.7, h, 0.7),
                                  "Mat_CourseCrystal", "Cone", rot=(rng.uniform(-15, 15), 0, rng.uniform(-15, 15)),
                                  shadows=False))
            return island(name, x, y, z, r, rng, top="Mat_CourseNight", body="Mat_CourseBasalt", props=extra), \
                (r, y - 2 * r - 1, y + 5)
        if kind == "roof":
            y = top - rng.uniform(6, 14)
            w, d = rng.uniform(5, 9), rng.uniform(5, 9)
            mat = rng.choice(["Mat_CourseFacade", "Mat_CourseFacadeWarm", "Mat_CourseFacadeDark", "Mat_CourseBrick"])
            return building(name, x, z, w, d, y, ground, mat, rng), (max(w, d) / 2, ground, y + 7)
        if kind == "garden":
            y = ground
            if rng.random() < 0.55:
                h = rng.uniform(6, 11)
                return tree(name, (x, y, z), h, "round", rng), (3.0, y, y + h + 1)
            return flowers(name, (x, y, z), rng, count=9, spread=2.2), (2.5, y, y + 2)
        if kind == "tools":
            y = ground
            pick = rng.random()
            if pick < 0.35:
                # A giant pencil standing on its end.
                h = rng.uniform(10, 16)
                parts = [_obj("Body", (0, y + h / 2, 0), (1.6, h / 2, 1.6), "Mat_CourseYellow", "Cylinder"),
                         _obj("Wood", (0, y + h + 0.9, 0), (1.6, 1.8, 1.6), "Mat_CourseWorkbench", "Cone"),
                         _obj("Eraser", (0, y - 0.4, 0), (1.6, 0.5, 1.6), "Mat_CoursePink", "Cylinder")]
                return _group(name, (x, 0, z), parts, (0, 0, rng.uniform(-6, 6))), (2.0, y - 1, y + h + 2)
            if pick < 0.7:
                # A bolt with its nut.
                h = rng.uniform(6, 10)
                parts = [_obj("Shank", (0, y + h / 2, 0), (1.2, h / 2, 1.2), "Mat_CourseSteel", "Cylinder"),
                         _obj("Head", (0, y + h, 0), (2.8, 0.8, 2.8), "Mat_CourseSteel", "Cylinder"),
                         _obj("Nut", (0, y + h * 0.3, 0), (2.4, 1.0, 2.4), "Mat_CourseMetal", "Box")]
                return _group(name, (x, 0, z), parts, (0, rng.uniform(0, 90), 0)), (2.0, y, y + h + 1)
            # A toolbox.
            w = rng.uniform(4, 6)
            parts = [_obj("Box", (0, y + 1.5, 0), (w, 3.0, 2.5), "Mat_CourseRed"),
                     _obj("Lid", (0, y + 3.2, 0), (w + 0.2, 0.4, 2.7), "Mat_CourseDark"),
                     _obj("Handle", (0, y + 3.9, 0), (w * 0.5, 0.25, 0.3), "Mat_CourseSteel")]
            return _group(name, (x, 0, z), parts, (0, rng.uniform(0, 90), 0)), (w / 2 + 0.5, y, y + 4.5)
        if kind == "vents":
            y = top - rng.uniform(5, 12)
            h = y - ground
            parts = [_obj("Spire", (0, (y + ground) / 2, 0), (3.0, h, 3.0), "Mat_CourseBasalt", "Cone"),
                     _obj("Glow", (0, y + 0.2, 0), (0.9, 0.4, 0.9), "Mat_CourseEmber", "Sphere", shadows=False)]
            return _group(name, (x, 0, z), parts), (2.0, ground, y + 1)
        if kind == "beach":
            y = top - rng.uniform(3, 6)
            r = rng.uniform(2.0, 3.0)
            extra = [tree("Palm", (0, y, 0), rng.uniform(4, 6), "palm", rng)]
            return island(name, x, y, z, r, rng, top="Mat_CourseSand", body="Mat_CourseSand", props=extra), \
                (r + 1, y - 2 * r - 1, y + 7)
        return None


def dress(course, theme_of):
    """Adds each section's dressing (structures under its floors, props beside it) to its
    `dressing`, and returns the far scenery: a ground far below and the theme's distant shapes,
    zone by zone. theme_of(section) names the section's theme."""
    d = Dresser(course, hash_name(course.name))
    for s in course.sections:
        s.dressing = []
    lowest = min(f[2].y1 for f in d.floors) if d.floors else 0.0
    zones = {}
    for s in course.sections:
        zones.setdefault(theme_of(s), []).append(s)
    # One ground level under the whole course (later zones' grounds lie a hair higher, so where
    # two overlap the later one shows and neither flickers).
    grounds = {name: lowest - 12.0 for name in zones}
    for s in course.sections:
        t = THEMES[theme_of(s)]
        ground = grounds[theme_of(s)]
        if t["under"]:
            for rec in s.floors:
                s.dressing += d.under(s, rec, t["under"], ground - course.frames[s.index][0][1])
        if t["props"]:
            s.dressing += d.beside(s, t["props"], 2, ground)
    far = []
    several = len(zones) > 1
    for n, (name, members) in enumerate(zones.items()):
        # Zones lie as lands of their own in one sea: their grounds reach a little past their
        # routes, so one zone's ground never spreads under the next one's.
        far.append(far_scenery(course.name, name, zone_box(course, members), grounds[name], n, d.footprints,
                               margin=240 if several else 760))
    if several:
        x0, x1, z0, z1, _, _ = zone_box(course, course.sections)
        size = max(x1 - x0, z1 - z0) + 900
        far.append(_obj("Sea", ((x0 + x1) / 2, lowest - 13.5, (z0 + z1) / 2), (size, 1, size), "Mat_CourseWater",
                        shadows=False))
    return far


def under_only(course, s, theme, bottom):
    """The structures under one section's floors alone (a stage laid at run time): down to
    `bottom` in the section's frame."""
    kind = THEMES[theme]["under"]
    if not kind:
        return []
    d = Dresser(course, hash_name(course.name) + s.index)
    d.floors = [(s, rec, world_box(course, s, rec[0], rec[1], rec[4] - rec[5], rec[4], rec[2], rec[3]))
                for rec in s.floors]
    s.dressing = []
    out = []
    for rec in s.floors:
        out += d.under(s, rec, kind, bottom)
        s.dressing = out
    return out


def hash_name(name):
    h = 0
    for ch in name:
        h = (h * 131 + ord(ch)) % 1000003
    return h


def zone_box(course, members):
    xs, zs, ys = [], [], []
    for s in members:
        pos, _ = course.frames[s.index]
        for lx in (s.min_x, s.max_x):
            for lz in (-2.5, s.max_z):
                p = course.to_world(s, (lx, 0, lz))
                xs.append(p[0])
                zs.append(p[2])
        ys.append(pos[1])
    return min(xs), max(xs), min(zs), max(zs), min(ys), max(ys)


def far_scenery(level, theme, box, ground, n, keep_clear=(), margin=760):
    """A zone's ground and its distant shapes, in a ring outside its box (x0, x1, z0, z1, y0, y1),
    none of them within reach of a footprint in `keep_clear` (another zone's route)."""
    t = THEMES[theme]
    rng = random.Random(hash_name(level + theme))
    x0, x1, z0, z1, y0, y1 = box
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    rx, rz = (x1 - x0) / 2, (z1 - z0) / 2
    # By default wide enough that its edges lie in the full fog.
    size = max(x1 - x0, z1 - z0) + margin
    children = [_obj("Ground", (cx, ground - 0.5 + 0.05 * n, cz), (size, 1, size), t["ground"], shadows=False)]
    kind = t["far"]
    count = 14
    for i in range(count):
        a = 2 * math.pi * (i + rng.uniform(-0.3, 0.3)) / count
        dist = rng.uniform(45, 110)
        x = cx + math.cos(a) * (rx + dist)
        z = cz + math.sin(a) * (rz + dist)
        name = "Far%d" % i
        reach = 45.0  # the widest far shape's half width, and room
        if any(f.meets_xz(Box(x - reach, x + reach, 0, 0, z - reach, z + reach)) for f in keep_clear):
            continue
        if kind == "islands":
            r = rng.uniform(8, 16)
            y = ground + rng.uniform(14, 30)
            props = [tree("Tree%d" % k, (rng.uniform(-r / 2, r / 2), y, rng.uniform(-r / 2, r / 2)),
                          rng.uniform(6, 10), "round", rng) for k in range(2)]
            children.append(island(name, x, y, z, r, rng, props=props))
        elif kind == "mesas":
            w, h = rng.uniform(14, 30), rng.uniform(20, 45)
            children.append(_group(name, (x, 0, z), [
                _obj("Body", (0, ground + h / 2, 0), (w, h, w * rng.uniform(0.6, 1.2)), "Mat_CourseCanyon",
                     rot=(0, rng.uniform(0, 90), 0)),
                _obj("Cap", (0, ground + h + 0.8, 0), (w * 1.05, 1.6, w * 1.05 * 0.9), "Mat_CourseSandstone",
                     rot=(0, rng.uniform(0, 90), 0))]))
        elif kind == "peaks":
            b, h = rng.uniform(30, 60), rng.uniform(35, 70)
            children.append(_group(name, (x, 0, z), [
                _obj("Peak", (0, ground + h / 2, 0), (b, h, b), "Mat_CourseRock", "Cone"),
                _obj("Cap", (0, ground + h * 0.82, 0), (b * 0.36 + 0.5, h * 0.36 + 0.5, b * 0.36 + 0.5),
                     "Mat_CourseSnow", "Cone")]))
        elif kind == "spires":
            r = rng.uniform(6, 12)
            y = ground + rng.uniform(10, 30)
            props = [_obj("Crystal%d" % k, (rng.uniform(-r / 2, r / 2), y + 3, rng.uniform(-r / 2, r / 2)),
                          (1.6, rng.uniform(4, 9), 1.6), "Mat_CourseCrystal", "Cone", shadows=False) for k in range(3)]
            children.append(island(name, x, y, z, r, rng, top="Mat_CourseNight", body="Mat_CourseBasalt",
                                   props=props))
        elif kind == "skyline":
            for k in range(3):
                w, d = rng.uniform(10, 20), rng.uniform(10, 20)
                h = rng.uniform(25, 70)
                children.append(building("%s_%d" % (name, k), x + rng.uniform(-15, 15), z + rng.uniform(-15, 15), w, d,
                                         ground + h, ground,
                                         rng.choice(["Mat_CourseFacade", "Mat_CourseFacadeWarm", "Mat_CourseFacadeDark"]),
                                         rng))
        elif kind == "trees":
            for k in range(3):
                children.append(tree("%s_%d" % (name, k), (x + rng.uniform(-10, 10), ground, z + rng.uniform(-10, 10)),
                                     rng.uniform(12, 22), "round", rng))
        elif kind == "hall":
            pass  # the walls below
        elif kind == "volcanoes":
            children.append(volcano(name, x, z, rng.uniform(50, 90), rng.uniform(40, 75), ground, rng))
        elif kind == "atolls":
            r = rng.uniform(10, 18)
            props = [tree("Palm%d" % k, (rng.uniform(-r / 2, r / 2), ground + 1.5, rng.uniform(-r / 2, r / 2)),
                          rng.uniform(7, 10), "palm", rng) for k in range(2)]
            children.append(_group(name, (x, 0, z), [
                _obj("Sand", (0, ground + 0.6, 0), (2 * r, 1.6, 2 * r * 0.8), "Mat_CourseSand", "Sphere")] + props))
        elif kind == "fair":
            # Hot-air balloons drifting round the arena, striped envelopes over lit baskets.
            y = ground + rng.uniform(28, 55)
            r = rng.uniform(4, 7)
            children.append(_group(name, (x, 0, z), [
                _obj("Envelope", (0, y + r, 0), (2 * r, 2.3 * r, 2 * r), "Mat_CourseTent", "Sphere"),
                _obj("Skirt", (0, y - 0.2 * r, 0), (r, 0.8 * r, r), "Mat_CourseTent", "Cone", rot=(180, 0, 0)),
                _obj("Flame", (0, y - 0.75 * r, 0), (0.5, 0.5, 0.5), "Mat_CourseLantern", "Sphere", shadows=False),
                _obj("Basket", (0, y - 1.1 * r, 0), (1.4, 1.0, 1.4), "Mat_CourseWood")]))
            if i % 2 == 0:
                h = rng.uniform(14, 22)
                w = rng.uniform(14, 20)
                children.append(_group(name + "Tent", (x * 1.15, 0, z * 1.15), [
                    _obj("Wall", (0, ground + h / 2, 0), (w, h / 2, w), "Mat_CourseTent", "Cylinder"),
                    _obj("Roof", (0, ground + h + h * 0.35, 0), (w * 1.15, h * 0.7, w * 1.15), "Mat_CourseNight", "Cone"),
                    _obj("Lamp", (0, ground + h * 1.8, 0), (1.2, 1.2, 1.2), "Mat_CourseLantern", "Sphere",
                         shadows=False)]))
        if kind in ("islands", "spires") and rng.random() < 0.5:
            children.append(cloud("Cloud%d" % i, (x + rng.uniform(-20, 20), ground + rng.uniform(30, 45),
                                                  z + rng.uniform(-20, 20)), rng.uniform(6, 10), rng))
    if kind == "hall":
        # The workshop's walls, far off on every side, with high windows.
        hx, hz = rx + 70, rz + 70
        for k, (px, pz, sx, sz) in enumerate(((cx, cz + hz, 2 * hx, 2), (cx, cz - hz, 2 * hx, 2),
                                              (cx + hx, cz, 2, 2 * hz), (cx - hx, cz, 2, 2 * hz))):
            children.append(_obj("Wall%d" % k, (px, ground + 35, pz), (sx, 70, sz), "Mat_CourseBrick"))
            children.append(_obj("Windows%d" % k, (px, ground + 52, pz), (sx * 0.99 + (0.4 if sx == 2 else 0), 14,
                                                                          sz * 0.99 + (0.4 if sz == 2 else 0)),
                                 "Mat_CourseFacadeWarm"))
        for k in range(6):
            children.append(_obj("Shelf%d" % k, (cx - hx + 3, ground + 8 + k * 10, cz + rng.uniform(-hz / 2, hz / 2)),
                                 (4, 0.8, 30), "Mat_CourseWorkbench"))
        for k in range(5):
            lx, lz = cx + rng.uniform(-rx, rx), cz + rng.uniform(-rz, rz)
            children.append(_obj("Lamp%d" % k, (lx, y1 + 28, lz), (3, 1.2, 3), "Mat_CourseLantern", "Cone",
                                 shadows=False))
    return _group("Far_%s" % theme.capitalize(), (0, 0, 0), children)


def atmosphere_of(looks, anchors=None):
    fields = {"looks": looks}
    if anchors:
        fields["anchors"] = anchors
    return {"name": "Atmosphere", "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
            "components": [{"type": "Atmosphere", "fields": fields}]}


def atmosphere(course, theme_of):
    """The Atmosphere object: the looks of the themes the course uses and, when there are
    several, an anchor at every section so the sky turns with the zone the camera is in."""
    names = []
    for s in course.sections:
        if theme_of(s) not in names:
            names.append(theme_of(s))
    anchors = []
    if len(names) > 1:
        for s in course.sections:
            pos, _ = course.frames[s.index]
            anchors.append({"position": [round(c, 2) + 0.0 for c in pos], "look": names.index(theme_of(s))})
    return atmosphere_of([THEMES[n]["look"] for n in names], anchors)

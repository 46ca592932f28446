#!/usr/bin/env python3
"""Builds the parkour levels from their recipes (tools/content/courses/<Level>.json):

  content/scenes/<Level>.json                 the course: start area, sections, checkpoints,
                                              goal, dead zones, driver, camera, light, LevelUI
  content/assets/AIBehavior_<Level>_<cp>_<n>.json  runner routes, footprints in the local space
                                              of the checkpoint that owns them
  content/assets/DefaultAIBehavior.json       the fallback route
  content/assets/Mat_Course*.json             the course materials
  content/templates/Goal.json, RisingLava.json, CheckpointFirework.json, WinFirework.json,
  CharItem.json, PetItem.json, WingItem.json, NextCheckpointArrow.json,
  Course_BreakPiece.json                      the world templates

and the level list with checkpoint counts (level_list(), which make_lists.py writes into
content/assets/RefData.json and content/build_list.json).

The player's tuning (run speed, jump height, gravity, capsule, layers) is read from
content/templates/Player.json, the hand-written template the game spawns the player from: the
spring section's ledge lies where that character's flight lands, and --check measures every
jump against that character's reach. A tuning change there is a change of both.

A recipe is {"gameType", "sections": [{"type", "difficulty", "turn"}...], ...}. Every section
starts on a 5 x 5 pad (a checkpoint pad in levels with checkpoints) at its own origin, facing
+z, and ends where the next pad begins; its geometry, route and hints are written in that local
frame. A route runs from the pad's centre to the next pad's centre; the runner steers straight
from footprint to footprint in XZ and jumps where a footprint says so.

Run from the repository root:  python3 tools/content/make_courses.py [--out DIR] [--check DIR]
  --out DIR    write into DIR instead of content/ (DIR gets scenes/, assets/, templates/)
  --check DIR  read the levels in DIR and check every route's jumps against the courses' rules
               and the reach of the player in DIR/templates/Player.json
"""
import argparse
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scenery  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
RECIPES = os.path.join(HERE, "courses")

# The order of the level list and of the build list.
LEVELS = ["CourseWorld", "EscapeRooftops", "SizeWorks", "GroundedGarden", "LavaFloe", "LavaSpire", "BlockParty",
          "StageShuffle"]

# Layers: everything solid stands on the ground layer; moving floors use the platform layer, so
# the character's platform support carries it only there. The player template must stand on both
# and ride the second (Motor checks it).
GROUND_LAYER = 0
PLATFORM_LAYER = 9

# What the routes ask of the character: the courses' own rules, kept well inside the reach of the
# player's jump (which --check measures against the tuning in the player template).
MAX_GAP = 3.4            # longest jump gap a route asks for, m
MAX_RISE = 1.5           # highest step up a jump asks for, m
TAKEOFF_MIN, TAKEOFF_MAX = 0.5, 1.0  # jump footprint before the edge, m
PAD = 5.0                # checkpoint pad size, m
HALF = PAD / 2
JUMP_BACK = 0.7          # where jump footprints stand before an edge, m

# The materials, the themes' palettes and everything round the routes live in scenery.py.
MATERIALS = scenery.MATERIALS
THEMES = {name: theme["palette"] for name, theme in scenery.THEMES.items()}


# ---- the player's movement ------------------------------------------------------------------

# The template the game spawns the player from (RefData's playerTemplate). Its CharacterMotor
# and CharacterController hold the tuning; the game loads them from there and so do the courses.
PLAYER_TEMPLATE = "Player"


class MotorError(Exception):
    pass


class Motor:
    """The player's tuning, read from templates/Player.json of a content folder, and how
    CharacterMotor moves with it: a jump launches at sqrt(2 h g) with height and gravity scaled by
    the size, a fall is capped at half the scaled gravity, the run is moveSpeed at every size and
    the capsule's radius grows with the size."""

    # (component, field) that the courses need; the template must set each one.
    FIELDS = (("CharacterMotor", "moveSpeed"), ("CharacterMotor", "jumpHeight"), ("CharacterMotor", "gravity"),
              ("CharacterMotor", "groundLayers"), ("CharacterController", "radius"),
              ("MovingPlatformSupport", "platformMask"))
    DT = 1.0 / 60  # the frame step the jumps are measured at, s

    def __init__(self, content_root):
        where = "templates/%s.json" % PLAYER_TEMPLATE
        try:
            with open(os.path.join(content_root, where)) as f:
                template = json.load(f)
        except (OSError, ValueError) as e:
            raise MotorError("%s: %s" % (where, e))
        self.template = template  # the runners are this character with their own controller
        fields = {c.get("type"): c.get("fields", {}) for c in template.get("components", [])}
        values = {}
        for kind, name in self.FIELDS:
            value = fields.get(kind, {}).get(name)
            if isinstance(value, bool) or not isinstance(value, (int, float)):
                raise MotorError("%s: %s.%s is not set to a number: the courses take the player's tuning from "
                                 "this template" % (where, kind, name))
            values[name] = value
        self.move_speed = float(values["moveSpeed"])    # m/s
        self.jump_height = float(values["jumpHeight"])  # apex at size 1, m
        self.gravity = -float(values["gravity"])        # downward, m/s²
        self.radius = float(values["radius"])           # capsule at size 1, m
        self.ground_mask = int(values["groundLayers"])
        self.platform_mask = int(values["platformMask"])
        for label, value in (("CharacterMotor.moveSpeed", self.move_speed),
                             ("CharacterMotor.jumpHeight", self.jump_height),
                             ("CharacterController.radius", self.radius)):
            if not value > 0:
                raise MotorError("%s: %s must be above 0" % (where, label))
        if not self.gravity > 0:
            raise MotorError("%s: CharacterMotor.gravity must be below 0 (it pulls down)" % where)
        for label, mask, layer in (("CharacterMotor.groundLayers", self.ground_mask, GROUND_LAYER),
                                   ("CharacterMotor.groundLayers", self.ground_mask, PLATFORM_LAYER),
                                   ("MovingPlatformSupport.platformMask", self.platform_mask, PLATFORM_LAYER)):
            if not (mask >> layer) & 1:
                raise MotorError("%s: %s leaves out layer %d, which the courses' %s use"
                                 % (where, label, layer, "floors" if layer == GROUND_LAYER else "moving floors"))

    def describe(self):
        return "moveSpeed %g, jumpHeight %g, gravity %g" % (self.move_speed, self.jump_height, -self.gravity)

    def jump(self, scale):
        """The feet's path frame by frame as (x, y, vertical speed), from a take-off at full speed
        on flat ground until they are 50 m below it: one frame at the launch speed, then gravity
        each frame, as CharacterMotor moves."""
        g = self.gravity * scale
        vy = math.sqrt(2 * self.jump_height * scale * g)
        x = y = 0.0
        first = True
        while y > -50:
            if not first:
                vy = max(-g / 2, vy - g * self.DT)
            first = False
            x += self.move_speed * self.DT
            y += vy * self.DT
            yield x, y, vy

    def reach_problem(self, takeoff, gap, rise, scale):
        """Why a jump that takes off `takeoff` m before an edge, crosses `gap` m and lands `rise` m
        higher is beyond the player, or None. The capsule's round foot must pass over the far
        edge, and the feet must come down on the far floor at least one radius past it."""
        r = self.radius * scale
        edge = takeoff + gap
        for x, y, vy in self.jump(scale):
            if edge - r <= x <= edge and y < rise - r + math.sqrt(max(0.0, r * r - (edge - x) ** 2)):
                return ("the player's jump (%s, size %g) meets the far edge with its feet %.2f m up; the floor "
                        "there is %.2f m up" % (self.describe(), scale, y, rise))
            if vy < 0 and y <= rise:
                if x < edge + r:
                    return ("the player's jump (%s, size %g) comes down %.2f m past the take-off; the far floor "
                            "needs %.2f m" % (self.describe(), scale, x, edge + r))
                return None
        return "the player's jump never comes down"


def lerp(a, b, t):
    return a + (b - a) * max(0.0, min(1.0, t))


def r3(v):
    return [round(float(c), 3) + 0.0 for c in v]


# ---- rotation helpers (Euler degrees: yaw about y, then pitch about x, then roll about z) -----

def rot_matrix(euler):
    x, y, z = (math.radians(a) for a in euler)
    cy, sy, cx, sx, cz, sz = math.cos(y), math.sin(y), math.cos(x), math.sin(x), math.cos(z), math.sin(z)
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return matmul(matmul(ry, rx), rz)


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def transpose(m):
    return [[m[j][i] for j in range(3)] for i in range(3)]


def yaw_apply(yaw, v):
    return apply(rot_matrix((0, yaw, 0)), v)


# ---- object builders ---------------------------------------------------------------------------

def obj(name, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), components=(), children=(), tag=None, layer=None,
        active=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    o["transform"] = {"position": r3(pos), "rotation": r3(rot), "scale": r3(scale)}
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(kind, **fields):
    return {"type": kind, "fields": fields} if fields else {"type": kind}


def renderer(mat, kind="Box", shadows=True):
    fields = {"meshKind": kind, "material": mat}
    if not shadows:
        fields["castShadows"] = False
    return comp("MeshRenderer", **fields)


def box_collider(trigger=False, size=(1, 1, 1), center=(0, 0, 0)):
    fields = {"size": r3(size)}
    if any(center):
        fields["center"] = r3(center)
    if trigger:
        fields["isTrigger"] = True
    return comp("BoxCollider", **fields)


def solid(name, pos, size, mat, rot=(0, 0, 0), tag=None, layer=None, extra=(), children=(), kind="Box"):
    """A box whose scale is its size: renders and collides as one."""
    return obj(name, pos, rot, size, [renderer(mat, kind), box_collider()] + list(extra), children, tag, layer)


def deco(name, pos, size, mat, rot=(0, 0, 0), kind="Box", extra=()):
    return obj(name, pos, rot, size, [renderer(mat, kind)] + list(extra))


def zone(name, pos, size, tag=None, rot=(0, 0, 0), extra=()):
    """A trigger box of the given size (the object keeps scale 1)."""
    return obj(name, pos, rot, (1, 1, 1), [box_collider(True, size)] + list(extra), tag=tag)


# ---- one section in its own frame ------------------------------------------------------------

class Section:
    def __init__(self, course, index, kind, difficulty, mats):
        self.course = course
        self.index = index
        self.kind = kind
        self.d = difficulty
        self.mats = mats
        self.name = "S%02d_%s" % (index, kind_title(kind))
        self.objects = []
        self.route = []          # [(x, y, z), isJump] in the section frame
        self.alt_shift = 0.0     # sideways shift of a second route where the floor is wide
        self.tweeners = []       # names of Obj_Tweener children
        self.anims = []          # names of children whose TweenAnimation runs with the section
        self.exit = (0.0, 0.0, HALF)  # where the next pad's near edge lies (x, top, z)
        self.low = -1.0          # lowest floor of the section, for its dead zone
        self.min_x, self.max_x, self.max_z = -HALF, HALF, HALF
        self.high = 0.0          # highest floor top
        self.needs_jump = False
        # (x0, x1, z0, z1, top, thick) of each floor box, the pad first, for the dressing
        self.floors = [(-HALF, HALF, -HALF, HALF, 0.0, 1.0)]
        self.dressing = []       # scenery objects (scenery.py)
        # While a part of a composed section is built: where its own frame sits in the
        # section's, and the prefix of its objects' names.
        self.offset = (0.0, 0.0, 0.0)
        self.prefix = ""

    def mat(self, i=0):
        return self.mats[i % len(self.mats)]

    def path(self, child):
        return self.name + "/" + self.prefix + child

    def floor(self, name, x, top, z0, z1, width, mat=None, thick=1.0, **kw):
        """A floor box spanning z0..z1 at top height `top`, centred on x."""
        self.note(x - width / 2, x + width / 2, z1, top - thick)
        ox, oy, oz = self.offset
        self.floors.append((x - width / 2 + ox, x + width / 2 + ox, z0 + oz, z1 + oz, top + oy, thick))
        self.high = max(self.high, top + oy)
        o = solid(name, (x, top - thick / 2, (z0 + z1) / 2), (width, thick, z1 - z0), mat or self.mat(), **kw)
        self.objects.append(o)
        return o

    def note(self, x0, x1, z1, low):
        ox, oy, oz = self.offset
        x0, x1, z1, low = x0 + ox, x1 + ox, z1 + oz, low + oy
        self.min_x, self.max_x = min(self.min_x, x0), max(self.max_x, x1)
        self.max_z = max(self.max_z, z1)
        self.low = min(self.low, low)

    def walk(self, x, y, z):
        self.route.append(((x, y, z), False))

    def jump(self, x, y, z):
        self.route.append(((x, y, z), True))
        self.needs_jump = True

    def world(self, local):
        return self.course.to_world(self, [local[i] + self.offset[i] for i in range(3)])

    def hint(self, name, center, size, **fields):
        self.objects.append(zone(name, center, size, extra=[comp("AutopilotHint", **fields)]))

    def tutorial(self, name, center, size, kind):
        self.objects.append(zone(name, center, size, extra=[comp("TutorialTrigger", type=kind)]))


# ---- the sections ------------------------------------------------------------------------------
# Each builder fills `s` in the section frame: the pad spans z -2.5..2.5 at top 0, the section
# starts at z = 2.5 and ends at s.exit, the near edge of the next pad.

def sec_run(s):
    length = lerp(12, 9, s.d)
    width = lerp(4.5, 2.8, s.d)
    s.floor("Walk", 0, 0, HALF, HALF + length, width)
    for i, z in enumerate((HALF + 1, HALF + length - 1)):
        for side in (-1, 1):
            s.objects.append(deco("Post%d%s" % (i, "LR"[side > 0]), (side * (width / 2 + 0.3), 0.6, z),
                                  (0.3, 1.2, 0.3), s.mat(1)))
    s.alt_shift = 0.6 if width > 3.5 else 0.0
    s.exit = (0, 0, HALF + length)


def sec_gaps(s):
    # Up to a little under the longest gap: the stones sidestep, so the jumps run a little askew.
    gap = round(lerp(1.4, MAX_GAP - 0.2, s.d), 2)
    count = 2 if s.d < 0.5 else 3
    width = lerp(4.0, 2.6, s.d)
    depth = max(2.6, 5.6 - gap)
    edge, x = HALF, 0.0
    for i in range(count):
        s.jump(x, 0, edge - JUMP_BACK)
        nx = (0.9 if i % 2 == 0 else -0.9) * s.d
        s.floor("Stone%d" % i, nx, 0, edge + gap, edge + gap + depth, width, s.mat(i))
        x, edge = nx, edge + gap + depth
    s.jump(x, 0, edge - JUMP_BACK)
    s.exit = (0, 0, edge + gap)


def sec_steps(s):
    rise = round(lerp(0.6, 1.5, s.d), 2)
    gap = round(lerp(1.2, 1.6, s.d), 2)
    depth = 3.6
    edge, top = HALF, 0.0
    for i in range(3):
        s.jump(0, top, edge - JUMP_BACK)
        top += rise
        s.floor("Step%d" % i, 0, top, edge + gap, edge + gap + depth, 3.6, s.mat(i), thick=top + 1.0)
        edge += gap + depth
    s.jump(0, top, edge - JUMP_BACK)
    s.exit = (0, top, edge + gap)


def sec_zigzag(s):
    w = lerp(3.6, 2.6, s.d)
    side = 4.5 if s.index % 2 == 0 else -4.5
    z = HALF
    s.floor("LegA", 0, 0, z, z + 6, w, s.mat(0))
    s.floor("CrossA", side / 2, 0, z + 6, z + 6 + w, abs(side) + w, s.mat(1))
    s.floor("LegB", side, 0, z + 6 + w, z + 14, w, s.mat(2))
    s.floor("CrossB", side / 2, 0, z + 14, z + 14 + w, abs(side) + w, s.mat(3))
    s.floor("LegC", 0, 0, z + 14 + w, z + 18 + w, w, s.mat(4))
    s.walk(0, 0, z + 6 + w / 2)
    s.walk(side, 0, z + 6 + w / 2)
    s.walk(side, 0, z + 14 + w / 2)
    s.walk(0, 0, z + 14 + w / 2)
    s.exit = (0, 0, z + 18 + w)


def sec_ramp(s):
    """A walkable slope up, no jump needed."""
    rise = round(lerp(2.0, 3.0, s.d), 2)
    run = 10.0
    slope = math.degrees(math.atan2(rise, run))
    length = math.hypot(rise, run)
    z0 = HALF
    # The slab's top face runs from (z0, 0) to (z0 + run, rise).
    nx, ny = 0.0, math.cos(math.radians(slope))
    nz = -math.sin(math.radians(slope))
    cx, cy, cz = 0.0, rise / 2 - 0.25 * ny, z0 + run / 2 - 0.25 * nz
    s.objects.append(solid("Ramp", (cx, cy, cz), (3.6, 0.5, length + 0.2), s.mat(0), rot=(-slope, 0, 0)))
    s.floor("Top", 0, rise, z0 + run, z0 + run + 3, 3.6, s.mat(1), thick=rise + 1)
    s.note(-1.8, 1.8, z0 + run + 3, -1)
    s.walk(0, 0, z0 + 0.5)
    s.exit = (0, rise, z0 + run + 3)


def sec_ladder(s):
    height = round(lerp(3.0, 5.0, s.d), 2)
    z = HALF + 4.0
    s.floor("Approach", 0, 0, HALF, z, 3.6, s.mat(0))
    s.floor("Tower", 0, height, z, z + 5, 4.0, s.mat(1), thick=height + 1)
    rungs = [deco("Rung%d" % i, (0, -0.5 + (i + 0.5) / (height * 2), -0.6), (0.9, 0.06 / height * 2, 0.8),
                  "Mat_CourseMetal") for i in range(int(height * 2))]
    s.objects.append(obj("Ladder", (0, height / 2, z - 0.15), (0, 0, 0), (1.6, height, 0.3),
                         [renderer("Mat_CourseWood"), box_collider()], rungs, tag="Ladder"))
    s.walk(0, 0, z - 1.2)
    s.walk(0, height, z + 2.0)
    s.exit = (0, height, z + 5)


def sec_zipline(s):
    drop, length = 3.0, 16.0
    pitch = math.degrees(math.asin(drop / length))
    run = math.sqrt(length * length - drop * drop)
    z = HALF + 4.5
    s.floor("Deck", 0, 0, HALF, z + 0.6, 3.6, s.mat(0))
    start = (0, 0.3, z)
    end_z = z + run
    s.floor("Landing", 0, -drop, end_z - 2.5, end_z + 4, 4.0, s.mat(1))
    line = obj("Line", (0, 2.0, length / 2), (90, 0, 0), (1, length, 1),
               children=[deco("Cable", (0, 0, 0), (0.06, 0.5, 0.06), "Mat_CourseDark", kind="Cylinder")])
    # The rider takes the handle's rotation: keep it level although the line slopes.
    handle = obj("Handle", (0, 0, 0), (-pitch, 0, 0), (1, 1, 1),
                 children=[deco("Grip", (0, 2.0, 0), (0.7, 0.1, 0.1), "Mat_CourseRed", kind="Cylinder",
                                rot=(0, 0, 90))])
    s.objects.append(obj("Zipline", start, (pitch, 0, 0), (1, 1, 1),
                         [box_collider(True, (2.4, 2.4, 1.2), (0, 1.0, 0)),
                          comp("Obj_Zipline", line=s.path("Zipline/Line"), handle=s.path("Zipline/Handle"),
                               speed=10)], [line, handle], tag="Interactable"))
    for name, zz, top in (("PostA", z, 0), ("PostB", end_z, -drop)):
        s.objects.append(deco(name, (1.5, top + 1.3, zz), (0.3, 2.6, 0.3), "Mat_CourseMetal"))
    s.walk(0, 0, z - 1.6)
    s.walk(0, -drop, end_z + 1.5)
    s.exit = (0, -drop, end_z + 4)
    s.low = min(s.low, -drop - 1)


def sec_teleport(s):
    s.floor("Deck", 0, 0, HALF, HALF + 6, 3.6, s.mat(0))
    far0 = HALF + 12
    s.floor("Far", 0, 0, far0, far0 + 7, 3.6, s.mat(1))
    s.objects.append(obj("Destination", (0, 0.1, far0 + 1.5)))
    s.objects.append(obj("Portal", (0, 1.3, HALF + 4.2), (0, 0, 0), (2.4, 2.6, 0.3),
                         [renderer("Mat_CoursePortal"), box_collider(),
                          comp("Obj_Teleporter", destination=s.path("Destination"))], tag="Interactable"))
    for side in (-1, 1):
        s.objects.append(deco("Frame%s" % "LR"[side > 0], (side * 1.45, 1.4, HALF + 4.2), (0.3, 2.8, 0.5),
                              "Mat_CourseDark"))
    s.objects.append(deco("Exit", (0, 1.4, far0 + 1.5), (2.4, 2.8, 0.1), "Mat_CoursePortal", kind="Plane",
                          rot=(90, 0, 0)))
    s.walk(0, 0, HALF + 2.0)
    s.walk(0, 0, far0 + 4.0)
    s.exit = (0, 0, far0 + 7)


def spring_flight(motor, force, top):
    """A character launched at z = 0 by a pad of `force`, running on at full speed: the nearest
    front edge of a ledge at `top` that its capsule clears, and where its feet come down on it.
    It starts from the ground, held down at half the run speed, and the pad's impulse (force x
    Obj_SpringPad::FORCE_SCALE) fades to nothing in one second."""
    radius = motor.radius
    impulse = force * 10
    dt, t, y, z, vy, spring = 1.0 / 60, 0.0, 0.0, 0.0, -0.5 * motor.move_speed, impulse
    path = []
    while t < 3:
        spring = max(0.0, spring - impulse * dt)
        vy = max(-motor.gravity / 2, vy - motor.gravity * dt)
        y += (vy + spring) * dt
        z += motor.move_speed * dt
        t += dt
        path.append((z, y))
        if y < top and any(py > top + 0.3 for _, py in path):
            # The edge must lie past every point where the capsule's front was still low.
            front = max(pz + radius + 0.2 for pz, py in path if py < top + 0.2 and pz < z - 1)
            return front, z
    raise ValueError("the spring never comes back down to %.1f" % top)


def sec_spring(s):
    force, top = 2.5, 3.0
    pad_z = HALF + 3.0
    s.floor("Deck", 0, 0, HALF, pad_z, 3.6, s.mat(0))
    s.objects.append(solid("SpringPad", (0, -0.25, pad_z + 0.75), (3.6, 0.5, 1.5), "Mat_CourseSpring",
                           tag="Interactable", extra=[comp("Obj_SpringPad", force=force)]))
    front, down_z = spring_flight(s.course.motor, force, top)
    near = pad_z + front
    s.floor("Ledge", 0, top, near, pad_z + down_z + 4, 4.0, s.mat(1), thick=top + 1)
    s.walk(0, 0, pad_z - 1.5)
    s.walk(0, top, pad_z + down_z + 1.5)
    s.exit = (0, top, pad_z + down_z + 4)


def sec_updraft(s):
    top = 2.5
    z0 = HALF + 4
    s.floor("Deck", 0, 0, HALF, z0, 3.6, s.mat(0))
    height = top + 2 + 3
    s.objects.append(obj("Updraft", (0, -3 + height / 2, z0 + 2), (-90, 0, 0), (1, 1, 1),
                         [box_collider(True, (3.0, 4.0, height)), comp("Obj_AirForce", force=10)],
                         [deco("Glow", (0, 0, 0), (3.0, 4.0, height), "Mat_CourseWind")], tag="Interactable"))
    s.floor("Ledge", 0, top, z0 + 4, z0 + 11, 3.6, s.mat(1), thick=top + 1)
    s.walk(0, 0, z0 - 1.5)
    s.walk(0, top, z0 + 7)
    s.exit = (0, top, z0 + 11)


def sec_drop(s):
    depth = 7.0
    z0 = HALF + 4
    s.floor("Edge", 0, 0, HALF, z0, 3.6, s.mat(0))
    s.floor("Below", 0, -depth, z0 - 1, z0 + 11, 5.0, s.mat(1))
    s.objects.append(zone("FlyZone", (0, -depth / 2 + 0.6, z0 + 5), (5.0, depth + 1.6, 12.5), tag="FlyZone"))
    s.walk(0, 0, z0 - 1)
    s.walk(0, -depth, z0 + 8)
    s.exit = (0, -depth, z0 + 11)


def sec_slide(s):
    drop, run = 4.0, 12.0
    slope = math.degrees(math.atan2(drop, run))
    length = math.hypot(drop, run)
    z0 = HALF + 1
    s.floor("Lip", 0, 0, HALF, z0, 3.6, s.mat(0))
    ny, nz = math.cos(math.radians(slope)), math.sin(math.radians(slope))
    cx, cy, cz = 0.0, -drop / 2 - 0.25 * ny, z0 + run / 2 - 0.25 * nz
    s.objects.append(solid("Chute", (cx, cy, cz), (3.6, 0.5, length + 0.3), "Mat_CourseSlide", rot=(slope, 0, 0)))
    for side in (-1, 1):
        s.objects.append(solid("Rail%s" % "LR"[side > 0], (side * 2.0, cy + 0.5, cz), (0.3, 1.0, length),
                               s.mat(2), rot=(slope, 0, 0)))
    s.objects.append(zone("SlideZone", (0, -drop / 2 + 0.6, cz), (3.6, 1.6, length), tag="SlideZone",
                          rot=(slope, 0, 0)))
    s.floor("Run", 0, -drop, z0 + run, z0 + run + 5, 3.6, s.mat(1))
    s.walk(0, 0, z0 - 0.2)
    s.walk(0, -drop, z0 + run + 2.5)
    s.exit = (0, -drop, z0 + run + 5)


def sec_moving(s):
    gap = round(lerp(7, 10, s.d), 2)
    size = 3.6
    z0 = HALF + 3
    s.floor("Deck", 0, 0, HALF, z0, 3.6, s.mat(0))
    # The platform rides 0.1 m below the decks: a step down on, a step up off, never a lip.
    near = (0, -0.35, z0 + size / 2 + 0.05)
    far = (0, -0.35, z0 + gap - size / 2 - 0.05)
    s.floor("Far", 0, 0, z0 + gap, z0 + gap + 5, 3.6, s.mat(1))
    travel = far[2] - near[2]
    platform = obj("Mover", near, (0, 0, 0), (1, 1, 1),
                   [box_collider(False, (size, 0.5, size)),
                    comp("TweenAnimation", animationType="LocalMove", endValue=r3(far), duration=round(travel / 2.0, 2),
                         ease="InOutSine", loops=-1, loopType="Yoyo")],
                   [deco("Top", (0, 0, 0), (size, 0.5, size), s.mat(2)), obj("BeaconPoint", (0, 3.0, 0))],
                   layer=PLATFORM_LAYER)
    s.objects.append(platform)
    s.anims.append("Mover")
    s.objects.append(deco("Beacon", (near[0], 3.0, near[2]), (0.5, 0.5, 0.5), "Mat_CourseGlass", kind="Sphere",
                          extra=[comp("Obj_FollowTarget", target=s.path("Mover/BeaconPoint"))]))
    s.note(-1.8, 1.8, z0 + gap, -1)
    mover = s.path("Mover")
    s.hint("WaitBoard", (0, 1.2, z0 - 1.0), (3.6, 2.4, 1.8), waitFor=mover, waitPosition=r3(s.world(near)),
           waitRadius=0.2)
    s.hint("WaitArrive", (0, 1.2, z0 + gap / 2), (4.0, 2.4, gap - 0.4), waitFor=mover,
           waitPosition=r3(s.world(far)), waitRadius=0.2)
    # No footprint on the platform itself: a point fixed in the world would call the follower
    # back off the platform once it has carried it away. It boards on its way to the far side
    # and holds still in the second hint until the platform has crossed.
    s.walk(0, 0, z0 - 0.4)
    s.walk(0, 0, z0 + gap + 2.5)
    s.exit = (0, 0, z0 + gap + 5)


def sec_rotating(s):
    size = 6.0
    reach = size / 2 * math.sqrt(2) + 0.15  # the corners' sweep, and a little room
    centre = HALF + reach
    disc = obj("Turntable", (0, -0.25, centre), (0, 0, 0), (1, 1, 1),
               [box_collider(False, (size, 0.5, size)),
                comp("TweenAnimation", animationType="LocalRotate", endValue=[0, 360, 0], duration=10,
                     ease="Linear", loops=-1, loopType="Restart", rotateMode="FastBeyond360")],
               [deco("Top", (0, 0, 0), (size, 0.5, size), s.mat(1)),
                deco("Hub", (0, 0.35, 0), (1.2, 0.1, 1.2), s.mat(2), kind="Cylinder")], layer=PLATFORM_LAYER)
    s.objects.append(disc)
    s.anims.append("Turntable")
    s.objects.append(deco("Axle", (0, -3, centre), (1.0, 2.5, 1.0), "Mat_CourseMetal", kind="Cylinder"))
    far0 = centre + reach
    s.floor("Far", 0, 0, far0, far0 + 5, 3.6, s.mat(0))
    s.note(-reach, reach, far0, -1)
    s.jump(0, 0, HALF - JUMP_BACK)
    s.jump(0, 0, centre + size / 2 - 0.8)
    s.exit = (0, 0, far0 + 5)


def sec_seesaw(s):
    length, width = 9.0, 3.6
    centre = HALF + 0.3 + length / 2
    board = obj("Seesaw", (0, -0.2, centre), (0, 0, 0), (1, 1, 1),
                [box_collider(False, (width, 0.4, length)), comp("Rigidbody", mass=20, angularDrag=2),
                 comp("HingeJoint", axis=[1, 0, 0], useLimits=True, limits={"min": -12, "max": 12}),
                 comp("Obj_Seesaw")],
                [deco("Plank", (0, 0, 0), (width, 0.4, length), "Mat_CourseWood")], tag="Interactable",
                layer=PLATFORM_LAYER)
    s.objects.append(board)
    s.objects.append(deco("Pivot", (0, -0.8, centre), (0.8, 0.8, 0.8), "Mat_CourseMetal", kind="Cylinder",
                          rot=(0, 0, 90)))
    far0 = centre + length / 2 + 0.3
    s.floor("Far", 0, 0, far0, far0 + 6, 3.6, s.mat(1))
    s.note(-width / 2, width / 2, far0, -1.5)
    s.jump(0, 0, HALF - JUMP_BACK)
    s.jump(0, 0, centre + length / 2 - JUMP_BACK)
    s.exit = (0, 0, far0 + 6)


def sec_rocks(s):
    length = 16.0
    s.floor("Walk", 0, 0, HALF, HALF + length, 6.0, s.mat(0))
    s.objects.append(solid("Wall", (2.7, 1.0, HALF + length / 2), (0.6, 2.0, length), s.mat(1)))
    for i, z in enumerate((5.0, 9.5, 14.0)):
        name = "Rock%d" % i
        s.objects.append(obj(name, (1.6, 7 + i, HALF + z), (15 * i, 30 * i, 0), (1.2, 1.2, 1.2),
                             [renderer("Mat_CourseStone", "Sphere"), comp("SphereCollider", radius=0.5),
                              comp("Rigidbody", mass=30, angularDrag=4, drag=0.2),
                              comp("Obj_FallingRock", resetTime=4 + i)]))
        s.tweeners.append(name)
    s.walk(-1.6, 0, HALF + 1.0)
    s.walk(-1.6, 0, HALF + length - 1.0)
    s.alt_shift = -0.6
    s.exit = (0, 0, HALF + length)


def sec_floating(s):
    gap = round(lerp(1.2, 2.4, s.d), 2)
    size = max(3.2, 5.6 - gap)
    edge = HALF
    for i in range(3):
        s.jump(0, 0, edge - JUMP_BACK)
        z0 = edge + gap
        s.objects.append(solid("Float%d" % i, (0, -0.25, z0 + size / 2), (size, 0.5, size), s.mat(i),
                               tag="Interactable", layer=PLATFORM_LAYER,
                               extra=[comp("Obj_Floating", distance=1.0, speed=0.6)]))
        s.note(-size / 2, size / 2, z0 + size, -1.5)
        edge = z0 + size
    s.jump(0, 0, edge - JUMP_BACK)
    s.exit = (0, 0, edge + gap)


def sec_breakwall(s):
    length = 14.0
    width = 3.6
    s.floor("Walk", 0, 0, HALF, HALF + length, width, s.mat(0))
    for i, z in enumerate((HALF + 4.5, HALF + 10.0)):
        s.objects.append(obj("Plank%d" % i, (0, 1.2, z), (0, 90, 0), (0.45, 2.4, width),
                             [renderer("Mat_CourseWood"), box_collider(),
                              comp("Obj_Breakable", breakPiece="Course_BreakPiece", recoveryTime=5)],
                             tag="Interactable"))
    s.walk(0, 0, HALF + length - 1)
    s.exit = (0, 0, HALF + length)


def stones(s, kind, component):
    gap = round(lerp(1.2, 2.0, s.d), 2)
    size = max(3.2, 5.6 - gap)
    edge = HALF
    pit_top = -1.4
    for i in range(3):
        s.jump(0, 0, edge - JUMP_BACK)
        z0 = edge + gap
        name = "%s%d" % (kind, i)
        fields = dict(component)
        s.objects.append(solid(name, (0, -0.25, z0 + size / 2), (size, 0.5, size), s.mat(i),
                               tag="Interactable" if kind == "Vanish" else None,
                               extra=[comp("InstanceColor", instanceColor=[1, 1, 1, 1]),
                                      comp("Obj_DoFade" if kind == "Fade" else "Obj_Fadeable", **fields)]))
        if kind == "Fade":
            s.tweeners.append(name)
        edge = z0 + size
    s.jump(0, 0, edge - JUMP_BACK)
    end = edge + gap
    # A shallow pit: a missed stone costs a climb, not the run.
    s.floor("Pit", 0, pit_top, HALF, end, 4.0, "Mat_CourseDark", thick=0.5)
    s.exit = (0, 0, end)


def sec_fade(s):
    stones(s, "Fade", {"fadeOutTime": 0.6, "fadeOutDelay": 1.0, "fadeInTime": 0.6, "fadeInDelay": 3.0})


def sec_vanish(s):
    stones(s, "Vanish", {"fadeTime": 0.9, "recoveryTime": 2.0})


def sec_switch(s):
    gap, width = 6.0, 3.6
    z0 = HALF + 6
    s.floor("Deck", 0, 0, HALF, z0, width, s.mat(0))
    place = (0, -0.25, z0 + gap / 2)
    stowed = (-(width + 1.0), -0.25, z0 + gap / 2)
    s.objects.append(obj("Bridge", stowed, (0, 0, 0), (1, 1, 1),
                         [box_collider(False, (width, 0.5, gap + 0.1)),
                          comp("TweenAnimation", animationType="LocalMove", endValue=r3(place), duration=1.5,
                               ease="OutQuad", loops=1, autoPlay=False, autoKill=False)],
                         [deco("Boards", (0, 0, 0), (width, 0.5, gap + 0.1), "Mat_CourseWood")],
                         layer=PLATFORM_LAYER))
    s.objects.append(solid("Dock", (stowed[0], -0.75, stowed[2]), (width, 0.5, gap + 0.4), "Mat_CourseDark"))
    lamp_on = deco("LampOn", (1.9, 1.6, z0 - 1.2), (0.4, 0.4, 0.4), "Mat_CourseGreen", kind="Sphere")
    lamp_on["active"] = False
    lamp_off = deco("LampOff", (1.9, 1.6, z0 - 1.2), (0.4, 0.4, 0.4), "Mat_CourseRed", kind="Sphere")
    s.objects += [lamp_on, lamp_off,
                  deco("LampPost", (1.9, 0.7, z0 - 1.2), (0.15, 1.4, 0.15), "Mat_CourseMetal")]
    s.objects.append(obj("PressurePlate", (0, 0.6, z0 - 1.4), (0, 0, 0), (1, 1, 1),
                         [box_collider(True, (2.4, 1.2, 2.0)),
                          comp("Obj_Switch", oneTime=True, anims=[{"path": s.path("Bridge"),
                                                                   "component": "TweenAnimation"}],
                               customVisual=True, onStage=s.path("LampOn"), offStage=s.path("LampOff"))],
                         [deco("Plate", (0, -0.58, 0), (2.4, 0.05, 2.0), "Mat_CourseYellow")],
                         tag="Interactable"))
    far0 = z0 + gap
    s.floor("Far", 0, 0, far0, far0 + 4, width, s.mat(1))
    # A floor button on the far side starts the windmill.
    s.objects.append(solid("Button", (0, -0.5, far0 + 5), (width, 1.0, 2.0), "Mat_CourseOrange",
                           tag="Interactable",
                           extra=[comp("Obj_Switch", anims=[{"path": s.path("Windmill"),
                                                             "component": "TweenAnimation"}])]))
    s.floor("Run", 0, 0, far0 + 6, far0 + 9, width, s.mat(1))
    s.objects.append(obj("Windmill", (-3.5, 3.5, far0 + 5), (0, 0, 0), (1, 1, 1),
                         [comp("TweenAnimation", animationType="LocalRotate", endValue=[0, 0, 360], duration=3,
                               ease="Linear", loops=-1, autoPlay=False, rotateMode="FastBeyond360")],
                         [deco("BladeA", (0, 0, 0), (0.3, 4.0, 0.1), "Mat_CourseWood"),
                          deco("BladeB", (0, 0, 0), (4.0, 0.3, 0.1), "Mat_CourseWood")]))
    s.objects.append(deco("Mast", (-3.5, 1.7, far0 + 5.2), (0.25, 3.6, 0.25), "Mat_CourseMetal"))
    s.note(stowed[0] - width / 2, width / 2, far0 + 9, -1)
    s.hint("WaitBridge", (0, 1.2, z0 - 1.4), (3.6, 2.4, 2.4), waitFor=s.path("Bridge"),
           waitPosition=r3(s.world(place)), waitRadius=0.3)
    s.walk(0, 0, z0 - 1.4)
    s.walk(0, 0, far0 + 7)
    s.exit = (0, 0, far0 + 9)


def sec_colour(s):
    width = 4.0
    z = HALF
    palette = ([1.0, 0.35, 0.55, 1], [0.35, 0.8, 1.0, 1], [1.0, 0.85, 0.3, 1], [0.5, 1.0, 0.55, 1])
    for i in range(4):
        name = "Tile%d" % i
        s.objects.append(solid(name, (0, -0.5, z + 1.5), (width, 1.0, 3.0), "Mat_CoursePad",
                               extra=[comp("InstanceColor", instanceColor=[1, 1, 1, 1]),
                                      comp("Obj_DoColor", to=palette[i], duration=1.2, delay=0.3 * i, loop=-1,
                                           loopType="Yoyo", ease="InOutSine")]))
        s.tweeners.append(name)
        z += 3.0
    s.note(-width / 2, width / 2, z, -1)
    s.alt_shift = 0.7
    s.exit = (0, 0, z)


def sec_grow(s):
    height, scale = 3.2, 2.5
    z0 = HALF + 7
    s.floor("Approach", 0, 0, HALF, z0, 5.0, s.mat(0))
    s.floor("Ledge", 0, height, z0, z0 + 7, 5.0, s.mat(1), thick=height + 1)
    s.hint("Grow", (0, 1.5, HALF + 2.5), (5.0, 3.0, 4.0), scale=scale)
    s.hint("GrowBack", (0, height + 1.5, z0 + 4), (5.0, 3.0, 3.0), scale=1.0)
    if s.course.first("grow", s):
        s.tutorial("TutorialScaleUp", (0, 1.5, HALF + 2.5), (5.0, 3.0, 4.0), "ScaleUp")
    s.walk(0, 0, HALF + 2.5)
    s.jump(0, 0, z0 - 1.8)
    s.walk(0, height, z0 + 4)
    s.exit = (0, height, z0 + 7)


def sec_shrink(s):
    z0, length, inner, clear = HALF + 4, 8.0, 2.6, 1.1
    s.floor("Floor", 0, 0, HALF, z0 + length + 4, 5.0, s.mat(0))
    z_mid = z0 + length / 2
    s.objects.append(solid("Roof", (0, clear + 1.5, z_mid), (5.0, 3.0, length), s.mat(1)))
    for side in (-1, 1):
        s.objects.append(solid("Wall%s" % "LR"[side > 0], (side * (inner / 2 + 0.6), clear / 2, z_mid),
                               (1.2, clear, length), s.mat(2)))
    s.hint("Shrink", (0, 1.5, z0 - 1.6), (5.0, 3.0, 2.8), scale=0.5)
    s.hint("GrowBack", (0, 1.5, z0 + length + 1.8), (5.0, 3.0, 2.6), scale=1.0)
    if s.course.first("shrink", s):
        s.tutorial("TutorialScaleDown", (0, 1.5, z0 - 1.6), (5.0, 3.0, 2.8), "ScaleDown")
    s.walk(0, 0, z0 - 1.6)
    s.walk(0, 0, z0 + length + 1.8)
    s.exit = (0, 0, z0 + length + 4)


def landing_run(motor, rise):
    """How far past its take-off a full-speed jump comes down on a floor `rise` m higher."""
    for x, y, vy in motor.jump(1.0):
        if vy < 0 and y <= rise:
            return x
    raise ValueError("a jump never comes down to %.2f m" % rise)


def room_after(s, gap, rise, least):
    """The depth of a floor after a jump of `gap` and `rise`: at least `least`, and deep enough
    that the character lands well before the next take-off (footprints JUMP_BACK before edges)."""
    return round(max(least, landing_run(s.course.motor, rise) + 0.9 - gap), 2)


def sec_pillars(s):
    """Hops over square pillars that step up and down and sidestep left and right."""
    gap = round(lerp(1.2, 2.6, s.d), 2)
    rise = round(lerp(0.3, 1.2, s.d), 2)
    edge, top, x = HALF, 0.0, 0.0
    for i, (dx, dy) in enumerate(((0.8, rise), (-0.8, -rise / 2), (0.8, rise), (0.0, -rise / 2))):
        s.jump(x, top, edge - JUMP_BACK)
        size = room_after(s, gap, dy, 3.0)
        x, top = dx * min(1.0, s.d + 0.4), top + dy
        s.floor("Pillar%d" % i, x, top, edge + gap, edge + gap + size, 3.0, s.mat(i), thick=top + 6.0)
        edge += gap + size
    s.jump(x, top, edge - JUMP_BACK)
    s.exit = (0, top, edge + gap)


def sec_descent(s):
    """Long jumps down a flight of ledges."""
    gap = round(lerp(1.8, MAX_GAP, s.d), 2)
    drop = 1.0
    depth = room_after(s, gap, -drop, 3.0)
    edge, top = HALF, 0.0
    for i in range(3):
        s.jump(0, top, edge - JUMP_BACK)
        top -= drop
        s.floor("Ledge%d" % i, 0, top, edge + gap, edge + gap + depth, 3.4, s.mat(i))
        edge += gap + depth
    s.jump(0, top, edge - JUMP_BACK)
    s.exit = (0, top, edge + gap)


BUILDERS = {
    "run": sec_run, "gaps": sec_gaps, "steps": sec_steps, "zigzag": sec_zigzag, "ramp": sec_ramp,
    "ladder": sec_ladder, "zipline": sec_zipline, "teleport": sec_teleport, "spring": sec_spring,
    "updraft": sec_updraft, "drop": sec_drop, "slide": sec_slide, "moving": sec_moving,
    "rotating": sec_rotating, "seesaw": sec_seesaw, "rocks": sec_rocks, "floating": sec_floating,
    "breakwall": sec_breakwall, "fade": sec_fade, "vanish": sec_vanish, "switch": sec_switch,
    "colour": sec_colour, "grow": sec_grow, "shrink": sec_shrink, "pillars": sec_pillars, "descent": sec_descent,
}


def build_section(s, kind):
    """Builds one section; "a+b" lays part a, a landing the size of a pad, then part b, each part
    in its own frame with the prefix of its names (P1_, P2_ ...) so that names stay unique."""
    parts = kind.split("+")
    if len(parts) == 1:
        BUILDERS[kind](s)
        return
    for n, part in enumerate(parts):
        if n > 0:
            ex = s.exit
            s.prefix = ""
            s.offset = (0.0, 0.0, 0.0)
            s.floor("Landing%d" % n, ex[0], ex[1], ex[2], ex[2] + PAD, PAD, s.mat(n + 2))
            s.walk(ex[0], ex[1], ex[2] + HALF)
            s.offset = (ex[0], ex[1], ex[2] + HALF)
        s.prefix = "P%d_" % (n + 1)
        first_object, first_step = len(s.objects), len(s.route)
        first_tweener, first_anim = len(s.tweeners), len(s.anims)
        s.exit = (0.0, 0.0, HALF)
        BUILDERS[part](s)
        ox, oy, oz = s.offset
        for o in s.objects[first_object:]:
            o["name"] = s.prefix + o["name"]
            p = o["transform"]["position"]
            o["transform"]["position"] = r3((p[0] + ox, p[1] + oy, p[2] + oz))
        s.route[first_step:] = [((p[0] + ox, p[1] + oy, p[2] + oz), j) for p, j in s.route[first_step:]]
        s.tweeners[first_tweener:] = [s.prefix + t for t in s.tweeners[first_tweener:]]
        s.anims[first_anim:] = [s.prefix + a for a in s.anims[first_anim:]]
        s.exit = (s.exit[0] + ox, s.exit[1] + oy, s.exit[2] + oz)
        s.low = min(s.low, s.exit[1] - 1.0)
    s.prefix = ""
    s.offset = (0.0, 0.0, 0.0)


def kind_known(kind):
    return all(part in BUILDERS for part in kind.split("+"))


def kind_title(kind):
    return "".join(part.capitalize() for part in kind.split("+"))
# Sections whose routes need no jump: the ones a level without jumping may use.
NO_JUMP_KINDS = {"run", "zigzag", "ramp", "ladder", "zipline", "teleport", "spring", "updraft", "drop", "slide",
                 "moving", "breakwall", "switch", "colour", "rocks", "shrink"}


def no_jump_kind(kind):
    return all(part in NO_JUMP_KINDS for part in kind.split("+"))


# Every section of a level with checkpoints has a second route, so runners leaving one checkpoint
# do not all tread the same line: where a section asks for no wider shift, the route keeps this far
# to the right of the main one (every floor a route crosses is at least 2.6 m wide).
SECOND_ROUTE_SHIFT = 0.35


def second_route_shift(s):
    return s.alt_shift or SECOND_ROUTE_SHIFT


def camera_sun_and_ui(camera=(0, 4, -8), z_offset=-6.5):
    """What every level scene ends with: the follow camera, the sun and the level interface."""
    return [
        obj("Main Camera", camera, tag="MainCamera", components=[
            comp("Camera", fieldOfView=60, farClipPlane=500),
            comp("CameraManager", yOffset=1.6, zOffset=z_offset)]),
        obj("Sun", (0, 30, 0), (50, -35, 0), components=[comp("Light", intensity=1.05, shadows=True)]),
        {"template": "LevelUI", "name": "LevelUI"},
    ]


# ---- the course ------------------------------------------------------------------------------

class Course:
    def __init__(self, name, recipe, motor):
        self.name = name
        self.motor = motor
        self.recipe = recipe
        self.game_type = recipe["gameType"]
        self.has_checkpoints = self.game_type not in ("Lava", "ColorBlock")
        self.theme = recipe.get("theme", "meadow")
        self.mats = THEMES[self.theme]
        # Zones: [{"from": section index, "theme": name}...]; a zone runs to the next one's start.
        self.zones = sorted(recipe.get("zones", []), key=lambda z: z["from"])
        for z in self.zones:
            if z["theme"] not in THEMES:
                raise ValueError("%s: unknown zone theme '%s'" % (name, z["theme"]))
        self.sections = []
        self.frames = []  # (position, yaw) of each section's origin
        self.kinds_seen = {}

    def theme_of(self, section):
        theme = self.theme
        for z in self.zones:
            if section.index >= z["from"]:
                theme = z["theme"]
        return theme

    def first(self, kind, section):
        return self.kinds_seen.setdefault(kind, section.index) == section.index

    def to_world(self, section, local):
        pos, yaw = self.frames[section.index]
        v = yaw_apply(yaw, local)
        return [pos[0] + v[0], pos[1] + v[1], pos[2] + v[2]]

    def build(self):
        pos, yaw = [0.0, 0.0, 0.0], 0
        for i, entry in enumerate(self.recipe["sections"]):
            kind = entry["type"]
            if not kind_known(kind):
                raise ValueError("%s: section %d: unknown type '%s'" % (self.name, i, kind))
            if self.game_type == "NoJump" and not no_jump_kind(kind):
                raise ValueError("%s: section %d: '%s' needs a jump" % (self.name, i, kind))
            s = Section(self, i, kind, float(entry.get("difficulty", 0.0)), [])
            palette = THEMES[self.theme_of(s)]
            s.mats = palette[i % len(palette):] + palette[:i % len(palette)]
            self.frames.append((list(pos), yaw))
            build_section(s, kind)
            if self.game_type == "NoJump" and s.needs_jump:
                raise ValueError("%s: section %d: '%s' asks for a jump" % (self.name, i, kind))
            self.sections.append(s)
            ex = s.exit
            turn = {"L": -90, "R": 90}.get(entry.get("turn", ""), 0)
            # The next origin: the centre of the next pad, which may face a new way.
            centre = self.to_world(s, (ex[0], ex[1], ex[2] + HALF))
            pos, yaw = centre, yaw + turn
            if abs(yaw) > 90:
                raise ValueError("%s: section %d turns the course back on itself" % (self.name, i))
        self.goal_frame = (pos, yaw)

    # -- scene ----------------------------------------------------------------------------------

    def section_root(self, s):
        pos, yaw = self.frames[s.index]
        children = [self.pad(s)] + s.objects
        # The dead zone: a wide trigger under the whole section.
        x0, x1, z1 = s.min_x - 3, s.max_x + 3, s.max_z + 1
        children.append(zone("DeadZone", ((x0 + x1) / 2, s.low - 4, (z1 - HALF - 3) / 2),
                             (x1 - x0, 2, z1 + HALF + 3), tag="DeadZone"))
        return obj(s.name, pos, (0, yaw, 0), children=children)

    def pad(self, s):
        mat = "Mat_CoursePad" if self.has_checkpoints or s.index == 0 else s.mat(3)
        return solid("Pad", (0, -0.5, 0), (PAD, 1, PAD), mat)

    def checkpoint(self, s):
        """The checkpoint zone at the pad's centre, its spawn point on the pad's top."""
        routes = ["AIBehavior_%s_%d_%d" % (self.name, s.index, n + 1) for n in range(len(self.routes[s.index]))]
        ring = [deco("Ring%s" % c, (x, 0.06, z), (sx, 0.08, sz), "Mat_CourseCheckpoint")
                for c, x, z, sx, sz in (("N", 0, 2.2, 4.6, 0.3), ("S", 0, -2.2, 4.6, 0.3),
                                        ("E", 2.2, 0, 0.3, 4.6), ("W", -2.2, 0, 0.3, 4.6))]
        ring.append(obj("Label", (0, 3.2, 2.2), components=[
            comp("WorldLabel", text="<b>%d</b>" % s.index, fontSize=2.5, maxDistance=40)]))
        return obj("Checkpoint", (0, 0, 0), (0, 0, 0), (1, 1, 1),
                   [box_collider(True, (PAD - 0.2, 3.0, PAD - 0.2), (0, 1.5, 0)),
                    comp("Checkpoint", aiBehaviors=routes, index=s.index)], ring, tag="Checkpoint")

    def world_route(self, s):
        pts = [([c for c in self.to_world(s, p)], jump) for p, jump in s.route]
        ex = s.exit
        pts.append((self.to_world(s, (ex[0], ex[1], ex[2] + HALF)), False))
        return pts

    def build_routes(self):
        """Routes per checkpoint, in world space: one per section in levels with checkpoints,
        one through the whole course otherwise."""
        self.routes = {}
        if self.has_checkpoints:
            for s in self.sections:
                main = self.world_route(s)
                routes = [main]
                shift = second_route_shift(s)
                if shift:
                    pos, yaw = self.frames[s.index]
                    side = yaw_apply(yaw, (shift, 0, 0))
                    alt = [([p[0] + side[0], p[1], p[2] + side[2]], j) for p, j in main[:-1]] + [main[-1]]
                    routes.append(alt)
                self.routes[s.index] = routes
        else:
            whole = []
            for s in self.sections:
                whole += self.world_route(s)
            whole.append((self.goal_centre(), False))
            self.routes[0] = [whole]

    def goal_centre(self):
        pos, yaw = self.goal_frame
        return [pos[0], pos[1], pos[2]]

    def goal(self):
        pos, yaw = self.goal_frame
        return {"template": "Goal", "name": "Goal", "transform": {"position": r3(pos), "rotation": [0, yaw, 0]}}

    def scene(self):
        self.build_routes()
        far = scenery.dress(self, self.theme_of)
        objects = [self.manager()]
        for s in self.sections:
            root = self.section_root(s)
            if self.has_checkpoints or s.index == 0:
                root["children"].insert(1, self.checkpoint(s))
            if s.dressing:
                root["children"].append(obj("Dressing", children=s.dressing))
            objects.append(root)
        self.add_tutorials(objects)
        objects.append(self.goal())
        objects.append(obj("Backdrop", children=far))
        objects.append(scenery.atmosphere(self, self.theme_of))
        if self.game_type == "Lava":
            objects.append(self.lava_markers())
        objects += [{"template": "NextCheckpointArrow", "name": "NextCheckpointArrow"}] + camera_sun_and_ui()
        return {"objects": objects}

    def add_tutorials(self, objects):
        """Hints early in the first level: move on the start pad, look around on the first
        straight, jump before the first gap."""
        if not self.recipe.get("tutorials"):
            return
        first = objects[1]
        first["children"].append(zone("TutorialMove", (0, 1.5, 0), (4.6, 3, 4.6),
                                      extra=[comp("TutorialTrigger", type="Move")]))
        for s, root in zip(self.sections, objects[1:]):
            if s.kind == "run":
                root["children"].append(zone("TutorialChangeView", (0, 1.5, HALF + 4), (3.5, 3, 5),
                                             extra=[comp("TutorialTrigger", type="ChangeView")]))
                break
        for s, root in zip(self.sections, objects[1:]):
            jumps = [p for p, j in s.route if j]
            if jumps:
                x, y, z = jumps[0]
                root["children"].append(zone("TutorialJump", (x, y + 1.5, z - 0.8), (3.5, 3, 2.5),
                                             extra=[comp("TutorialTrigger", type="Jump")]))
                break

    def manager(self):
        r = self.recipe
        fields = {"gameType": self.game_type, "maxAINumber": r.get("maxAINumber", 2)}
        for key in ("minScale", "maxScale", "lavaDelay", "lavaSpeed", "lavaMaxY"):
            if key in r:
                fields[key] = r[key]
        cps = [s for s in self.sections if self.has_checkpoints or s.index == 0]
        fields["checkpoints"] = [s.name + "/Checkpoint" for s in cps]
        # Switch-driven tweens stay out: a section switched back on would rebuild them at their
        # start, taking away a bridge the player already called.
        owner = (lambda s: s.index) if self.has_checkpoints else (lambda s: 0)
        merged = {}
        for s in self.sections:
            if s.tweeners or s.anims:
                entry = merged.setdefault(owner(s), {"anims": [], "tweeners": []})
                entry["anims"] += [{"path": s.path(a), "component": "TweenAnimation"} for a in s.anims]
                entry["tweeners"] += [s.path(t) for t in s.tweeners]
        fields["tweenAnims"] = [dict(cpIdx=k, **v) for k, v in sorted(merged.items())]
        fields["nextCheckpointArrow"] = "NextCheckpointArrow"
        return obj("GameManager", components=[comp("GameManager", **fields)])

    def lava_markers(self):
        """Height marks on a pole at the start, so the rising lava can be read."""
        pos, yaw = self.frames[0]
        top = int(self.recipe.get("lavaMaxY", 10))
        marks = [deco("Mark%d" % h, (0, h, 0), (0.7, 0.08, 0.7), "Mat_CourseYellow") for h in range(0, top + 1, 2)]
        base = yaw_apply(yaw, (-4.0, 0, 0))
        return obj("LavaGauge", (pos[0] + base[0], 0, pos[2] + base[2]),
                   children=[deco("Pole", (0, top / 2, 0), (0.3, top, 0.3), "Mat_CourseMetal")] + marks)

    def behaviors(self):
        """Route assets, footprints in the owning checkpoint's local space."""
        out = {}
        for cp, routes in self.routes.items():
            pos, yaw = self.frames[cp]
            inv = transpose(rot_matrix((0, yaw, 0)))
            for n, route in enumerate(routes):
                prints = []
                for p, jump in route:
                    local = apply(inv, [p[0] - pos[0], p[1] - pos[1], p[2] - pos[2]])
                    fp = {"pos": r3(local)}
                    if jump:
                        fp["isJump"] = True
                    prints.append(fp)
                out["AIBehavior_%s_%d_%d" % (self.name, cp, n + 1)] = {"$type": "AIBehavior", "footprints": prints}
        return out

    def checkpoint_count(self):
        return len(self.sections) if self.has_checkpoints else 1

    def own_templates(self):
        """Templates that belong to this level alone (none for a course)."""
        return {}

    def pictures(self):
        """Pictures under content/textures/ that this level needs (none for a course)."""
        return {}


# ---- the colour-block level ------------------------------------------------------------------
# A square board of cubes centred on the origin; each cycle's colours come with a symbol apiece,
# drawn in dark ink on the cube tops and on the HUD's swatch, so the board can be played by shape
# alone. Symbols are made of flat discs and bars in a cube's top face ([-0.5, 0.5] on x and z,
# +z away from the start camera), chosen so that no two look alike from any side.

# (name, colour): bright enough everywhere for the ink to read on it.
BLOCK_COLOURS = [
    ("Red", [0.93, 0.26, 0.30, 1]), ("Orange", [1.00, 0.56, 0.16, 1]), ("Yellow", [1.00, 0.88, 0.26, 1]),
    ("Lime", [0.70, 0.92, 0.26, 1]), ("Green", [0.22, 0.74, 0.38, 1]), ("Cyan", [0.32, 0.86, 0.95, 1]),
    ("Blue", [0.36, 0.55, 0.98, 1]), ("Violet", [0.68, 0.50, 0.96, 1]), ("Magenta", [0.96, 0.40, 0.86, 1]),
    ("Tan", [0.82, 0.64, 0.44, 1]),
]


def disc(x, z, d):
    return ("disc", x, z, d, d, 0.0)


def bar(x, z, w, h, angle=0.0):
    return ("bar", x, z, w, h, angle)


def ring_bars(r, count, width):
    chord = 2 * r * math.sin(math.pi / count) + width * 0.6
    return [bar(r * math.sin(2 * math.pi * i / count), r * math.cos(2 * math.pi * i / count), chord, width,
                360.0 * i / count) for i in range(count)]


def triangle_bars(r, width):
    side = r * math.sqrt(3) + width
    out = []
    for i in range(3):
        a = 2 * math.pi * i / 3 + math.pi  # the sides face down, then up-left and up-right
        out.append(bar(r / 2 * math.sin(a), r / 2 * math.cos(a), side, width, math.degrees(a)))
    return out


# One symbol per colour, in BLOCK_COLOURS order.
SYMBOLS = [
    ("Dot", [disc(0, 0, 0.5)]),
    ("TwoDots", [disc(-0.17, 0, 0.26), disc(0.17, 0, 0.26)]),
    ("ThreeDots", [disc(0, 0.17, 0.24), disc(-0.16, -0.11, 0.24), disc(0.16, -0.11, 0.24)]),
    ("FourDots", [disc(x, z, 0.21) for x in (-0.15, 0.15) for z in (-0.15, 0.15)]),
    ("Bar", [bar(0, 0, 0.62, 0.16)]),
    ("TwoBars", [bar(0, 0.12, 0.62, 0.13), bar(0, -0.12, 0.62, 0.13)]),
    ("Plus", [bar(0, 0, 0.62, 0.15), bar(0, 0, 0.15, 0.62)]),
    ("Tee", [bar(0, 0.2, 0.62, 0.15), bar(0, -0.06, 0.15, 0.46)]),
    ("Ring", ring_bars(0.22, 10, 0.08)),
    ("Triangle", triangle_bars(0.27, 0.08)),
]
INK = [0.106, 0.114, 0.169, 1]


def symbol_templates():
    """ColorSymbol0..9: the symbols as decals, children of a cube (a unit cube scaled to its size)."""
    t = {}
    for i, (name, parts) in enumerate(SYMBOLS):
        children = []
        for k, (kind, x, z, w, h, angle) in enumerate(parts):
            mesh = "Cylinder" if kind == "disc" else "Box"
            # The cylinder is 2 tall: half the height gives the bar's thickness.
            thick = 0.01 if kind == "disc" else 0.02
            children.append(obj("%s%d" % (name, k), (x, 0.0, z), (0, angle, 0), (w, thick, h), [
                comp("MeshRenderer", meshKind=mesh, material="Mat_SymbolInk", castShadows=False),
                comp("InstanceColor", instanceColor=INK)]))
        t["ColorSymbol%d" % i] = obj("ColorSymbol%d" % i, (0, 0.515, 0), children=children)
    return t


def symbol_picture(parts, size=96, samples=2):
    """The symbol in white on clear, `size` pixels square, `samples`^2 samples a pixel (RGBA rows)."""
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            hit = 0
            for sy in range(samples):
                for sx in range(samples):
                    # x to the right, z up the picture; a little margin round the cube's face.
                    u = ((px + (sx + 0.5) / samples) / size - 0.5) * 0.8
                    v = (0.5 - (py + (sy + 0.5) / samples) / size) * 0.8
                    for kind, x, z, w, h, angle in parts:
                        du, dv = u - x, v - z
                        if kind == "disc":
                            inside = du * du + dv * dv <= (w / 2) ** 2
                        else:
                            a = math.radians(angle)
                            # The engine turns a positive yaw clockwise seen from above.
                            lu = du * math.cos(a) - dv * math.sin(a)
                            lv = du * math.sin(a) + dv * math.cos(a)
                            inside = abs(lu) <= w / 2 and abs(lv) <= h / 2
                        if inside:
                            hit += 1
                            break
            alpha = round(255 * hit / (samples * samples))
            row += bytes((255, 255, 255, alpha))
        rows.append(bytes(row))
    return png(size, size, rows)


def png(width, height, rows):
    import struct
    import zlib

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + r for r in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def symbol_pictures():
    return {"symbols/Symbol%d.png" % i: symbol_picture(parts) for i, (name, parts) in enumerate(SYMBOLS)}


class ColorBlockCourse:
    """A colour-block level from its recipe: {"gameType": "ColorBlock", "side", "cube", "fadeTime",
    "maxAINumber", "theme"}."""

    def __init__(self, name, recipe):
        self.name = name
        self.recipe = recipe
        self.side = int(recipe.get("side", 10))
        self.cube = float(recipe.get("cube", 2.0))
        self.mats = THEMES[recipe.get("theme", "party")]

    def build(self):
        if self.side < 2 or self.side % 2:
            raise ValueError("%s: the board's side must be even and at least 2" % self.name)
        if len(BLOCK_COLOURS) != len(SYMBOLS):
            raise ValueError("every colour needs its symbol")

    def cube_path(self, i, j):
        return "ColorBlockLevel/Board/Cube_%d_%d" % (i, j)

    def board(self):
        cubes = []
        for i in range(self.side):
            for j in range(self.side):
                x = (i - (self.side - 1) / 2) * self.cube
                z = (j - (self.side - 1) / 2) * self.cube
                cubes.append(obj("Cube_%d_%d" % (i, j), (x, -0.5, z), scale=(self.cube, 1, self.cube), components=[
                    comp("MeshRenderer", meshKind="Box", material="Mat_BlockCube"), box_collider(),
                    # One grout-lined tile per cube, so every cube reads as its own.
                    comp("InstanceColor", instanceColor=[1, 1, 1, 1], ScaleTile=round(0.02 / self.cube, 4))]))
        refs = [{"path": self.cube_path(i, j), "component": "InstanceColor"}
                for i in range(self.side) for j in range(self.side)]
        level = comp("ColorBlockLevel", fadeTime=int(self.recipe.get("fadeTime", 10)), size=self.side,
                     baseCube=refs[0], colors=[c for _, c in BLOCK_COLOURS], cubes=refs,
                     symbols=["ColorSymbol%d" % i for i in range(len(SYMBOLS))],
                     symbolSprites=["symbols/Symbol%d" % i for i in range(len(SYMBOLS))])
        return obj("ColorBlockLevel", components=[level], children=[obj("Board", children=cubes)])

    def arena(self):
        """Around the board: a rim to look at, corner towers, a dead zone far below."""
        half = self.side * self.cube / 2
        out = []
        rim = half + 3.5
        for k, (x, z, sx, sz) in enumerate(((0, rim, 2 * rim + 3, 3), (0, -rim, 2 * rim + 3, 3),
                                            (rim, 0, 3, 2 * rim - 3), (-rim, 0, 3, 2 * rim - 3))):
            # Plain stone: nothing round the board may look like one of its colours.
            out.append(deco("Rim%d" % k, (x, -1.5, z), (sx, 3, sz), "Mat_CourseStone"))
        for k, (x, z) in enumerate(((rim, rim), (-rim, rim), (rim, -rim), (-rim, -rim))):
            out.append(deco("Tower%d" % k, (x, 1.5, z), (1.6, 9, 1.6), "Mat_CourseMetal", kind="Cylinder"))
            out.append(deco("Lamp%d" % k, (x, 10.8, z), (1.4, 1.4, 1.4), "Mat_CourseGoal", kind="Sphere"))
        out.append(zone("DeadZone", (0, -14, 0), (4 * rim, 2, 4 * rim), tag="DeadZone"))
        return obj("Arena", children=out)

    def checkpoint(self):
        # The board's centre: the player starts here, the runners at start points from here.
        return obj("Checkpoint", (0, 0, 0), components=[box_collider(True, (1.0, 3.0, 1.0), (0, 1.5, 0)),
                                                         comp("Checkpoint", aiBehaviors=[], index=0)],
                   tag="Checkpoint")

    def scene(self):
        fields = {"gameType": "ColorBlock", "maxAINumber": self.recipe.get("maxAINumber", 6),
                  "colorBlockLevel": {"path": "ColorBlockLevel", "component": "ColorBlockLevel"}, "checkpoints": []}
        objects = [obj("GameManager", components=[comp("GameManager", **fields)]), self.board(), self.checkpoint(),
                   self.arena(), self.backdrop(),
                   scenery.atmosphere_of([scenery.THEMES[self.recipe.get("theme", "party")]["look"]])]
        # The camera a little higher and further back: the board is seen from above.
        objects += camera_sun_and_ui((0, 5, -9), -7.5)
        return {"objects": objects}

    def backdrop(self):
        half = self.side * self.cube / 2 + 8
        far = scenery.far_scenery(self.name, self.recipe.get("theme", "party"), (-half, half, -half, half, 0, 0), -30, 0)
        return obj("Backdrop", children=[far])

    def behaviors(self):
        return {}

    def checkpoint_count(self):
        return 1

    def own_templates(self):
        return symbol_templates()

    def pictures(self):
        return symbol_pictures()


# ---- the random stage ------------------------------------------------------------------------
# A pool of stage templates, each a checkpoint pad and one section facing +z with its "Target"
# at the next pad's centre; the level lays a few of them end to end when it starts. A stage's
# routes end at its target, in the local space of its checkpoint (the stage's origin).

class RandomStageCourse(Course):
    """{"gameType": "RandomStage", "stageMaxNumber", "stages": [{"type", "difficulty"}...], ...}"""

    def build(self):
        for i, entry in enumerate(self.recipe["stages"]):
            kind = entry["type"]
            if kind not in BUILDERS or kind in STAGE_UNSUITED:
                raise ValueError("%s: stage %d: '%s' cannot be a stage" % (self.name, i, kind))
            mats = self.mats[i % len(self.mats):] + self.mats[:i % len(self.mats)]
            s = Section(self, i, kind, float(entry.get("difficulty", 0.0)), mats)
            s.name = self.stage_name(s)
            self.frames.append(([0.0, 0.0, 0.0], 0))  # every stage in its own frame
            BUILDERS[kind](s)
            self.sections.append(s)
        if int(self.recipe.get("stageMaxNumber", 5)) > len(self.sections):
            raise ValueError("%s: fewer stages than stageMaxNumber" % self.name)
        self.goal_frame = ([0.0, 0.0, 0.0], 0)

    def stage_name(self, s):
        return "%s_%02d_%s" % (self.name, s.index, s.kind.capitalize())

    def own_templates(self):
        self.build_routes()
        t = {}
        for s in self.sections:
            root = self.section_root(s)
            under = scenery.under_only(self, s, self.theme, -12.0)
            if under:
                root["children"].append(obj("Dressing", children=under))
            root["children"].insert(1, self.checkpoint(s))
            ex = s.exit
            root["children"].append(obj("Target", (ex[0], ex[1], ex[2] + HALF)))
            root.pop("transform")
            t[s.name] = root
        return t

    def scene(self):
        self.build_routes()
        fields = {"gameType": "RandomStage", "maxAINumber": self.recipe.get("maxAINumber", 2),
                  "randomStageLevel": {"path": "RandomStageLevel", "component": "RandomStageLevel"},
                  "checkpoints": [], "nextCheckpointArrow": "NextCheckpointArrow"}
        stages = comp("RandomStageLevel", stages=[s.name for s in self.sections],
                      stageMaxNumber=int(self.recipe.get("stageMaxNumber", 5)))
        objects = [obj("GameManager", components=[comp("GameManager", **fields)]),
                   obj("RandomStageLevel", components=[stages]), self.stage_backdrop(),
                   scenery.atmosphere_of([scenery.THEMES[self.theme]["look"]]),
                   {"template": "NextCheckpointArrow", "name": "NextCheckpointArrow"}] + camera_sun_and_ui()
        return {"objects": objects}

    def stage_backdrop(self):
        """Scenery for any draw: the stages run along +z from the origin for up to their summed length."""
        longest = sum(sorted((s.exit[2] + HALF for s in self.sections), reverse=True)
                      [:int(self.recipe.get("stageMaxNumber", 5))])
        floor_y = -20 + min(0.0, sum(min(0.0, s.exit[1]) for s in self.sections))
        far = scenery.far_scenery(self.name, self.theme, (-12, 12, -HALF, longest, 0, 0), floor_y, 0)
        return obj("Backdrop", children=[far])

    def checkpoint_count(self):
        return int(self.recipe.get("stageMaxNumber", 5))


# Sections that cannot be laid at run time: obstacles that move only while the level driver
# switches their section on (a laid stage belongs to no section), hint zones that wait for a part
# to reach a place given in world space, and sizes the random stage does not offer.
STAGE_UNSUITED = {"rocks", "fade", "colour", "moving", "switch", "grow", "shrink"}


def make_course(name, recipe, motor):
    kind = recipe.get("gameType")
    if kind == "ColorBlock":
        return ColorBlockCourse(name, recipe)
    if kind == "RandomStage":
        return RandomStageCourse(name, recipe, motor)
    return Course(name, recipe, motor)


# ---- templates ---------------------------------------------------------------------------------

def finish_arch():
    """The finish line on the goal's near edge, read from far off: tall striped posts with balloons,
    a chequered banner with the word on it, and sparkles over it. The player runs under it onto the
    goal."""
    z, top, half = -2.4, 7.0, 3.2
    parts = []
    for side, x in (("L", -half), ("R", half)):
        parts.append(solid("Post" + side, (x, top / 2, z), (0.6, top, 0.6), "Mat_CourseGoal"))
        for k in range(3):  # bands round the post
            parts.append(deco("Band%s%d" % (side, k), (x, 1.2 + 2.0 * k, z), (0.66, 0.5, 0.66), "Mat_CourseRed"))
        for k, (dx, dy, mat) in enumerate(((0, 0.9, "Mat_CourseRed"), (-0.45, 0.55, "Mat_CourseBlue"),
                                           (0.45, 0.6, "Mat_CourseGreen"))):
            parts.append(deco("Balloon%s%d" % (side, k), (x + dx, top + dy, z), (0.8, 0.95, 0.8), mat,
                              kind="Sphere"))
    cells, rows, cell = 10, 2, (2 * half - 0.6) / 10
    for row in range(rows):
        for col in range(cells):
            x = -half + 0.3 + cell * (col + 0.5)
            mat = "Mat_CourseDark" if (row + col) % 2 else "Mat_CoursePad"
            parts.append(deco("Check%d_%d" % (row, col), (x, top - 0.45 - cell * row, z), (cell, cell, 0.25), mat))
    parts.append(deco("Banner", (0, top - 1.9, z), (2 * half - 0.6, 1.3, 0.2), "Mat_CourseRed"))
    parts.append(obj("Label", (0, top - 1.9, z - 0.4), components=[
        comp("WorldLabel", text="<b>FINISH</b>", fontSize=7, maxDistance=120, minPixelSize=0)]))
    parts.append(obj("Sparkle", (0, top + 0.5, z), components=[
        comp("ParticleEffect", preset="WinFirework", playOnAwake=True, loop=True, sizeScale=0.6)]))
    return parts


def templates(motor):
    t = {}
    t.update(runner_templates(motor))
    # The goal is the floor itself: the motor reports the goal when it touches it.
    t["Goal"] = obj("Goal", tag="Goal", components=[box_collider(False, (6, 1, 6), (0, -0.5, 0))],
                    children=[deco("Face", (0, -0.5, 0), (6, 1, 6), "Mat_CourseGoal")] + finish_arch())
    t["RisingLava"] = obj("RisingLava", (0, -3, 0), tag="DeadZone", components=[box_collider(True, (600, 2, 600),
                                                                                            (0, -1, 0))],
                          children=[deco("Surface", (0, -1, 0), (600, 2, 600), "Mat_CourseLava")])
    t["CheckpointFirework"] = obj("CheckpointFirework", (0, 2.5, 0), components=[
        comp("ParticleEffect", preset="CheckpointFirework", playOnAwake=False)])
    t["WinFirework"] = obj("WinFirework", (0, 3, 0), components=[
        comp("ParticleEffect", preset="WinFirework", playOnAwake=False)])
    for name, kind, mat in (("CharItem", "Character", "Mat_CourseYellow"), ("PetItem", "Pet", "Mat_CoursePink"),
                            ("WingItem", "Backpack", "Mat_CourseGlass")):
        t[name] = obj(name, (1.2, 0, 1.2), components=[
            comp("SphereCollider", radius=1.0, center=[0, 1.0, 0], isTrigger=True),
            comp("Item", modelContainer=name + "/Spin/Model", type=kind)],
            children=[deco("Base", (0, 0.05, 0), (1.6, 0.05, 1.6), mat, kind="Cylinder"),
                      obj("Spin", (0, 0.2, 0), components=[
                          comp("TweenAnimation", animationType="LocalRotate", endValue=[0, 360, 0], duration=4,
                               ease="Linear", loops=-1, rotateMode="FastBeyond360")],
                          children=[obj("Model", (0, 0, 0), scale=(0.8, 0.8, 0.8))])])
    t["NextCheckpointArrow"] = obj("NextCheckpointArrow", active=False, children=[
        obj("Bob", (0, 4.0, 0), components=[
            comp("TweenAnimation", animationType="LocalMove", endValue=[0, 4.8, 0], duration=0.8, ease="InOutSine",
                 loops=-1, loopType="Yoyo")],
            children=[deco("Head", (0, 0, 0), (1.2, 1.0, 1.2), "Mat_CourseCheckpoint", kind="Wedge", rot=(-90, 0, 0)),
                      deco("Shaft", (0, 0.9, 0), (0.45, 1.0, 0.45), "Mat_CourseCheckpoint")])])
    t["Course_BreakPiece"] = obj("Course_BreakPiece", components=[
        renderer("Mat_CourseWood"),
        comp("TweenAnimation", animationType="Scale", endValue=[0, 0, 0], duration=0.8, delay=0.2, ease="InBack")])
    return t


# The runners: the player's capsule and motor, a step slower than the player so that a good run
# can beat them. Footprint runners keep the player's jump (the routes are measured with it); the
# colour-block runners hop lower, as they only jump to get unstuck.
RUNNERS = {
    "FollowStepAI": ("FollowStepAIController", {"moveSpeed": 6.5, "jumpHeight": 2}),
    "ColorBlockAI": ("ColorBlockAIController", {"moveSpeed": 5.5, "jumpHeight": 1.6}),
}


def runner_templates(motor):
    """The runners are the player's character (content/templates/Player.json, hand-written: the one
    home of the tuning) with their own controller and their own speed and jump."""
    player = motor.template
    t = {}
    for name, (controller, tuning) in RUNNERS.items():
        runner = json.loads(json.dumps(player))
        runner["name"] = name
        for c in runner["components"]:
            if c["type"] == "PlayerController":
                c["type"] = controller
                c.pop("fields", None)
            elif c["type"] == "CharacterMotor":
                c.setdefault("fields", {}).update(tuning)
        t[name] = runner
    return t


# ---- writing -------------------------------------------------------------------------------------

def dump(path, data):
    text = json.dumps(data, indent=1, sort_keys=False) + "\n"
    with open(path, "w") as f:
        f.write(text)


def load_recipe(name):
    with open(os.path.join(RECIPES, name + ".json")) as f:
        return json.load(f)


def build_courses(motor=None):
    # The player's tuning shapes some sections (the spring's ledge lies where its flight lands).
    motor = motor or Motor(os.path.join(ROOT, "content"))
    courses = []
    for name in LEVELS:
        course = make_course(name, load_recipe(name), motor)
        course.build()
        courses.append(course)
    return courses


def level_list():
    """RefData's level list, in play order, with each level's checkpoint count (make_lists.py puts
    it into content/assets/RefData.json, and the levels into the build list)."""
    return [{"sceneName": c.name, "checkpointNumber": c.checkpoint_count()} for c in build_courses()]


def generate(out):
    for sub in ("scenes", "assets", "templates"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    motor = Motor(os.path.join(ROOT, "content"))
    for course in build_courses(motor):
        dump(os.path.join(out, "scenes", course.name + ".json"), course.scene())
        for asset, data in course.behaviors().items():
            dump(os.path.join(out, "assets", asset + ".json"), data)
        for template, data in course.own_templates().items():
            dump(os.path.join(out, "templates", template + ".json"), data)
        for picture, data in course.pictures().items():
            path = os.path.join(out, "textures", picture)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    dump(os.path.join(out, "assets", "DefaultAIBehavior.json"),
         {"$type": "AIBehavior", "footprints": [{"pos": [0, 0, 3]}, {"pos": [0, 0, 6]}]})
    for name in MATERIALS:
        dump(os.path.join(out, "assets", name + ".json"), scenery.material(name))
    for name, data in templates(motor).items():
        dump(os.path.join(out, "templates", name + ".json"), data)


# ---- checking the routes against the geometry ------------------------------------------------

class Box:
    def __init__(self, centre, rot, half):
        self.c, self.m, self.h = centre, rot, half
        self.mt = transpose(rot)
        # The box's reach on x and z, to pass over boxes far from a jump at once.
        self.rx = sum(abs(rot[0][k]) * half[k] for k in range(3))
        self.rz = sum(abs(rot[2][k]) * half[k] for k in range(3))

    def near(self, x0, x1, z0, z1):
        return (self.c[0] + self.rx >= x0 and self.c[0] - self.rx <= x1 and self.c[2] + self.rz >= z0
                and self.c[2] - self.rz <= z1)

    def top_below(self, x, z, y_from):
        """The highest point of the box straight below (x, y_from, z), or None."""
        o = apply(self.mt, [x - self.c[0], y_from - self.c[1], z - self.c[2]])
        d = apply(self.mt, [0, -1, 0])
        t0, t1 = -1e9, 1e9
        for i in range(3):
            if abs(d[i]) < 1e-9:
                if abs(o[i]) > self.h[i]:
                    return None
                continue
            a, b = (-self.h[i] - o[i]) / d[i], (self.h[i] - o[i]) / d[i]
            t0, t1 = max(t0, min(a, b)), min(t1, max(a, b))
        if t0 > t1 or t0 < 0:
            return None  # missed, or starting inside the box: its top is higher still
        return y_from - t0


def collect(objects, ground_mask, parent=((0, 0, 0), [[1, 0, 0], [0, 1, 0], [0, 0, 1]], (1, 1, 1)), boxes=None,
            hints=None):
    """World boxes of the solid colliders on the layers of `ground_mask`, and the scale hints
    (as boxes)."""
    boxes = [] if boxes is None else boxes
    hints = [] if hints is None else hints
    ppos, prot, pscale = parent
    for o in objects:
        tr = o.get("transform", {})
        lp = tr.get("position", [0, 0, 0])
        ls = tr.get("scale", [1, 1, 1])
        scaled = [lp[i] * pscale[i] for i in range(3)]
        wp = [ppos[i] + apply(prot, scaled)[i] for i in range(3)]
        wr = matmul(prot, rot_matrix(tr.get("rotation", [0, 0, 0])))
        ws = [pscale[i] * ls[i] for i in range(3)]
        comps = {c["type"]: c.get("fields", {}) for c in o.get("components", [])}
        layer = o.get("layer", 0)
        if "BoxCollider" in comps and (ground_mask >> layer) & 1:
            bc = comps["BoxCollider"]
            size = bc.get("size", [1, 1, 1])
            centre = bc.get("center", [0, 0, 0])
            wc = [wp[i] + apply(wr, [centre[k] * ws[k] for k in range(3)])[i] for i in range(3)]
            half = [abs(size[i] * ws[i]) / 2 for i in range(3)]
            if bc.get("isTrigger"):
                if "AutopilotHint" in comps and comps["AutopilotHint"].get("scale"):
                    hints.append((Box(wc, wr, half), comps["AutopilotHint"]["scale"]))
            else:
                boxes.append(Box(wc, wr, half))
        collect(o.get("children", []), ground_mask, (wp, wr, ws), boxes, hints)
    return boxes, hints


def support(boxes, x, z, y, tolerance=0.35):
    """The floor under (x, z) near height y (within tolerance above or below), or None."""
    best = None
    for b in boxes:
        top = b.top_below(x, z, y + tolerance)
        if top is not None and top >= y - tolerance and (best is None or top > best):
            best = top
    return best


def floor_between(boxes, x, z, lo, hi):
    """The highest floor top under (x, z) between heights lo and hi, or None."""
    best = None
    for b in boxes:
        top = b.top_below(x, z, hi)
        if top is not None and top >= lo and (best is None or top > best):
            best = top
    return best


def measure_jump(boxes, a, b, scale):
    """The jump from footprint a to footprint b: (take-off before the edge, gap, rise), None for a
    hop on one floor, or a text saying why it cannot be measured."""
    ax, ay, az = a
    bx, by, bz = b
    dx, dz = bx - ax, bz - az
    dist = math.hypot(dx, dz)
    if dist < 1e-6:
        return "a jump with nowhere to go"
    ux, uz = dx / dist, dz / dist
    boxes = [b for b in boxes if b.near(min(ax, bx) - 1, max(ax, bx) + 1, min(az, bz) - 1, max(az, bz) + 1)]
    start = support(boxes, ax, az, ay)
    if start is None:
        return "no floor under the take-off"
    step, s = 0.05, 0.0
    while s <= dist and support(boxes, ax + ux * s, az + uz * s, start, 0.05) is not None:
        s += step
    takeoff = s
    if takeoff > dist:
        return None  # no edge between them: a hop on one floor
    gap = 0.0
    reach = MAX_RISE * max(scale, 1) + 0.1
    # The far floor: anywhere from a little below the landing (a jump down) to the highest step up.
    lowest = min(start, by) - 0.3
    while s <= dist and floor_between(boxes, ax + ux * s, az + uz * s, lowest, start + reach) is None:
        s += step
        gap += step
    return takeoff, gap, by - start


def check_jump(boxes, motor, a, b, scale):
    """Problems with the jump from footprint a to footprint b, at the given size: against the
    courses' rules, and against what the player's jump can do."""
    measured = measure_jump(boxes, a, b, scale)
    if measured is None:
        return []
    if isinstance(measured, str):
        return [measured]
    takeoff, gap, rise = measured
    problems = []
    lo, hi = TAKEOFF_MIN * min(scale, 1), TAKEOFF_MAX * max(scale, 1) + 0.05
    if not lo - 0.05 <= takeoff <= hi:
        problems.append("take-off %.2f m before the edge (want %.1f-%.1f)" % (takeoff, lo, hi))
    if gap > MAX_GAP + 0.06:
        problems.append("gap %.2f m (at most %.1f)" % (gap, MAX_GAP))
    if rise > MAX_RISE * max(scale, 1) + 0.01:
        problems.append("step up %.2f m (at most %.1f)" % (rise, MAX_RISE * max(scale, 1)))
    beyond = motor.reach_problem(takeoff, gap, rise, scale)
    if beyond:
        problems.append(beyond)
    return problems


def jump_slack(motor, takeoff, gap, rise, scale):
    """How much longer and how much higher the jump could be before the player's jump fails it
    (m, to the nearest 2 cm; 0 when it already fails)."""
    def extra(grow):
        lo, hi = 0.0, 6.0
        if motor.reach_problem(*grow(0.0)):
            return 0.0
        while hi - lo > 0.02:
            mid = (lo + hi) / 2
            if motor.reach_problem(*grow(mid)):
                hi = mid
            else:
                lo = mid
        return lo
    farther = extra(lambda e: (takeoff, gap + e, rise, scale))
    higher = extra(lambda e: (takeoff, gap, rise + e, scale))
    return farther, higher


def scale_at(hints, p):
    """The size a hint zone around p asks for, or None outside every such zone."""
    for box, scale in hints:
        o = apply(box.mt, [p[i] - box.c[i] for i in range(3)])
        if all(abs(o[i]) <= box.h[i] + 1e-6 for i in range(3)):
            return scale
    return None


# Levels whose jumps must grow harder along the course: each quarter's sections leave the player
# less slack on average than the quarter before.
RISING_LEVELS = {"CourseWorld"}


def check(folder, report=None):
    """The route problems of every level RefData lists; `report` (a list) gets a line per
    section with the slack its hardest jump leaves, and the quarters' averages."""
    problems = []
    with open(os.path.join(folder, "assets", "RefData.json")) as f:
        ref = json.load(f)
    levels = [lv["sceneName"] for lv in ref["levels"]]
    if ref.get("playerTemplate") != PLAYER_TEMPLATE:
        return ["RefData spawns the player from '%s', but the courses are measured against templates/%s.json"
                % (ref.get("playerTemplate"), PLAYER_TEMPLATE)]
    motor = Motor(folder)
    for name in levels:
        with open(os.path.join(folder, "scenes", name + ".json")) as f:
            scene = json.load(f)
        boxes, hints = collect(expand_templates(folder, scene["objects"]), motor.ground_mask)
        cps = []
        for root in scene["objects"]:
            for child in root.get("children", []):
                for c in child.get("components", []):
                    if c["type"] == "Checkpoint":
                        cps.append((root, c["fields"]))
        slacks = []  # (section, slack or None, what the hardest jump asks)
        for root, fields in cps:
            pos = root["transform"]["position"]
            rot = rot_matrix(root["transform"]["rotation"])
            hardest = None
            for n, route in enumerate(fields["aiBehaviors"]):
                with open(os.path.join(folder, "assets", route + ".json")) as f:
                    prints = json.load(f)["footprints"]
                world = [([pos[i] + apply(rot, fp["pos"])[i] for i in range(3)], fp.get("isJump", False))
                         for fp in prints]
                scale = 1.0  # every route starts at a respawn, at full size
                for i, (p, jump) in enumerate(world):
                    hinted = scale_at(hints, p)
                    scale = scale if hinted is None else hinted
                    if not jump:
                        continue
                    if i + 1 >= len(world):
                        problems.append("%s: footprint %d jumps into nothing" % (route, i))
                        continue
                    for problem in check_jump(boxes, motor, p, world[i + 1][0], scale):
                        problems.append("%s: footprint %d: %s" % (route, i, problem))
                    measured = measure_jump(boxes, p, world[i + 1][0], scale)
                    if n == 0 and isinstance(measured, tuple):
                        farther, higher = jump_slack(motor, *measured, scale)
                        slack = min(farther, higher)
                        if hardest is None or slack < hardest[0]:
                            hardest = (slack, measured, farther, higher)
            slacks.append((root["name"], hardest))
        if report is not None:
            problems += report_slack(name, slacks, report)
        problems += check_stage_routes(folder, scene, motor)
    return problems


def report_slack(level, slacks, report):
    """Lines for the report, and the problem when a rising level's quarters do not tighten."""
    measured = []
    for section, hardest in slacks:
        if hardest is None:
            report.append("%s %s: no jump" % (level, section))
            continue
        slack, (takeoff, gap, rise), farther, higher = hardest
        measured.append(slack)
        report.append("%s %s: slack %.2f m; hardest jump %.2f m across, %+.2f m up, with %.2f m to spare farther "
                      "and %.2f m higher" % (level, section, slack, gap, rise, farther, higher))
    if level not in RISING_LEVELS or len(slacks) < 8:
        return []
    quarter = len(slacks) / 4.0
    means = []
    for q in range(4):
        part = [h[0] for _, h in slacks[int(q * quarter):int((q + 1) * quarter)] if h is not None]
        means.append(sum(part) / len(part) if part else None)
    report.append("%s: mean slack by quarter %s" % (level, ", ".join("%.2f m" % m if m is not None else "-"
                                                                       for m in means)))
    for q in range(1, 4):
        if means[q] is None or means[q - 1] is None or not means[q] < means[q - 1]:
            return ["%s: the jumps do not grow harder along the course (mean slack by quarter %s)"
                    % (level, ", ".join("%.2f" % m if m is not None else "-" for m in means))]
    return []


def expand_templates(folder, objects):
    """The scene's top-level objects with each template reference replaced by the template, placed
    where the reference says (the goal's floor is a template's)."""
    out = []
    for o in objects:
        if "template" not in o:
            out.append(o)
            continue
        with open(os.path.join(folder, "templates", o["template"] + ".json")) as f:
            t = json.load(f)
        t["transform"] = dict(t.get("transform", {}), **o.get("transform", {}))
        out.append(t)
    return out


def check_stage_routes(folder, scene, motor):
    """The routes of the stage templates a random stage lays, each stage at the origin."""
    problems = []
    for root in scene["objects"]:
        for c in root.get("components", []):
            if c["type"] != "RandomStageLevel":
                continue
            for name in c["fields"].get("stages", []):
                with open(os.path.join(folder, "templates", name + ".json")) as f:
                    stage = json.load(f)
                boxes, hints = collect([stage], motor.ground_mask)
                # Whatever is laid next (a stage's pad, or the goal) begins at the target.
                for child in stage.get("children", []):
                    if child["name"] == "Target":
                        t = child["transform"]["position"]
                        boxes.append(Box([t[0], t[1] - 0.5, t[2]], rot_matrix((0, 0, 0)), [HALF, 0.5, HALF]))
                for child in stage.get("children", []):
                    for cc in child.get("components", []):
                        if cc["type"] != "Checkpoint":
                            continue
                        for route in cc["fields"]["aiBehaviors"]:
                            with open(os.path.join(folder, "assets", route + ".json")) as f:
                                prints = json.load(f)["footprints"]
                            world = [(fp["pos"], fp.get("isJump", False)) for fp in prints]
                            for i, (p, jump) in enumerate(world):
                                if not jump:
                                    continue
                                if i + 1 >= len(world):
                                    problems.append("%s: footprint %d jumps into nothing" % (route, i))
                                    continue
                                for problem in check_jump(boxes, motor, p, world[i + 1][0], 1.0):
                                    problems.append("%s: footprint %d: %s" % (route, i, problem))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(ROOT, "content"))
    parser.add_argument("--check", metavar="DIR")
    args = parser.parse_args()
    try:
        return run(args)
    except MotorError as e:
        print("make_courses.py: %s" % e, file=sys.stderr)
        return 1


def run(args):
    if args.check:
        report = []
        problems = check(args.check, report)
        for line in report:
            print(line)
        for p in problems:
            print(p, file=sys.stderr)
        if problems:
            print("%d route problem(s)" % len(problems), file=sys.stderr)
            return 1
        print("routes OK: %s" % args.check)
        return 0
    generate(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Fails when a source file includes across a line the architecture forbids.

Every folder of engine/ and game/ is an area; AREAS below lists, for each, the areas it may
include directly (what its CMake library links). An area may also include everything those
areas may include, so the table only names the next step down. A quoted include of another
area that is not below is reported with the rule it breaks, as is a third-party header outside
the places allowed to use it.

    tools/layering/check_includes.py [--root DIR]      exit 0 clean, 1 on a violation

tests/, tools/ and bench/ may include anything: they drive the layers from outside.
"""
import argparse
import pathlib
import re
import sys

# Folders built into one library count as one area.
SAME_LIBRARY = {"engine/seq": "engine/core", "engine/math": "engine/core"}

# area -> the areas directly below it. Keep in step with engine/ and game/ CMakeLists.txt.
AREAS = {
    # The engine: one facility per folder.
    "engine/core": [],
    "engine/assets": ["engine/core"],
    "engine/tween": ["engine/assets"],
    "engine/anim": ["engine/assets"],
    "engine/physics": ["engine/assets"],
    "engine/nav": ["engine/physics"],
    "engine/input": ["engine/core"],
    "engine/render": ["engine/assets", "engine/input", "engine/anim"],
    "engine/ui": ["engine/render", "engine/input", "engine/assets"],
    "engine/audio": ["engine/assets"],
    "engine/console": ["engine/render"],
    "engine/net": ["engine/core"],
    "engine/automation": ["engine/input", "engine/ui", "engine/render"],
    "engine/app": ["engine/tween", "engine/anim", "engine/physics", "engine/nav", "engine/render",
                   "engine/input", "engine/ui", "engine/audio", "engine/console", "engine/net",
                   "engine/automation"],
    # The game's libraries: the engine only.
    "game/lib/core": ["engine/tween", "engine/anim"],
    "game/lib/sheets": ["engine/core"],
    "game/lib/store": ["engine/core"],
    "game/lib/web": ["game/lib/core", "game/lib/store", "engine/net", "engine/ui"],
    "game/data": ["game/lib/store", "game/lib/core", "game/lib/sheets", "engine/assets"],
    # What every gameplay area calls.
    "game/services": ["game/data", "game/lib/web", "engine/audio", "engine/render", "engine/tween",
                      "engine/net", "engine/ui", "engine/automation"],
    # Gameplay.
    "game/skins": ["game/services", "engine/anim", "engine/render"],
    "game/parkour/motor": ["game/services", "engine/physics", "engine/anim", "engine/automation"],
    "game/parkour/camera": ["game/parkour/motor", "engine/ui"],
    "game/parkour/obstacles": ["game/parkour/motor", "engine/ui"],
    "game/parkour/control": ["game/parkour/motor", "game/parkour/camera", "game/skins", "engine/ui"],
    "game/parkour/ai": ["game/parkour/control"],
    "game/parkour/level": ["game/parkour/control", "game/parkour/obstacles", "game/parkour/ai",
                           "game/parkour/camera"],
    "game/parkour/variants": ["game/parkour/level"],
    # The best run's ghost and the replay of each death: they watch the level and the player.
    "game/parkour/ghost": ["game/parkour/level"],
    "game/steal": ["game/skins", "game/services", "engine/nav", "engine/ui", "engine/automation"],
    # The interface, above gameplay.
    "game/ui/popups": ["game/parkour/variants", "game/parkour/level", "game/steal", "engine/ui",
                       "engine/automation"],
    "game/ui/hud": ["game/ui/popups"],
    "game/ui/home": ["game/ui/popups"],
    "game/ui/skins": ["game/ui/home"],
    "game/ui/profile": ["game/ui/home"],
    "game/ui/steal": ["game/ui/popups"],
    # Plays the game as a person does, through input and the interface.
    "game/autopilot": ["game/ui/hud", "game/ui/steal"],
    # The shell wires every seam to its implementation; the executable starts it.
    "game/app": ["game/autopilot", "game/ui/home", "game/ui/skins", "game/ui/profile", "game/parkour/ghost",
                 "engine/app"],
    "game/main": ["game/app"],
}

GAMEPLAY = ("game/skins", "game/parkour/", "game/steal")

# Third-party headers, and the areas that may include them.
THIRD_PARTY = [
    (re.compile(r"^nlohmann/"), ("engine/", "game/lib/store", "game/lib/web")),
    (re.compile(r"^openssl/"), ("engine/", "game/lib/store", "game/lib/web")),
    (re.compile(r"^(SDL2?/|SDL[._])|^(imgui|GL/|epoxy/)|^(btBullet|Bullet[A-Z]|LinearMath/)"
                r"|^(Recast|Detour|DetourCrowd)|^curl/|^microhttpd"), ("engine/",)),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def area_of(path, areas):
    """The longest area folder that holds `path` ("game/parkour/motor/X.cpp" -> its area)."""
    for folder, area in SAME_LIBRARY.items():
        if path.startswith(folder + "/"):
            return area
    best = None
    for area in areas:
        if path.startswith(area + "/") and (best is None or len(area) > len(best)):
            best = area
    return best


def closure(areas):
    """area -> every area it may include, its own included."""
    reach = {}

    def visit(area, stack):
        if area in reach:
            return reach[area]
        if area in stack:
            raise SystemExit("check_includes: the table has a cycle through " + " -> ".join(stack + [area]))
        below = {area}
        for lower in areas.get(area, []):
            below |= visit(lower, stack + [area])
        reach[area] = below
        return below

    for area in areas:
        visit(area, [])
    return reach


def rule_for(source, target):
    """The rule a forbidden include breaks, in the words a newcomer needs."""
    if source.startswith("engine/") and target.startswith("game/"):
        return "the engine never includes the game"
    if source.startswith("game/lib/"):
        return "game/lib depends on the engine only"
    parkour = lambda a: a.startswith("game/parkour/")
    if (parkour(source) and target == "game/steal") or (source == "game/steal" and parkour(target)):
        return "the parkour and steal modes never include each other"
    if source.startswith(GAMEPLAY) and target.startswith(("game/ui/", "game/app", "game/autopilot")):
        return ("gameplay never includes the interface or the shell: call an interface declared "
                "below it and let game/app install the implementation")
    return "an area includes only the areas below it"


GAME_AREA = re.compile(r"game_area\(\s*(\w+)\s+([\w/]+)(?:\s+DEPS([^)]*))?\)", re.S)


def check_links(root, reach):
    """The game's CMake libraries link only areas below them, as the include lines do."""
    cmake = root / "game" / "CMakeLists.txt"
    if not cmake.is_file():
        return []
    text = re.sub(r"#.*", "", cmake.read_text())
    folder_of = {}
    links = []
    for target, folder, deps in GAME_AREA.findall(text):
        folder_of[target] = "game/" + folder
        links.append((target, "game/" + folder, deps.split()))
    problems = []
    for target, folder, deps in links:
        if folder not in AREAS:
            problems.append(f"game/CMakeLists.txt: {target} builds {folder}, which is not in the layer table")
            continue
        for dep in deps:
            lower = folder_of.get(dep)
            if lower and lower not in reach[folder]:
                problems.append(f"game/CMakeLists.txt: {target} links {dep}: {rule_for(folder, lower)}")
    return problems


def check(root):
    reach = closure(AREAS)
    problems = check_links(root, reach)
    for top in ("engine", "game"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".hpp", ".inl") or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            source = area_of(rel, AREAS)
            if source is None:
                problems.append(f"{rel}: this folder is not in the layer table of {pathlib.Path(__file__).name}; "
                                "add it with the areas it may include")
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, header = m.groups()
                if kind == '"' and header.startswith(("engine/", "game/")):
                    target = area_of(header, AREAS)
                    if target is None:
                        problems.append(f"{rel}:{number}: includes {header}, which is in no known area")
                    elif target not in reach[source]:
                        allowed = ", ".join(sorted(AREAS[source])) or "nothing"
                        problems.append(f"{rel}:{number}: includes {header}: {rule_for(source, target)} "
                                        f"({source} may include {allowed} and what they include)")
                    continue
                for pattern, places in THIRD_PARTY:
                    if pattern.search(header) and not rel.startswith(places):
                        problems.append(f"{rel}:{number}: includes <{header}>: third-party libraries are "
                                        f"reached only from {', '.join(places)}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parents[2], type=pathlib.Path)
    args = parser.parse_args()
    problems = check(args.root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) cross a forbidden line (table: tools/layering/check_includes.py)")
        return 1
    print("includes follow the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())

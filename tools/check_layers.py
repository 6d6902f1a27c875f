#!/usr/bin/env python3
"""Checks every #include of engine/, game/ and app/ against the layer rule of ARCHITECTURE.md.

Usage: tools/check_layers.py [ROOT]   (default: the checkout this script is in)
Prints each include that breaks the rule as `file:line: what is wrong` and exits 1 when there
is one, 0 when there is none. Also checks that game/CMakeLists.txt lists exactly the game
folders that exist, and that every game folder has a place in the table below.
"""

import pathlib
import re
import sys

# The game's layers, lowest first. A file may include its own layer and the layers below it;
# nothing else. The files directly in game/ (the type registration) belong to the top layer.
GAME_LAYERS = [
    ("base", ["core", "content", "audio"]),
    ("simulation", ["paths", "units", "building", "spawning", "abilities", "perks"]),
    ("presentation", ["ui", "decor"]),
    ("top", ["frontend", ""]),
]
# Folders may stand in the table before they exist (perks, decor); game/CMakeLists.txt lists
# them only once they do.
LAYER_OF = {folder: i for i, (_, folders) in enumerate(GAME_LAYERS) for folder in folders}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".cpp")


def layer_name(i):
    return GAME_LAYERS[i][0]


def game_folder(rel):
    """'game/units/unit.h' -> 'units'; 'game/register_types.cpp' -> ''."""
    parts = rel.split("/")
    return parts[1] if len(parts) > 2 else ""


def check_include(rel, target):
    """The fault of one include of file rel (both relative to the root), or None."""
    top = rel.split("/")[0]
    if top == "engine":
        if target.startswith(("game/", "app/")):
            return f'the engine includes "{target}": the engine knows nothing of the game'
        return None
    if top != "game":
        return None
    if target.startswith("app/"):
        return f'the game includes "{target}": only app/ sits above the game'
    if not target.startswith("game/"):
        return None
    src, dst = game_folder(rel), game_folder(target)
    if src not in LAYER_OF or dst not in LAYER_OF:
        return None  # reported once per folder by check_folders
    if LAYER_OF[dst] > LAYER_OF[src]:
        return (f'{layer_name(LAYER_OF[src])} ({src or "game/"}) includes "{target}" of the higher '
                f'{layer_name(LAYER_OF[dst])} layer; reach up through the hub (game/core/vorn.h)')
    return None


def check_folders(root):
    faults = []
    game = root / "game"
    existing = sorted(p.name for p in game.iterdir() if p.is_dir())
    for name in existing:
        if name not in LAYER_OF:
            faults.append(f"game/{name}/: a folder with no layer; give it one in tools/check_layers.py "
                          "and ARCHITECTURE.md")
    cmake = (game / "CMakeLists.txt").read_text()
    m = re.search(r"\bEXTRA\b([^)]*?)\bDEPS\b", cmake, re.S)
    listed = m.group(1).split() if m else []
    for name in listed:
        if name not in existing:
            faults.append(f"game/CMakeLists.txt: lists {name}, which is no folder of game/")
    for name in existing:
        if name not in listed:
            faults.append(f"game/CMakeLists.txt: does not list the folder {name}")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
    faults = check_folders(root)
    for top in ("engine", "game"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if m and (fault := check_include(rel, m.group(1))):
                    faults.append(f"{rel}:{n}: {fault}")
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} against the layer rule (ARCHITECTURE.md)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes the generated content: the unit, shot, effect, ability, level, interface and menu
templates, every catalogue, the unit animator controller, the see-through preview materials, the
level scenes and the main menu ("Map"). The Python modules beside this file are the source; the
JSON under assets/ is their output, committed so that the game and its tools read plain files.
OWNED lists the folders that hold nothing else: a file
there that the generator did not write is an error. Hand-written content lives elsewhere
(scenes/dev/, templates/units/).

  tools/content/gen.py           rewrite every generated file that changed
  tools/content/gen.py --check   only list the generated files that are out of date (exit 1)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import abilities  # noqa: E402
import catalogues  # noqa: E402
import creeps  # noqa: E402
import diorama  # noqa: E402
import fx  # noqa: E402
import interface  # noqa: E402
import level1  # noqa: E402
import level3  # noqa: E402
import level4  # noqa: E402
import level5  # noqa: E402
import level6  # noqa: E402
import level7  # noqa: E402
import levels  # noqa: E402
import menu  # noqa: E402
import overlays  # noqa: E402
import panel  # noqa: E402
import perk_screen  # noqa: E402
import perks  # noqa: E402
import scenes  # noqa: E402
import screens  # noqa: E402
import shots  # noqa: E402
import towers  # noqa: E402
from lib import Writer  # noqa: E402

MODULES = [fx, catalogues, abilities, perks, creeps, shots, towers, scenes, interface, overlays, panel, screens,
           perk_screen, levels, level1, level3, level4, level5, level6, level7, diorama, menu]
# Folders whose every file comes from here ("dir/*": the folder without its subfolders).
OWNED = ["templates/creeps", "templates/towers", "templates/shots", "templates/fx", "templates/abilities",
         "templates/ui", "templates/level", "templates/menu", "animators", "materials", "resources/DB", "scenes/*"]


def main(argv):
    check = "--check" in argv
    w = Writer(check)
    for m in MODULES:
        m.write(w)
    strays = w.strays(OWNED)
    if strays:
        print("not generated (remove, or add to the generator): " + ", ".join(strays))
    if check and w.stale:
        print("out of date (run tools/content/gen.py): " + ", ".join(w.stale))
    if strays or (check and w.stale):
        return 1
    print("%d generated files %s" % (w.count, "up to date" if check else "written"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

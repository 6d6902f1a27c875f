"""Scenes made from the generated content: a gallery that lines up every creep and tower (for
looking at them side by side), and the combat demo level.
"""

import creeps
import towers
from lib import instance, mat, node


def camera(pos, rot, fov=50, background=(0.52, 0.68, 0.85)):
    return node("MainCamera", pos=pos, rot=rot,
                components=[{"type": "Camera", "fieldOfView": fov, "backgroundColor": list(background)}])


def sun():
    return node("Sun", rot=(52, -30, 0), components=[{"type": "Light", "intensity": 1.05, "shadowStrength": 0.6}])


def gallery():
    objs = [camera((0, 9, -9.5), (42, 0, 0), 50), sun(),
            node("Ground", scale=(3, 1, 2), components=[{
                "type": "MeshRenderer", "mesh": "Plane", "castShadows": False,
                "material": mat("Grass", (0.45, 0.62, 0.36), 0.05, texture="builtin:checker", tex_scale=(15, 10))}])]
    cs = creeps.creeps()
    for i, (key, _) in enumerate(cs):
        objs.append(instance(creeps.P(key), pos=(-8.25 + 1.5 * i, 0, -1.5), rot=(0, 180, 0)))
    if towers.ENABLED:
        for i, (key, _) in enumerate(towers.towers()):
            objs.append(instance(towers.P(key), pos=(-8.45 + 1.3 * i, 0, 2), rot=(0, 180, 0)))
    return {"name": "combat_gallery", "objects": objs}


def write(w):
    w.put("scenes/combat_gallery.json", gallery())

"""The title screen's backdrop: a small floating island (the keep, a windmill, trees, a stream
that falls off its edge) over a sea of drifting clouds, birds circling it, and the camera on a
slow orbit. The buildings and trees are the level templates (levels.py); the bird is a
template of its own (assets/templates/menu/bird). Nothing here talks to the game.
"""

import levels
from lib import clip, instance, mat, node, part, track

BIRD = "templates/menu/bird"

RIM = 8  # the island's radius; its top is at y = 0
GRASS = mat("MenuGrass", (0.44, 0.62, 0.32), 0.05, texture="builtin:checker", tex_scale=(16, 16))
SOIL = mat("MenuSoil", (0.45, 0.33, 0.22), 0.1)
CLIFF = mat("MenuCliff", (0.5, 0.47, 0.44), 0.1)
CLOUDS = mat("Clouds", (1, 1, 1, 0.9), lit=False, blend="Transparent", texture="textures/tiles/clouds",
             tex_scale=(5, 5))
FALL = mat("Waterfall", (0.85, 0.93, 1, 0.9), lit=False, blend="Transparent", texture="textures/tiles/waterfall")
FEATHERS = mat("Feathers", (0.18, 0.19, 0.24), 0.1)

# The camera starts on the -z side: the keep's door, the road and the stream (falling off the
# front-left rim) face it; the windmill and most trees stand behind.
STREAM = [(-1.8, -1.2), (-2.6, -3.0), (-3.8, -4.9), (-4.8, -6.4)]
ROAD = [(0.5, -0.6), (1.0, -3.0), (2.2, -5.2), (3.0, -7.4)]
KEEP_AT = (0.3, 0.8)
WINDMILL_AT = (-4.6, 2.6)
TREES = [(5.5, -3.2, 20, 1.0), (4.4, -5.6, 70, 0.9), (6.4, -0.4, 10, 1.1), (-6.2, -2.6, 40, 0.9),
         (-6.6, 0.6, 0, 1.0), (-1.6, 5.8, 30, 1.1), (2.6, 5.6, 80, 0.9), (5.2, 3.6, 50, 1.0)]
PINES = [(-0.6, -5.9, 0, 1.0), (-3.4, 5.2, 0, 1.1), (0.6, 6.7, 0, 1.2), (4.3, 5.6, 0, 0.9), (6.6, 2.0, 0, 1.0),
         (-6.0, 4.4, 0, 0.9)]
ROCKS = [(-6.8, -0.9, 30, 0.9), (3.4, -2.2, 120, 0.7), (-0.2, -3.8, 60, 0.6), (6.4, -3.8, 200, 1.0)]
TORCHES = [(-0.7, -0.7), (1.3, -0.7)]
# Stones that hang under the island, so its underside is not one smooth cone.
CRAGS = [(3.2, -2.5, 2.2, 4.0), (-3.5, 2.4, 2.6, 5.0), (-1.5, -4.2, 2.0, 3.4), (4.2, 3.0, 1.8, 3.0)]


def island():
    kids = [
        part("Top", "Cylinder", GRASS, pos=(0, -0.2, 0), scale=(2 * RIM, 0.2, 2 * RIM)),
        part("Soil", "Cylinder", SOIL, pos=(0, -0.8, 0), scale=(2 * RIM - 0.3, 0.4, 2 * RIM - 0.3)),
        part("Underside", "Cone", CLIFF, pos=(0, -4.6, 0), rot=(180, 0, 0), scale=(2 * RIM - 0.6, 6.4, 2 * RIM - 0.6)),
    ]
    kids += [part("Crag", "Cone", CLIFF, pos=(x, -1.2 - h / 2, z), rot=(180, 0, 0), scale=(w, h, w))
             for x, z, w, h in CRAGS]
    return node("Island", children=kids)


def waterfall():
    """Where the stream meets the rim it falls: a sheet of water down the cliff, facing out."""
    (x0, z0), (x1, z1) = STREAM[-2], STREAM[-1]
    yaw = levels.yaw_of(x0 - x1, z0 - z1)  # the quad's face (its -z) points away from the island
    sheet = part("Waterfall", "Quad", FALL, pos=(x1 * 1.03, -3.2, z1 * 1.03), rot=(0, yaw, 0), scale=(1.5, 6.4, 1),
                 shadows=False)
    sheet["components"].append({"type": "AnimateTiledTexture", "columns": 2, "rows": 2, "framesPerSecond": 8})
    return sheet


def clouds():
    """The sea of cloud under the island, drifting. One layer: drawn in software (a machine
    without a graphics card) each screen-wide see-through layer adds tens of milliseconds to
    the menu's first frame."""
    sea = part("Clouds", "Plane", CLOUDS, pos=(0, -7, 0), scale=(14, 1, 14), shadows=False)
    sea["components"].append({"type": "ScrollingUVs", "uvAnimationRate": [0.006, 0.002], "ScrollBump": False})
    return sea


def bird_controller():
    """Flap, glide or flap hard, then a short glide tagged "NewAnim" in which the bird picks
    the next one by setting "AnimNum" (0 to 2)."""
    def beat(path, sign, length, up, down):
        return track(path, "Rotation", (0, (0, 0, sign * up)), (length / 2, (0, 0, sign * down)),
                     (length, (0, 0, sign * up)))

    def wings(length, up, down):
        # The tips (their sweep kept) bend a little further than the wings, down and up.
        tips = [track(w + "/Tip", "Rotation", (0, (0, 25 * s, -s * 12)), (length / 2, (0, 25 * s, s * 18)),
                      (length, (0, 25 * s, -s * 12))) for w, s in (("WingL", -1), ("WingR", 1))]
        return [beat("WingL", -1, length, up, down), beat("WingR", 1, length, up, down)] + tips

    def hold(angle):
        return [track("WingL", "Rotation", (0, (0, 0, -angle))), track("WingR", "Rotation", (0, (0, 0, angle))),
                track("WingL/Tip", "Rotation", (0, (0, -25, 0))), track("WingR/Tip", "Rotation", (0, (0, 25, 0)))]

    pick = {"parameter": "AnimNum", "mode": "Equals"}
    trans = [{"from": "Pick", "to": s, "conditions": [dict(pick, threshold=n)], "hasExitTime": True}
             for n, s in enumerate(["Flap", "Glide", "FastFlap"])]
    trans += [{"from": "Flap", "to": "Pick", "hasExitTime": True, "exitTime": 4},
              {"from": "Glide", "to": "Pick", "hasExitTime": True, "exitTime": 1},
              {"from": "FastFlap", "to": "Pick", "hasExitTime": True, "exitTime": 6}]
    return {"name": "BirdController", "parameters": [{"name": "AnimNum", "type": "Int", "defaultValue": 0}],
            "states": [{"name": "Flap", "clip": "Flap"}, {"name": "Glide", "clip": "Glide"},
                       {"name": "FastFlap", "clip": "Flap", "speed": 1.8},
                       {"name": "Pick", "tag": "NewAnim", "clip": "Pick"}],
            "defaultState": "Flap", "transitions": trans,
            "clips": [clip("Flap", 0.5, True, *wings(0.5, 35, -25)), clip("Glide", 1.6, False, *hold(4)),
                      clip("Pick", 0.4, False, *hold(8))]}


def bird_template():
    """A dark bird about a metre across, beak along +z; each wing is hinged at the body and its
    tip, swept back, at the middle."""
    def wing(name, side):
        tip = node("Tip", pos=(0.34 * side, 0, 0), rot=(0, 25 * side, 0), children=[
            part("Feathers", "Cube", FEATHERS, pos=(0.17 * side, 0, -0.03), scale=(0.36, 0.02, 0.15))])
        return node(name, pos=(0.06 * side, 0.03, 0), children=[
            part("Feathers", "Cube", FEATHERS, pos=(0.17 * side, 0, 0), scale=(0.36, 0.025, 0.24)), tip])
    return node("Bird", children=[
        part("Body", "Sphere", FEATHERS, scale=(0.16, 0.14, 0.42)),
        part("Head", "Sphere", FEATHERS, pos=(0, 0.04, 0.22), scale=(0.12, 0.11, 0.13)),
        part("Tail", "Cube", FEATHERS, pos=(0, 0, -0.26), rot=(0, 45, 0), scale=(0.17, 0.02, 0.17)),
        wing("WingL", -1), wing("WingR", 1)],
        components=[{"type": "Animator", "controller": bird_controller()},
                    {"type": "Bird", "animCount": 2, "speedX": 40, "speedY": 55, "speedZ": 35,
                     "amplitudeX": 0.6, "amplitudeY": 0.4, "amplitudeZ": 0.6}])


def flock():
    """A swarm of eight on an arm of the centre that turns it round the island. The centre
    turns positively, so the swarm travels along its -z; it is turned half round so that the
    birds (given its rotation) fly beak first."""
    swarm = node("Swarm", pos=(RIM + 3, 0, 0), rot=(0, 180, 0), components=[{
        "type": "Swarm", "bird": BIRD, "birdsCount": 8, "swarmRadius": 3, "birdsDistance": 0.75, "amplitude": 0.8,
        "speed": 25}])
    return node("SwarmCenter", pos=(0, 2.5, 0), components=[{"type": "SwarmCenter", "speed": 14}], children=[swarm])


def camera():
    """The camera's orbit turns once in about four minutes; F9 starts the rig's fly-by (a slow
    rise and push towards the island, which goes on for good)."""
    cam = node("MainCamera", components=[{"type": "Camera", "fieldOfView": 38, "farClipPlane": 200,
                                          "backgroundColor": [0.56, 0.72, 0.9]}])
    rig = node("CameraRig", pos=(0, 11, -27), rot=(22, 0, 0), children=[cam], components=[
        {"type": "Director", "offsetX": 0.004, "offsetY": 0.002, "offsetZ": 0.012}])
    return node("CameraOrbit", components=[{"type": "RotateYAxis", "speed": 0.045}], children=[rig])


def blocker():
    """An invisible blocker at the waterfall's lip: a collider that draws nothing, marked by
    GizmoCollider for people editing the scene."""
    x, z = STREAM[-1]
    return node("EdgeBlocker", pos=(x, 0.5, z), rot=(0, levels.yaw_of(x, z), 0), components=[
        {"type": "BoxCollider", "size": [2, 1, 0.2]}, {"type": "GizmoCollider"}])


def scenery():
    """The whole backdrop, as the objects of one root."""
    on_island = (levels.scatter(levels.TREE, TREES) + levels.scatter(levels.PINE, PINES) +
                 levels.scatter(levels.ROCK, ROCKS) +
                 [instance(levels.TORCH, pos=(x, 0, z)) for x, z in TORCHES])
    return node("Backdrop", children=[
        instance(levels.SUN), camera(), island(), clouds(),
        instance(levels.KEEP, pos=(KEEP_AT[0], 0, KEEP_AT[1])),
        instance(levels.WINDMILL, pos=(WINDMILL_AT[0], 0, WINDMILL_AT[1]), rot=(0, 20, 0)),
        levels.road("Road", ROAD, width=1.1), levels.river(STREAM, width=1.1), waterfall(), blocker(),
        node("Scenery", children=on_island), flock()])


def write(w):
    w.put(BIRD + ".json", bird_template())

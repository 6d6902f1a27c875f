"""level7 "Endless Plateau": one road over a raised plateau that is one walkable grid (cells 1.5
across), its corners and centre taken by rock clusters, so the free cells form a cross the
creeps cross from west to east. Towers on it wall the road into a maze; flyers are mazed too.
The waves never end: the spawn manager's generator makes each from curves over the wave
number, and the level is over when the last life is lost.
"""

import abilities
import creeps
import levels
import screens
from level6 import rocks
from levels import (CAMERA_RIG, KEEP, MANAGERS, PINE, ROUTE_LINE, STONE, SUN, TERRACE, TERRACE_TOP, TREE,
                    gate_at, ground, instance, mat, node, part, road, scatter)
from lib import LAYER_PLATFORM, shared_name

LAYER_NO_BUILD = shared_name("kLayerNoBuild")

GRID = 1.5
COLS, ROWS = 12, 8  # the plateau, 18 x 12, at the origin
TOP = 0.2


def cell(c, r):
    return (-COLS * GRID / 2 + (c + 0.5) * GRID, -ROWS * GRID / 2 + (r + 0.5) * GRID)


def mirrored(cells):
    """A corner's cells and their mirror images in the other three corners."""
    out = []
    for c, r in cells:
        out += [(c, r), (COLS - 1 - c, r), (c, ROWS - 1 - r), (COLS - 1 - c, ROWS - 1 - r)]
    return out


# Stepped corners and a 2 x 2 pillar in the middle.
L7_ROCK_CELLS = mirrored([(0, 0), (1, 0), (2, 0), (3, 0), (0, 1), (1, 1), (2, 1), (0, 2)]) + [
    (5, 3), (6, 3), (5, 4), (6, 4)]
# Where the road joins and leaves the grid, and a strip by the north rocks.
L7_NO_BUILD_CELLS = [(0, 3), (0, 4), (11, 3), (11, 4), (5, 7), (6, 7)]

L7_IN = [(-16, 0), (-11, 0)]
L7_OUT = [(11, 0), (16, 0)]

CRYSTAL = mat("FloatingCrystal", (0.55, 0.85, 1.0, 0.9), 0.8, blend="Transparent", emission=(0.2, 0.45, 0.7))
BEACON_LIGHT = mat("BeaconLight", (1, 0.85, 0.4), lit=False, emission=(1, 0.7, 0.2))
HATCH = mat("NoBuild", (0.85, 0.3, 0.2, 0.85), 0.1, blend="Transparent", texture="builtin:stripes", tex_scale=(2, 2))


def plateau():
    """The walkable grid on a stone block."""
    w, h = COLS * GRID, ROWS * GRID
    quad = node("Plateau", id="plateau", pos=(0, TOP, 0), rot=(90, 0, 0), scale=(w, h, 1), components=[
        {"type": "MeshRenderer", "mesh": "Quad", "material": TERRACE_TOP, "castShadows": False},
        {"type": "BoxCollider", "size": [1, 1, 0.02]}, {"type": "BuildPlatform", "walkable": True}])
    quad["layer"] = LAYER_PLATFORM
    block = instance(TERRACE, name="PlateauBlock", pos=(0, 0, 0), scale=(w + 0.4, TOP / 0.3, h + 0.4))
    return [block, quad]


def no_build_marker(c, r):
    x, z = cell(c, r)
    m = node("NoBuild", pos=(x, TOP + 0.01, z), components=[{"type": "BoxCollider", "size": [1.2, 0.1, 1.2]}],
             children=[part("Hatch", "Cube", HATCH, scale=(1.3, 0.02, 1.3), shadows=False)])
    m["layer"] = LAYER_NO_BUILD
    return m


def floating_crystal(x, z, phase):
    gem = part("Gem", "Cube", CRYSTAL, pos=(0, 1.3, 0), rot=(45, 0, 45), scale=0.45, shadows=False)
    gem["components"].append({"type": "OscillateMove", "axis": "Y", "speed": 1.6 + 0.2 * phase, "magnitude": 0.18})
    return node("Crystal", pos=(x, 0, z), children=[
        part("Pedestal", "Cylinder", STONE, pos=(0, 0.3, 0), scale=(0.5, 0.3, 0.5)), gem])


def beacon(x, z):
    head = node("Lamp", pos=(0, 2.1, 0), components=[{"type": "RotateYAxis", "speed": 3}], children=[
        part("Glow", "Cube", BEACON_LIGHT, pos=(0.22, 0, 0), scale=(0.35, 0.16, 0.16), shadows=False),
        part("Cap", "Cylinder", levels.DARK_STONE, scale=(0.22, 0.12, 0.22))])
    return node("Beacon", pos=(x, 0, z), children=[
        part("Mast", "Cylinder", levels.DARK_STONE, pos=(0, 1, 0), scale=(0.14, 1, 0.14)), head])


def att(start, inc=0.0, deviation=0.0, lo=None, hi=None):
    a = {"startValue": start, "incrementRate": inc, "deviation": deviation}
    if lo is not None:
        a["limitMin"] = lo
    if hi is not None:
        a["limitMax"] = hi
    return a


OFF = att(0)


def gen_item(key, min_wave, odds, odds_inc=0.0, enabled=True):
    return {"prefab": creeps.P(key), "enabled": enabled, "minWave": min_wave, "maxWave": 0,
            "attOdds": att(odds, odds_inc), "attInterval": att(1.2, -0.03, lo=0.5),
            "attHP": att(1, 0.12), "attSH": att(1, 0.05), "attSpeed": att(1, 0.01, hi=1.3),
            "attRscGain": [att(1), OFF]}


L7_GENERATOR = {
    "attTotalUnitCount": att(6, 2, 0.15),
    "attSubWaveCount": att(1, 0.25, hi=3),
    "limitSubWaveCountToPath": False, "useAllPath": False, "similarSubWave": False,
    "waveIntervalMin": 6, "waveIntervalMax": 9,
    "attLifeGainOnCleared": att(0, 0.05, hi=1),
    "attRscGainOnCleared": [att(25, 4), att(0, 0.1)],
    "attPerkRscGainOnCleared": att(1),
    "attAbilityRscGainOnCleared": att(8, 1),
    "genItemList": [
        gen_item("grunt", 0, 3), gen_item("scorpion", 1, 2), gen_item("iron_golem", 2, 1.5), gen_item("bat", 2, 1.5),
        gen_item("shield_bearer", 3, 1), gen_item("shaman", 4, 0.8), gen_item("golden_beetle", 3, 0.3),
        gen_item("brood_mother", 6, 0.5), gen_item("spiderling", 0, 0, enabled=False),
        gen_item("siege_ogre", 4, 0.8), gen_item("wisp", 2, 0.8), gen_item("dread_titan", 10, 0.2, 0.05)],
}

L7_CRYSTALS = [(-10.5, 6.5), (-6, 8), (0, 8.2), (6, 8), (10.5, 6.5), (-10.5, -6.5), (-6, -8), (0, -8.2), (6, -8),
               (10.5, -6.5)]
L7_BEACONS = [(-14.8, 2.2), (-14.8, -2.2), (14.6, 3.6), (14.6, -3.6)]
L7_TREES = [(-20, 9, 0, 1.1), (-16, 12, 40, 1.0), (-9, 13, 20, 1.2), (-2, 14, 60, 1.0), (5, 13.5, 10, 1.1),
            (12, 12.5, 30, 0.9), (20, 10, 50, 1.1), (-20, -9, 0, 1.0), (-14, -12.5, 70, 1.2), (-5, -13.5, 0, 1.0),
            (3, -14, 40, 1.2), (11, -12.5, 0, 0.9), (19, -10, 30, 1.1)]
L7_PINES = [(-22, 3, 0, 1.0), (-22, -4, 0, 1.2), (-18, 15, 0, 1.0), (-11, 16, 0, 1.1), (0, 17, 0, 1.0),
            (9, 16, 0, 1.2), (17, 15, 0, 1.0), (24, 3, 0, 1.1), (24, -4, 0, 1.0), (15, -15, 0, 1.2), (-8, -16, 0, 1.0)]
L7_ROCKS = [(-13, 5, 30, 1.0), (-12.5, -5, 80, 1.1), (13, 6, 10, 0.9), (13.5, -6, 60, 1.2)]

L7_OPENING = ("The plateau is open: wall the road into a maze with your towers. They never stop coming — "
              "hold out as long as you can.")


def level7():
    rock_spots = [(x, z, (37 * i) % 360, 1.5) for i, (x, z) in enumerate(cell(c, r) for c, r in L7_ROCK_CELLS)]
    cluster = rocks(rock_spots)
    for r in cluster:  # on the plateau's top
        r["position"][1] = TOP
    path_points = ["#pathonly_0", "#pathonly_1", "#plateau", "#pathonly_3", "#pathonly_4"]
    objs = [
        instance(SUN),
        instance(CAMERA_RIG, pos=(0, 1, -1), overrides={"CameraControl": {
            "minPosX": -12, "maxPosX": 12, "minPosZ": -8, "maxPosZ": 8, "linkPanLimitToZoom": True,
            "limitExtX_ZOut": 8, "limitExtZ_ZOut": 8}}),
        instance(MANAGERS, overrides={
            "GameControl:GameControl": {"levelID": 7, "life": 20},
            "RscManager:RscManager": {"rscList": [250, 0], "carryOver": True, "regenerateRsc": True,
                                      "regenModList": [0.5, 0], "regenMulList": [1, 1], "sellValueMultiplier": 0.8},
            "TowerManager:TowerManager": {"autoAdjustTextureToGrid": True},
            "AStar:AStar": {"gridSize": GRID, "flyingBypass": False, "diagonalNeighbour": True, "pSmoothing": "None"},
            # The walkers that come in numbers have their pools from the start; any other
            # creep's first spawn makes its pool then, with a warning.
            "ObjectPoolManager:ObjectPoolManager": {"showUninitiatedPoolWarning": True, "poolList": [
                {"prefab": creeps.P(k)} for k in ("grunt", "spiderling", "bat")]},
            "SpawnManager:SpawnManager": {"endlessMode": True, "autoStart": True, "startTimer": 10, "waveList": [],
                                          "generator": L7_GENERATOR},
            "PerkManager:PerkManager": {"carryOver": True},
        }),
        ground((2, 0, 1), (60, 40)),
        road("RoadIn", L7_IN + [(-9, 0)]), road("RoadOut", [(9, 0)] + L7_OUT),
        node("PathOnly", id="pathonly", components=[{"type": "Path", "waypointTList": path_points, "nextPath": [],
                                                     "dynamicOffset": 0.3}],
             children=[node("wp%d" % i, pos=(x, 0, z), id="pathonly_%d" % i)
                       for i, (x, z) in ((0, L7_IN[0]), (1, L7_IN[1]), (3, L7_OUT[0]), (4, L7_OUT[1]))]),
        node("RouteLines", children=[instance(ROUTE_LINE, name="RouteLine",
                                              overrides={"PathIndicator": {"path": "#pathonly"}})]),
        gate_at("Gate", L7_IN),
        instance(KEEP, pos=(18.6, 0, 0), rot=(0, 90, 0)),
        node("Plateau", children=plateau() + cluster + [no_build_marker(c, r) for c, r in L7_NO_BUILD_CELLS]),
        node("Decorations", children=[floating_crystal(x, z, i % 3) for i, (x, z) in enumerate(L7_CRYSTALS)] +
             [beacon(x, z) for x, z in L7_BEACONS]),
        node("Scenery", children=scatter(TREE, L7_TREES) + scatter(PINE, L7_PINES) + scatter(levels.ROCK, L7_ROCKS)),
    ]
    objs.append(node("AbilityManager", components=[{
        "type": "AbilityManager", "rscCap": 100, "rscRegenRate": 1.5, "tgtSelectIndicator": abilities.MARKER}]))
    objs += levels.player_interface(touchMode=False, buildMode="DragNDrop", targetMode="SelectNDeploy",
                                    alwaysShowHPOverlay=True, showTextOverlay=True)
    objs.append(screens.level_adapter(L7_OPENING))
    return {"name": "level7", "objects": objs}


def write(w):
    w.put("scenes/level7.json", level7())

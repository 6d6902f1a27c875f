"""level4 "Crossroads Maze": one road from the west gate forks on a paved square (the Fork) into
a north and a south road, each crossing a paved yard (MazeN, MazeS) before they meet again at
the keep in the east. Creeps cross the three squares on their grid, so towers built there are
walls as well: they bend the road, and may close one branch while the other stays open, never
both. Ten waves made by the wave generator at the start; build by dragging, touch controls.
"""

import abilities
import creeps
import levels
import screens
from levels import (CAMERA_RIG, KEEP, MANAGERS, PINE, ROCK, ROUTE_LINE, STONE, SUN, TORCH, TREE, gate_at,
                    ground, instance, platform, path, road, scatter)
from lib import LAYER_NO_BUILD, LAYER_OBSTACLE, mat, node, part

START = [(-18, 0), (-12, 0), "#fork"]
NORTH = [(-3, 5), (0, 6), "#mazen", (10, 6), (12, 2)]
SOUTH = [(-3, -5), (0, -7), "#mazes", (10, -6), (12, -2)]
END = [(14, 0), (18, 0)]

# The walkable squares, paved flush with the road (creeps walk over them).
SQUARES = [("Fork", "fork", -7, 0, 5, 5), ("MazeN", "mazen", 5, 6, 6, 4), ("MazeS", "mazes", 5, -6, 6, 4)]
PAVED = 0.06
# The Fork's middle row holds the crossroads stones: no tower stands there.
NO_BUILD = [(-8, 0), (-7, 0), (-6, 0)]
# Boulders on the south yard: creeps walk round them, nothing is built on them.
BOULDERS = [(4.5, -5.5), (6.5, -7.5)]


def att(start, inc=0.0, deviation=0.0, lo=-1, hi=-1):
    return {"startValue": start, "incrementRate": inc, "deviation": deviation, "limitMin": lo, "limitMax": hi}


OFF = att(0)

# Catalogue order; (key, first wave index, odds; None: not generated). The Spiderling only
# hatches from mothers; the Dread Titan is left out: a wave of up to 26 of them, however
# weakened, would crush every tower with their stomps.
GEN_ITEMS = [("grunt", 0, 3), ("scorpion", 1, 2), ("iron_golem", 2, 1.5), ("bat", 2, 1.5), ("shield_bearer", 3, 1),
             ("shaman", 4, 0.8), ("golden_beetle", 3, 0.3), ("brood_mother", 5, 0.5), ("spiderling", 0, None),
             ("siege_ogre", 4, 0.8), ("wisp", 2, 0.8), ("dread_titan", 9, None)]


def creep_ids():
    return {key: t["components"][0]["prefabID"] for key, t in creeps.creeps()}


# A generated wave is one creep kind on both roads (similar halves), up to 26 of them by the
# last wave: the heavy kinds come lighter, or a wave of them would be a wall of bosses.
# (key: hit point and shield factor at the start, bounty factor)
HEAVY = {"brood_mother": (0.5, 0.5), "siege_ogre": (0.6, 0.6)}


def gen_item(ids, key, min_wave, odds):
    hp, gold = HEAVY.get(key, (1, 1))
    item = {"unitPrefabID": ids[key], "prefab": creeps.P(key), "enabled": odds is not None,
            "minWave": min_wave, "maxWave": 0, "attOdds": att(odds or 0), "attInterval": att(1.2, -0.03, lo=0.5),
            "attHP": att(hp, 0.12 * hp), "attSH": att(hp, 0.05 * hp), "attSpeed": att(1, 0.01, hi=1.3),
            "attRscGain": [att(gold), OFF]}
    return item


GENERATOR = {
    "attSubWaveCount": att(1, 0.35, hi=2), "attTotalUnitCount": att(8, 2, 0.1), "attLifeGainOnCleared": OFF,
    "attRscGainOnCleared": [att(30, 5), att(0, 0.15)], "attPerkRscGainOnCleared": att(1),
    "attAbilityRscGainOnCleared": att(10, 1), "waveIntervalMin": 8, "waveIntervalMax": 12,
    "useAllPath": True, "limitSubWaveCountToPath": True, "similarSubWave": True,
}


def generator():
    ids = creep_ids()
    assert [g[0] for g in GEN_ITEMS] == list(ids), "the generator lists every creep in catalogue order"
    return dict(GENERATOR, genItemList=[gen_item(ids, *g) for g in GEN_ITEMS])
# Stand-ins the generator replaces at the start: their count is the level's wave count.
PLACEHOLDER_WAVES = [{"subWaveList": [{"prefab": creeps.P("grunt"), "spawnCount": 5, "spacing": 1}],
                      "timeToNextWave": 10, "rscGainOnCleared": [0, 0]} for _ in range(10)]

OPENING = "Walls bend the road. Make them walk the long way round — but never seal it."

MARKER_STONE = mat("CrossroadsStone", (0.36, 0.34, 0.4), 0.2, emission=(0.05, 0.04, 0.1))


def no_build_stone(x, z):
    """A carved stone set into the paving; its collider tells the grid that no tower goes here."""
    o = node("NoBuild", pos=(x, PAVED, z), components=[{"type": "BoxCollider", "center": [0, 0.05, 0],
                                                        "size": [0.8, 0.1, 0.8]}],
             children=[part("Slab", "Cylinder", MARKER_STONE, pos=(0, 0.03, 0), scale=(0.8, 0.03, 0.8), shadows=False),
                       part("Rune", "Cube", STONE, pos=(0, 0.065, 0), rot=(0, 45, 0), scale=(0.3, 0.01, 0.3),
                            shadows=False)])
    o["layer"] = LAYER_NO_BUILD
    return o


def boulder(x, z):
    """A rock on a cell: an obstacle to the grid (creeps go round, no tower)."""
    o = node("Boulder", pos=(x, PAVED, z), components=[{"type": "SphereCollider", "center": [0, 0.3, 0],
                                                        "radius": 0.4}],
             children=[instance(ROCK, scale=1.1)])
    o["layer"] = LAYER_OBSTACLE
    return o


TREES = [(-16, 7, 0, 1.1), (-12, 9, 40, 1.0), (-6, 9.5, 10, 1.2), (2, 10.5, 70, 0.9), (9, 10, 20, 1.1),
         (16, 7, 50, 1.0), (-16, -7, 30, 1.0), (-11, -9, 60, 1.2), (-5, -10, 0, 0.9), (3, -11, 45, 1.1),
         (10, -10, 15, 1.0), (16, -7, 80, 1.2), (4, 1.5, 20, 0.9), (7.5, -1.5, 60, 1.0)]
PINES = [(-20, 5, 0, 1.1), (-21, -4, 0, 1.0), (-14, 12, 0, 1.2), (-2, 12.5, 0, 1.0), (6, 13, 0, 1.1),
         (14, 11, 0, 0.9), (20, 6, 0, 1.0), (-14, -12, 0, 1.1), (-1, -12.5, 0, 1.2), (8, -13, 0, 0.9),
         (14, -11, 0, 1.1), (21, -5, 0, 1.0)]
ROCKS = [(-14, 3, 20, 0.9), (-14, -3.5, 80, 1.0), (-2, 0.5, 40, 0.8), (1, -2, 150, 0.9), (9.5, 2, 10, 0.8),
         (9, -2.5, 200, 1.0), (15, 4, 30, 0.9), (15.5, -4, 90, 0.8)]
TORCHES = [(-10, 1.4), (-10, -1.4), (-3.8, 3.6), (-3.8, -3.6), (12.8, 0.9), (12.8, -0.9)]


def level4():
    objs = [
        instance(SUN),
        instance(CAMERA_RIG, pos=(0, 1, -1.5), overrides={"CameraControl": {
            "useTouchInput": True, "minPosX": -14, "maxPosX": 14, "minPosZ": -9, "maxPosZ": 8}}),
        instance(MANAGERS, overrides={
            "GameControl:GameControl": {"levelID": 4, "life": 20, "rscGainOnWin": [0, 3], "perkRscGainOnWin": 3,
                                        "nextLevelName": "level5"},
            "RscManager:RscManager": {"rscList": [220, 0], "carryOver": True},
            "TowerManager:TowerManager": {"unavailablePrefabIDList": []},
            "AStar:AStar": {"flyingBypass": True, "diagonalNeighbour": True, "pSmoothing": "Free"},
            "ObjectPoolManager:ObjectPoolManager": {"poolList": [
                {"prefab": creeps.P(k)} for k in ("grunt", "scorpion", "bat", "spiderling", "wisp")]},
            "SpawnManager:SpawnManager": {"spawnCDType": "Cleared", "skippable": True, "genWaveOnStart": True,
                                          "generator": generator(), "waveList": PLACEHOLDER_WAVES},
            "PerkManager:PerkManager": {"carryOver": True},
        }),
        ground((0, 0, 0), (64, 40)),
        road("RoadStart", [(-18, 0), (-7, 0)]),
        road("RoadNorth", [(-5, 2), (-3, 5), (0, 6), (10, 6), (12, 2), (14, 0)]),
        road("RoadSouth", [(-5, -2), (-3, -5), (0, -7), (5, -6), (10, -6), (12, -2), (14, 0)]),
        road("RoadEnd", [(14, 0), (18, 0)]),
        path("PathStart", "pathstart", START, next_paths=("pathnorth", "pathsouth")),
        path("PathNorth", "pathnorth", NORTH, next_paths=("pathend",)),
        path("PathSouth", "pathsouth", SOUTH, next_paths=("pathend",)),
        path("PathEnd", "pathend", END),
        instance(ROUTE_LINE, name="RouteLine", overrides={"PathIndicator": {"path": "#pathstart"}}),
        gate_at("Gate", START),
        instance(KEEP, pos=(20.2, 0, 0), rot=(0, 90, 0)),
    ]
    squares = []
    for name, pid, x, z, w, h in SQUARES:
        squares += platform(name, pid, x, z, w, h, top=PAVED, walkable=True)
    objs.append(node("Squares", children=squares))
    objs.append(node("Markers", children=[no_build_stone(x, z) for x, z in NO_BUILD] +
                     [boulder(x, z) for x, z in BOULDERS]))
    objs.append(node("AbilityManager", components=[{
        "type": "AbilityManager", "rscCap": 100, "rscRegenRate": 1.5, "unavailablePrefabIDList": [1, 4, 7],
        "tgtSelectIndicator": abilities.MARKER}]))
    objs.append(node("Scenery", children=scatter(TREE, TREES) + scatter(PINE, PINES) + scatter(ROCK, ROCKS) +
                     [instance(TORCH, pos=(x, 0, z)) for x, z in TORCHES]))
    objs += levels.player_interface(touchMode=True, buildMode="DragNDrop", dragNDropOffset=[0, 80],
                                    disableCameraDragOnDragNDrop=True, targetMode="DragNDrop",
                                    showTextOverlay=True)
    objs.append(screens.level_adapter(OPENING))
    return {"name": "level4", "objects": objs}


def write(w):
    w.put("scenes/level4.json", level4())

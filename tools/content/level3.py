"""level3 "Old Bridge": the second tutorial (upgrading a tower). One road from the gate in the
west crosses a river on an old wooden bridge and runs on to the keep in the east. A crossbow
tower from the last battle stands on a rock pedestal by the road (no platform under it: it
gets its own); the tutorial asks for its upgrade before the terraces open. The waves are
called by the player alone (no countdown).
"""

import math

import abilities
import creeps
import levels
import screens
import towers
from level1 import TRAINING_ARROW, spawn_pointer
from lib import instance, mat, node, part
from levels import (CAMERA_RIG, DARK_STONE, GATE, KEEP, MANAGERS, PINE, ROCK, ROUTE_LINE, STONE, SUN, TORCH, TREE, WOOD,
                    gate_at, ground, path, platform, river, road, scatter, sub, wave, yaw_of)

L3_ROAD = [(-15, 0), (-6, 0), (-2, 4), (4, 4), (8, -2), (13.5, -2)]
BRIDGE = ((-2, 4), (4, 4))
L3_RIVER = [(1.5, 22), (1.2, 12), (1, 4), (2, -4), (1, -12), (2, -22)]

# (name, id, x, z, cells across, cells deep): the level's terraces, all locked until the upgrade.
L3_PLATFORMS = [("P0", "p0", -8, 2.5, 2, 2), ("P1", "p1", -2, 0.5, 1, 1), ("P2", "p2", -1, 7, 2, 1),
                ("P3", "p3", 9.5, 1.5, 2, 2), ("P4", "p4", 11, -5, 1, 1)]
PEDESTAL = (-4, -3)
PEDESTAL_TOP = 0.4

def S(key, count, spacing, hp=1.0, **more):
    """A sub-wave of tougher creeps than the catalogue's (hp times theirs)."""
    return sub(key, count, spacing, overrideType="Multiplier", HP=hp, **more)


L3_WAVES = [
    # Spaced for the upgraded old crossbow alone: the tutorial's step is all a new player has
    # done when calling it.
    wave([S("grunt", 6, 2.4, 0.9)], 35),
    wave([S("shield_bearer", 4, 2, 1.2), S("grunt", 6, 1.2, 1.2, delay=4)], 30),
    wave([S("bat", 10, 0.7, 1.3), S("grunt", 4, 1.5, 1.3, delay=3)], 35),
    wave([S("golden_beetle", 2, 3, 1.3), S("scorpion", 14, 0.45, 1.4, delay=3)], 40),
    wave([S("iron_golem", 7, 1.6, 1.4), S("shaman", 2, 3, 1.3, delay=2)], 50, crystal=1),
    wave([S("siege_ogre", 3, 4, 1.3), S("grunt", 16, 0.6, 1.6, delay=2)], 0, perk=0),
]

L3_TREES = [(-12, 5, 0, 1.1), (-10, 8.5, 40, 0.9), (-15, -5, 10, 1.0), (-11, -7, 80, 1.2), (-6, -8, 20, 1.0),
            (6, 9, 60, 0.9), (9, 7.5, 30, 1.1), (13, 4, 70, 1.0), (7, -8, 0, 0.9), (12, -9, 50, 1.1),
            (-6, 10, 15, 1.0), (-3.5, -6.5, 45, 0.8)]
L3_PINES = [(-17, 6, 0, 1.1), (-18, 1.5, 0, 1.0), (-17, -9, 0, 1.2), (17.5, 3, 0, 1.0), (17, -7, 0, 1.2),
            (5, 13, 0, 1.0), (-3, 12.5, 0, 1.1), (-9, 12, 0, 0.9), (9.5, 12, 0, 1.0), (4.5, -12, 0, 1.1),
            (-8, -12, 0, 1.0)]
L3_ROCKS = [(-12, 2.5, 30, 0.8), (-5.5, 6, 120, 0.7), (5, 1, 60, 0.8), (14, 2, 200, 0.9), (-9.5, -3.5, 45, 0.9),
            (6.5, -4.5, 10, 0.7), (3.5, 7.5, 90, 0.6), (-0.5, -3, 0, 0.6)]


def bridge():
    """Planks over the river on the road between the two banks, with a rail each side and
    posts. No colliders: the creeps walk the road's line, and rays aim at the ground."""
    (x0, z0), (x1, z1) = BRIDGE
    dx, dz = x1 - x0, z1 - z0
    length = math.hypot(dx, dz)
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    plank = mat("BridgePlank", (0.52, 0.36, 0.2), 0.15)
    kids = [part("Deck", "Cube", plank, pos=(0, 0.08, 0), scale=(2.2, 0.08, length + 0.6))]
    for side in (-1, 1):
        kids.append(part("Rail", "Cube", WOOD, pos=(side * 1.05, 0.55, 0), scale=(0.08, 0.08, length + 0.4)))
        for i in range(4):
            kids.append(part("Post", "Cube", WOOD, pos=(side * 1.05, 0.3, -length / 2 + i * length / 3),
                             scale=(0.12, 0.5, 0.12)))
    return node("Bridge", pos=(cx, 0, cz), rot=(0, yaw_of(dx, dz), 0), children=kids)


def pedestal():
    return node("Pedestal", pos=(PEDESTAL[0], 0, PEDESTAL[1]), children=[
        part("Base", "Cylinder", DARK_STONE, pos=(0, 0.12, 0), scale=(1.5, 0.12, 1.5)),
        part("Top", "Cylinder", STONE, pos=(0, 0.32, 0), scale=(1.2, 0.08, 1.2))])


def pointers():
    """The hints shown once the upgrade is under way: arrows over the nearest terraces and at
    the spawn button (hidden again at the next wave)."""
    arrows = []
    for name, _, x, z, w, h in L3_PLATFORMS[:2]:
        a = instance(TRAINING_ARROW, name="Arrow" + name, pos=(x, 0.9, z))
        a["active"] = True
        arrows.append(a)
    return node("Pointers", id="pointers", active=False, children=arrows + [spawn_pointer("Then call the wave")])


L3_OPENING = "Your crossbow survived the last battle. Tap it and upgrade it before the next attack."


def level3():
    objs = [
        instance(SUN),
        instance(CAMERA_RIG, pos=(0, 1, 0), overrides={"CameraControl": {
            "useTouchInput": True, "minPosX": -12, "maxPosX": 12, "minPosZ": -8, "maxPosZ": 8,
            "scrollCursorOnEdge": False}}),
        instance(MANAGERS, overrides={
            "GameControl:GameControl": {"levelID": 3, "life": 15, "rscGainOnWin": [0, 3], "perkRscGainOnWin": 2,
                                        "nextLevelName": "level4"},
            "RscManager:RscManager": {"rscList": [120, 0], "carryOver": False},
            # Cannon, Electricity Tower, Crossbow Tower, Frost Tower.
            "TowerManager:TowerManager": {"unavailablePrefabIDList": [13, 17, 18, 19, 20, 21]},
            "ObjectPoolManager:ObjectPoolManager": {"poolList": [
                {"prefab": creeps.P(k)} for k in ("grunt", "scorpion", "bat")]},
            "SpawnManager:SpawnManager": {"spawnCDType": "None", "skippable": True, "waveList": L3_WAVES},
            # Sharpened Bolts, bought already.
            "PerkManager:PerkManager": {"carryOver": False, "rsc": 2, "purchasedPrefabIDList": [5]},
        }),
        ground((0, 0, 0), (84, 64)),
        river(L3_RIVER, width=2.2),
        road("Road", L3_ROAD),
        bridge(),
        path("Path0", "path0", L3_ROAD),
        node("RouteLines", children=[instance(ROUTE_LINE, name="RouteLine", overrides={"PathIndicator": {
            "path": "#path0"}})]),
        gate_at("Gate", L3_ROAD),
        instance(KEEP, pos=(15.3, 0, -2), rot=(0, 90, 0)),
        pedestal(),
        # Thunderstorm, Frost Nova, Repair, Overclock.
        node("AbilityManager", components=[{
            "type": "AbilityManager", "rscCap": 100, "rscRegenRate": 1.5, "unavailablePrefabIDList": [3, 6, 7],
            "tgtSelectIndicator": abilities.MARKER}]),
        node("Scenery", children=scatter(TREE, L3_TREES) + scatter(PINE, L3_PINES) + scatter(ROCK, L3_ROCKS) +
             [instance(TORCH, pos=(x, 0, z)) for x, z in ((12.8, -3.4), (12.8, -0.6), (-2.3, 5.3), (4.3, 5.3))]),
        pointers(),
    ]
    plats = []
    for name, pid, x, z, w, h in L3_PLATFORMS:
        plats += platform(name, pid, x, z, w, h)
    objs.append(node("Platforms", children=plats))
    # The crossbow of the last battle, with the arrow the tutorial shows over it.
    objs.append(instance(towers.P("crossbow"), name="OldCrossbow", id="oldCrossbow",
                         pos=(PEDESTAL[0], PEDESTAL_TOP, PEDESTAL[1]), overrides={"UnitTower": {"prebuilt": True}},
                         children=[instance(TRAINING_ARROW, name="TrainingArrow", pos=(0, 2.2, 0))]))
    objs.append(node("Tutorial", components=[{
        "type": "Level3Training", "platforms": ["#" + p[1] for p in L3_PLATFORMS], "crossbowTower": "#oldCrossbow",
        "pointers": "#pointers"}]))
    objs += levels.player_interface(touchMode=True, buildMode="PointNBuild", usePieMenuForBuild=False,
                                    targetMode="DragNDrop", showTextOverlay=False)
    adapter = screens.level_adapter(L3_OPENING, "textures/icons/crossbow")
    adapter["overrides"]["VORNAdapter"].update({"minimumLifeFor2Stars": 8, "minimumLifeFor3Stars": 13})
    objs.append(adapter)
    return {"name": "level3", "objects": objs}


def write(w):
    w.put("scenes/level3.json", level3())

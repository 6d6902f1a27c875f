"""level5 "Serpent Loop": two roads coil round a shrine. The south road climbs over two hills into
a loop that crosses a paved yard (LoopPlat, where towers bend the road) and ends at the shrine;
a creep that gets there costs a life and walks back to the loop's start for another lap. The
north road runs into a portal loop: at its end a creep costs a life and is warped back to the
loop's start. Waves start at the second (the first is paid out), the waves cannot be called
early, and abilities are paid with gold and crystals.
"""

import math

import abilities
import creeps
import levels
import screens
from levels import (CAMERA_RIG, DARK_STONE, MANAGERS, PINE, ROAD, ROAD_WIDTH, ROCK, ROUTE_LINE, STONE, SUN, TORCH,
                    TREE, WINDMILL, gate_at, ground, instance, platform, path, road, scatter, sub, wave, yaw_of)
from lib import LAYER_TERRAIN, mat, node, part

IN = [(-16, -8), (-10, -8), (-6, -6)]
LOOP = [(-4, -4), (4, -4), "#loopplat", (4, 4), (-4, 4), (-6, 0)]
IN2 = [(-16, 8), (-10, 8)]
PORTAL = [(-8, 10), (0, 12), (8, 10), (12, 6)]

# Low hills under the south road: spheres sunk into the ground, (x, z, radius, top height).
HILLS = [(-13, -8.3, 5, 0.8), (-8.2, -7.2, 4, 0.6)]

PLATFORMS = [
    # The loop's paved yard: creeps cross it between (4, -4) and (4, 4); no extractor on it.
    ("LoopPlat", "loopplat", 7, 0, 4, 6, [20], True),
    ("P_Inner", "pinner", -1, 0, 3, 3, None, False),
    ("P_South", "psouth", 0, -7, 4, 2, None, False),
    # Between the loop and the portal road, nearer the portal road.
    ("P_North", "pnorth", 0, 9, 4, 2, None, False),
    ("P_NorthEast", "pnortheast", 8, 7, 2, 2, None, False),
    ("P_East", "peast", 11.5, 2, 2, 2, None, False),
    ("P_West", "pwest", -9, -2.5, 2, 2, None, False),
]
PAVED = 0.06

WAVES = [
    # Skipped: its bounties are paid at the start instead.
    wave([sub("grunt", 10, 1, "pathin")], 0, perk=0),
    wave([sub("grunt", 8, 1.2, "pathin"), sub("scorpion", 6, 0.7, "pathin2", delay=3)], 40),
    # Scorpions among the grunts, not wisps: untargeted wisps would lap for ever.
    wave([sub("grunt", 6, 1.5, "pathin"), sub("scorpion", 6, 1.5, "pathin", delay=0.7),
          sub("shield_bearer", 3, 2.5, "pathin2")], 50),
    wave([sub("shaman", 2, 3, "pathin"), sub("iron_golem", 5, 2, "pathin", delay=1)], 55),
    wave([sub("brood_mother", 2, 5, "pathin2"), sub("bat", 8, 0.8)], 60, crystal=1),
    wave([sub("siege_ogre", 3, 4, "pathin"), sub("golden_beetle", 2, 3, "pathin2")], 70),
    wave([sub("grunt", 15, 0.5, overrideType="Override", HP=35, speed=2.5, overrideRscGain=True, rscGain=[3, 0])],
         80, crystal=1),
    wave([sub("dread_titan", 1, 1, "pathin", overrideType="Multiplier", HP=0.8),
          sub("grunt", 8, 1, "pathin2"), sub("bat", 6, 1, "pathin2", delay=0.5)], 0, perk=0),
]
# The waves cannot be called early and a creep left alive costs a life a lap: 16 s between
# waves and 220 gold at the start (with the skipped wave's 50) let a player stand before the
# laps add up.
for w in WAVES:
    w["timeToNextWave"] = 16

OPENING = "The road coils around the shrine. Every lap costs a life — end it fast."

HILL = mat("Hill", (0.42, 0.6, 0.33), 0.05)
CRYSTAL = mat("ShrineCrystal", (0.55, 0.8, 1, 0.9), 0.9, blend="Transparent", emission=(0.2, 0.45, 0.7))


def hill_height(x, z):
    """Height of the ground at (x, z): the highest hill cap there, else 0."""
    h = 0.0
    for hx, hz, r, top in HILLS:
        d2 = (x - hx) ** 2 + (z - hz) ** 2
        if d2 < r * r:
            h = max(h, math.sqrt(r * r - d2) - (r - top))
    return h


def hill(x, z, r, top):
    """A sphere sunk so that its cap stands `top` high; on the terrain layer with its collider, so
    the road-fitting ray finds it and grid cells near it stay free."""
    o = part("Hill", "Sphere", HILL, pos=(x, top - r, z), scale=2 * r)
    o["components"].append({"type": "SphereCollider", "radius": 0.5})
    o["layer"] = LAYER_TERRAIN
    return o


def hill_road(name, points, step=0.5):
    """A road that follows the hills: short tilted strips, each from one ground height to the next."""
    samples = []
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        n = max(1, int(math.ceil(math.hypot(x1 - x0, z1 - z0) / step)))
        samples += [(x0 + (x1 - x0) * i / n, z0 + (z1 - z0) * i / n) for i in range(n)]
    samples.append(points[-1])
    kids = []
    for (x0, z0), (x1, z1) in zip(samples, samples[1:]):
        y0, y1 = hill_height(x0, z0) + 0.02, hill_height(x1, z1) + 0.02
        flat = math.hypot(x1 - x0, z1 - z0)
        # A little longer than the gap so that neighbours overlap at the joints.
        kids.append(part("Strip", "Cube", ROAD, pos=((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2),
                         rot=(-math.degrees(math.atan2(y1 - y0, flat)), yaw_of(x1 - x0, z1 - z0), 0),
                         scale=(ROAD_WIDTH, 0.04, math.hypot(flat, y1 - y0) + 0.08), shadows=False))
    return node(name, children=kids)


def shrine(x, z):
    """The end of the loop: a stepped stone base with a floating, turning crystal."""
    crystal = part("Crystal", "Cube", CRYSTAL, pos=(0, 2.1, 0), rot=(45, 0, 45), scale=0.6, shadows=False)
    crystal["components"] += [{"type": "RotateYAxis", "speed": 0.8},
                              {"type": "OscillateMove", "axis": "Y", "speed": 1.6, "magnitude": 0.12}]
    return node("Shrine", pos=(x, 0, z), children=[
        part("Step", "Cylinder", DARK_STONE, pos=(0, 0.15, 0), scale=(2.2, 0.15, 2.2)),
        part("Base", "Cylinder", STONE, pos=(0, 0.55, 0), scale=(1.4, 0.25, 1.4)),
        part("Pillar", "Cylinder", STONE, pos=(0, 1.15, 0), scale=(0.5, 0.4, 0.5)),
        node("Float", children=[crystal])])


TREES = [(-17, -3, 0, 1.1), (-14, -12, 40, 1.0), (-6, -11, 10, 1.2), (5, -10, 70, 0.9), (10, -8, 20, 1.1),
         (15, -3, 50, 1.0), (16, 3, 30, 1.0), (14, 11, 60, 1.2), (4, 15, 0, 0.9), (-5, 14.5, 45, 1.1),
         (-13, 12, 15, 1.0), (-17, 2.5, 80, 1.2), (-12, 3, 30, 0.9)]
PINES = [(-19, -6, 0, 1.1), (-19, 6, 0, 1.0), (-11, -12, 0, 1.2), (0, -11, 0, 1.0), (8, -12.5, 0, 1.1),
         (13, -7, 0, 0.9), (18, 0, 0, 1.0), (17, 9, 0, 1.1), (9, 14, 0, 1.2), (-1, 15.5, 0, 0.9),
         (-10, 14, 0, 1.1), (-15, 0, 0, 1.0)]
ROCKS = [(-12.5, -5, 20, 0.9), (-6.5, -9.5, 80, 1.0), (2, 1.8, 40, 0.7), (10.5, -3.5, 150, 0.9),
         (-12, 10.5, 10, 0.8), (5, 12.5, 200, 1.0), (10.5, 9, 30, 0.9)]
TORCHES = [(-7.2, 1.5), (-7.2, -1.5), (-5.3, -2.6), (-10.5, 9.4), (10.6, 7.6), (-7, 11.3)]


def level5():
    objs = [
        instance(SUN),
        instance(CAMERA_RIG, pos=(-1, 1, -3), overrides={"CameraControl": {
            "minPosX": -12, "maxPosX": 12, "minPosZ": -10, "maxPosZ": 10}}),
        instance(MANAGERS, overrides={
            "GameControl:GameControl": {"levelID": 5, "life": 40, "rscGainOnWin": [0, 3], "perkRscGainOnWin": 3,
                                        "nextLevelName": "level6"},
            "RscManager:RscManager": {"rscList": [220, 0], "carryOver": True},
            "TowerManager:TowerManager": {"unavailablePrefabIDList": [], "raycastForTerrain": False},
            "AStar:AStar": {"flyingBypass": True, "diagonalNeighbour": False, "pSmoothing": "Diagonal"},
            "ObjectPoolManager:ObjectPoolManager": {"poolList": [
                {"prefab": creeps.P(k)} for k in ("grunt", "scorpion", "bat", "spiderling")]},
            "SpawnManager:SpawnManager": {"spawnCDType": "Spawned", "skippable": False, "startFromWave": 2,
                                          "waveList": WAVES},
            "PerkManager:PerkManager": {"carryOver": True},
        }),
        ground((0, 0, 1), (60, 40)),
        node("Hills", children=[hill(*h) for h in HILLS]),
        hill_road("RoadIn", IN + [LOOP[0]]),
        road("RoadLoop", [(-4, -4), (5, -3), (5, 3), (4, 4), (-4, 4), (-6, 0), (-4, -4)]),
        road("RoadIn2", IN2 + [PORTAL[0]]),
        road("RoadPortal", PORTAL),
        path("PathIn", "pathin", IN, next_paths=("pathloop",), fitPathToTerrain=True, fitPath_stepSize=0.5,
             fitPath_heightOffset=0.1, dynamicOffset=0.3),
        path("PathLoop", "pathloop", LOOP, loop=True, warpToStart=False, dynamicOffset=0.3),
        path("PathIn2", "pathin2", IN2, next_paths=("pathportal",), dynamicOffset=0.3),
        path("PathPortal", "pathportal", PORTAL, loop=True, warpToStart=True, dynamicOffset=0.3),
        node("RouteLines", children=[instance(ROUTE_LINE, name="RouteLine" + n, overrides={"PathIndicator": {"path": p}})
                                     for n, p in (("In", "#pathin"), ("In2", "#pathin2"))]),
        gate_at("GateSouth", IN), gate_at("GateNorth", IN2),
        # The portal pair: creeps step in at the loop's end and out at its start.
        gate_at("PortalOut", [PORTAL[-1], PORTAL[-2]]), gate_at("PortalIn", PORTAL[:2]),
        shrine(-7.6, 0),
        instance(WINDMILL, pos=(13, 0, -9), rot=(0, -40, 0)),
    ]
    plats = []
    for name, pid, x, z, w, h, unavailable, walkable in PLATFORMS:
        plats += platform(name, pid, x, z, w, h, unavailable, top=PAVED if walkable else 0.3, walkable=walkable)
    objs.append(node("Platforms", children=plats))
    # Every ability, paid with the bank's gold and crystals.
    objs.append(node("AbilityManager", components=[{
        "type": "AbilityManager", "useRscManagerForCost": True, "unavailablePrefabIDList": [],
        "tgtSelectIndicator": abilities.MARKER}]))
    objs.append(node("Scenery", children=scatter(TREE, TREES) + scatter(PINE, PINES) + scatter(ROCK, ROCKS) +
                     [instance(TORCH, pos=(x, 0, z)) for x, z in TORCHES]))
    objs += levels.player_interface(touchMode=False, buildMode="PointNBuild", usePieMenuForBuild=False,
                                    targetMode="DragNDrop", showTextOverlay=True)
    objs.append(screens.level_adapter(OPENING))
    # Lives are lost lap after lap: the star marks are higher than elsewhere.
    objs[-1].setdefault("overrides", {}).setdefault("VORNAdapter", {}).update(
        {"minimumLifeFor2Stars": 15, "minimumLifeFor3Stars": 30})
    return {"name": "level5", "objects": objs}


def write(w):
    w.put("scenes/level5.json", level5())

"""Scenes made from the generated content: a gallery that lines up every creep and tower (for
looking at them side by side), and the combat demo level.
"""

import json
import os

import abilities
import creeps
import overlays
import towers
from lib import ASSETS, instance, mat, node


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
        # Standing creeps would turn to face the origin as their walking target. The Wisp's
        # sprite faces the camera unturned.
        yaw = 0 if key == "wisp" else 180
        objs.append(instance(creeps.P(key), pos=(-8.25 + 1.5 * i, 0, -1.5), rot=(0, yaw, 0),
                             overrides={"UnitCreep": {"faceTravelingDir": False}}))
    for i, (key, _) in enumerate(towers.towers()):
        objs.append(instance(towers.P(key), pos=(-8.45 + 1.3 * i, 0, 2), rot=(0, 180, 0)))
    return {"name": "combat_gallery", "objects": objs}




# The combat demo -------------------------------------------------------------------------------
# The path network, ground and props are those of the hand-written dev/demo_paths scene, read from its file so
# that a change there reaches this level at the next generation (the up-to-date check notices
# when it has not). Its managers and waves are replaced by this level's own.
DEMO_PATHS = "scenes/dev/demo_paths.json"
REPLACED = {"GameControl", "RscManager", "SpawnManager", "ObjectPoolManager", "MainCamera"}


def tower_at(key, x, z, yaw=0, level=0, **fields):
    unit = {"prebuilt": True, "level": level}
    unit.update(fields)
    return instance(towers.P(key), pos=(x, 0, z), rot=(0, yaw, 0), overrides={"UnitTower": unit})


# Towers along the roads, every kind among them. The roads (1.5 wide) run from the two west
# gates to the trunk at x -5..-2, fork north across the build platform (x 2.5..9.5, z 2.5..9.5)
# and south round to the keeps at x 16..19. Siege ogres stop at whatever stands within their
# reach of the road: the wall and the extractor by the west roads are theirs to find.
DEMO_TOWERS = [
    ("crossbow", -11.5, 6.2, 0, 1), ("crossbow", -11.5, -6.2, 180, 1),
    ("stone_wall", -8.6, 6.4, 0, 0), ("crystal_extractor", -8.8, -6.6, 0, 0),
    ("frost_slow1", -7.0, 0.0, 0, 0), ("war_drum", -5.0, 2.2, 0, 1),
    ("cannon", -3.5, 1.9, 0, 1), ("electricity", -3.5, -1.9, 0, 1),
    ("sun_lens", 1.6, 0.0, -90, 0), ("quake", 3.4, -2.6, 0, 0),
    ("repeater_crossbow", 9.0, -6.4, 0, 1), ("sniper_nest", 14.0, 1.2, 0, 0),
    ("frost_slow2", 8.5, -9.6, 0, 0), ("frost_slow3", 14.5, -6.2, 0, 0),
]
# On the platform, on cells the route walks over (mines do not block it); the wall reshapes it.
DEMO_PLATFORM_TOWERS = [("land_mine", 3.0, 3.0), ("land_mine", 7.0, 7.0), ("stone_wall", 5.0, 8.0)]


def sub(key, path, count, spacing, delay=0, hp=None, sh=None, speed_mul=None):
    """hp and sh replace the template's values; speed_mul scales its speed (not both kinds at once)."""
    s = {"prefab": creeps.P(key), "path": path, "spawnCount": count, "spacing": spacing, "delay": delay}
    if hp is not None or sh is not None:
        s["overrideType"] = "Override"
    if speed_mul is not None:
        s["speed"] = speed_mul
    if hp is not None:
        s["HP"] = hp
    if sh is not None:
        s["SH"] = sh
    return s


def wave(subs, gain, next_wave=6):
    return {"subWaveList": subs, "timeToNextWave": next_wave, "rscGainOnCleared": [gain, 0]}


DEMO_WAVES = [
    wave([sub("grunt", "#starta", 8, 1.0), sub("scorpion", "#startb", 6, 0.8, 1)], 20),
    wave([sub("bat", "#starta", 10, 0.5), sub("iron_golem", "#startb", 4, 1.6), sub("shield_bearer", "#starta", 3, 1.5, 4)], 25),
    wave([sub("shaman", "#startb", 2, 2.0), sub("grunt", "#startb", 8, 0.8, 0.5), sub("golden_beetle", "#starta", 3, 1.2),
          sub("wisp", "#starta", 3, 1.0, 2)], 30),
    wave([sub("siege_ogre", "#starta", 2, 3.0), sub("brood_mother", "#startb", 1, 1, 1), sub("spiderling", "#startb", 4, 0.5, 3)], 35),
    wave([sub("siege_ogre", "#startb", 2, 3.0), sub("iron_golem", "#starta", 4, 1.5), sub("bat", "#startb", 5, 0.8, 4),
          sub("scorpion", "#starta", 10, 0.4, 6), sub("wisp", "#startb", 6, 0.6, 6),
          sub("bat", "#startb", 10, 0.3, 9, speed_mul=1.8)], 40),
    # The boss comes weakened: at full strength it is an end-of-campaign fight.
    wave([sub("siege_ogre", "#startb", 1, 1), sub("shield_bearer", "#starta", 4, 1.2, 1),
          sub("dread_titan", "#starta", 1, 1, 5, hp=160, sh=20)], 0),
]


def combat_demo(demo_paths):
    objs = [camera((-1.0, 13, -8.5), (52, 0, 0), 55)]
    objs += [o for o in demo_paths["objects"] if o.get("name") not in REPLACED]
    objs += [node("GameControl", components=[{"type": "GameControl", "levelID": 0, "life": 20, "mainMenuName": "Map",
                                              "rscGainOnWin": [0, 0]}]),
             node("RscManager", components=[{"type": "RscManager", "rscList": [200, 2]}]),
             node("ObjectPoolManager", components=[{"type": "ObjectPoolManager", "poolList": [
                 {"prefab": creeps.P(k)} for k, _ in creeps.creeps()]}])]
    objs.append(node("Towers", children=[tower_at(*t) for t in DEMO_TOWERS] +
                     [tower_at(k, x, z) for k, x, z in DEMO_PLATFORM_TOWERS]))
    objs.append(node("SpawnManager", components=[{
        "type": "SpawnManager", "spawnCDType": "Spawned", "skippable": True, "autoStart": True, "startTimer": 1.0,
        "waveList": DEMO_WAVES}]))
    # Abilities cost gold and crystals here, not energy; the flare is of no use in a fight.
    objs.append(node("AbilityManager", components=[{
        "type": "AbilityManager", "useRscManagerForCost": True, "unavailablePrefabIDList": [7],
        "tgtSelectIndicator": abilities.MARKER}]))
    # Bars and damage numbers over the fight; no level interface, so no pointer handling.
    objs.append(node("UIControl", components=[{"type": "UIControl", "isGameScene": False, "showTextOverlay": True}]))
    objs.append(instance(overlays.OVERLAYS))
    return {"name": "combat_demo", "objects": objs}


def write(w):
    w.put("scenes/combat_gallery.json", gallery())
    with open(os.path.join(ASSETS, DEMO_PATHS), encoding="utf-8") as f:
        w.put("scenes/combat_demo.json", combat_demo(json.load(f)))
    w.put("scenes/combat_shots.json", shots_showcase())


# A short road past one tower of each shooting kind, close up: for looking at shots, beams and
# bolts (and their hits) in motion. Golems in a long file keep every tower busy.
def shots_showcase():
    objs = [camera((0, 7.5, -8.5), (40, 0, 0), 50), sun(),
            node("Ground", scale=(3, 1, 2), components=[{
                "type": "MeshRenderer", "mesh": "Plane", "castShadows": False,
                "material": mat("Grass", (0.45, 0.62, 0.36), 0.05, texture="builtin:checker", tex_scale=(15, 10))}]),
            node("Road", pos=(0, 0.02, 0), scale=(30, 0.04, 1.5), components=[{
                "type": "MeshRenderer", "mesh": "Cube", "castShadows": False,
                "material": mat("Road", (0.71, 0.6, 0.42), 0.05)}]),
            node("GameControl", components=[{"type": "GameControl", "levelID": 0, "life": 100, "mainMenuName": "Map",
                                              "rscGainOnWin": [0, 0]}]),
            node("RscManager", components=[{"type": "RscManager", "rscList": [0, 0]}]),
            node("TowerManager", components=[{"type": "TowerManager"}]),
            node("AStar", components=[{"type": "AStar", "gridSize": 1}]),
            node("ObjectPoolManager", components=[{"type": "ObjectPoolManager", "poolList": []}]),
            node("Road", id="road", components=[{"type": "Path", "waypointTList": ["#road_0", "#road_1"]}], children=[
                node("wp0", id="road_0", pos=(-14, 0, 0)), node("wp1", id="road_1", pos=(14, 0, 0))])]
    row = [("cannon", -4.5, 2.0, 180), ("electricity", -1.5, 2.0, 180), ("sun_lens", 1.5, 2.0, 180),
           ("crossbow", 4.5, 2.0, 180), ("frost_slow1", -3.0, -2.0, 0), ("sniper_nest", 3.0, -2.0, 0)]
    objs.append(node("Towers", children=[tower_at(k, x, z, yaw) for k, x, z, yaw in row]))
    objs.append(node("SpawnManager", components=[{
        "type": "SpawnManager", "spawnCDType": "Spawned", "autoStart": True, "startTimer": 0.2,
        "waveList": [wave([sub("iron_golem", "#road", 40, 0.8, 0, hp=400)], 0)]}]))
    return {"name": "combat_shots", "objects": objs}

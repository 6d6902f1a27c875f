"""level6 "Open Field": no build platforms; towers go anywhere on the grass off the road. The
road carries a collider on the path layer, so a point on it is refused, and the rocks and trees
are obstacles (refused points, and in the way of a beam's line of sight). The road forks at a
plain waypoint into two arms of equal length to the keep in the east; the first arm listed wins
the tie, so walkers keep to the north arm.
"""

import abilities
import creeps
import levels
import screens
from levels import (CAMERA_RIG, KEEP, MANAGERS, PINE, ROUTE_LINE, SUN, TORCH, TREE, WINDMILL, gate_at, ground,
                    instance, node, path, road, scatter, sub, wave)
from lib import shared_name

LAYER_PATH = shared_name("kLayerPath")
LAYER_OBSTACLE = shared_name("kLayerObstacle")


def solid_road(name, points):
    """A road whose strips and joints are solid on the path layer: free-form placement asks
    the physics what stands at a point, and the road must answer."""
    r = road(name, points)
    for kid in r["children"]:
        kid["layer"] = LAYER_PATH
        kid["components"].append({"type": "BoxCollider"} if kid["name"] == "Strip" else
                                 {"type": "SphereCollider", "radius": 0.5})
    return r


def obstacle(template, x, z, yaw, s, collider):
    """Scenery that blocks: its root on the obstacle layer with the collider, the look from the
    template. Sizes are in the template's units (the root carries the scale)."""
    o = node(template.rsplit("/", 1)[-1].capitalize(), pos=(x, 0, z), rot=(0, yaw, 0), scale=s,
             components=[collider], children=[instance(template)])
    o["layer"] = LAYER_OBSTACLE
    return o


def rocks(spots):
    return [obstacle(levels.ROCK, x, z, yaw, s, {"type": "SphereCollider", "center": [0, 0.2, 0], "radius": 0.5})
            for x, z, yaw, s in spots]


def trees(template, spots):
    # Trunk and crown: tall enough to stand between a lens and a creep.
    return [obstacle(template, x, z, yaw, s, {"type": "BoxCollider", "center": [0, 1.1, 0], "size": [0.8, 2.2, 0.8]})
            for x, z, yaw, s in spots]


L6_MAIN = [(-16, 0), (-8, 0), (-4, 0)]
L6_LEFT = [(0, 6), (8, 8), (16, 3)]
L6_RIGHT = [(0, -6), (8, -8), (16, -3)]

# In the field, among the build spots: each one refuses a tower and some block a shot.
L6_FIELD_ROCKS = [(-10, 3, 30, 1.2), (-9, -2.8, 100, 1.0), (-2.5, 3.5, 60, 1.1), (-1, -2, 10, 1.3),
                  (3.5, 4.5, 200, 0.9), (5, -4, 45, 1.2), (11, 1, 80, 1.4), (12.5, -0.5, 150, 1.0),
                  (9.5, 10.5, 20, 1.0), (6, -10.5, 70, 1.1), (-13, -3, 0, 0.9)]
L6_FIELD_TREES = [(-6, 3.2, 0, 1.0), (-12.5, 2.6, 40, 0.9), (2, 0.5, 10, 1.1), (7, 0, 70, 1.0),
                  (4, 9, 30, 0.9), (12, 8.5, 0, 1.1), (3, -9.5, 60, 1.0), (12, -8, 20, 0.9)]
L6_FIELD_PINES = [(-6.5, -3.5, 0, 1.0), (14, 0, 0, 1.1), (9, 3.5, 0, 0.9), (9, -4, 0, 1.0)]
# Round the edges, out of reach of any tower that matters.
L6_TREES = [(-20, 8, 0, 1.1), (-18, 12, 40, 1.0), (-14, 13, 20, 1.2), (-20, -9, 60, 1.0), (-15, -12, 10, 1.1),
            (-8, 14, 30, 0.9), (0, 14.5, 50, 1.1), (7, 14, 0, 1.0), (14, 12.5, 70, 1.2), (21, 9, 0, 1.0),
            (-6, -14, 0, 1.0), (2, -14.5, 40, 1.2), (10, -13.5, 0, 0.9), (18, -11, 30, 1.1), (22, -7, 0, 1.0)]
L6_PINES = [(-22, 4, 0, 1.0), (-22, -3, 0, 1.2), (-19, -14, 0, 1.0), (-11, -15, 0, 1.1), (-12, 16, 0, 1.0),
            (-3, 16, 0, 1.2), (4, 17, 0, 1.0), (11, 16, 0, 1.1), (18, 15, 0, 1.0), (24, 3, 0, 1.2),
            (24, -3, 0, 1.0), (14, -16, 0, 1.1), (-1, -17, 0, 1.0)]
L6_ROCKS = [(-18, 5, 0, 1.1), (-17, -6, 90, 1.0), (20, 6, 30, 1.2), (20, -5, 0, 0.9), (-4, 12, 45, 1.0),
            (6, 12.5, 10, 1.1), (-3, -12, 70, 1.0)]
L6_TORCHES = [(-14.6, 1.6), (-14.6, -1.6), (15.2, 5), (15.2, -5)]

# One road in, every creep on it; the early waves come one at a time. The sums (gold on
# clearing, and bounties) pay about one tower per wave.
L6_WAVES = [
    wave([sub("grunt", 10, 1, "pathmain")], 40),
    wave([sub("bat", 8, 1, "pathmain"), sub("grunt", 6, 1, "pathmain", delay=4)], 50),
    # The ogres stop to batter whatever stands within their reach of the road.
    wave([sub("siege_ogre", 3, 4, "pathmain"), sub("shield_bearer", 4, 2, "pathmain", delay=2)], 60),
    wave([sub("shaman", 2, 3, "pathmain"), sub("iron_golem", 6, 2, "pathmain", delay=1)], 60, crystal=1),
    wave([sub("wisp", 8, 1, "pathmain"), sub("scorpion", 10, 0.5, "pathmain", delay=3)], 70),
    wave([sub("brood_mother", 3, 5, "pathmain"), sub("golden_beetle", 2, 3, "pathmain", delay=6)], 80, crystal=1),
    wave([sub("dread_titan", 1, 1, "pathmain"), sub("bat", 10, 0.6, "pathmain", delay=3)], 0, perk=0),
]

L6_OPENING = "Open ground: place towers anywhere off the road."


def level6():
    main = path("PathMain", "pathmain", L6_MAIN)
    # The plain waypoint where the road forks sends walkers on: the north arm first.
    main["components"][0]["nextPath"] = ["#pathleft", "#pathright"]
    objs = [
        instance(SUN),
        instance(CAMERA_RIG, pos=(0, 1, -1), overrides={"CameraControl": {
            "minPosX": -14, "maxPosX": 14, "minPosZ": -10, "maxPosZ": 10}}),
        instance(MANAGERS, overrides={
            "GameControl:GameControl": {"levelID": 6, "life": 20, "rscGainOnWin": [0, 3], "perkRscGainOnWin": 3,
                                        "nextLevelName": "level7"},
            "RscManager:RscManager": {"rscList": [200, 1], "carryOver": True},
            "TowerManager:TowerManager": {"freeFormMode": True, "unavailablePrefabIDList": [18, 21]},
            "ObjectPoolManager:ObjectPoolManager": {"poolList": [
                {"prefab": creeps.P(k)} for k in ("grunt", "scorpion", "bat", "spiderling")]},
            "SpawnManager:SpawnManager": {"waveList": L6_WAVES},
            "PerkManager:PerkManager": {"carryOver": True, "useRscManagerForCost": True},
        }),
        ground((2, 0, 1), (60, 40)),
        solid_road("RoadNorth", L6_MAIN + L6_LEFT), solid_road("RoadSouth", L6_MAIN[-1:] + L6_RIGHT),
        main, path("PathLeft", "pathleft", L6_LEFT),
        path("PathRight", "pathright", L6_RIGHT),
        node("RouteLines", children=[instance(ROUTE_LINE, name="RouteLineMain",
                                              overrides={"PathIndicator": {"path": "#pathmain"}})]),
        gate_at("Gate", L6_MAIN),
        # The keep faces west, the arms end at its flanks.
        instance(KEEP, pos=(18.6, 0, 0), rot=(0, 90, 0)),
        instance(WINDMILL, pos=(-15, 0, 9), rot=(0, 20, 0)),
        node("Obstacles", children=rocks(L6_FIELD_ROCKS) + trees(TREE, L6_FIELD_TREES) +
             trees(PINE, L6_FIELD_PINES)),
        node("Scenery", children=scatter(TREE, L6_TREES) + scatter(PINE, L6_PINES) + scatter(levels.ROCK, L6_ROCKS) +
             [instance(TORCH, pos=(x, 0, z)) for x, z in L6_TORCHES]),
    ]
    # The plain waypoint where the road forks sends walkers on: the north arm first.
    objs.append(node("AbilityManager", components=[{
        "type": "AbilityManager", "rscCap": 100, "rscRegenRate": 1.5, "unavailablePrefabIDList": [5, 7],
        "tgtSelectIndicator": abilities.MARKER}]))
    # Drag and drop is what free placement works with: the input controller switches to it
    # (with a warning) from the point-and-build it is given here.
    objs += levels.player_interface(touchMode=False, buildMode="PointNBuild", targetMode="DragNDrop",
                                    showTextOverlay=True)
    objs.append(screens.level_adapter(L6_OPENING))
    return {"name": "level6", "objects": objs}


def write(w):
    w.put("scenes/level6.json", level6())

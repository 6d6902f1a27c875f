"""The level scenes and the level pieces they share (assets/templates/level/): the manager set,
the camera rig, the sun, the gates, the keep, platforms' banners and the scenery. A level file
holds only its own layout: paths, platforms, roads, waves, scenery positions and the manager
fields it changes; everything else comes from the templates, so a fix there reaches every
level at the next generation.
"""

import math

import abilities
import creeps
import interface
import overlays
import screens
import towers
from lib import LAYER_PLATFORM, LAYER_TERRAIN, instance, mat, node, part

T = "templates/level/"
MANAGERS = T + "managers"
CAMERA_RIG = T + "camera_rig"
SUN = T + "sun"
GATE = T + "gate"
KEEP = T + "keep"
BANNER = T + "banner"
TERRACE = T + "terrace"
ROUTE_LINE = T + "route_line"
TREE = T + "tree"
PINE = T + "pine"
ROCK = T + "rock"
TORCH = T + "torch"
WINDMILL = T + "windmill"

ROAD_WIDTH = 1.5
ROAD = mat("Road", (0.71, 0.6, 0.42), 0.05)
GRASS = mat("Grass", (0.42, 0.6, 0.33), 0.05, texture="builtin:checker", tex_scale=(60, 50))
GRASS_APRON = mat("GrassApron", (0.42, 0.6, 0.33), 0.05, texture="builtin:checker", tex_scale=(240, 200))
STONE = mat("Stone", (0.6, 0.58, 0.55), 0.1)
DARK_STONE = mat("DarkStone", (0.42, 0.41, 0.4), 0.1)
# One tile per cell (the tower manager fits the tiling to the grid); drawn by tools/icons.
TERRACE_TOP = mat("TerraceTile", (0.82, 0.78, 0.7), 0.1, texture="textures/tiles/terrace")
WATER = mat("Water", (0.25, 0.5, 0.78, 0.85), 0.9, blend="Transparent", texture="textures/tiles/water")
# The river's ripples drift downstream (each segment's own copy of the material).
WATER_FLOW = {"type": "ScrollingUVs", "uvAnimationRate": [0, -0.12], "ScrollBump": False}
WOOD = mat("Wood", (0.45, 0.3, 0.16), 0.15)
LEAVES = mat("Leaves", (0.24, 0.5, 0.22), 0.05)
PINE_LEAVES = mat("PineLeaves", (0.16, 0.4, 0.25), 0.05)
ROOF = mat("Roof", (0.55, 0.18, 0.14), 0.2)
FLAME = mat("Flame", (1, 0.6, 0.2), lit=False, emission=(1, 0.5, 0.1))


# Shared level pieces ---------------------------------------------------------------------------

def managers_template():
    """The managers every level has. Levels override the fields they change; each manager is
    a child so a level addresses it as "<Child>:<Type>"."""
    return node("Managers", children=[
        node("GameControl", components=[{"type": "GameControl", "life": 20, "mainMenuName": "Map",
                                         "rscGainOnWin": [0, 0]}]),
        node("RscManager", components=[{"type": "RscManager", "rscList": [200, 0]}]),
        node("ObjectPoolManager", components=[{"type": "ObjectPoolManager"}]),
        node("TowerManager", components=[{"type": "TowerManager"}]),
        node("AStar", components=[{"type": "AStar", "gridSize": 1}]),
        node("SpawnManager", components=[{"type": "SpawnManager", "spawnCDType": "Spawned", "skippable": True}]),
        node("PerkManager", components=[{"type": "PerkManager"}]),
        node("AudioManager", components=[{
            "type": "AudioManager", "playerWon": "sounds/fanfare", "playerLost": "sounds/sad_jingle",
            "lostLife": "sounds/alarm", "newWave": "sounds/new_wave", "waveCleared": "sounds/wave_cleared",
            "buildStart": "sounds/build_start", "buildComplete": "sounds/build_complete",
            "upgradeStart": "sounds/upgrade_start", "upgradeComplete": "sounds/upgrade_complete",
            "towerSold": "sounds/sell", "perkPurchased": "sounds/perk", "invalidAction": "sounds/error"}]),
    ])


def camera_rig_template():
    """The pivot the camera control moves; its first child is the main camera (the control
    zooms it along its local depth). Keep the pivot above the ground's collider: the
    anti-clipping ray starts there."""
    # A narrow field of view from further away keeps trees and towers at the screen's edges
    # upright.
    return node("CameraRig", rot=(52, 0, 0), components=[{
        "type": "CameraControl", "scrollCursorOnEdge": True, "avoidClipping": True, "scrollSpeed": 8,
        "zoomSpeed": 6, "minZoomDistance": 18, "maxZoomDistance": 46, "minRotateAngle": 35, "maxRotateAngle": 80}],
        children=[node("MainCamera", pos=(0, 0, -42), components=[
            {"type": "Camera", "fieldOfView": 36, "backgroundColor": [0.55, 0.7, 0.86]}])])


def sun_template():
    return node("Sun", rot=(50, -35, 0), components=[{
        "type": "Light", "intensity": 1.05, "shadowStrength": 0.55, "shadowDistance": 70,
        "ambientColor": [0.46, 0.5, 0.58], "ambientGroundColor": [0.28, 0.26, 0.22]}])


def gate_template():
    """The spawn gate, facing its local +z (the way creeps leave it)."""
    portal = mat("Portal", (0.5, 0.25, 0.75, 0.85), lit=False, blend="Transparent", emission=(0.4, 0.15, 0.7))
    return node("Gate", children=[
        part("PostL", "Cube", STONE, pos=(-1.2, 1.0, 0), scale=(0.5, 2.0, 0.5)),
        part("PostR", "Cube", STONE, pos=(1.2, 1.0, 0), scale=(0.5, 2.0, 0.5)),
        part("Lintel", "Cube", DARK_STONE, pos=(0, 2.15, 0), scale=(2.9, 0.4, 0.6)),
        part("Glow", "Cube", portal, pos=(0, 1.0, 0), scale=(1.9, 1.9, 0.1), shadows=False),
    ])


def keep_template():
    """The castle the roads lead to, about 6 wide and 3 deep around its origin."""
    banner = mat("KeepBanner", (0.2, 0.35, 0.8), 0.2)

    def turret(name, x):
        return node(name, pos=(x, 0, 0), children=[
            part("Tower", "Cylinder", STONE, pos=(0, 1.6, 0), scale=(1.4, 1.6, 1.4)),
            part("Roof", "Cone", ROOF, pos=(0, 3.75, 0), scale=(1.8, 1.3, 1.8)),
            part("Banner", "Cube", banner, pos=(0, 2.4, -0.72), scale=(0.45, 0.7, 0.04))])

    return node("Keep", children=[
        part("Hall", "Cube", STONE, pos=(0, 1.2, 0), scale=(4.2, 2.4, 2.4)),
        part("HallRoof", "Cube", ROOF, pos=(0, 2.55, 0), rot=(0, 0, 0), scale=(4.4, 0.3, 2.6)),
        part("Door", "Cube", mat("Door", (0.3, 0.2, 0.12), 0.2), pos=(0, 0.7, -1.21), scale=(1.3, 1.4, 0.04)),
        turret("TowerL", -2.6), turret("TowerR", 2.6),
    ])


def banner_template():
    """The flag of a build spot: a pole and a pennant, upright in the world. No collider: the
    grid would take a collider here for an obstacle."""
    cloth = mat("BannerCloth", (0.85, 0.7, 0.2), 0.2, emission=(0.15, 0.1, 0))
    return node("Banner", children=[
        part("Pole", "Cylinder", WOOD, pos=(0, 0.45, 0), scale=(0.05, 0.45, 0.05)),
        part("Cloth", "Cube", cloth, pos=(0.16, 0.76, 0), scale=(0.3, 0.2, 0.02), shadows=False)])


def terrace_template():
    """The stone block under a build platform: one unit across, 0.3 high, top at 0.3 (levels
    scale it to the platform)."""
    return node("Terrace", children=[part("Block", "Cube", DARK_STONE, pos=(0, 0.145, 0), scale=(1, 0.29, 1))])


def route_line_template():
    """The scrolling line over a walking route; levels name the path."""
    return node("RouteLine", rot=(90, 0, 0), components=[
        {"type": "LineRenderer", "startWidth": 0.35, "endWidth": 0.35, "startColor": [1, 0.95, 0.7, 0.55],
         "endColor": [1, 0.75, 0.35, 0.55], "textureMode": "Tile", "alignment": "TransformZ", "castShadows": False,
         "receiveShadows": False, "material": {"name": "RouteLine", "lit": False, "blend": "Transparent", "textures": [
             {"name": "_MainTex", "texture": "builtin:stripes", "scale": [0.8, 1]}]}},
        {"type": "PathIndicator", "scrollSpeed": 0.6, "heightOffset": 0.08}])


def tree_template():
    return node("Tree", children=[
        part("Trunk", "Cylinder", WOOD, pos=(0, 0.5, 0), scale=(0.22, 0.5, 0.22)),
        part("Crown", "Sphere", LEAVES, pos=(0, 1.4, 0), scale=(1.2, 1.1, 1.2)),
        part("Crown2", "Sphere", LEAVES, pos=(0.3, 1.85, 0.1), scale=(0.75, 0.7, 0.75))])


def pine_template():
    return node("Pine", children=[
        part("Trunk", "Cylinder", WOOD, pos=(0, 0.3, 0), scale=(0.18, 0.3, 0.18)),
        part("Low", "Cone", PINE_LEAVES, pos=(0, 1.0, 0), scale=(1.1, 1.1, 1.1)),
        part("High", "Cone", PINE_LEAVES, pos=(0, 1.7, 0), scale=(0.8, 0.9, 0.8))])


def rock_template():
    return node("Rock", children=[
        part("Stone", "Sphere", mat("Rock", (0.52, 0.5, 0.48), 0.15), pos=(0, 0.25, 0), scale=(0.9, 0.55, 0.75)),
        part("Chip", "Sphere", DARK_STONE, pos=(0.35, 0.15, 0.2), rot=(10, 30, 0), scale=(0.45, 0.3, 0.4))])


def torch_template():
    return node("Torch", children=[
        part("Post", "Cylinder", WOOD, pos=(0, 0.55, 0), scale=(0.1, 0.55, 0.1)),
        part("Bowl", "Cylinder", DARK_STONE, pos=(0, 1.12, 0), scale=(0.26, 0.06, 0.26)),
        flicker(part("Flame", "Sphere", FLAME, pos=(0, 1.3, 0), scale=(0.22, 0.32, 0.22), shadows=False))])


def flicker(flame):
    """A flame that bobs a little, quickly."""
    flame["components"].append({"type": "OscillateMove", "axis": "Y", "speed": 11, "magnitude": 0.025})
    return flame


def windmill_template():
    sail = mat("Sail", (0.9, 0.87, 0.8), 0.1)
    # The rotor's own up axis points along the hub's depth, so turning about it turns the sails.
    blades = [part("Blade%d" % i, "Cube", sail, pos=(0, 0, 0), rot=(0, 45 + 90 * i, 0), scale=(0.3, 0.04, 2.6))
              for i in range(2)]
    rotor = node("Rotor", rot=(90, 0, 0), children=blades, components=[{"type": "RotateYAxis", "speed": 1.2}])
    return node("Windmill", children=[
        part("Body", "Cylinder", mat("Plaster", (0.85, 0.8, 0.7), 0.1), pos=(0, 1.4, 0), scale=(1.3, 1.4, 1.3)),
        part("Cap", "Cone", ROOF, pos=(0, 3.25, 0), scale=(1.6, 1.0, 1.6)),
        node("Hub", pos=(0, 2.5, -0.75), children=[rotor])])


def templates():
    return {MANAGERS: managers_template(), CAMERA_RIG: camera_rig_template(), SUN: sun_template(),
            GATE: gate_template(), KEEP: keep_template(), BANNER: banner_template(), TERRACE: terrace_template(),
            ROUTE_LINE: route_line_template(), TREE: tree_template(), PINE: pine_template(), ROCK: rock_template(),
            TORCH: torch_template(), WINDMILL: windmill_template()}


# Layout helpers --------------------------------------------------------------------------------

def yaw_of(dx, dz):
    """The yaw that turns local +z along (dx, dz)."""
    return math.degrees(math.atan2(dx, dz))


def path(name, pid, points, next_paths=(), **fields):
    """A path of plain waypoints (children "wp0", "wp1", ...); a point given as a platform's
    "#id" instead of (x, z) makes that platform a waypoint (a section creeps cross on its grid).
    next_paths are path ids; fields are more Path fields ("loop", "dynamicOffset", ...)."""
    refs, kids = [], []
    for i, pt in enumerate(points):
        if isinstance(pt, str):
            refs.append(pt)
            continue
        wid = "%s_%d" % (pid, i)
        refs.append("#" + wid)
        kids.append(node("wp%d" % i, pos=(pt[0], 0, pt[1]), id=wid))
    c = {"type": "Path", "waypointTList": refs, "nextPath": ["#" + n for n in next_paths], "dynamicOffset": 0.35}
    c.update(fields)
    return node(name, id=pid, components=[c], children=kids)


def road(name, points, width=ROAD_WIDTH):
    """Flat strips along a polyline with round joints at the bends, drawn under the creeps."""
    kids = []
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        dx, dz = x1 - x0, z1 - z0
        length = math.hypot(dx, dz)
        kids.append(part("Strip", "Cube", ROAD, pos=((x0 + x1) / 2, 0.02, (z0 + z1) / 2), rot=(0, yaw_of(dx, dz), 0),
                         scale=(width, 0.04, length), shadows=False))
    for x, z in points[1:-1]:
        kids.append(part("Joint", "Cylinder", ROAD, pos=(x, 0.021, z), scale=(width, 0.02, width), shadows=False))
    return node(name, children=kids)


def platform(name, pid, x, z, w, h, unavailable=None, top=0.3, walkable=False):
    """A build platform of w x h cells (grid 1) on a stone terrace. A plain one has its
    "Banner" at the back-left corner; a walkable one (creeps cross it, towers make a maze on
    it) has none, as creeps would walk through the pole. The quad lies flat by +90 degrees
    about x and is scaled to its cells, so the banner's scale undoes that."""
    bp = {"type": "BuildPlatform", "walkable": walkable}
    if unavailable:
        bp["unavailablePrefabIDList"] = list(unavailable)
    # Under the parent's (w, h, 1) scale and +90 about x, a child turned -90 about x has its
    # local x, y, z scaled by w, 1, h.
    banner = instance(BANNER, name="Banner", pos=(-0.5 + 0.12 / w, 0.5 - 0.12 / h, 0), rot=(-90, 0, 0),
                      scale=(1 / w, 1, 1 / h))
    # The collider is what pointer rays and pre-placed towers find the platform by.
    quad = node(name, id=pid, pos=(x, top, z), rot=(90, 0, 0), scale=(w, h, 1), components=[
        {"type": "MeshRenderer", "mesh": "Quad", "material": TERRACE_TOP, "castShadows": False},
        {"type": "BoxCollider", "size": [1, 1, 0.02]}, bp],
        children=None if walkable else [banner])
    quad["layer"] = LAYER_PLATFORM
    terrace = instance(TERRACE, name=name + "Terrace", pos=(x, 0, z), scale=(w + 0.3, top / 0.3, h + 0.3))
    return [terrace, quad]


def ground(pos, size):
    """The grass, on the terrain layer with a collider: ability targeting aims at it."""
    # The apron, four times as wide and a little lower, carries the grass past what any camera
    # angle shows; its checks line up with the field's (both centred, same check size). No
    # collider: nothing is aimed out there.
    apron = part("Apron", "Plane", GRASS_APRON, pos=(0, -0.05, 0), scale=(4, 1, 4), shadows=False)
    g = node("Ground", pos=pos, scale=(size[0] / 10, 1, size[1] / 10), children=[apron], components=[
        {"type": "MeshRenderer", "mesh": "Plane", "material": GRASS, "castShadows": False},
        {"type": "BoxCollider", "center": [0, -0.05, 0], "size": [10, 0.1, 10]}])
    g["layer"] = LAYER_TERRAIN
    return g


def gate_at(name, points):
    (x0, z0), (x1, z1) = points[0], points[1]
    return instance(GATE, name=name, pos=(x0, 0, z0), rot=(0, yaw_of(x1 - x0, z1 - z0), 0))


def sub(key, count, spacing, path_id=None, delay=0, **more):
    s = {"prefab": creeps.P(key), "path": "#" + path_id if path_id else None, "spawnCount": count,
         "spacing": spacing, "delay": delay}
    s.update(more)
    return s


def wave(subs, gold, crystal=0, perk=1, energy=0, life=0, next_wave=14):
    w = {"subWaveList": subs, "timeToNextWave": next_wave, "rscGainOnCleared": [gold, crystal],
         "perkRscGainOnCleared": perk}
    if energy:
        w["abilityRscGainOnCleared"] = energy
    if life:
        w["lifeGainOnCleared"] = life
    return w


def player_interface(**input_fields):
    """What a player sees and touches in every level: the input control with the level's own
    settings, the HUD with its bars and screens, and the world overlays."""
    return interface.input_control(**input_fields) + interface.level_interface() + [instance(overlays.OVERLAYS)]


def scatter(template, spots):
    return [instance(template, pos=(x, 0, z), rot=(0, yaw, 0), scale=s) for x, z, yaw, s in spots]


# level2 "Three Roads" ------------------------------------------------------------------------
# Three separate roads from gates in the west, north and east to the keep in the south; stone
# terraces between them, each in reach of two roads; the keep's wall is a pair of terraces
# either side of the north road's gate, with a crossbow already on the east one.

L2_WEST = [(-16, 10), (-10, 5), (-7, -3), (-3, -11)]
L2_NORTH = [(0, 14), (0, 5), (1, -3), (0, -6), (0, -11)]
L2_EAST = [(16, 10), (10, 5), (7, -3), (3, -11)]

L2_PLATFORMS = [
    ("P_W", "pw", -4.5, 4, 3, 3, None), ("P_E", "pe", 4.5, 4, 3, 3, None),
    ("P_C", "pc", -3.5, -4, 2, 2, None), ("P_C2", "pc2", 3.5, -4, 2, 2, None),
    # The wall: no cannon up there.
    ("P_SW", "psw", -2, -8, 2, 1, [10]), ("P_SE", "pse", 2, -8, 2, 1, [10]),
]

# Tuned so that a player who builds on the inner terraces and the wall first, then upgrades,
# holds with lives to spare; the early waves come one creep at a time.
L2_WAVES = [
    wave([sub("grunt", 5, 2, "pathwest"), sub("grunt", 5, 2, "patheast", delay=1)], 40, energy=10),
    wave([sub("scorpion", 6, 1.2), sub("grunt", 4, 1.5, "pathnorth", delay=4)], 45),
    wave([sub("shield_bearer", 3, 3, "pathnorth"), sub("grunt", 6, 1.2, delay=2)], 50),
    wave([sub("shaman", 1, 3, "pathwest"),
          sub("iron_golem", 4, 2.5, "pathwest", delay=1, overrideType="Multiplier", HP=1.2, overrideRscGain=True,
              rscGain=[2, 1])], 60),
    wave([sub("siege_ogre", 2, 5, "pathnorth"), sub("bat", 6, 1, "patheast", delay=5)], 60),
    # The wisps walk among the brood mothers: only splash, pulses and abilities reach them.
    wave([sub("brood_mother", 2, 8, "pathwest"), sub("wisp", 5, 1.5, "pathwest", delay=3)], 70, life=1),
    wave([sub("bat", 8, 0.9), sub("golden_beetle", 2, 3, "pathnorth", delay=6)], 80, crystal=1),
    # A young titan: the full one is for later levels.
    wave([sub("dread_titan", 1, 1, "pathnorth", overrideType="Multiplier", HP=0.5),
          sub("grunt", 10, 1, delay=2)], 0, perk=0),
]


L2_TREES = [(-14, 14, 0, 1.1), (-11, 12.5, 40, 0.9), (-18, 4, 10, 1.0), (-15, -1, 80, 1.2), (-12, -7, 20, 1.0),
            (-9, -13, 60, 0.9), (14, 14, 30, 1.0), (11, 12.5, 70, 1.2), (18, 3, 0, 0.9), (15.5, -2, 50, 1.1),
            (-4.5, 12, 15, 1.0), (5, 12.5, 45, 1.1), (-7, 9.5, 0, 0.8)]
L2_PINES = [(-17, 13, 0, 1.0), (-18.5, 9, 0, 1.2), (-16.5, 6.5, 0, 0.9), (17, 13, 0, 1.1), (18.5, 8, 0, 1.0),
            (3, 16, 0, 1.2), (-3, 16, 0, 1.0), (-8, 15, 0, 1.1), (8, 15.5, 0, 0.9), (12, -12, 0, 1.1),
            (-13, -12, 0, 1.0), (-6, -15, 0, 1.2), (6.5, -15, 0, 1.0)]
L2_ROCKS = [(-9, 2, 30, 1.0), (9, 1.5, 120, 0.9), (-1.8, 9, 60, 0.7), (2.2, 8, 200, 0.8), (-8.5, -8.5, 0, 1.2),
            (8.5, -9, 90, 1.0), (-13, 4, 45, 0.8), (13, 5.5, 10, 0.9)]
L2_TORCHES = [(-1.8, -10.6), (1.8, -10.6), (-1.5, 13.2), (1.5, 13.2), (-15.5, 8.4), (-14.2, 10.9),
              (15.5, 8.4), (14.2, 10.9)]
# A stream in the south-west corner, drawn as flat water strips.
L2_RIVER = [(-26, -1), (-19, -3), (-14.5, -5.5), (-12, -9.5), (-10.5, -16), (-10, -26)]


def river(points, width=1.6):
    kids = []
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        dx, dz = x1 - x0, z1 - z0
        seg = part("Water", "Cube", WATER, pos=((x0 + x1) / 2, 0.01, (z0 + z1) / 2), rot=(0, yaw_of(dx, dz), 0),
                   scale=(width, 0.02, math.hypot(dx, dz)), shadows=False)
        seg["components"].append(dict(WATER_FLOW))
        kids.append(seg)
    for x, z in points[1:-1]:
        kids.append(part("Bend", "Cylinder", WATER, pos=(x, 0.011, z), scale=(width, 0.01, width), shadows=False))
    return node("River", children=kids)


L2_OPENING = ("Three roads meet at the keep. Build towers on the terraces between them: the first wave comes "
              "in 20 seconds, or at once when you call it.")


def level2():
    objs = [
        instance(SUN),
        instance(CAMERA_RIG, pos=(0, 1, -2.4), overrides={"CameraControl": {
            "minPosX": -12, "maxPosX": 12, "minPosZ": -12, "maxPosZ": 10}}),
        instance(MANAGERS, overrides={
            "GameControl:GameControl": {"levelID": 2, "life": 20, "capLife": True, "lifeCap": 20, "regenLife": True,
                                        "lifeRegen": 0.02, "rscGainOnWin": [0, 2], "perkRscGainOnWin": 2,
                                        "nextLevelName": "level3"},
            "RscManager:RscManager": {"rscList": [250, 0], "carryOver": True},
            "TowerManager:TowerManager": {"unavailablePrefabIDList": [17, 18, 20, 21]},
            "AStar:AStar": {"flyingBypass": True},
            "ObjectPoolManager:ObjectPoolManager": {"poolList": [
                {"prefab": creeps.P(k)} for k in ("grunt", "scorpion", "bat", "spiderling")]},
            "SpawnManager:SpawnManager": {"autoStart": True, "startTimer": 20, "waveList": L2_WAVES},
            "PerkManager:PerkManager": {"carryOver": True, "rsc": 3},
        }),
        ground((0, 0, 2), (60, 50)),
        road("RoadWest", L2_WEST), road("RoadNorth", L2_NORTH), road("RoadEast", L2_EAST),
        path("PathWest", "pathwest", L2_WEST), path("PathNorth", "pathnorth", L2_NORTH),
        path("PathEast", "patheast", L2_EAST),
        node("RouteLines", children=[instance(ROUTE_LINE, name="RouteLine" + n, overrides={"PathIndicator": {"path": p}})
                                     for n, p in (("West", "#pathwest"), ("North", "#pathnorth"), ("East", "#patheast"))]),
        gate_at("GateWest", L2_WEST), gate_at("GateNorth", L2_NORTH), gate_at("GateEast", L2_EAST),
        instance(KEEP, pos=(0, 0, -13.2)),
        river(L2_RIVER),
        instance(WINDMILL, pos=(12.5, 0, -7.5), rot=(0, -30, 0)),
    ]
    plats = []
    for name, pid, x, z, w, h, unavailable in L2_PLATFORMS:
        plats += platform(name, pid, x, z, w, h, unavailable)
    objs.append(node("Platforms", children=plats))
    # The wall's crossbow: placed on its node at the start and never sold.
    objs.append(instance(towers.P("crossbow"), name="WallCrossbow", pos=(2.5, 0.3, -8), overrides={
        "UnitTower": {"prebuilt": True, "disableSelling": True}}))
    # Energy pays the abilities; the flare, overclock and cataclysm are kept for later levels.
    objs.append(node("AbilityManager", components=[{
        "type": "AbilityManager", "rscCap": 100, "rscRegenRate": 1.5, "unavailablePrefabIDList": [5, 6, 7],
        "tgtSelectIndicator": abilities.MARKER}]))
    objs.append(node("Scenery", children=scatter(TREE, L2_TREES) + scatter(PINE, L2_PINES) + scatter(ROCK, L2_ROCKS) +
                     [instance(TORCH, pos=(x, 0, z)) for x, z in L2_TORCHES]))
    objs += player_interface(touchMode=False, buildMode="PointNBuild", usePieMenuForBuild=True,
                             targetMode="SelectNDeploy", showTextOverlay=True)
    objs.append(screens.level_adapter(L2_OPENING))
    return {"name": "level2", "objects": objs}


def write(w):
    for rel, t in templates().items():
        w.put(rel + ".json", t)
    w.put("scenes/level2.json", level2())

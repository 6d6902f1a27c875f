"""level1 "Green Valley": the first level and its tutorial. One road from the gate in the west
winds down, east and up to the keep; eight single build spots beside it, locked by the tutorial
until it asks for them: spot 0 is where the first crossbow goes, spot 5 (by the road's middle
leg, where the golems of wave 2 walk) the electricity tower. Wave 3's scorpions are caught in
the marked zone at the road's first bend with the second ability.

Also the tutorial's arrow, shared with level3 (templates/level/training_arrow).
"""

import abilities
import creeps
import interface
import levels
from interface import icon, image, label, rect, ui
import screens
from lib import LAYER_TERRAIN, instance, mat, node, part
from levels import (CAMERA_RIG, GATE, KEEP, PINE, ROCK, ROUTE_LINE, SUN, TORCH, TREE, gate_at, ground, path,
                    platform, river, road, scatter, sub, wave)

TRAINING_ARROW = levels.T + "training_arrow"
ARROW_COLOUR = (1, 0.5, 0.05)


def training_arrow_template():
    """A bobbing arrow pointing down at what to press, upright in the world; hidden until a
    tutorial shows it. No collider: a collider beside a platform would block its cells."""
    # Lit, with a glow of its own: bright in shade, and the head reads apart from the shaft.
    glow = mat("TrainingArrow", ARROW_COLOUR, 0.4, emission=(0.45, 0.18, 0))
    head = part("Head", "Cone", glow, pos=(0, 0.5, 0), rot=(180, 0, 0), scale=(0.9, 0.7, 0.9), shadows=False)
    shaft = part("Shaft", "Cylinder", glow, pos=(0, 1.45, 0), scale=(0.32, 0.6, 0.32), shadows=False)
    bob = node("Bob", children=[head, shaft],
               components=[{"type": "OscillateMove", "axis": "Y", "speed": 4, "magnitude": 0.25}])
    return node("TrainingArrow", active=False, children=[bob])


def platform_arrow(w=1, h=1):
    """The arrow child of a w x h platform: its rotation and scale undo the platform's, as the
    banner's do."""
    return instance(TRAINING_ARROW, name="TrainingArrow", pos=(0, 0, -0.9), rot=(-90, 0, 0), scale=(1 / w, 1, 1 / h))


def spawn_pointer(caption):
    """A flashing arrow over the spawn button (the HUD's bottom-right corner) with a caption, on
    a canvas of its own above the interface."""
    # Over the button's left end, from the right edge: its middle is under the "Next" row's
    # label, which the arrow would cover.
    x = -12 - 230 + 45
    right = -12 - 300 / 2  # the caption ends where the button does
    plate = ui("Plate", rect((300, 34), pos=(right, 160), anchor=(1, 0)), image([0.05, 0.06, 0.09, 0.85]))
    return node("SpawnPointer", components=[{"type": "Canvas", "sortingOrder": 11}, {"type": "CanvasGroup"},
                                            {"type": "UI_Flashing", "min": 0.45, "max": 1, "frequency": 1}],
                children=[plate, label("Caption", caption, rect((290, 30), pos=(right, 160), anchor=(1, 0)), size=22,
                                       bold=True, color=[1, 0.65, 0, 1]),
                          ui("Arrow", rect((52, 52), pos=(x, 112), anchor=(1, 0)),
                             image([1, 0.6, 0.1, 1], icon("hint_arrow")))])


def managers(fields):
    """The shared manager set without a perk manager (the first level has no perks), with the
    fields a level changes: {"Child": {field: value}}."""
    m = levels.managers_template()
    m["children"] = [c for c in m["children"] if c["name"] != "PerkManager"]
    for c in m["children"]:
        if c["name"] in fields:
            c["components"][0].update(fields[c["name"]])
    return m


# Layout --------------------------------------------------------------------------------------------

L1_ROAD = [(-15, 6), (-6, 6), (-6, -2), (3, -2), (3, 5), (13.5, 5)]

# (name, id, x, z) in the tutorial's order: 0 the crossbow spot, 5 the electricity spot.
L1_SPOTS = [("P0", "p0", -8.5, 3.5), ("P1", "p1", -4, 7.5), ("P2", "p2", -8, -3.5), ("P3", "p3", 0.5, 1),
            ("P4", "p4", 6.5, 7.5), ("P5", "p5", 0, -4), ("P6", "p6", 6, 2.5), ("P7", "p7", 10.5, 7.5)]

# Where wave 3's scorpions run when the ability step begins: the road's first bend.
ABILITY_ZONE = (-5.5, -0.5)
ABILITY_ZONE_RADIUS = 3


def W(subs, gold, energy=0, life=0):
    return wave(subs, gold, perk=0, energy=energy, life=life, next_wave=10)


L1_WAVES = [
    # Weak grunts, from the gate once the step's message is a second away: the one crossbow the
    # step builds (not upgraded: upgrades are level3's lesson) stops them all.
    W([sub("grunt", 5, 2.5, delay=4, HP=0.45)], 40, energy=10),
    # The golems come in after the first grunts: the electricity message finds them on the road.
    W([sub("grunt", 3, 2, HP=0.6), sub("iron_golem", 2, 3, delay=8, HP=0.6)], 60, energy=10),
    # The scorpions start late so that they are running at the bend when the ability is asked for.
    W([sub("grunt", 4, 2, HP=0.6), sub("scorpion", 6, 0.8, delay=13, HP=0.7)], 50, energy=20),
    W([sub("grunt", 6, 1.5), sub("bat", 4, 1.5, delay=4)], 50, life=1),
    W([sub("iron_golem", 3, 2.5, HP=0.8), sub("golden_beetle", 1, 1, delay=5),
       sub("scorpion", 8, 0.6, delay=8, overrideType="Override", HP=14, speed=4)], 0),
]

L1_TREES = [(-13, 11, 0, 1.1), (-9.5, 12, 40, 0.9), (-17, 1, 10, 1.0), (-14, -3, 80, 1.2), (-12, -9, 20, 1.0),
            (-4, -9.5, 60, 0.9), (4, -8.5, 30, 1.1), (9, -4, 70, 1.0), (13, -1, 0, 0.9), (16.5, 10, 50, 1.1),
            (2, 11.5, 15, 1.0), (-6.5, 10.5, 45, 0.8), (8.5, 12.5, 0, 1.0), (-1.5, 4.5, 20, 0.7)]
L1_PINES = [(-19, 9, 0, 1.1), (-19.5, 4.5, 0, 1.0), (-17.5, 13.5, 0, 1.2), (18.5, 1.5, 0, 1.0),
            (19, 7.5, 0, 1.2), (12, 13.5, 0, 1.0), (-2, 13.5, 0, 1.1), (5, 14, 0, 0.9), (-16, -11, 0, 1.0),
            (14, -7.5, 0, 1.1), (17.5, -4, 0, 0.9)]
L1_ROCKS = [(-11.5, 4.5, 30, 0.9), (-3.5, 3, 120, 0.7), (1.5, -7.5, 60, 1.0), (9, 4, 200, 0.8),
            (-13, 8, 45, 0.8), (5, 6.8, 10, 0.6), (-8, 1, 90, 0.6), (11.5, 1, 0, 1.0)]
# The stream runs through the valley's south, under the road's lowest leg.
L1_STREAM = [(-24, -6), (-17, -7.5), (-10.5, -10), (-4, -11.5), (3, -11), (9.5, -9.5), (16, -11), (24, -13)]


def ability_zone():
    """The tutorial's target zone: a glowing disc on the ground with its own collider on the
    terrain layer (the terrain's is off until the ability has been cast), hidden until shown."""
    disc = mat("AbilityZone", (0.55, 0.85, 1, 0.28), lit=False, blend="Transparent", emission=(0.2, 0.45, 0.7))
    glitter = {"type": "ParticleSystem", "duration": 1, "looping": True, "rateOverTime": 14, "startLifetime": 1.2,
               "lifetimeVariation": 0.3, "startSpeed": 0.6, "speedVariation": 0.4, "startSize": 0.35, "sizeAtEnd": 0.2,
               "startColor": [0.6, 0.9, 1, 0.8], "colorAtEnd": [1, 1, 1, 0], "gravityModifier": -0.1,
               "shape": "Sphere", "shapeRadius": ABILITY_ZONE_RADIUS * 0.8, "castShadows": False,
               "material": {"name": "AbilityZoneSpark", "lit": False, "blend": "Additive",
                            "textures": [{"name": "_MainTex", "texture": "builtin:particle"}]}}
    d = 2 * ABILITY_ZONE_RADIUS
    zone = node("AbilityZone", id="abilityZone", pos=(ABILITY_ZONE[0], 0, ABILITY_ZONE[1]), active=False,
                components=[{"type": "BoxCollider", "center": [0, 0.02, 0], "size": [d, 0.04, d]}],
                children=[part("Disc", "Cylinder", disc, pos=(0, 0.03, 0), scale=(d, 0.01, d), shadows=False),
                          node("Glitter", pos=(0, 0.3, 0), components=[glitter])])
    zone["layer"] = LAYER_TERRAIN
    arrow = instance(TRAINING_ARROW, name="AbilityTargetArrow", id="abilityArrow",
                     pos=(ABILITY_ZONE[0], 1.2, ABILITY_ZONE[1]), scale=1.6)
    return [zone, arrow]


def level1():
    g = ground((0, 0, 1), (84, 64))
    g["id"] = "ground"
    objs = [
        instance(SUN),
        instance(CAMERA_RIG, pos=(0, 1, 0), overrides={"CameraControl": {
            "useTouchInput": True, "minPosX": -12, "maxPosX": 12, "minPosZ": -8, "maxPosZ": 8,
            "scrollCursorOnEdge": False}}),
        managers({
            "GameControl": {"levelID": 1, "life": 20, "capLife": False, "rscGainOnWin": [0, 2],
                            "perkRscGainOnWin": 0, "nextLevelName": "level2"},
            "RscManager": {"rscList": [150, 0], "carryOver": False},
            # Build list: Cannon, Electricity Tower, Crossbow Tower (the tutorial's buttons 0, 1, 2).
            "TowerManager": {"unavailablePrefabIDList": [13, 14, 17, 18, 19, 20, 21]},
            "ObjectPoolManager": {"poolList": [{"prefab": creeps.P(k)} for k in ("grunt", "scorpion")]},
            "SpawnManager": {"spawnCDType": "Cleared", "skippable": True, "waveList": L1_WAVES},
        }),
        g,
        road("Road", L1_ROAD),
        path("Path0", "path0", L1_ROAD),
        node("RouteLines", children=[instance(ROUTE_LINE, name="RouteLine", overrides={"PathIndicator": {
            "path": "#path0"}})]),
        gate_at("Gate", L1_ROAD),
        instance(KEEP, pos=(15.3, 0, 5), rot=(0, 90, 0)),
        river(L1_STREAM),
        # Thunderstorm ("Button0") and Frost Nova ("Button1", aimed at a spot).
        node("AbilityManager", components=[{
            "type": "AbilityManager", "rscCap": 100, "rscRegenRate": 1.5, "unavailablePrefabIDList": [3, 4, 5, 6, 7],
            "tgtSelectIndicator": abilities.MARKER}]),
        node("Scenery", children=scatter(TREE, L1_TREES) + scatter(PINE, L1_PINES) + scatter(ROCK, L1_ROCKS) +
             [instance(TORCH, pos=(x, 0, z)) for x, z in ((12.8, 3.6), (12.8, 6.4), (-14.2, 7.5), (-14.2, 4.5))]),
    ]
    plats = []
    for name, pid, x, z in L1_SPOTS:
        terrace, quad = platform(name, pid, x, z, 1, 1)
        quad["children"].append(platform_arrow())
        plats += [terrace, quad]
    objs.append(node("Platforms", children=plats))
    objs += ability_zone()
    # Hidden by the level adapter when the first wave starts.
    objs.append(node("Pointers", children=[spawn_pointer("Start the first wave")]))
    objs.append(node("Tutorial", components=[{
        "type": "Level1Training", "platforms": ["#" + pid for _, pid, _, _ in L1_SPOTS],
        "crossbowSprite": "textures/icons/crossbow", "electricitySprite": "textures/icons/electricity",
        "crownSprite": "textures/icons/star", "terrain": "#ground", "abilityTargetArrow": "#abilityArrow",
        "abilityParticle": "#abilityZone"}]))
    objs += levels.player_interface(touchMode=True, buildMode="PointNBuild", usePieMenuForBuild=False,
                                    targetMode="DragNDrop", showTextOverlay=True)
    objs.append(screens.level_adapter())
    return {"name": "level1", "objects": objs}


def write(w):
    w.put(TRAINING_ARROW + ".json", training_arrow_template())
    w.put("scenes/level1.json", level1())

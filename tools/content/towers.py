"""The towers: build-list order, stats per level, models and clips. Each tower is a root on the
tower layer with its unit, the shared animator and a box collider, and the children:
"Model" (base, then "Turret" (turret pivot) > "Barrel" (barrel pivot) > "ShootPoint"s),
"TargetPoint" and "EffectPoint". A grid cell is 1 across; a tower stays inside 0.9.
"""

import math

import derive
import fx
import shots
from lib import LAYER_TOWER, TRANSPARENT_PREFIX, clip, instance, mat, node, part, track, unit_controller

PLINTH = "templates/towers/plinth"
# What every tower shares; each tower file is this plus its own fields and children.
BASE = "templates/towers/shared/tower_base"


def P(key):
    return "templates/towers/" + key


FORTIFIED = 3  # armour type of every tower


def level(cost, sell, hp, build=1.5, **more):
    s = {"buildDuration": build, "sellDuration": 1, "cost": list(cost), "sellValue": list(sell), "hp": hp,
         "armorType": FORTIFIED, "rscGain": [0, 0]}
    s.update(more)
    return s


def levels(*blocks):
    """Build durations grow with the level (1.5, 2, 2.5) unless a block sets its own."""
    for i, b in enumerate(blocks):
        b.setdefault("buildDuration", 1.5 + 0.5 * i)
    return list(blocks)


# Clips ----------------------------------------------------------------------------------------

def construct(name, length=0.6):
    return clip(name, length, False,
                track("Model", "Scale", (0, (0.4, 0.05, 0.4)), (length * 0.75, (1.06, 1.06, 1.06)), (length, (1, 1, 1))),
                track("Model", "Position", (0, (0, 0, 0)), (length, (0, 0, 0))),
                track("Model", "Rotation", (0, (0, 0, 0)), (length, (0, 0, 0))))


def deconstruct(name, length=0.8):
    return clip(name, length, False,
                track("Model", "Scale", (0, (1, 1, 1)), (length * 0.3, (1.05, 1.05, 1.05)), (length, (0.5, 0.05, 0.5))))


def jolt(name):
    return clip(name, 0.2, False, track("Model", "Scale", (0, (1, 1, 1)), (0.06, (1.08, 0.9, 1.08)), (0.2, (1, 1, 1))))


def collapse(name, length=1.0):
    return clip(name, length, False,
                track("Model", "Rotation", (0, (0, 0, 0)), (length, (18, 0, 10))),
                track("Model", "Scale", (0, (1, 1, 1)), (length * 0.4, (1.05, 0.8, 1.05)), (length, (1.1, 0.15, 1.1))))


def recoil(path, rest, back=0.15, length=0.3):
    x, y, z = rest
    return track(path, "Position", (0, rest), (length * 0.2, (x, y, z - back)), (length, rest))


def common_clips(prefix):
    return {"clipHit": jolt(prefix + "Jolt"), "clipConstruct": construct(prefix + "Rise"),
            "clipDeconstruct": deconstruct(prefix + "Sink"), "clipDestroyed": collapse(prefix + "Collapse")}


# Tower root -----------------------------------------------------------------------------------

def tower(obj_name, key, unit, model, height, plinth=None, shoot_points=(), turret=None, barrel=None,
          extra_children=(), width=0.9, target_y=None):
    """`model` are the Model's children (the turret among them when there is one); turret/barrel
    name the pivot objects' ids (key + "Turret" etc.); shoot_points are ids."""
    u = {"type": "UnitTower"}
    u.update(unit)
    u.setdefault("unitRadius", 0.4)
    u["targetPoint"] = "#" + key + "Target"
    u["animatorT"] = "#" + key
    if turret:
        u["turretPivot"] = "#" + turret
    if barrel:
        u["barrelPivot"] = "#" + barrel
    if shoot_points:
        u["shootPoint"] = ["#" + s for s in shoot_points]
    u["hp"] = u["statsList"][0]["hp"]
    u.setdefault("isTurret", True)  # said outright: the shared base is no turret
    u.setdefault("effectBuilding", {"obj": fx.BUILD_DUST, "duration": 1.2})
    u.setdefault("effectBuilt", {"obj": fx.BUILD_DONE, "duration": 1.0})
    u.setdefault("effectSold", {"obj": fx.SELL_POOF, "duration": 1.0})
    u.setdefault("effectDestroyed", {"obj": fx.RUBBLE, "duration": 2.0})
    for k, v in common_clips(obj_name).items():
        u.setdefault(k, v)
    kids = []
    if plinth:
        kids.append(instance(PLINTH, overrides={"MeshRenderer": {"material": plinth}}))
    kids += model
    ty = target_y if target_y is not None else height * 0.55
    root = node(obj_name, id=key, components=[
        u, unit_controller(),
        {"type": "BoxCollider", "center": [0, height / 2, 0], "size": [width, height, width]}],
        children=[node("TargetPoint", pos=(0, ty, 0), id=key + "Target"),
                  node("EffectPoint", pos=(0, height + 0.2, 0)),
                  node("Model", children=kids), *extra_children])
    root["layer"] = LAYER_TOWER
    return root


def shoot_point(key, i, pos):
    return node("ShootPoint" if i is None else "ShootPoint%d" % i, pos=pos, id=key + ("Shoot" if i is None else
                                                                                         "Shoot%d" % i))


# Materials ------------------------------------------------------------------------------------

STONE = mat("Stone", (0.6, 0.58, 0.54), 0.1)
DARK_STONE = mat("DarkStone", (0.4, 0.39, 0.37), 0.1)
IRON = mat("CannonIron", (0.2, 0.21, 0.24), 0.7)
BRASS = mat("Brass", (0.86, 0.64, 0.26), 0.8)
WOOD = mat("CrossbowWood", (0.55, 0.36, 0.18), 0.2)
DARK_WOOD = mat("DarkWood", (0.32, 0.2, 0.1), 0.2)
ROOF_RED = mat("RoofRed", (0.72, 0.2, 0.16), 0.3)
COPPER = mat("TeslaCopper", (0.8, 0.45, 0.22), 0.8)
TESLA_GLOW = mat("TeslaGlow", (0.5, 0.8, 1), 0.9, emission=(0.4, 0.7, 1))
MARBLE = mat("Marble", (0.92, 0.9, 0.85), 0.5)
GOLD = mat("Gold", (1, 0.78, 0.25), 0.9)
LENS = mat("Lens", (1, 0.9, 0.45), 0.95, emission=(0.9, 0.6, 0.15))
ICE = mat("FrostIce", (0.62, 0.88, 1), 0.9, emission=(0.1, 0.25, 0.4))
ICE_DEEP = mat("FrostIceDeep", (0.32, 0.6, 0.95), 0.9, emission=(0.05, 0.15, 0.45))
ICE_CORE = mat("FrostCore", (0.85, 0.97, 1), 0.9, emission=(0.5, 0.8, 1))
EARTH = mat("QuakeEarth", (0.55, 0.38, 0.22), 0.1)
MAGMA = mat("QuakeMagma", (1, 0.45, 0.1), 0.6, emission=(0.9, 0.3, 0.05))
MINE_METAL = mat("MineMetal", (0.3, 0.32, 0.28), 0.6)
MINE_LIGHT = mat("MineLight", (1, 0.15, 0.1), 0.9, emission=(1, 0.1, 0.05))
DRUM_RED = mat("DrumRed", (0.78, 0.14, 0.14), 0.4)
DRUM_SKIN = mat("DrumSkin", (0.95, 0.9, 0.78), 0.2)
BANNER = mat("BannerBlue", (0.18, 0.32, 0.8), 0.2)
CRYSTAL = mat("Crystal", (0.78, 0.35, 1), 0.95, emission=(0.5, 0.15, 0.8))
RIG = mat("RigSteel", (0.45, 0.47, 0.5), 0.6)
CAMO = mat("SniperGreen", (0.28, 0.4, 0.24), 0.2)
SCOPE = mat("SniperScope", (0.5, 1, 0.6), 0.95, emission=(0.3, 0.8, 0.4))


# Models ---------------------------------------------------------------------------------------

def cannon(key):
    barrel = node("Barrel", pos=(0, 0.2, 0.1), id=key + "Barrel", children=[
        part("Tube", "Cylinder", IRON, pos=(0, 0, 0.3), rot=(90, 0, 0), scale=(0.22, 0.3, 0.22)),
        part("Muzzle", "Cylinder", BRASS, pos=(0, 0, 0.58), rot=(90, 0, 0), scale=(0.27, 0.05, 0.27)),
        shoot_point(key, None, (0, 0, 0.66))])
    turret = node("Turret", pos=(0, 0.95, 0), id=key + "Turret", children=[
        part("Dome", "Sphere", IRON, pos=(0, 0.15, 0), scale=(0.62, 0.5, 0.62)),
        part("Band", "Cylinder", BRASS, pos=(0, 0.05, 0), scale=(0.64, 0.03, 0.64)),
        barrel])
    return [part("Body", "Cylinder", STONE, pos=(0, 0.55, 0), scale=(0.72, 0.38, 0.72)),
            part("Crown", "Cylinder", DARK_STONE, pos=(0, 0.94, 0), scale=(0.8, 0.05, 0.8))] + [
        part("Merlon%d" % i, "Cube", DARK_STONE, pos=p, scale=(0.14, 0.14, 0.14)) for i, p in
        enumerate(((0.34, 1.02, 0), (-0.34, 1.02, 0), (0, 1.02, 0.34), (0, 1.02, -0.34)))] + [turret]


def tesla(key):
    rings = [part("Coil%d" % i, "Cylinder", COPPER, pos=(0, 0.45 + 0.2 * i, 0), scale=(0.5 - 0.06 * i, 0.04, 0.5 - 0.06 * i))
             for i in range(5)]
    return [part("Column", "Cylinder", DARK_STONE, pos=(0, 0.75, 0), scale=(0.28, 0.55, 0.28)),
            part("Foot", "Cylinder", COPPER, pos=(0, 0.3, 0), scale=(0.6, 0.08, 0.6))] + rings + [
        part("Rod", "Cylinder", BRASS, pos=(0, 1.55, 0), scale=(0.06, 0.25, 0.06)),
        part("Orb", "Sphere", TESLA_GLOW, pos=(0, 1.85, 0), scale=0.38, shadows=False),
        part("Halo", "Sphere", mat("TeslaHalo", (0.4, 0.7, 1, 0.3), lit=False, blend="Additive"), pos=(0, 1.85, 0),
             scale=0.62, shadows=False),
        shoot_point(key, 0, (0, 1.85, 0)), shoot_point(key, 1, (0, 1.85, 0))]


def crossbow(key, wood, n_points, spacing_x=0.12, roof=ROOF_RED, magazine=False):
    points = [shoot_point(key, i, ((i - (n_points - 1) / 2) * spacing_x, 0.02, 0.5)) for i in range(n_points)]
    bow = [part("Stock", "Cube", wood, pos=(0, 0, 0.1), scale=(0.12, 0.1, 0.75)),
           part("LimbL", "Cube", DARK_WOOD, pos=(-0.24, 0, 0.38), rot=(0, -20, 0), scale=(0.5, 0.05, 0.06)),
           part("LimbR", "Cube", DARK_WOOD, pos=(0.24, 0, 0.38), rot=(0, 20, 0), scale=(0.5, 0.05, 0.06)),
           part("String", "Cube", mat("BowString", (0.9, 0.88, 0.8), 0.1), pos=(0, 0, 0.24), scale=(0.8, 0.015, 0.015),
                shadows=False),
           part("Bolt", "Cube", BRASS, pos=(0, 0.06, 0.3), scale=(0.03, 0.03, 0.5))]
    if magazine:
        bow.append(part("Magazine", "Cube", DARK_WOOD, pos=(0, 0.15, 0.05), scale=(0.3, 0.18, 0.3)))
    turret = node("Turret", pos=(0, 1.12, 0), id=key + "Turret", children=bow + points)
    legs = [part("Leg%d" % i, "Cube", wood, pos=(x, 0.5, z), scale=(0.1, 0.9, 0.1)) for i, (x, z) in
            enumerate(((-0.3, -0.3), (0.3, -0.3), (-0.3, 0.3), (0.3, 0.3)))]
    return legs + [part("Deck", "Cube", wood, pos=(0, 0.98, 0), scale=(0.8, 0.08, 0.8)),
                   part("Rail", "Cube", DARK_WOOD, pos=(0, 0.62, 0), scale=(0.72, 0.05, 0.72)),
                   part("Roof", "Cone", roof, pos=(0, 1.62, -0.05), scale=(0.75, 0.34, 0.75)),
                   part("Post", "Cylinder", DARK_WOOD, pos=(0, 1.3, -0.3), scale=(0.05, 0.3, 0.05)),
                   turret]


def sun_lens(key):
    lens = node("Barrel", pos=(0, 0.2, 0), id=key + "Barrel", children=[
        part("Ring", "Cylinder", GOLD, rot=(90, 0, 0), scale=(0.55, 0.04, 0.55)),
        part("Glass", "Sphere", LENS, rot=(0, 0, 0), scale=(0.46, 0.46, 0.12), shadows=False),
        shoot_point(key, None, (0, 0, 0.12))])
    turret = node("Turret", pos=(0, 1.3, 0), id=key + "Turret", children=[
        part("ForkL", "Cube", GOLD, pos=(-0.3, 0.15, 0), scale=(0.05, 0.4, 0.06)),
        part("ForkR", "Cube", GOLD, pos=(0.3, 0.15, 0), scale=(0.05, 0.4, 0.06)), lens])
    return [part("Pillar", "Cylinder", MARBLE, pos=(0, 0.75, 0), scale=(0.34, 0.5, 0.34)),
            part("Capital", "Cube", MARBLE, pos=(0, 1.28, 0), scale=(0.5, 0.08, 0.5)),
            part("Step", "Cube", MARBLE, pos=(0, 0.28, 0), scale=(0.7, 0.1, 0.7)),
            part("Sigil", "Cylinder", GOLD, pos=(0, 0.34, 0), scale=(0.5, 0.01, 0.5)), turret]


def frost(key, tier):
    mats = [ICE, ICE, ICE_DEEP][tier]
    n = 3 + 2 * tier
    height = 1.2 + 0.25 * tier
    crystals = [part("Spire", "Cone", mats, pos=(0, 0.35 + height / 2, 0), scale=(0.34, height, 0.34))]
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 0.26
        crystals.append(part("Shard%d" % i, "Cone", ICE if i % 2 else ICE_DEEP,
                             pos=(r * math.cos(a), 0.5, r * math.sin(a)),
                             rot=(25 * math.sin(a), 0, -25 * math.cos(a)), scale=(0.14, 0.45 + 0.1 * tier, 0.14)))
    return [part("Base", "Cylinder", mat("FrostStone", (0.7, 0.78, 0.85), 0.3), pos=(0, 0.3, 0),
                 scale=(0.75, 0.08, 0.75)),
            *crystals,
            part("Core", "Sphere", ICE_CORE, pos=(0, 0.35 + height * 0.7, 0), scale=0.22 + 0.04 * tier, shadows=False),
            shoot_point(key, None, (0, 0.35 + height * 0.7, 0))]


def quake(key):
    hammer = node("Hammer", pos=(0, 0.95, 0), children=[
        part("Piston", "Cylinder", IRON, pos=(0, 0.25, 0), scale=(0.2, 0.3, 0.2)),
        part("Head", "Cylinder", EARTH, pos=(0, 0.6, 0), scale=(0.5, 0.14, 0.5)),
        part("Cap", "Cylinder", IRON, pos=(0, 0.76, 0), scale=(0.54, 0.03, 0.54))])
    return [part("Body", "Cube", EARTH, pos=(0, 0.55, 0), scale=(0.8, 0.5, 0.8)),
            part("Vent", "Cylinder", MAGMA, pos=(0, 0.81, 0), scale=(0.5, 0.02, 0.5), shadows=False)] + [
        part("Crack%d" % i, "Cube", MAGMA, pos=p, rot=r, scale=(0.04, 0.3, 0.02), shadows=False) for i, (p, r) in
        enumerate((((0.41, 0.55, 0.1), (0, 0, 20)), ((-0.41, 0.55, -0.1), (0, 0, -25)), ((0.05, 0.5, 0.41), (0, 0, 15))))] + [
        hammer, shoot_point(key, None, (0, 0.35, 0))]


def mine(key):
    return [part("Disc", "Cylinder", MINE_METAL, pos=(0, 0.08, 0), scale=(0.5, 0.05, 0.5)),
            part("Cap", "Sphere", MINE_METAL, pos=(0, 0.12, 0), scale=(0.3, 0.12, 0.3)),
            part("Light", "Sphere", MINE_LIGHT, pos=(0, 0.19, 0), scale=0.08, shadows=False)] + [
        part("Prong%d" % i, "Cylinder", BRASS, pos=p, scale=(0.03, 0.05, 0.03)) for i, p in
        enumerate(((0.15, 0.16, 0), (-0.15, 0.16, 0), (0, 0.16, 0.15), (0, 0.16, -0.15)))] + [
        shoot_point(key, None, (0, 0.2, 0))]


def war_drum(key):
    return [part("Drum", "Cylinder", DRUM_RED, pos=(0, 0.65, 0), scale=(0.62, 0.3, 0.62)),
            part("Skin", "Cylinder", DRUM_SKIN, pos=(0, 0.96, 0), scale=(0.6, 0.01, 0.6)),
            part("HoopTop", "Cylinder", BRASS, pos=(0, 0.94, 0), scale=(0.65, 0.03, 0.65)),
            part("HoopLow", "Cylinder", BRASS, pos=(0, 0.36, 0), scale=(0.65, 0.03, 0.65)),
            node("Sticks", pos=(0, 1.05, 0), children=[
                part("StickL", "Cylinder", DARK_WOOD, pos=(-0.15, 0.12, 0), rot=(0, 0, 35), scale=(0.03, 0.2, 0.03)),
                part("StickR", "Cylinder", DARK_WOOD, pos=(0.15, 0.12, 0), rot=(0, 0, -35), scale=(0.03, 0.2, 0.03))]),
            part("PoleL", "Cylinder", DARK_WOOD, pos=(-0.36, 1.0, -0.25), scale=(0.03, 0.7, 0.03)),
            part("FlagL", "Cube", BANNER, pos=(-0.36, 1.45, -0.1), scale=(0.02, 0.3, 0.28)),
            part("PoleR", "Cylinder", DARK_WOOD, pos=(0.36, 1.0, -0.25), scale=(0.03, 0.7, 0.03)),
            part("FlagR", "Cube", BANNER, pos=(0.36, 1.45, -0.1), scale=(0.02, 0.3, 0.28))]


def extractor(key):
    drill = node("Drill", pos=(0, 0.6, 0), children=[
        part("Bit", "Cone", RIG, pos=(0, -0.25, 0), rot=(180, 0, 0), scale=(0.22, 0.5, 0.22)),
        part("Spiral", "Cube", BRASS, pos=(0, 0.1, 0), rot=(0, 45, 0), scale=(0.3, 0.05, 0.05)),
        part("Motor", "Cylinder", RIG, pos=(0, 0.35, 0), scale=(0.25, 0.15, 0.25))])
    legs = [part("Strut%d" % i, "Cube", RIG, pos=(x, 0.7, z), rot=(rx, 0, rz), scale=(0.06, 1.1, 0.06)) for i, (x, z, rx, rz) in
            enumerate(((-0.28, -0.28, -12, 12), (0.28, -0.28, -12, -12), (-0.28, 0.28, 12, 12), (0.28, 0.28, 12, -12)))]
    gems = [part("Gem%d" % i, "Cone", CRYSTAL, pos=p, rot=r, scale=(0.12, 0.35, 0.12), shadows=False) for i, (p, r) in
            enumerate((((0.3, 0.25, 0.1), (0, 0, -20)), ((-0.28, 0.22, -0.15), (10, 0, 25)), ((0.05, 0.25, -0.32), (-25, 0, 0))))]
    return legs + gems + [part("Top", "Cube", RIG, pos=(0, 1.28, 0), scale=(0.3, 0.08, 0.3)), drill,
                          part("Beacon", "Sphere", CRYSTAL, pos=(0, 1.4, 0), scale=0.14, shadows=False),
                          shoot_point(key, None, (0, 1.3, 0))]


def wall(key):
    # Three courses of two blocks, every other course shifted so the joints do not line up.
    bricks = []
    for row in range(3):
        shift = 0.05 if row % 2 else -0.05
        for col in range(2):
            bricks.append(part("Brick%d%d" % (row, col), "Cube", STONE if (row + col) % 2 else DARK_STONE,
                               pos=(-0.22 + 0.44 * col + shift, 0.28 + 0.3 * row, 0), scale=(0.42, 0.28, 0.82)))
    return bricks + [part("Cap", "Cube", DARK_STONE, pos=(0, 1.15, 0), scale=(0.9, 0.1, 0.9))]


def sniper(key):
    barrel = node("Barrel", pos=(0, 0.1, 0), id=key + "Barrel", children=[
        part("Gun", "Cylinder", IRON, pos=(0, 0, 0.4), rot=(90, 0, 0), scale=(0.07, 0.5, 0.07)),
        part("Scope", "Cylinder", SCOPE, pos=(0, 0.09, 0.2), rot=(90, 0, 0), scale=(0.06, 0.12, 0.06), shadows=False),
        shoot_point(key, None, (0, 0, 0.92))])
    turret = node("Turret", pos=(0, 1.9, 0), id=key + "Turret", children=[
        part("Hut", "Cube", CAMO, pos=(0, 0.1, -0.05), scale=(0.45, 0.3, 0.45)),
        part("Hood", "Cone", CAMO, pos=(0, 0.38, -0.05), scale=(0.55, 0.25, 0.55)), barrel])
    return [part("Trunk", "Cylinder", DARK_WOOD, pos=(0, 0.95, 0), scale=(0.22, 0.9, 0.22)),
            part("Brace", "Cube", WOOD, pos=(0, 0.6, 0), rot=(0, 45, 0), scale=(0.7, 0.06, 0.06)),
            part("Brace2", "Cube", WOOD, pos=(0, 0.6, 0), rot=(0, -45, 0), scale=(0.7, 0.06, 0.06)),
            part("Platform", "Cylinder", WOOD, pos=(0, 1.82, 0), scale=(0.6, 0.04, 0.6)), turret]


def plinth_template():
    return part("Plinth", "Cube", STONE, pos=(0, 0.12, 0), scale=(0.9, 0.24, 0.9))


# Catalogue ------------------------------------------------------------------------------------

def towers():
    """Build-list order: (file key, template)."""
    out = []

    def T(key, t):
        # Icons are drawn at build time by tools/icons under the template's file name.
        t["components"][0].setdefault("icon", "textures/icons/" + key)
        out.append((key, t))

    T("cannon", tower("Cannon", "cannon", {
        "prefabID": 10, "unitName": "Cannon", "towerType": "Turret", "targetGroup": "Ground",
        "desp": "Lobs shells that burst on the ground; slow to turn, and the splash also catches flyers.",
        "snapAiming": False, "aimSpeed": 6, "aimInXAxis": True, "shootObject": shots.SHELL,
        "animationAttackDelay": 0.15,
        "clipAttack": clip("CannonRecoil", 0.35, False, recoil("Model/Turret/Barrel/Tube", (0, 0, 0.3), 0.18, 0.35)),
        "statsList": levels(
            level((60, 0), (30, 0), 60, damageMin=8, damageMax=12, attackRange=3.5, cooldown=2.0, aoeRange=1.2),
            level((80, 0), (70, 0), 80, damageMin=14, damageMax=20, attackRange=4, cooldown=1.8, aoeRange=1.5),
            level((110, 1), (125, 0), 100, damageMin=22, damageMax=30, attackRange=4.5, cooldown=1.6, aoeRange=1.8))},
        cannon("cannon"), 1.5, plinth=STONE, shoot_points=["cannonShoot"], turret="cannonTurret",
        barrel="cannonBarrel"))

    T("electricity", tower("ElectricityTower", "tesla", {
        "prefabID": 11, "unitName": "Electricity Tower", "towerType": "Turret",
        "desp": "Arcs lightning into the two nearest creeps; plate armour does not stop it.",
        "targetCountPerAttack": 2, "targetMode": "NearestToSelf", "snapAiming": True, "shootObject": shots.ZAP,
        "shootPointSpacing": 0.05,
        "statsList": levels(
            level((70, 0), (35, 0), 50, damageMin=6, damageMax=9, attackRange=3, cooldown=1.0, damageType=1),
            level((90, 0), (80, 0), 65, damageMin=10, damageMax=14, attackRange=3.3, cooldown=0.9, damageType=1))},
        tesla("tesla"), 2.1, plinth=DARK_STONE, shoot_points=["teslaShoot0", "teslaShoot1"], target_y=1.0))

    crossbow_levels = levels(
        level((50, 0), (25, 0), 40, damageMin=4, damageMax=6, attackRange=4, cooldown=0.8, critChance=0.1,
              critMultiplier=2),
        level((60, 0), (55, 0), 55, damageMin=7, damageMax=9, attackRange=4.5, cooldown=0.7, critChance=0.1,
              critMultiplier=2),
        level((80, 1), (95, 0), 70, damageMin=10, damageMax=14, attackRange=5, cooldown=0.6, critChance=0.1,
              critMultiplier=2))
    T("crossbow", tower("CrossbowTower", "crossbow", {
        "prefabID": 12, "unitName": "Crossbow Tower", "towerType": "Turret",
        "desp": "Two quick bolts at the creep nearest the goal, one hit a shot; now and then a critical hit.",
        "shootPointSpacing": 0.1, "aimInXAxis": False, "targetMode": "NearestToDestination",
        "shootObject": shots.BOLT, "statsList": crossbow_levels,
        "upgradeTowerList": [P("sniper_nest"), P("repeater_crossbow")], "unlockUpgradeViaPerk": True,
        "clipAttack": clip("CrossbowSnap", 0.25, False, recoil("Model/Turret/Bolt", (0, 0.06, 0.3), 0.2, 0.25))},
        crossbow("crossbow", WOOD, 2), 1.8, shoot_points=["crossbowShoot0", "crossbowShoot1"],
        turret="crossbowTurret", target_y=1.0))

    T("sun_lens", tower("SunLens", "lens", {
        "prefabID": 13, "unitName": "Sun Lens", "towerType": "Turret",
        "desp": "Focuses sunlight on the healthiest creep in front of it and sets it alight; rocks block its view.",
        "targetingFov": 120, "targetingDir": 0, "useLOSTargeting": True, "targetMode": "MostHP",
        "resetTargetOnAttack": True, "shootObject": shots.SUN_RAY, "snapAiming": True,
        "statsList": levels(
            level((90, 0), (45, 0), 45, damageMin=3, damageMax=4, attackRange=3.5, cooldown=0.5, damageType=2,
                  effectOnHitIDList=[6], effectOnHitChance=0.5),
            level((100, 1), (95, 0), 60, damageMin=5, damageMax=6, attackRange=4, cooldown=0.45, damageType=2,
                  effectOnHitIDList=[6], effectOnHitChance=0.5))},
        sun_lens("lens"), 1.8, plinth=MARBLE, shoot_points=["lensShoot"], turret="lensTurret", barrel="lensBarrel"))

    frost_levels = [
        level((60, 0), (30, 0), 45, damageMin=1, damageMax=2, attackRange=3, cooldown=1.5, aoeRange=1.0,
              effectOnHitIDList=[3]),
        level((80, 0), (70, 0), 60, damageMin=2, damageMax=3, attackRange=3.3, cooldown=1.4, aoeRange=1.2,
              effectOnHitIDList=[4]),
        level((100, 2), (120, 0), 75, damageMin=3, damageMax=4, attackRange=3.6, cooldown=1.3, aoeRange=1.4,
              effectOnHitIDList=[5])]
    frost_names = ["Frost Tower", "Frost Tower II", "Frost Tower III"]

    def frost_tower(tier):
        f = {"prefabID": 14 + tier, "unitName": frost_names[tier], "towerType": "Turret",
             "desp": "A burst of cold that slows the creeps around its target.",
             "shootObject": shots.FROST_BURST, "statsList": [frost_levels[tier]]}
        if tier == 0:
            f["upgradeTowerList"] = [P("frost_slow2")]
        elif tier == 1:
            f["upgradeTowerList"] = [P("frost_slow3")]
            f["unlockUpgradeViaPerk"] = True
        if tier:
            f["hideInInspector"] = True
        return tower("FrostTower_slow%d" % (tier + 1), "frost%d" % (tier + 1), f, frost("frost%d" % (tier + 1), tier),
                     1.6 + 0.25 * tier, shoot_points=["frost%dShoot" % (tier + 1)])

    T("frost_slow1", frost_tower(0))

    T("quake", tower("QuakeTower", "quake", {
        "prefabID": 17, "unitName": "Quake Tower", "towerType": "AOE", "isTurret": False, "isAOE": True,
        "targetGroup": "Ground", "desp": "Pounds the ground: every walker in range is hit, and some are stunned.",
        "shootEffObj_AOE": {"obj": fx.SHOCKWAVE, "duration": 1.0},
        "clipAttack": clip("QuakePound", 0.5, False, track("Model/Hammer", "Position", (0, (0, 0.95, 0)),
                                                           (0.25, (0, 1.25, 0)), (0.32, (0, 0.8, 0)), (0.5, (0, 0.95, 0)))),
        "statsList": levels(
            level((80, 0), (40, 0), 70, attackRange_AOE=2.5, cooldown_AOE=2.5, damageMin_AOE=5, damageMax_AOE=8,
                  effectOnHitIDList_AOE=[1], effectOnHitChance_AOE=0.25, attackRange=2.5, cooldown=2.5, damageMin=5,
                  damageMax=8),
            level((90, 0), (85, 0), 70, attackRange_AOE=3, cooldown_AOE=2.2, damageMin_AOE=8, damageMax_AOE=12,
                  effectOnHitIDList_AOE=[1], effectOnHitChance_AOE=0.25, attackRange=3, cooldown=2.2, damageMin=8,
                  damageMax=12))},
        quake("quake"), 1.6, plinth=DARK_STONE, shoot_points=["quakeShoot"]))

    T("land_mine", tower("LandMine", "mine", {
        "prefabID": 18, "unitName": "Land Mine", "towerType": "Mine", "isTurret": False, "isMine": True,
        "targetGroup": "Ground", "destroyOnTrigger": True, "unitRadius": 0.25,
        "desp": "Buried on a walked cell; it blows up under the first creep that steps on it.",
        "shootEffObj_Mine": {"obj": fx.EXPLOSION, "duration": 1.2}, "effectDestroyed": {"obj": fx.EXPLOSION},
        "statsList": [level((25, 0), (10, 0), 10, build=1.0, damageMin_Mine=30, damageMax_Mine=40, aoeRange_Mine=1.5,
                            cooldown_Mine=1, damageMin=20, damageMax=25, hit=1, aoeRange=1.5)]},
        mine("mine"), 0.3, shoot_points=["mineShoot"], width=0.6, target_y=0.15))

    T("war_drum", tower("WarDrum", "drum", {
        "prefabID": 19, "unitName": "War Drum", "towerType": "Support", "isTurret": False, "isSupport": True,
        "limitInScene": 2, "desp": "Its beat drives the towers around it: more damage, faster fire, longer reach.",
        "clipIdle": clip("DrumBeat", 0.6, True, track("Model/Sticks", "Position", (0, (0, 1.05, 0)),
                                                      (0.15, (0, 0.98, 0)), (0.6, (0, 1.05, 0)))),
        "statsList": levels(
            level((90, 0), (45, 0), 60, attackRange_Support=3, attackRange=3, effectOnHitIDList_Support=[8]),
            level((80, 1), (85, 0), 60, attackRange_Support=3.5, attackRange=3.5, effectOnHitIDList_Support=[8]))},
        war_drum("drum"), 1.7, plinth=STONE))

    T("crystal_extractor", tower("CrystalExtractor", "extractor", {
        "prefabID": 20, "unitName": "Crystal Extractor", "towerType": "Resource", "isTurret": False,
        "isResource": True, "limitInScene": 2, "lifeCostOnDestroyed": 1,
        "desp": "Drills gold (and, improved, crystal) out of the rock while waves run; lose it and you lose a life.",
        "shootEffObj_Resource": {"obj": fx.COIN_BURST, "duration": 1.0},
        "clipIdle": clip("DrillSpin", 0.8, True, track("Model/Drill", "Rotation", (0, (0, 0, 0)), (0.4, (0, 180, 0)),
                                                       (0.8, (0, 360, 0)))),
        "statsList": levels(
            level((100, 0), (50, 0), 80, cooldown_Rsc=6, rscGain=[4, 0]),
            level((120, 0), (110, 0), 100, cooldown_Rsc=6, rscGain=[6, 1]))},
        extractor("extractor"), 1.5, plinth=DARK_STONE, shoot_points=["extractorShoot"]))

    T("stone_wall", tower("StoneWall", "wall", {
        "prefabID": 21, "unitName": "Stone Wall", "towerType": "Block", "isTurret": False,
        "desp": "Cheap and tough: it only blocks the way, and creeps that attack towers go for it.",
        "statsList": [level((10, 0), (5, 0), 120, build=0.5, sellDuration=0.5)]},
        wall("wall"), 1.2, width=0.9))

    T("frost_slow2", frost_tower(1))
    T("frost_slow3", frost_tower(2))

    T("sniper_nest", tower("SniperNest", "sniper", {
        "prefabID": 22, "unitName": "Sniper Nest", "towerType": "Turret", "hideInInspector": True,
        "limitInScene": 3, "targetMode": "MostHP", "shootObject": shots.HEAVY_BOLT,
        "desp": "A long shot at the toughest creep in sight; often a critical one.",
        "statsList": [level((120, 1), (60, 0), 50, damageMin=25, damageMax=35, attackRange=7, cooldown=3.0,
                            critChance=0.3, critMultiplier=2.5)]},
        sniper("sniper"), 2.5, plinth=DARK_STONE, shoot_points=["sniperShoot"], turret="sniperTurret",
        barrel="sniperBarrel", target_y=1.2))

    T("repeater_crossbow", tower("RepeaterCrossbow", "repeater", {
        "prefabID": 23, "unitName": "Repeater Crossbow", "towerType": "Turret", "hideInInspector": True,
        "shootPointSpacing": 0.08, "aimInXAxis": False, "targetMode": "NearestToDestination",
        "shootObject": shots.BOLT, "desp": "Three bolts a volley from a magazine crossbow, one hit a volley.",
        "statsList": levels(
            level((70, 0), (35, 0), 45, damageMin=4, damageMax=6, attackRange=4, cooldown=0.5),
            level((80, 1), (75, 0), 45, damageMin=6, damageMax=8, attackRange=4.5, cooldown=0.45))},
        crossbow("repeater", DARK_WOOD, 3, 0.1, roof=mat("RoofSlate", (0.25, 0.3, 0.4), 0.3), magazine=True), 1.8,
        shoot_points=["repeaterShoot0", "repeaterShoot1", "repeaterShoot2"], turret="repeaterTurret", target_y=1.0))
    return out


def materials_of(obj, out):
    """Every inline material of a template (its own renderers and instance overrides)."""
    if isinstance(obj, dict):
        if "material" in obj and isinstance(obj["material"], dict) and "name" in obj["material"]:
            out.setdefault(obj["material"]["name"], obj["material"])
        for v in obj.values():
            materials_of(v, out)
    elif isinstance(obj, list):
        for v in obj:
            materials_of(v, out)
    return out


def transparent(m):
    """The see-through twin of a tower material for placement previews (the prefix + its name
    under materials/, looked up by the tower manager by that name)."""
    t = dict(m)
    t["name"] = TRANSPARENT_PREFIX + m["name"]
    t["color"] = list(m["color"][:3]) + [0.45]
    t["blend"] = "Transparent"
    t.pop("textures", None)
    return t


def write(w):
    w.put(PLINTH + ".json", plinth_template())
    entries = towers()
    mats = {}
    for _, t in entries:
        materials_of(t, mats)
    materials_of(plinth_template(), mats)
    for name, m in sorted(mats.items()):
        w.put("materials/%s%s.json" % (TRANSPARENT_PREFIX, name), transparent(m))
    # A block needs no shot: the base on its own is a sound (if useless) tower.
    base = derive.common("TowerBase", [t for _, t in entries], fill={"UnitTower": {"towerType": "Block", "isTurret": False}})
    w.put(BASE + ".json", base)
    for key, t in entries:
        w.put("templates/towers/%s.json" % key, derive.delta(BASE, base, t))
    ids = [t["components"][0]["prefabID"] for _, t in entries]
    assert len(set(ids)) == len(ids), "tower prefabIDs must be unique"
    for key, t in entries:
        if "slow" in t["name"].lower():
            assert key.startswith("frost_"), "only the frost chain may have 'slow' in its name"
    paths = [P(key) for key, _ in entries]
    w.put("resources/DB/TowerDB.json", {"objList": paths, "towerList": paths, "copiedFromOldDB": False})

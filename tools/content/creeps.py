"""The creeps: catalogue order, stats, models and clips. Each creep is a root on the creep layer
with its unit, the shared animator and a sphere collider, and the children every creep has:
"TargetPoint" (what shots aim at), "EffectPoint" (where effect visuals attach), "Model" (what
the clips move) and a ground shadow.

Primitive sizes: cube 1, sphere 1 across, cylinder and capsule 2 high and 1 across, cone 1 high
with its tip up. The model faces +z.
"""

import derive
import fx
from lib import (LAYER_CREEP, UNIT_CONTROLLER, bob, clip, instance, mat, node, part, squash, track, unit_controller,
                 unit_controller_asset)

SHADOW = "templates/fx/blob_shadow"
# What every creep shares; each creep file is this plus its own fields and children.
BASE = "templates/creeps/shared/creep_base"


def P(prefix):
    return "templates/creeps/" + prefix


# Shot used by the Siege Ogre; the shot module authors it.
ROCK_SHOT = "templates/shots/rock"

M = {
    "GruntSkin": mat("GruntSkin", (0.8, 0.2, 0.15)),
    "GruntBelly": mat("GruntBelly", (0.93, 0.72, 0.5), 0.2),
    "GruntHide": mat("GruntHide", (0.24, 0.14, 0.12), 0.1),
    "GruntBuckle": mat("GruntBuckle", (0.95, 0.75, 0.2), 0.7),
    "GruntHead": mat("GruntHead", (0.9, 0.36, 0.24)),
    "GruntHorn": mat("GruntHorn", (0.96, 0.92, 0.82), 0.5),
    "GruntEye": mat("GruntEye", (1, 0.92, 0.25), 0.8, emission=(0.6, 0.5, 0.05)),
    "BatSkin": mat("BatSkin", (0.28, 0.2, 0.36), 0.35),
    "BatEye": mat("BatEye", (1.0, 0.85, 0.2), lit=False),
    "BatWing": mat("BatWing", (0.42, 0.28, 0.5), 0.2),
}


def eye(name, pos, size, color=(1, 0.9, 0.3), glow=0.6):
    m = mat(name[:-1] + "Glow", color, 0.8, emission=tuple(c * glow for c in color))
    return part(name, "Sphere", m, pos=pos, scale=size, shadows=False)


def eyes(prefix, x, y, z, size, color=(1, 0.9, 0.3), glow=0.6):
    return [eye(prefix + "L", (-x, y, z), size, color, glow), eye(prefix + "R", (x, y, z), size, color, glow)]


# Clips ----------------------------------------------------------------------------------------

def walk(name, length, height, sway=4, extra=()):
    return clip(name, length, True, *bob("Model", length, height, sway or 0.001), *extra)


def flinch(name, amount=0.18):
    return clip(name, 0.2, False, squash("Model", 0.2, amount))


def topple(name, length=0.8, side=False, sink=0.0):
    angle = (0, 0, 85) if side else (85, 0, 0)
    return clip(name, length, False,
                track("Model", "Rotation", (0, (0, 0, 0)), (length * 0.75, angle)),
                track("Model", "Position", (0, (0, 0, 0)), (length * 0.75, (0, 0.08, 0.2)),
                      (length, (0, -sink, 0.25))))


def rise_in(name, length=0.4):
    """Grows in from the spawn point (and puts a pooled model back upright)."""
    return clip(name, length, False,
                track("Model", "Scale", (0, (0.2, 0.2, 0.2)), (length * 0.7, (1.1, 1.1, 1.1)), (length, (1, 1, 1))),
                track("Model", "Rotation", (0, (0, 0, 0)), (length, (0, 0, 0))),
                track("Model", "Position", (0, (0, 0, 0)), (length, (0, 0, 0))))


def cheer(name, length=0.6, height=0.4):
    return clip(name, length, False,
                track("Model", "Position", (0, (0, 0, 0)), (length / 2, (0, height, 0)), (length, (0, 0, 0))),
                track("Model", "Rotation", (0, (0, 0, 0)), (length, (0, 360, 0))))


def leg_swing(path, length, angle, phase=0.0):
    """A leg pivot rocking about x, phase in cycles."""
    a = angle if phase < 0.25 else -angle
    return track(path, "Rotation", (0, (a, 0, 0)), (length / 2, (-a, 0, 0)), (length, (a, 0, 0)))


# Creep root -----------------------------------------------------------------------------------

def creep(obj_name, key, unit, model, height, radius, shadow=1.0, flying=False, extra_components=(),
          extra_children=(), target_y=None, effect_y=None):
    """A creep template: `unit` holds the UnitCreep fields (statsList etc.), `model` the Model
    children, `height` the top of the model, `radius` the collider's."""
    ty = target_y if target_y is not None else height * 0.55
    ey = effect_y if effect_y is not None else height + 0.15
    u = {"type": "UnitCreep"}
    u.update(unit)
    u["targetPoint"] = "#" + key + "Target"
    u["animatorT"] = "#" + key
    if "statsList" in u:
        u["hp"] = u["statsList"][0]["hp"]
        u["sh"] = u["statsList"][0].get("sh", 0)
    u.setdefault("effectSpawn", {"obj": fx.SPAWN, "duration": 1.0})
    u.setdefault("effectDestroyed", {"obj": fx.DESTROY, "duration": 1.5})
    u.setdefault("effectDestination", {"obj": fx.GOAL, "duration": 1.0})
    children = [node("TargetPoint", pos=(0, ty, 0), id=key + "Target"),
                node("EffectPoint", pos=(0, ey, 0)),
                node("Model", children=model),
                instance(SHADOW, pos=(0, 0.03, 0), scale=(0.1 * shadow, 1, 0.1 * shadow))]
    children += list(extra_children)
    return node(obj_name, components=[u, unit_controller(), *extra_components,
                                      {"type": "SphereCollider", "center": [0, ty, 0], "radius": radius}],
                children=children, id=key) | {"layer": LAYER_CREEP}


def stats(hp, speed, armor=0, sh=0, sh_regen=None, sh_stagger=None, **more):
    s = {"hp": hp, "sh": sh, "speed": speed, "armorType": armor, "rscGain": [0, 0]}
    if sh_regen is not None:
        s["shRegen"] = sh_regen
    if sh_stagger is not None:
        s["shStagger"] = sh_stagger
    s.update(more)
    return s


# Models ---------------------------------------------------------------------------------------

def grunt_model():
    return [
        part("Body", "Capsule", M["GruntSkin"], pos=(0, 0.58, 0), scale=(0.6, 0.38, 0.52)),
        part("Belly", "Sphere", M["GruntBelly"], pos=(0, 0.52, 0.17), scale=(0.44, 0.4, 0.24)),
        part("Belt", "Cylinder", M["GruntHide"], pos=(0, 0.42, 0), scale=(0.62, 0.05, 0.56)),
        part("Buckle", "Cube", M["GruntBuckle"], pos=(0, 0.42, 0.27), scale=(0.12, 0.09, 0.04)),
        part("ArmL", "Capsule", M["GruntSkin"], pos=(-0.36, 0.62, 0.05), rot=(-15, 0, 18), scale=(0.16, 0.2, 0.16)),
        part("ArmR", "Capsule", M["GruntSkin"], pos=(0.36, 0.62, 0.05), rot=(-15, 0, -18), scale=(0.16, 0.2, 0.16)),
        part("Head", "Sphere", M["GruntHead"], pos=(0, 1.08, 0.02), scale=(0.46, 0.42, 0.44)),
        part("Mouth", "Cube", M["GruntHide"], pos=(0, 0.98, 0.21), scale=(0.16, 0.04, 0.04), shadows=False),
        part("HornL", "Cone", M["GruntHorn"], pos=(-0.15, 1.3, 0), rot=(0, 0, 28), scale=(0.1, 0.22, 0.1)),
        part("HornR", "Cone", M["GruntHorn"], pos=(0.15, 1.3, 0), rot=(0, 0, -28), scale=(0.1, 0.22, 0.1)),
        part("EyeL", "Sphere", M["GruntEye"], pos=(-0.09, 1.12, 0.2), scale=(0.1, 0.1, 0.08), shadows=False),
        part("EyeR", "Sphere", M["GruntEye"], pos=(0.09, 1.12, 0.2), scale=(0.1, 0.1, 0.08), shadows=False),
        part("FootL", "Cube", M["GruntHide"], pos=(-0.14, 0.06, 0.05), scale=(0.18, 0.11, 0.28)),
        part("FootR", "Cube", M["GruntHide"], pos=(0.14, 0.06, 0.05), scale=(0.18, 0.11, 0.28))]


def bat_model():
    return [
        part("Body", "Sphere", M["BatSkin"], pos=(0, 1.8, 0), scale=(0.42, 0.36, 0.5)),
        part("Head", "Sphere", M["BatSkin"], pos=(0, 1.92, 0.28), scale=(0.26, 0.24, 0.24)),
        part("EarL", "Cone", M["BatSkin"], pos=(-0.08, 2.08, 0.3), rot=(0, 0, 20), scale=(0.06, 0.14, 0.06)),
        part("EarR", "Cone", M["BatSkin"], pos=(0.08, 2.08, 0.3), rot=(0, 0, -20), scale=(0.06, 0.14, 0.06)),
        part("EyeL", "Sphere", M["BatEye"], pos=(-0.06, 1.95, 0.39), scale=(0.06, 0.06, 0.04)),
        part("EyeR", "Sphere", M["BatEye"], pos=(0.06, 1.95, 0.39), scale=(0.06, 0.06, 0.04)),
        node("WingL", pos=(-0.18, 1.82, 0), children=[
            part("Membrane", "Cube", M["BatWing"], pos=(-0.3, 0, -0.02), scale=(0.6, 0.03, 0.34))]),
        node("WingR", pos=(0.18, 1.82, 0), children=[
            part("Membrane", "Cube", M["BatWing"], pos=(0.3, 0, -0.02), scale=(0.6, 0.03, 0.34))])]


def scorpion_model():
    shell = mat("ScorpionShell", (0.86, 0.55, 0.18), 0.55)
    dark = mat("ScorpionJoint", (0.45, 0.25, 0.08), 0.3)
    sting = mat("ScorpionSting", (0.25, 0.05, 0.05), 0.7, emission=(0.3, 0.02, 0.02))
    legs = []
    for i, z in enumerate((0.18, 0.0, -0.18)):
        for side, s in (("L", -1), ("R", 1)):
            legs.append(node("Leg" + side + str(i), pos=(0.2 * s, 0.2, z), children=[
                part("Shin", "Cube", dark, pos=(0.16 * s, -0.08, 0), rot=(0, 0, -35 * s), scale=(0.3, 0.05, 0.05))]))
    tail = node("Tail", pos=(0, 0.3, -0.3), rot=(-40, 0, 0), children=[
        part("Seg1", "Sphere", shell, pos=(0, 0, -0.08), scale=(0.18, 0.16, 0.22)),
        part("Seg2", "Sphere", shell, pos=(0, 0.16, -0.16), scale=(0.16, 0.15, 0.2)),
        part("Seg3", "Sphere", shell, pos=(0, 0.34, -0.14), scale=(0.14, 0.14, 0.18)),
        part("Stinger", "Cone", sting, pos=(0, 0.48, -0.02), rot=(110, 0, 0), scale=(0.08, 0.2, 0.08))])
    claws = [node("Claw" + side, pos=(0.18 * s, 0.24, 0.3), children=[
        part("Arm", "Cube", dark, pos=(0, 0, 0.08), rot=(0, -20 * s, 0), scale=(0.06, 0.06, 0.2)),
        part("Pincer", "Sphere", shell, pos=(0.04 * s, 0, 0.22), scale=(0.16, 0.1, 0.2))]) for side, s in
             (("L", -1), ("R", 1))]
    return [part("Body", "Sphere", shell, pos=(0, 0.26, 0), scale=(0.48, 0.22, 0.7)),
            part("Head", "Sphere", shell, pos=(0, 0.26, 0.3), scale=(0.3, 0.18, 0.24)),
            *eyes("Eye", 0.06, 0.34, 0.4, 0.06, (0.1, 0.1, 0.1), 0)] + legs + claws + [tail]


def golem_model():
    iron = mat("GolemIron", (0.46, 0.5, 0.56), 0.65)
    rivet = mat("GolemRivet", (0.25, 0.27, 0.3), 0.8)
    core = mat("GolemCore", (0.3, 0.9, 1), 0.9, emission=(0.2, 0.7, 0.9))
    arms = [node("Arm" + side, pos=(0.5 * s, 1.15, 0), children=[
        part("Shoulder", "Sphere", rivet, scale=0.32),
        part("Fore", "Cube", iron, pos=(0.05 * s, -0.42, 0.05), scale=(0.26, 0.62, 0.28)),
        part("Fist", "Cube", rivet, pos=(0.05 * s, -0.8, 0.08), scale=(0.32, 0.26, 0.32))]) for side, s in
            (("L", -1), ("R", 1))]
    legs = [node("Leg" + side, pos=(0.2 * s, 0.5, 0), children=[
        part("Thigh", "Cube", iron, pos=(0, -0.25, 0), scale=(0.26, 0.5, 0.3)),
        part("Foot", "Cube", rivet, pos=(0, -0.44, 0.06), scale=(0.32, 0.14, 0.42))]) for side, s in
            (("L", -1), ("R", 1))]
    return [part("Torso", "Cube", iron, pos=(0, 1.0, 0), scale=(0.8, 0.7, 0.55)),
            part("Belly", "Cube", rivet, pos=(0, 0.6, 0), scale=(0.6, 0.2, 0.45)),
            part("Core", "Sphere", core, pos=(0, 1.02, 0.26), scale=(0.22, 0.22, 0.1), shadows=False),
            part("Head", "Cube", iron, pos=(0, 1.52, 0.04), scale=(0.38, 0.32, 0.36)),
            part("Visor", "Cube", rivet, pos=(0, 1.54, 0.22), scale=(0.3, 0.08, 0.04)),
            *eyes("Eye", 0.08, 1.55, 0.24, (0.08, 0.05, 0.03), (0.3, 0.9, 1), 1.0)] + arms + legs


def shield_bearer_model():
    plate = mat("BearerPlate", (0.22, 0.38, 0.78), 0.6)
    trim = mat("BearerTrim", (0.95, 0.8, 0.3), 0.8)
    skin = mat("BearerSkin", (0.85, 0.68, 0.55), 0.3)
    shield = mat("BearerShield", (0.3, 0.55, 0.95), 0.7, emission=(0.05, 0.12, 0.3))
    return [part("Body", "Capsule", plate, pos=(0, 0.7, 0), scale=(0.5, 0.42, 0.42)),
            part("Head", "Sphere", skin, pos=(0, 1.26, 0), scale=0.3),
            part("Helm", "Sphere", plate, pos=(0, 1.34, -0.02), scale=(0.34, 0.24, 0.36)),
            part("Plume", "Cone", trim, pos=(0, 1.55, -0.02), scale=(0.08, 0.22, 0.2)),
            *eyes("Eye", 0.06, 1.28, 0.13, 0.05, (0.1, 0.1, 0.15), 0),
            node("Shield", pos=(0, 0.78, 0.34), children=[
                part("Face", "Cylinder", shield, rot=(90, 0, 0), scale=(0.72, 0.03, 0.72)),
                part("Rim", "Cylinder", trim, pos=(0, 0, -0.01), rot=(90, 0, 0), scale=(0.8, 0.02, 0.8)),
                part("Boss", "Sphere", trim, pos=(0, 0, 0.04), scale=(0.18, 0.18, 0.1))]),
            part("Spear", "Cylinder", trim, pos=(0.36, 0.9, 0.05), scale=(0.04, 0.7, 0.04)),
            part("SpearTip", "Cone", trim, pos=(0.36, 1.65, 0.05), scale=(0.1, 0.22, 0.1)),
            part("FootL", "Cube", plate, pos=(-0.13, 0.08, 0.04), scale=(0.16, 0.14, 0.26)),
            part("FootR", "Cube", plate, pos=(0.13, 0.08, 0.04), scale=(0.16, 0.14, 0.26))]


def shaman_model():
    robe = mat("ShamanRobe", (0.2, 0.55, 0.3), 0.15)
    bone = mat("ShamanBone", (0.92, 0.88, 0.74), 0.4)
    wood = mat("ShamanWood", (0.42, 0.27, 0.13), 0.2)
    orb = mat("ShamanOrb", (0.4, 1, 0.5), 0.9, emission=(0.3, 0.9, 0.4))
    return [part("Robe", "Cone", robe, pos=(0, 0.55, 0), scale=(0.62, 1.1, 0.62)),
            part("Hood", "Sphere", robe, pos=(0, 1.16, 0), scale=(0.36, 0.34, 0.36)),
            part("Mask", "Cube", bone, pos=(0, 1.14, 0.16), scale=(0.24, 0.26, 0.06)),
            *eyes("Eye", 0.05, 1.17, 0.2, 0.05, (0.4, 1, 0.5), 1.0),
            part("HornL", "Cone", bone, pos=(-0.14, 1.36, 0), rot=(0, 0, 35), scale=(0.07, 0.24, 0.07)),
            part("HornR", "Cone", bone, pos=(0.14, 1.36, 0), rot=(0, 0, -35), scale=(0.07, 0.24, 0.07)),
            node("Staff", pos=(0.34, 0.8, 0.12), children=[
                part("Pole", "Cylinder", wood, scale=(0.05, 0.75, 0.05)),
                part("Orb", "Sphere", orb, pos=(0, 0.85, 0), scale=0.2, shadows=False),
                part("Halo", "Sphere", mat("ShamanHalo", (0.3, 1, 0.4, 0.35), lit=False, blend="Additive"),
                     pos=(0, 0.85, 0), scale=0.4, shadows=False)])]


def beetle_model():
    gold = mat("BeetleGold", (1, 0.78, 0.15), 0.95, emission=(0.25, 0.18, 0.02))
    black = mat("BeetleLeg", (0.12, 0.1, 0.06), 0.4)
    gem = mat("BeetleGem", (0.3, 0.9, 1), 0.95, emission=(0.2, 0.6, 0.8))
    legs = []
    for i, z in enumerate((0.2, 0.0, -0.2)):
        for side, s in (("L", -1), ("R", 1)):
            legs.append(part("Leg" + side + str(i), "Cube", black, pos=(0.3 * s, 0.1, z), rot=(0, 0, -30 * s),
                             scale=(0.28, 0.05, 0.05)))
    return [part("Shell", "Sphere", gold, pos=(0, 0.34, -0.04), scale=(0.62, 0.42, 0.78)),
            part("Seam", "Cube", black, pos=(0, 0.54, -0.06), scale=(0.03, 0.04, 0.66), shadows=False),
            part("Head", "Sphere", black, pos=(0, 0.28, 0.38), scale=(0.3, 0.22, 0.22)),
            part("Horn", "Cone", gold, pos=(0, 0.42, 0.5), rot=(35, 0, 0), scale=(0.08, 0.28, 0.08)),
            part("Gem", "Sphere", gem, pos=(0, 0.6, -0.05), scale=0.12, shadows=False),
            *eyes("Eye", 0.08, 0.32, 0.47, 0.05, (1, 1, 1), 0.3)] + legs


def spider_model(body, abdomen, leg, size=1.0):
    s = size
    legs = []
    for i, (z, yaw) in enumerate(((0.22, 40), (0.08, 15), (-0.08, -15), (-0.22, -40))):
        for side, sg in (("L", -1), ("R", 1)):
            legs.append(node("Leg" + side + str(i), pos=(0.18 * s * sg, 0.32 * s, z * s), rot=(0, yaw * sg, 0),
                             children=[
                                 part("Upper", "Cube", leg, pos=(0.2 * s * sg, 0.08 * s, 0), rot=(0, 0, 30 * sg),
                                      scale=(0.42 * s, 0.05 * s, 0.05 * s)),
                                 part("Lower", "Cube", leg, pos=(0.44 * s * sg, -0.12 * s, 0), rot=(0, 0, -55 * sg),
                                      scale=(0.4 * s, 0.045 * s, 0.045 * s))]))
    return [part("Thorax", "Sphere", body, pos=(0, 0.34 * s, 0.12 * s), scale=(0.38 * s, 0.28 * s, 0.38 * s)),
            part("Abdomen", "Sphere", abdomen, pos=(0, 0.46 * s, -0.32 * s), scale=(0.66 * s, 0.56 * s, 0.74 * s)),
            *eyes("Eye", 0.07 * s, 0.4 * s, 0.3 * s, 0.07 * s, (1, 0.15, 0.1), 0.9)] + legs


def brood_model():
    m = spider_model(mat("BroodBody", (0.3, 0.12, 0.38), 0.4), mat("BroodAbdomen", (0.45, 0.16, 0.5), 0.6),
                     mat("BroodLeg", (0.16, 0.07, 0.2), 0.3), 1.35)
    sacs = mat("BroodSac", (0.75, 1, 0.5), 0.8, emission=(0.3, 0.5, 0.1))
    m += [part("Sac" + str(i), "Sphere", sacs, pos=p, scale=0.14, shadows=False) for i, p in
          enumerate(((-0.2, 0.95, -0.45), (0.18, 1.0, -0.35), (0.02, 1.05, -0.62)))]
    return m


def spiderling_model():
    return spider_model(mat("SpiderlingBody", (0.36, 0.58, 0.2), 0.4), mat("SpiderlingAbdomen", (0.5, 0.75, 0.25), 0.5),
                        mat("SpiderlingLeg", (0.18, 0.26, 0.1), 0.3), 0.6)


def ogre_model():
    skin = mat("OgreSkin", (0.48, 0.58, 0.3), 0.25)
    hide = mat("OgreHide", (0.45, 0.3, 0.16), 0.15)
    stone = mat("OgreRock", (0.5, 0.46, 0.42), 0.1)
    tusk = mat("OgreTusk", (0.95, 0.92, 0.8), 0.5)
    torso = node("Torso", pos=(0, 0.95, 0), id="ogreTorso", children=[
        part("Chest", "Sphere", skin, pos=(0, 0.35, 0), scale=(1.0, 0.9, 0.75)),
        part("Strap", "Cube", hide, pos=(0, 0.4, 0.02), rot=(0, 0, 35), scale=(0.12, 1.0, 0.8)),
        part("Head", "Sphere", skin, pos=(0, 0.95, 0.1), scale=(0.45, 0.4, 0.42)),
        part("Brow", "Cube", hide, pos=(0, 1.05, 0.28), scale=(0.36, 0.07, 0.08)),
        *eyes("Eye", 0.09, 0.98, 0.3, 0.07, (1, 0.4, 0.1), 0.8),
        part("TuskL", "Cone", tusk, pos=(-0.1, 0.84, 0.3), rot=(-20, 0, 10), scale=(0.06, 0.14, 0.06)),
        part("TuskR", "Cone", tusk, pos=(0.1, 0.84, 0.3), rot=(-20, 0, -10), scale=(0.06, 0.14, 0.06)),
        part("ArmL", "Capsule", skin, pos=(-0.58, 0.2, 0.1), rot=(-20, 0, 15), scale=(0.26, 0.42, 0.26)),
        node("ArmR", pos=(0.56, 0.55, 0), id="ogreArm", children=[
            part("Upper", "Capsule", skin, pos=(0, 0.05, 0), rot=(-150, 0, -10), scale=(0.26, 0.4, 0.26)),
            part("Boulder", "Sphere", stone, pos=(0.05, 0.62, -0.15), scale=(0.5, 0.44, 0.48)),
            node("ShootPoint", pos=(0.05, 0.75, 0.1), id="ogreShoot")])])
    return [torso,
            part("Belly", "Sphere", hide, pos=(0, 0.75, 0), scale=(0.9, 0.5, 0.7)),
            part("LegL", "Capsule", skin, pos=(-0.26, 0.35, 0), scale=(0.3, 0.32, 0.3)),
            part("LegR", "Capsule", skin, pos=(0.26, 0.35, 0), scale=(0.3, 0.32, 0.3))]


def titan_model():
    armour = mat("TitanArmour", (0.35, 0.06, 0.08), 0.7)
    steel = mat("TitanSteel", (0.16, 0.15, 0.18), 0.85)
    fire = mat("TitanFire", (1, 0.45, 0.1), 0.9, emission=(1, 0.35, 0.05))
    spikes = [part("Spike" + str(i), "Cone", steel, pos=(x, 2.95, z), rot=(rx, 0, rz), scale=(0.14, 0.42, 0.14))
              for i, (x, z, rx, rz) in enumerate(((-0.3, 0, 0, 20), (0, 0.05, 10, 0), (0.3, 0, 0, -20),
                                                  (-0.15, -0.15, -15, 10), (0.15, -0.15, -15, -10)))]
    arms = [node("Arm" + side, pos=(0.95 * s, 2.05, 0), children=[
        part("Pauldron", "Sphere", armour, scale=(0.7, 0.55, 0.7)),
        part("SpikeP", "Cone", steel, pos=(0.15 * s, 0.35, 0), rot=(0, 0, -25 * s), scale=(0.16, 0.4, 0.16)),
        part("Arm", "Capsule", steel, pos=(0.1 * s, -0.65, 0.05), scale=(0.36, 0.5, 0.36)),
        part("Gauntlet", "Cube", armour, pos=(0.12 * s, -1.2, 0.1), scale=(0.5, 0.45, 0.5))]) for side, s in
            (("L", -1), ("R", 1))]
    legs = [node("Leg" + side, pos=(0.38 * s, 0.9, 0), children=[
        part("Thigh", "Capsule", steel, pos=(0, -0.35, 0), scale=(0.45, 0.45, 0.45)),
        part("Boot", "Cube", armour, pos=(0, -0.8, 0.1), scale=(0.5, 0.28, 0.7))]) for side, s in
            (("L", -1), ("R", 1))]
    return [part("Torso", "Cube", armour, pos=(0, 1.75, 0), scale=(1.5, 1.2, 0.9)),
            part("Waist", "Cylinder", steel, pos=(0, 1.05, 0), scale=(1.1, 0.2, 0.75)),
            part("Heart", "Sphere", fire, pos=(0, 1.85, 0.44), scale=(0.38, 0.38, 0.14), shadows=False),
            part("Head", "Cube", steel, pos=(0, 2.65, 0.05), scale=(0.6, 0.55, 0.6)),
            *eyes("Eye", 0.14, 2.68, 0.36, (0.14, 0.07, 0.04), (1, 0.5, 0.1), 1.2)] + spikes + arms + legs


def titan_aura():
    return node("Aura", pos=(0, 0.1, 0), components=[{
        "type": "ParticleSystem", "duration": 2, "looping": True, "rateOverTime": 14, "startLifetime": 1.4,
        "startSpeed": 0.8, "startSize": 0.5, "sizeAtEnd": 0.2, "startColor": [1, 0.35, 0.1, 0.8],
        "colorAtEnd": [1, 0.2, 0.1, 0], "gravityModifier": -0.4, "shape": "Sphere", "shapeRadius": 1.1,
        "castShadows": False, "material": {"name": "TitanEmbers", "lit": False, "blend": "Additive",
                                           "textures": [{"name": "_MainTex", "texture": "builtin:particle"}]}}])


# The Wisp is drawn as a sprite that turns with its heading (8 directions x 2 frames).
def wisp_sprites():
    dirs = ["E", "NE", "N", "NW", "W", "SW", "S", "SE"]
    out = {}
    for i, d in enumerate(dirs):
        out["spriteList_" + d] = [{"name": "wisp_%s_%d" % (d, f), "texture": "textures/units/wisp",
                                   "rect": [64 * i, 64 * (1 - f), 64, 64], "pixelsPerUnit": 56} for f in (0, 1)]
    return out


# Catalogue ------------------------------------------------------------------------------------

def creeps():
    """Catalogue order; each entry is (file key, template)."""
    out = []

    def add(key, t):
        # Icons are drawn at build time by tools/icons under the template's file name.
        t["components"][0].setdefault("icon", "textures/icons/" + key)
        out.append((key, t))

    add("grunt", creep("Grunt", "grunt", {
        "prefabID": 50, "unitName": "Grunt", "desp": "A sturdy walker; it takes the shortest road it can find.",
        "unitRadius": 0.35, "statsList": [stats(20, 2)], "pathOffsetMode": "Simple",
        "rscGainOnDestroyed": [5, 0],
        "clipMove": clip("GruntWalk", 0.5, True, *bob("Model", 0.5, 0.11, 5),
                         track("Model/FootL", "Position", (0, (-0.14, 0.06, 0.2)), (0.25, (-0.14, 0.1, -0.1)),
                               (0.5, (-0.14, 0.06, 0.2))),
                         track("Model/FootR", "Position", (0, (0.14, 0.1, -0.1)), (0.25, (0.14, 0.06, 0.2)),
                               (0.5, (0.14, 0.1, -0.1)))),
        "clipHit": flinch("GruntFlinch"), "clipDestroyed": topple("GruntFall"), "clipSpawn": rise_in("GruntRise"),
        "clipDestination": cheer("GruntCheer")}, grunt_model(), 1.3, 0.45, 0.07))

    add("scorpion", creep("Scorpion", "scorpion", {
        "prefabID": 51, "unitName": "Scorpion", "desp": "A fast runner in a hard shell; it dodges one shot in seven.",
        "unitRadius": 0.35, "statsList": [stats(14, 4, armor=2, dodge=0.15)], "pathOffsetMode": "AlignToPath",
        "rscGainOnDestroyed": [4, 0],
        "clipMove": walk("ScorpionScuttle", 0.24, 0.04, 3, [
            track("Model/Tail", "Rotation", (0, (-40, 0, 0)), (0.12, (-48, 0, 0)), (0.24, (-40, 0, 0)))]),
        "clipHit": flinch("ScorpionFlinch", 0.25), "clipDestroyed": topple("ScorpionCurl", 0.6, side=True),
        "clipSpawn": rise_in("ScorpionRise"), "clipDestination": cheer("ScorpionSpin", 0.5, 0.3)},
        scorpion_model(), 0.9, 0.4, 0.09, target_y=0.3))

    add("iron_golem", creep("IronGolem", "golem", {
        "prefabID": 52, "unitName": "Iron Golem",
        "desp": "Walking iron: ordinary hits glance off its plates, but lightning goes right through.",
        "unitRadius": 0.45, "statsList": [stats(60, 1.5, armor=1, dmgReduc=0.2)], "snapToDir": False,
        "rotateSpeed": 4, "rscGainOnDestroyed": [10, 0],
        "clipMove": walk("GolemStomp", 0.9, 0.06, 6, [leg_swing("Model/LegL", 0.9, 18), leg_swing("Model/LegR", 0.9, -18),
                                                       leg_swing("Model/ArmL", 0.9, -12), leg_swing("Model/ArmR", 0.9, 12)]),
        "clipHit": flinch("GolemClang", 0.08), "clipDestroyed": topple("GolemCollapse", 1.0, sink=0.2),
        "clipSpawn": rise_in("GolemRise", 0.6), "clipDestination": cheer("GolemTurn", 0.8, 0.2)},
        golem_model(), 1.75, 0.6, 0.12))

    add("bat", creep("Bat", "bat", {
        "prefabID": 53, "unitName": "Bat",
        "desp": "A flyer: it crosses build platforms in a straight line, over walls and rocks.",
        "unitRadius": 0.35, "statsList": [stats(16, 3)], "flying": True, "pathOffsetMode": "Simple",
        "rscGainOnDestroyed": [6, 0],
        "clipMove": clip("BatFlap", 0.3, True,
                         track("Model/WingL", "Rotation", (0, (0, 0, 30)), (0.15, (0, 0, -25)), (0.3, (0, 0, 30))),
                         track("Model/WingR", "Rotation", (0, (0, 0, -30)), (0.15, (0, 0, 25)), (0.3, (0, 0, -30))),
                         *bob("Model", 0.6, 0.12, 0.001)),
        "clipHit": flinch("BatFlinch", 0.2),
        "clipDestroyed": clip("BatDrop", 0.8, False,
                              track("Model", "Position", (0, (0, 0, 0)), (0.8, (0, -1.6, 0))),
                              track("Model", "Rotation", (0, (0, 0, 0)), (0.8, (0, 0, 160)))),
        "clipSpawn": rise_in("BatRise"),
        "clipDestination": clip("BatSoar", 0.6, False, track("Model", "Position", (0, (0, 0, 0)), (0.6, (0, 2.5, 0))),
                                track("Model", "Rotation", (0, (0, 0, 0)), (0.6, (0, 0, 0))))},
        bat_model(), 2.1, 0.4, 0.07, flying=True, target_y=1.8, effect_y=2.2))

    add("shield_bearer", creep("ShieldBearer", "bearer", {
        "prefabID": 54, "unitName": "Shield Bearer",
        "desp": "Its shield soaks the first hits and comes back two seconds after the last one.",
        "unitRadius": 0.4, "statsList": [stats(30, 1.8, armor=1, sh=30, sh_regen=5, sh_stagger=2)],
        "rscGainOnDestroyed": [12, 0],
        "clipMove": walk("BearerMarch", 0.6, 0.07, 3, [
            track("Model/FootL", "Position", (0, (-0.13, 0.08, 0.18)), (0.3, (-0.13, 0.12, -0.1)),
                  (0.6, (-0.13, 0.08, 0.18))),
            track("Model/FootR", "Position", (0, (0.13, 0.12, -0.1)), (0.3, (0.13, 0.08, 0.18)),
                  (0.6, (0.13, 0.12, -0.1)))]),
        "clipHit": clip("BearerBlock", 0.25, False, squash("Model", 0.25, 0.1),
                        track("Model/Shield", "Position", (0, (0, 0.78, 0.34)), (0.08, (0, 0.8, 0.24)),
                              (0.25, (0, 0.78, 0.34)))),
        "clipDestroyed": topple("BearerFall"), "clipSpawn": rise_in("BearerRise"),
        "clipDestination": cheer("BearerCheer")},
        shield_bearer_model(), 1.7, 0.5, 0.09))

    add("shaman", creep("Shaman", "shaman", {
        "prefabID": 55, "unitName": "Shaman", "creepType": "Support", "isSupport": True,
        "desp": "Mends the creeps around it while it walks; bring it down first.",
        "unitRadius": 0.35, "statsList": [stats(25, 1.8, attackRange_Support=2.5, effectOnHitIDList_Support=[9])],
        "rscGainOnDestroyed": [10, 0],
        "clipMove": walk("ShamanGlide", 0.8, 0.05, 6, [
            track("Model/Staff", "Position", (0, (0.34, 0.8, 0.12)), (0.4, (0.34, 0.9, 0.12)), (0.8, (0.34, 0.8, 0.12)))]),
        "clipHit": flinch("ShamanFlinch"), "clipDestroyed": topple("ShamanFall", side=True),
        "clipSpawn": rise_in("ShamanRise"), "clipDestination": cheer("ShamanSpin")},
        shaman_model(), 1.6, 0.45, 0.08))

    add("golden_beetle", creep("GoldenBeetle", "beetle", {
        "prefabID": 56, "unitName": "Golden Beetle",
        "desp": "Worth a fortune; half the time it also gives a life back when it falls.",
        "unitRadius": 0.35, "statsList": [stats(40, 2.5, armor=2)], "lifeGainedOnDestroyedChance": 0.5,
        "lifeGainedOnDestroyed": 1, "rscGainOnDestroyed": [15, 1],
        "clipMove": walk("BeetleTrundle", 0.3, 0.03, 2),
        "clipHit": flinch("BeetleFlinch", 0.15), "clipDestroyed": clip(
            "BeetleFlip", 0.8, False, track("Model", "Rotation", (0, (0, 0, 0)), (0.5, (0, 0, 180))),
            track("Model", "Position", (0, (0, 0, 0)), (0.25, (0, 0.6, 0)), (0.5, (0, 0.55, 0)), (0.8, (0, 0.5, 0)))),
        "clipSpawn": rise_in("BeetleRise"), "clipDestination": cheer("BeetleHop", 0.5, 0.35)},
        beetle_model(), 0.85, 0.42, 0.09, target_y=0.35))

    add("brood_mother", creep("BroodMother", "brood", {
        "prefabID": 57, "unitName": "Brood Mother", "creepType": "Spawner", "isSpawner": True,
        "desp": "Drops two spiderlings every five seconds, and three more burst out when it dies.",
        "unitRadius": 0.55, "statsList": [stats(80, 1.2, armor=2, cooldown=5)],
        "spawnerPrefab": P("spiderling"), "spawnerCount": 2,
        "spawnerOverride": {"mulHP": -1, "mulSH": -1, "mulSpd": -1, "mulRsc": 0.1},
        "spawnOnDestroyed": P("spiderling"), "sodCount": 3,
        "sodOverride": {"mulHP": 0.1, "mulSH": -1, "mulSpd": 2, "mulRsc": 0.1},
        "rscGainOnDestroyed": [20, 0],
        "effectDestroyed": {"obj": fx.ACID, "duration": 1.2},
        "clipMove": walk("BroodCrawl", 0.7, 0.04, 3, [
            leg_swing("Model/LegL%d" % i, 0.7, 12 if i % 2 else -12) for i in range(4)] + [
            leg_swing("Model/LegR%d" % i, 0.7, -12 if i % 2 else 12) for i in range(4)]),
        "clipHit": flinch("BroodFlinch", 0.12), "clipDestroyed": topple("BroodCollapse", 0.8, side=True, sink=0.1),
        "clipSpawn": rise_in("BroodRise", 0.6), "clipDestination": cheer("BroodTurn", 0.8, 0.2)},
        brood_model(), 1.1, 0.6, 0.14, target_y=0.55))

    add("spiderling", creep("Spiderling", "spiderling", {
        "prefabID": 58, "unitName": "Spiderling", "desp": "Small, quick and many.",
        "unitRadius": 0.25, "statsList": [stats(8, 3)], "rscGainOnDestroyed": [2, 0],
        "effectSpawn": {"obj": fx.SUMMON, "duration": 0.8},
        "clipMove": walk("SpiderlingScurry", 0.25, 0.03, 4),
        "clipHit": flinch("SpiderlingFlinch", 0.25), "clipDestroyed": topple("SpiderlingCurl", 0.5, side=True),
        "clipSpawn": rise_in("SpiderlingHatch", 0.3), "clipDestination": cheer("SpiderlingHop", 0.4, 0.3)},
        spiderling_model(), 0.5, 0.3, 0.06, target_y=0.25))

    add("siege_ogre", creep("SiegeOgre", "ogre", {
        "prefabID": 59, "unitName": "Siege Ogre", "creepType": "Turret", "isTurret": True,
        "desp": "Stops by your towers and hurls boulders at them; each hit slows the tower's fire.",
        "unitRadius": 0.5, "statsList": [stats(90, 1.4, armor=1, attackRange=2.5, damageMin=6, damageMax=8,
                                               cooldown=1.5, effectOnHitIDList=[10])],
        "stopToAttack": True, "attackLimitPerStop": 3, "stopToAttackCooldown": 3,
        "turretPivot": "#ogreTorso", "snapAiming": False, "aimSpeed": 8,
        "shootPoint": ["#ogreShoot"], "shootObject": ROCK_SHOT, "rscGainOnDestroyed": [18, 0],
        "clipMove": walk("OgreLumber", 0.8, 0.08, 6),
        "clipAttack": clip("OgreHurl", 0.6, False,
                           track("Model/Torso/ArmR", "Rotation", (0, (0, 0, 0)), (0.25, (-40, 0, 0)), (0.4, (90, 0, 0)),
                                 (0.6, (0, 0, 0)))),
        "animationAttackDelay": 0.35,
        "clipHit": flinch("OgreFlinch", 0.1), "clipDestroyed": topple("OgreFall", 1.0, sink=0.1),
        "clipSpawn": rise_in("OgreRise", 0.5), "clipDestination": cheer("OgreRoar", 0.8, 0.3)},
        ogre_model(), 2.2, 0.7, 0.13, target_y=1.2))

    wisp_unit = {
        "prefabID": 60, "unitName": "Wisp", "canBeTargeted": False, "faceTravelingDir": False,
        "desp": "No tower can aim at it: only pulses, mines, splash and abilities reach it.",
        "unitRadius": 0.3, "statsList": [stats(18, 2.2)], "rscGainOnDestroyed": [6, 0],
        "clipMove": clip("WispFloat", 1.2, True,
                         track("Model", "Position", (0, (0, 0, 0)), (0.6, (0, 0.15, 0)), (1.2, (0, 0, 0))),
                         track("Model", "Rotation", (0, (0, 0, 0)), (1.2, (0, 0, 0)))),
        "clipHit": flinch("WispFlicker", 0.25),
        "clipDestroyed": clip("WispFade", 0.6, False,
                              track("Model", "Position", (0, (0, 0, 0)), (0.6, (0, 0.8, 0)))),
        "clipSpawn": rise_in("WispRise"), "clipDestination": cheer("WispRise2", 0.5, 0.6)}
    sprite_anim = {"type": "CreepSpriteAnimation", "use2DSprite": True, "spriteRenderer": "#wispSprite",
                   "spriteFrameRate": 8}
    sprite_anim.update(wisp_sprites())
    wisp_model = [node("Sprite", pos=(0, 0.75, 0), rot=(32, 0, 0), id="wispSprite", components=[
        {"type": "SpriteRenderer", "color": [1, 1, 1, 1], "sortingOrder": 1,
         "sprite": wisp_sprites()["spriteList_N"][0]}]),
        node("Glow", pos=(0, 0.03, 0), rot=(90, 0, 0), scale=(0.9, 0.9, 1), components=[
            {"type": "SpriteRenderer", "color": [0.3, 0.95, 1, 0.3],
             "sprite": {"name": "glow", "texture": "builtin:particle", "pixelsPerUnit": 64}}])]
    add("wisp", creep("Wisp", "wisp", wisp_unit, wisp_model, 1.1, 0.35, 0.06, extra_components=[sprite_anim],
                      target_y=0.75))

    add("dread_titan", creep("DreadTitan", "titan", {
        "prefabID": 61, "unitName": "Dread Titan", "creepType": "AOE", "isAOE": True,
        "desp": "The boss: a burning giant immune to stuns and critical hits; its stomp stuns towers.",
        "unitRadius": 0.6, "statsList": [stats(800, 1.0, armor=1, sh=100, sh_regen=10, sh_stagger=4, dmgReduc=0.3,
                                                critReduc="Infinity", attackRange=2, attackRange_AOE=2, cooldown=4,
                                                cooldown_AOE=4, damageMin=15, damageMax=20, damageMin_AOE=15,
                                                damageMax_AOE=20, effectOnHitIDList_AOE=[1])],
        "effectImmunityList": [1], "shootEffObj_AOE": {"obj": fx.STOMP, "duration": 1.2},
        "lifeLostOnDestination": 10, "rscGainOnDestroyed": [150, 5], "pathOffsetMode": "None",
        "rotateSpeed": 3, "effectDestroyed": {"obj": fx.RUBBLE, "duration": 2.0},
        "clipMove": walk("TitanStride", 1.4, 0.12, 4, [leg_swing("Model/LegL", 1.4, 20), leg_swing("Model/LegR", 1.4, -20),
                                                        leg_swing("Model/ArmL", 1.4, -10), leg_swing("Model/ArmR", 1.4, 10)]),
        "clipAttack": clip("TitanStomp", 0.8, False, track("Model", "Position", (0, (0, 0, 0)), (0.35, (0, 0.5, 0)),
                                                           (0.45, (0, -0.1, 0)), (0.8, (0, 0, 0)))),
        "clipHit": flinch("TitanFlinch", 0.04), "clipDestroyed": topple("TitanFall", 1.4, sink=0.3),
        "clipSpawn": rise_in("TitanRise", 0.8), "clipDestination": cheer("TitanRoar", 1.0, 0.2)},
        titan_model(), 3.3, 1.1, 0.25, extra_children=[titan_aura()], target_y=1.8))
    return out


# Drawn before the other see-through things (sortingOrder -1): it lies on the ground, under all
# of them, and so the shadows of a crowd are neighbours in the drawing order and go in one call.
def shadow_template():
    return node("BlobShadow", components=[{
        "type": "MeshRenderer", "mesh": "Plane", "castShadows": False, "sortingOrder": -1,
        "material": {"name": "BlobShadow", "color": [0, 0, 0, 0.3], "lit": False, "blend": "Transparent",
                     "textures": [{"name": "_MainTex", "texture": "builtin:particle"}]}}])


def write(w):
    w.put(UNIT_CONTROLLER + ".json", unit_controller_asset())
    w.put(SHADOW + ".json", shadow_template())
    entries = creeps()
    base = derive.common("CreepBase", [t for _, t in entries])
    w.put(BASE + ".json", base)
    for key, t in entries:
        w.put("templates/creeps/%s.json" % key, derive.delta(BASE, base, t))
    ids = [t["components"][0]["prefabID"] for _, t in entries]
    assert len(set(ids)) == len(ids), "creep prefabIDs must be unique"
    paths = [P(key) for key, _ in entries]
    w.put("resources/DB/CreepDB.json", {"objList": paths, "creepList": paths, "copiedFromOldDB": False})

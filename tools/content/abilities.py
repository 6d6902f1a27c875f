"""The ability catalogue (resources/DB/AbilityDB.json) and what its abilities show: the target
markers (flat discs of radius 1 at scale 1; the ability manager scales them to the ability's
radius) and the visuals of a cast. Both the energy `cost` and the resource list `stats.cost` are
written: which one a level uses is its ability manager's useRscManagerForCost.
Effect ids are those of resources/DB/EffectDB.json.
"""

import math

import fx
from lib import fx as visual, mat, node, part, particles

MARKER = "templates/abilities/default_marker"
FROST_RING = "templates/abilities/frost_ring"
METEOR_MARK = "templates/abilities/meteor_mark"
LIGHTNING_STRIKE = "templates/fx/lightning_strike"
FLARE = "templates/fx/flare"
CAST = "templates/fx/ability_cast"
HEAL_BURST = "templates/fx/heal_burst"
METEOR_IMPACT = "templates/fx/meteor_impact"

STUN, CHILL, FROST55, BURN, ARMOR_BREAK, OVERCLOCK = 1, 2, 5, 6, 7, 11


RIM_SEGMENTS = 28


def marker(name, color, rim):
    """A see-through disc of radius 1 lying on the ground, edged by a solid rim and dotted at
    its centre. The rim is a ring of short flat bars (there is no ring mesh); it is opaque so the
    edge of the strike reads on grass and on the road alike, while the faint fill lets the
    creeps and the road show through."""
    edge = mat(name + "Rim", rim, lit=False)
    r = 0.97
    chord = round(2 * r * math.sin(math.pi / RIM_SEGMENTS) * 1.08, 4)  # a little overlap: no gaps
    bars = []
    for i in range(RIM_SEGMENTS):
        a = 2 * math.pi * i / RIM_SEGMENTS
        bars.append(part("Rim%d" % i, "Cube", edge, pos=(round(r * math.sin(a), 4), 0.06, round(r * math.cos(a), 4)),
                         rot=(0, round(math.degrees(a), 3), 0), scale=(chord, 0.02, 0.06), shadows=False))
    return node(name, children=[
        part("Fill", "Cylinder", mat(name + "Fill", color, lit=False, blend="Transparent"), pos=(0, 0.05, 0),
             scale=(2, 0.01, 2), shadows=False),
        part("Centre", "Cylinder", edge, pos=(0, 0.06, 0), scale=(0.08, 0.02, 0.08), shadows=False),
        node("Rim", children=bars)])


def templates():
    t = {}
    t[MARKER] = marker("TargetMarker", (1, 0.85, 0.3, 0.16), (1, 0.8, 0.2, 1))
    t[FROST_RING] = marker("FrostRing", (0.5, 0.8, 1, 0.16), (0.75, 0.95, 1, 1))
    t[METEOR_MARK] = marker("MeteorMark", (1, 0.35, 0.1, 0.16), (1, 0.45, 0.15, 1))
    # A bolt from the sky onto each creep struck: a tall column of sparks and a flash.
    t[LIGHTNING_STRIKE] = visual(
        "LightningStrike",
        particles(1, 0.2, 0, 1.6, 2.6, [0.75, 0.9, 1, 1], [0.5, 0.6, 1, 0], shape="Point", life_var=0, speed_var=0,
                  mat_name="StrikeFlash"),
        node("Bolt", pos=(0, 3, 0), components=[
            particles(18, 0.25, 12, 0.3, 0.1, [0.8, 0.9, 1, 1], [0.5, 0.6, 1, 0], shape="Point", speed_var=0.2,
                      gravity=4, mat_name="StrikeBolt")]),
        ("Sparks", particles(16, 0.35, 4.0, 0.15, 0.05, [0.75, 0.9, 1, 1], [0.4, 0.6, 1, 0], radius=0.05,
                             mat_name="StrikeSparks")))
    t[FLARE] = visual(
        "Flare",
        particles(24, 1.6, 5.0, 0.35, 0.1, [1, 0.4, 0.3, 1], [1, 0.8, 0.3, 0], gravity=0.6, shape="Point",
                  speed_var=0.3, mat_name="FlareSparks"),
        ("Glow", particles(1, 1.2, 0, 2.0, 3.5, [1, 0.35, 0.25, 0.9], [1, 0.2, 0.1, 0], shape="Point", life_var=0,
                           speed_var=0, mat_name="FlareGlow")))
    t[CAST] = visual(
        "AbilityCast",
        particles(20, 0.6, 1.8, 0.3, 0.05, [1, 0.9, 0.5, 1], [1, 0.6, 0.2, 0], gravity=-0.5, radius=0.4,
                  mat_name="CastMotes"),
        fx.ring("Ring", [1, 0.85, 0.4, 0.7], 0.5, 3.0, 0.5, "CastRing"))
    t[HEAL_BURST] = visual(
        "HealBurst",
        particles(14, 0.8, 1.2, 0.3, 0.05, [0.4, 1, 0.5, 1], [0.3, 0.9, 0.4, 0], gravity=-0.6, radius=0.4,
                  mat_name="HealMotes"))
    t[METEOR_IMPACT] = visual(
        "MeteorImpact",
        particles(1, 0.3, 0, 2.0, 4.5, [1, 0.7, 0.3, 1], [1, 0.3, 0.1, 0], shape="Point", life_var=0, speed_var=0,
                  mat_name="MeteorFlash"),
        ("Fire", particles(36, 0.7, 4.0, 0.7, 1.2, [1, 0.55, 0.15, 1], [0.7, 0.15, 0.05, 0], gravity=-0.2,
                           radius=0.4, mat_name="MeteorFire")),
        fx.ring("Ring", [1, 0.5, 0.2, 0.7], 0.6, 4.0, 0.5, "MeteorRing"))
    return t


def vis(obj, duration=1.5):
    return {"obj": obj, "autoDestroy": True, "duration": duration}


def ability(pid, name, icon, desp, cost, cost_rsc, cooldown, dmg, **kw):
    """One catalogue entry; kw holds the other fields (stats fields go in `stats`)."""
    stats = {"damageMin": dmg[0], "damageMax": dmg[1], "cooldown": cooldown, "hit": 1, "cost": list(cost_rsc),
             "effectOnHitChance": 1, "effectOnHitIDList": []}
    stats.update(kw.pop("stats", {}))
    a = {"prefabID": pid, "name": name, "icon": "textures/icons/" + icon, "desp": desp, "cost": cost,
         "soundOnActivate": kw.pop("sound", "sounds/ability_cast"),
         "effectOnActivate": vis(kw.pop("on_activate", CAST)),
         "effectOnTarget": vis(kw.pop("on_target", fx.HIT), 1.0)}
    a.update(kw)
    a["stats"] = stats
    return a


def catalogue():
    return [
        ability(1, "Thunderstorm", "ability_thunderstorm",
                "Lightning strikes every enemy on the map twice; each bolt may stun.", 40, [40, 0], 20, (10, 15),
                requireTargetSelection=False, doubleShoot=True, doubleShootDelay=0.6, sound="sounds/lightning",
                on_target=LIGHTNING_STRIKE,
                stats={"damageType": 1, "effectOnHitIDList": [STUN], "effectOnHitChance": 0.5}),
        ability(2, "Frost Nova", "ability_frost_nova", "Freezes and chills the enemies in a circle.", 30, [30, 0], 12,
                (5, 8), effectDelay=0.5, tgtSelectIndicator=FROST_RING, on_target=fx.FROST_PUFF,
                stats={"aoeRange": 3, "effectOnHitIDList": [STUN, CHILL]}),
        ability(3, "Smite", "ability_smite", "A heavy blow on one enemy that breaks its armour. Three a level.", 20,
                [0, 1], 5, (60, 80), requireUnitAsTarget=True, useLimit=3, on_target=fx.BOLT_HIT,
                stats={"aoeRange": 0.6, "critChance": 0.25, "critMultiplier": 2, "hit": 0.95, "damageType": 3,
                       "effectOnHitIDList": [ARMOR_BREAK]}),
        ability(4, "Repair", "ability_repair", "Mends the towers in a circle by 30.", 25, [25, 0], 10, (-30, -30),
                targetType="Friendly", on_target=HEAL_BURST, stats={"aoeRange": 2.5, "damageType": 3}),
        ability(5, "Overclock", "ability_overclock", "Every tower shoots faster and harder for a while.", 35, [35, 0], 30,
                (0, 0), targetType="Friendly", requireTargetSelection=False, on_target=fx.OVERCLOCK_SPARKS,
                stats={"effectOnHitIDList": [OVERCLOCK]}),
        ability(6, "Cataclysm", "ability_cataclysm", "After a moment the ground bursts, hurting enemies and towers alike.", 60,
                [60, 1], 40, (40, 50), targetType="All", effectDelay=1.5, on_target=fx.EXPLOSION,
                stats={"aoeRange": 2.5, "damageType": 2}),
        ability(7, "Signal Flare", "ability_signal_flare", "A flare over the field. It strikes nothing.", 5, [5, 0], 3, (0, 0),
                effectType="Custom", requireTargetSelection=False, on_activate=FLARE),
        ability(8, "Meteor", "ability_meteor", "A burning rock falls on a circle and sets enemies alight.", 50, [50, 1], 25,
                (50, 70), hideInInspector=True, effectDelay=1, tgtSelectIndicator=METEOR_MARK,
                on_activate=METEOR_IMPACT, sound="sounds/explosion",
                stats={"aoeRange": 2, "damageType": 2, "effectOnHitIDList": [BURN]}),
        ability(9, "Blizzard", "ability_blizzard", "A wider, colder Frost Nova.", 40, [40, 0], 14, (5, 10),
                hideInInspector=True, tgtSelectIndicator=FROST_RING, on_target=fx.FROST_PUFF,
                stats={"aoeRange": 4, "effectOnHitIDList": [FROST55, CHILL]}),
    ]


def write(w):
    for path, obj in templates().items():
        w.put(path + ".json", obj)
    w.put("resources/DB/AbilityDB.json",
          {"rscIcon": "textures/icons/energy", "abilityList": catalogue(), "copiedFromOldDB": False})

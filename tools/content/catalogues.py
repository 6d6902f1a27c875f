"""The small catalogues every level reads: the damage and armour types, the effects that
attacks, buffs and abilities apply, and the currencies (the perks are in perks.py). Effect ids are
what towers (effectOnHitIDList) and abilities name.
"""

import fx

DAMAGE_TYPES = ["Physical", "Electric", "Fire", "Pure"]
# Damage multipliers per armour type, in damage-type order.
ARMOR_TYPES = [("Flesh", [1.0, 1.0, 1.25, 1.0]), ("Plate", [0.6, 1.5, 1.0, 1.0]),
               ("Carapace", [0.8, 1.0, 1.5, 1.0]), ("Fortified", [0.75, 1.25, 1.0, 1.0])]

STAT_KEYS = ["buildDuration", "sellDuration", "hp", "sh", "shRegen", "shStagger", "hpRate", "shRate", "speed",
             "dodge", "dmgReduc", "critReduc", "hit", "damageMin", "damageMax", "attackRange", "aoeRange", "cooldown",
             "critChance", "critMultiplier", "effectOnHitChance", "hit_AOE", "damageMin_AOE", "damageMax_AOE",
             "attackRange_AOE", "cooldown_AOE", "critChance_AOE", "critMultiplier_AOE", "effectOnHitChance_AOE",
             "hit_Mine", "damageMin_Mine", "damageMax_Mine", "aoeRange_Mine", "cooldown_Mine", "critChance_Mine",
             "critMultiplier_Mine", "effectOnHitChance_Mine", "attackRange_Support", "cooldown_Rsc"]


def effect(pid, name, desp, kind, duration, visual=None, stun=False, stackable=False, **stats):
    """A modifier adds its stats (0 = no change), a multiplier scales by them (1 = no change)."""
    same = 1 if kind == "Multiplier" else 0
    s = {k: same for k in STAT_KEYS}
    s["cost"] = [same, same]
    s["rscGain"] = [same, same]
    s.update(stats)
    e = {"prefabID": pid, "name": name, "desp": desp, "icon": "", "effType": kind, "stun": stun,
         "duration": duration, "stackable": stackable}
    if visual:
        e["hitVisualEffect"] = {"obj": visual, "autoDestroy": True, "duration": 1.0}
    e["stats"] = s
    return e


def effects():
    return [
        effect(1, "Stun", "Stunned: no moving, no attacking", "Modifier", 1.0, stun=True),
        effect(2, "Chill", "Slowed by 0.8", "Modifier", 2.0, fx.FROST_PUFF, speed=-0.8),
        effect(3, "Frost35", "35% slower", "Multiplier", 2.0, fx.FROST_PUFF, speed=0.65),
        effect(4, "Frost45", "45% slower", "Multiplier", 2.0, fx.FROST_PUFF, speed=0.55),
        effect(5, "Frost55", "55% slower", "Multiplier", 2.5, fx.FROST_PUFF, speed=0.45),
        effect(6, "Burn", "Burning: 4 fire damage a second", "Modifier", 3.0, fx.BURN_HIT, stackable=True, hpRate=-4,
               damageType=2),
        effect(7, "Armor Break", "Takes more damage, dodges less", "Modifier", 4.0, fx.ROCK_HIT, dodge=-0.1,
               dmgReduc=-0.25),
        effect(8, "Rally", "More damage, faster attacks, longer range, more gold", "Multiplier", 1.0, damageMin=1.25,
               damageMax=1.25, attackRange=1.1, cooldown=0.85, rscGain=[1.2, 1.0]),
        effect(9, "Mending", "Regenerates 3 HP and 1 shield a second", "Modifier", 1.0, hpRate=3, shRate=1,
               damageType=3),
        effect(10, "Corrode", "Attacks 40% slower", "Multiplier", 3.0, fx.ACID, cooldown=1.4),
        effect(11, "Overclock", "Faster attacks, more damage", "Multiplier", 10.0, fx.ZAP_HIT, damageMin=1.1,
               damageMax=1.1, cooldown=0.7),
    ]


def write(w):
    w.put("resources/DB/DamageTableDB.json", {
        "damageTypeList": [{"name": n} for n in DAMAGE_TYPES],
        "armorTypeList": [{"name": n, "modifiers": m} for n, m in ARMOR_TYPES], "copiedFromOldDB": False})
    ids = [e["prefabID"] for e in effects()]
    assert len(set(ids)) == len(ids), "effect prefabIDs must be unique"
    w.put("resources/DB/EffectDB.json", {"effectList": effects(), "copiedFromOldDB": False})
    w.put("resources/DB/RscDB.json", {"rscList": [
        {"name": "Gold", "icon": "textures/icons/gold", "enableCarry": False},
        {"name": "Crystal", "icon": "textures/icons/crystal", "enableCarry": True}], "copiedFromOldDB": False})

"""The perk catalogue (resources/DB/PerkDB.json): thirty perks covering every perk type.

Ids of towers, abilities and effects are those of TowerDB, AbilityDB and EffectDB. `cost` is in
perk points; `costRsc` is the price where a level's perk manager pays with resources. The
catalogue order is the order of the perk screen's list. Every perk has its own icon
("textures/icons/perk_<id>", drawn by tools/icons). A bought perk is applied again at the start
of every level it is carried into, so one-off gains act "at the start of every level".
"""

import catalogues

# Towers
CANNON, ELECTRICITY, CROSSBOW, QUAKE, FROST2, SNIPER, REPEATER = 10, 11, 12, 17, 15, 22, 23
# Abilities
FROST_NOVA, SMITE, METEOR, BLIZZARD = 2, 3, 8, 9
# Effects
STUN, FROST35, FROST45, FROST55, BURN, ARMOR_BREAK = 1, 3, 4, 5, 6, 7

MOD, MUL = "Modifier", "Multiplier"

def effect(eff, duration=None, **stats):
    """A perk's stat block: neutral (a modifier adds 0, a multiplier scales by 1) but for the
    stats named."""
    neutral = 1 if eff == MUL else 0
    block = {k: neutral for k in catalogues.STAT_KEYS}
    block.update(stats)
    return {"effType": eff, "duration": neutral if duration is None else duration, "stats": block}


def perk(pid, name, kind, desp, cost, cost_rsc, **fields):
    p = {"prefabID": pid, "name": name, "icon": "textures/icons/perk_%d" % pid, "desp": desp, "type": kind,
         "cost": cost, "costRsc": cost_rsc}
    p.update(fields)
    return p


def catalogue():
    return [
        perk(1, "Sharpshooters", "NewTower", "Unlocks the Sniper Nest: slow, long-ranged, deadly crits.", 3,
             [150, 1], newTowerPID=SNIPER),
        perk(2, "Repeaters", "NewTower", "The Crossbow Tower is replaced by the three-bolt Repeater Crossbow.", 4,
             [200, 1], newTowerPID=REPEATER, replaceTowerPID=CROSSBOW, prereq=[1]),
        perk(3, "Meteor Strike", "NewAbility", "Unlocks Meteor: a burning rock falls on a circle.", 3, [150, 1],
             newAbilityPID=METEOR),
        perk(4, "Blizzard", "NewAbility", "Frost Nova becomes Blizzard: wider and colder.", 4, [200, 1],
             newAbilityPID=BLIZZARD, replaceAbilityPID=FROST_NOVA, prereq=[3]),
        perk(5, "Sharpened Bolts", "ModifyTower", "Crossbow and Repeater bolts deal 1 more damage.", 2, [100, 0],
             effType=MOD, towerPIDList=[CROSSBOW, REPEATER], effect=effect(MOD, damageMin=1, damageMax=1)),
        perk(6, "Reinforced Structures", "ModifyTower",
             "Every tower has 50% more hit points and builds 20% faster.", 3, [150, 0], effType=MUL,
             applyToAll=True, minPerkCount=2, effect=effect(MUL, hp=1.5, buildDuration=0.8)),
        perk(7, "Incendiary Shells", "ModifyTower", "Cannon shells set their targets on fire.", 3, [150, 0],
             effType=MOD, towerPIDList=[CANNON],
             effect=effect(MOD, effectOnHitIDList=[BURN], overrideExistingEffect=False)),
        perk(8, "Static Discharge", "ModifyTower",
             "Electricity Towers stun instead and reach 10% further.", 3, [150, 0], effType=MUL,
             towerPIDList=[ELECTRICITY], minWave=3,
             effect=effect(MUL, attackRange=1.1, effectOnHitIDList=[STUN], overrideExistingEffect=True)),
        perk(9, "Aftershock", "ModifyTower", "Quake Towers reach further and break armour.", 2, [100, 0],
             effType=MOD, towerPIDList=[QUAKE],
             effect=effect(MOD, attackRange_AOE=0.5, attackRange=0.5, effectOnHitIDList_AOE=[ARMOR_BREAK])),
        perk(30, "Guild Discount", "ModifyTower", "Towers cost 10% less gold.", 3, [150, 0], effType=MUL,
             applyToAll=True, effect=effect(MUL, cost=[0.9, 1.0])),
        perk(10, "Arcane Focus", "ModifyAbility", "Abilities cool down 20% faster and cost 25% less energy.", 3,
             [150, 0], effType=MUL, applyToAll=True, costMul=0.75, effect=effect(MUL, cooldown=0.8)),
        # A modifier ability perk adds costMul to the energy price: 0 keeps the price.
        perk(11, "Extra Charges", "ModifyAbility", "Smite can be cast once more per level and hits 20 harder.", 2,
             [100, 0], effType=MOD, abilityPIDList=[SMITE], gain=1, costMul=0,
             effect=effect(MOD, damageMin=20, damageMax=20)),
        perk(12, "Permafrost", "ModifyEffect", "Frost slows last a second longer and bite 5% deeper.", 2,
             [100, 0], effType=MOD, effectPIDList=[FROST35, FROST45, FROST55],
             effect=effect(MOD, duration=1, speed=-0.05)),
        perk(13, "Hellfire", "ModifyEffect", "Burning hurts 50% more.", 3, [150, 0], effType=MUL,
             effectPIDList=[BURN], minWave=5, effect=effect(MUL, duration=1, hpRate=1.5)),
        perk(14, "Scholar", "ModifyPerkCost", "Every other perk costs 20% fewer points.", 2, [100, 0],
             applyToAll=True, costMul=0.8),
        perk(15, "Second Wind", "GainLife", "5 more lives at the start of every level; free after wave 4.", 2,
             [100, 0], gain=5, autoUnlockOnWave=5),
        perk(16, "Fortified Walls", "LifeCap", "The life cap rises by 5.", 2, [100, 0], effType=MOD, gain=5),
        perk(17, "Field Medics", "LifeRegen", "Lives slowly come back (where lives regenerate).", 2, [100, 0],
             effType=MOD, gain=0.05, prereq=[16]),
        perk(18, "Morale", "LifeGainWaveCleared", "Each cleared wave gives a life.", 2, [100, 0], effType=MOD,
             gain=1),
        perk(19, "War Chest", "GainRsc", "100 gold and 2 crystals at the start of every level.", 3, [150, 0],
             gainList=[100, 2]),
        perk(20, "Tithe", "RscRegen", "Gold trickles in (where resources regenerate).", 3, [150, 0], effType=MOD,
             gainList=[0.3, 0]),
        perk(21, "Prosperity", "RscGain", "Every gain of gold and crystals is 10% larger.", 4, [200, 1],
             effType=MUL, gain=1.1, gainList=[1, 1], minLevel=3),
        perk(22, "Bounty Hunter", "RscGainCreepDestroyed", "Each enemy destroyed pays 1 more gold.", 3, [150, 0],
             effType=MOD, gain=0, gainList=[1, 0]),
        perk(23, "Spoils of War", "RscGainWaveCleared", "Cleared waves pay 25% more gold.", 3, [150, 0],
             effType=MUL, gain=1, gainList=[1.25, 1]),
        perk(24, "Deep Drills", "RscGainResourceTower", "Crystal Extractors produce 50% more.", 3, [150, 0],
             effType=MUL, gain=1, gainList=[1.5, 1.5], minLevel=4),
        perk(25, "Energy Reservoir", "AbilityRscCap", "The energy cap rises by 20; granted at the level start.",
             2, [100, 0], effType=MOD, gain=20, autoUnlockOnWave=1),
        perk(26, "Attunement", "AbilityRscRegen", "Energy comes back 50% faster.", 2, [100, 0], effType=MUL,
             gain=0.5),
        perk(27, "Channeling", "AbilityRscGainWaveCleared", "Each cleared wave gives 5 energy; free after wave 2.",
             2, [100, 0], effType=MOD, gain=5, autoUnlockOnWave=3),
        perk(28, "Deep Freeze", "UnlockTowerUpgrade", "Frost Tower II can be upgraded to Frost Tower III.", 3,
             [150, 1], towerPIDList=[FROST2], towerUpgradeList=[0], prereq=[12]),
        perk(29, "Master Engineers", "UnlockTowerUpgrade",
             "Every upgrade opens, the Crossbow's Sniper and Repeater branches too.", 6, [300, 2], applyToAll=True,
             unlockAllUpgrade=True, prereq=[28], minLevel=5),
    ]


def write(w):
    w.put("resources/DB/PerkDB.json", {"rscIcon": "textures/icons/perk", "perkList": catalogue(),
                                       "copiedFromOldDB": False})

"""The shared one-shot visuals (VisualObject templates). All are pooled and reused by many units,
so each is a short burst that ends on its own; the unit decides where and how long it shows.
Paths are what units, shots and effects name: keep them when renaming a visual.
"""

from lib import fx, mat, node, part, particles

HIT = "templates/fx/unit_hit"
DESTROY = "templates/fx/unit_destroy"
SPAWN = "templates/fx/spawn_portal"
GOAL = "templates/fx/goal_flash"
EXPLOSION = "templates/fx/explosion"
SHOCKWAVE = "templates/fx/shockwave"
COIN_BURST = "templates/fx/coin_burst"
FROST_PUFF = "templates/fx/frost_puff"
ACID = "templates/fx/acid_splash"
ZAP_HIT = "templates/fx/zap_hit"
BURN_HIT = "templates/fx/burn_hit"
MUZZLE = "templates/fx/muzzle_flash"
MUZZLE_SMOKE = "templates/fx/muzzle_smoke"
BOLT_HIT = "templates/fx/bolt_hit"
ROCK_HIT = "templates/fx/rock_hit"
BUILD_DUST = "templates/fx/build_dust"
BUILD_DONE = "templates/fx/build_done"
SELL_POOF = "templates/fx/sell_poof"
RUBBLE = "templates/fx/tower_rubble"
STOMP = "templates/fx/stomp"
SUMMON = "templates/fx/summon"
# Shown while an effect lasts, attached to the unit's "EffectPoint" (they loop).
STUN_STARS = "templates/fx/stun_stars"
ICE_SHELL = "templates/fx/ice_shell"
FLAMES = "templates/fx/flames"
RALLY_AURA = "templates/fx/rally_aura"
GREEN_GLOW = "templates/fx/green_glow"
OVERCLOCK_SPARKS = "templates/fx/overclock_sparks"


def ring(name, color, size, size_end, life, mat_name):
    """A flat expanding ring on the ground (a single particle seen from above)."""
    p = particles(1, life, 0, size, size_end, color, [1, 1, 1, 0], texture="builtin:circle", shape="Point",
                  life_var=0, speed_var=0, mat_name=mat_name)
    return node(name, pos=(0, 0.08, 0), components=[p])


def templates():
    t = {}
    # Kept as they are: the units gallery overrides these by child name.
    t[HIT] = fx("HitSpark",
                particles(26, 0.45, 4.2, 0.34, 0.119, [1, 0.9, 0.45, 1], [1, 0.35, 0.08, 0], gravity=0.7, radius=0.05,
                          life_var=0.4, speed_var=0.6, duration=0.6, mat_name="HitSparks"),
                ("Flash", particles(1, 0.16, 0, 1.0, 1.8, [1, 0.95, 0.75, 1], [1, 0.6, 0.2, 0], shape="Point",
                                    life_var=0, speed_var=0, duration=0.6, mat_name="HitFlash")))
    t[DESTROY] = fx("DeathPuff",
                    particles(12, 1.0, 1.1, 0.5, 1.0, [0.86, 0.83, 0.78, 0.95], [0.95, 0.95, 0.95, 0],
                              blend="Transparent", gravity=-0.08, radius=0.3, life_var=0.35, speed_var=0.5,
                              duration=1.4, rotate=True, mat_name="DeathSmoke"),
                    ("Embers", particles(34, 0.9, 3.6, 0.2, 0.09, [1, 0.62, 0.18, 1], [0.9, 0.2, 0.05, 0], gravity=0.9,
                                         radius=0.2, life_var=0.5, speed_var=0.5, duration=1.4, mat_name="DeathEmbers")),
                    ("Shards", particles(10, 0.8, 2.6, 0.16, 0.016, [0.8, 0.22, 0.16, 1], [0.5, 0.12, 0.1, 0],
                                         blend="Transparent", texture="builtin:circle", gravity=1.2, radius=0.15,
                                         life_var=0, speed_var=0.4, duration=1.4, rotate=True,
                                         mat_name="DeathShards")))
    # Creep arrival and departure.
    t[SPAWN] = fx("SpawnPortal",
                  particles(30, 0.8, 1.6, 0.3, 0.05, [0.7, 0.4, 1, 1], [0.3, 0.1, 0.9, 0], gravity=-0.6, shape="Sphere",
                            radius=0.6, mat_name="PortalMotes"),
                  ring("Ring", [0.75, 0.45, 1, 0.9], 0.4, 2.4, 0.6, "PortalRing"))
    t[GOAL] = fx("GoalFlash",
                 particles(1, 0.35, 0, 1.6, 3.2, [1, 0.3, 0.25, 1], [1, 0.1, 0.1, 0], shape="Point", life_var=0,
                           speed_var=0, mat_name="GoalFlash"),
                 ("Rise", particles(20, 0.9, 2.5, 0.25, 0.05, [1, 0.45, 0.3, 1], [1, 0.2, 0.1, 0], gravity=-0.8,
                                    shape="Sphere", radius=0.4, mat_name="GoalRise")))
    # Impacts.
    t[EXPLOSION] = fx("Explosion",
                      particles(1, 0.22, 0, 1.4, 3.0, [1, 0.85, 0.5, 1], [1, 0.4, 0.1, 0], shape="Point", life_var=0,
                                speed_var=0, mat_name="BlastFlash"),
                      ("Fire", particles(28, 0.55, 3.2, 0.6, 1.1, [1, 0.6, 0.15, 1], [0.8, 0.15, 0.05, 0],
                                         gravity=-0.2, radius=0.2, mat_name="BlastFire")),
                      ("Smoke", particles(10, 1.3, 1.0, 0.8, 2.2, [0.3, 0.28, 0.26, 0.8], [0.5, 0.5, 0.5, 0],
                                          blend="Transparent", gravity=-0.15, radius=0.4, rotate=True,
                                          mat_name="BlastSmoke")),
                      ring("Ring", [1, 0.7, 0.35, 0.8], 0.5, 3.2, 0.4, "BlastRing"))
    t[SHOCKWAVE] = fx("Shockwave",
                      particles(36, 0.6, 4.5, 0.35, 0.6, [0.8, 0.65, 0.45, 0.9], [0.6, 0.5, 0.4, 0], blend="Transparent",
                                shape="Sphere", radius=0.5, gravity=0.5, mat_name="QuakeDust"),
                      ring("Ring", [1, 0.8, 0.45, 0.9], 1.0, 6.0, 0.5, "QuakeRing"),
                      ring("Ring2", [1, 0.6, 0.3, 0.6], 0.6, 4.0, 0.7, "QuakeRing2"))
    t[COIN_BURST] = fx("CoinBurst",
                       particles(18, 0.9, 3.0, 0.22, 0.18, [1, 0.85, 0.2, 1], [1, 0.7, 0.1, 0], gravity=1.0,
                                 texture="builtin:circle", radius=0.1, mat_name="Coins"),
                       ("Shine", particles(1, 0.4, 0, 1.2, 2.0, [1, 0.95, 0.5, 1], [1, 0.8, 0.2, 0], shape="Point",
                                           life_var=0, speed_var=0, mat_name="CoinShine")))
    t[FROST_PUFF] = fx("FrostPuff",
                       particles(16, 0.5, 2.0, 0.25, 0.5, [0.75, 0.92, 1, 0.8], [0.5, 0.8, 1, 0], gravity=0.1,
                                 radius=0.2, mat_name="FrostMist"),
                       ring("Ring", [0.5, 0.8, 1, 0.45], 0.4, 1.6, 0.35, "FrostRing"))
    t[ACID] = fx("AcidSplash",
                 particles(22, 0.6, 2.6, 0.25, 0.15, [0.55, 1, 0.2, 1], [0.3, 0.7, 0.1, 0], gravity=1.2,
                           texture="builtin:circle", radius=0.15, blend="Transparent", mat_name="Acid"),
                 ("Fume", particles(6, 1.0, 0.6, 0.4, 1.0, [0.5, 0.8, 0.2, 0.6], [0.4, 0.6, 0.2, 0], blend="Transparent",
                                    gravity=-0.3, radius=0.2, mat_name="AcidFume")))
    t[ZAP_HIT] = fx("ZapHit",
                    particles(20, 0.3, 5.0, 0.18, 0.05, [0.75, 0.9, 1, 1], [0.4, 0.6, 1, 0], radius=0.05,
                              mat_name="ZapSparks"),
                    ("Flash", particles(1, 0.18, 0, 1.2, 2.0, [0.7, 0.85, 1, 1], [0.4, 0.5, 1, 0], shape="Point",
                                        life_var=0, speed_var=0, mat_name="ZapFlash")))
    t[BURN_HIT] = fx("BurnHit",
                     particles(16, 0.5, 1.8, 0.35, 0.1, [1, 0.75, 0.25, 1], [1, 0.25, 0.05, 0], gravity=-0.6,
                               radius=0.15, mat_name="Embers"))
    t[BOLT_HIT] = fx("BoltHit",
                     particles(12, 0.3, 3.0, 0.15, 0.05, [1, 0.95, 0.8, 1], [0.8, 0.7, 0.5, 0], gravity=0.8,
                               radius=0.05, mat_name="Splinters"))
    t[ROCK_HIT] = fx("RockHit",
                     particles(14, 0.7, 2.6, 0.22, 0.1, [0.55, 0.48, 0.4, 1], [0.4, 0.35, 0.3, 0], blend="Transparent",
                               texture="builtin:circle", gravity=1.4, radius=0.15, rotate=True, mat_name="Gravel"),
                     ("Dust", particles(6, 0.9, 0.8, 0.5, 1.3, [0.7, 0.65, 0.55, 0.7], [0.7, 0.65, 0.55, 0],
                                        blend="Transparent", gravity=-0.1, radius=0.2, mat_name="RockDust")))
    # Launch flashes (spawned at the muzzle with the shot's rotation).
    t[MUZZLE] = fx("MuzzleFlash",
                   particles(1, 0.1, 0, 0.9, 1.4, [1, 0.9, 0.6, 1], [1, 0.5, 0.1, 0], shape="Point", life_var=0,
                             speed_var=0, duration=0.3, mat_name="Muzzle"),
                   ("Sparks", particles(8, 0.2, 4.0, 0.12, 0.04, [1, 0.85, 0.4, 1], [1, 0.4, 0.1, 0], shape="Cone",
                                        radius=0.05, duration=0.3, mat_name="MuzzleSparks")))
    t[MUZZLE_SMOKE] = fx("MuzzleSmoke",
                         particles(1, 0.14, 0, 1.3, 2.2, [1, 0.85, 0.5, 1], [1, 0.4, 0.1, 0], shape="Point", life_var=0,
                                   speed_var=0, duration=0.3, mat_name="CannonFlash"),
                         ("Smoke", particles(8, 0.9, 1.2, 0.5, 1.2, [0.5, 0.48, 0.45, 0.8], [0.7, 0.7, 0.7, 0],
                                             blend="Transparent", shape="Cone", radius=0.1, gravity=-0.1, rotate=True,
                                             mat_name="CannonSmoke")))
    # Tower life.
    t[BUILD_DUST] = fx("BuildDust",
                       particles(20, 1.0, 1.2, 0.5, 1.2, [0.78, 0.72, 0.6, 0.8], [0.8, 0.75, 0.65, 0], blend="Transparent",
                                 shape="Sphere", radius=0.6, gravity=-0.1, rotate=True, mat_name="BuildDust"))
    t[BUILD_DONE] = fx("BuildDone",
                       particles(24, 0.8, 2.0, 0.2, 0.05, [1, 0.95, 0.6, 1], [1, 0.85, 0.3, 0], gravity=-0.5,
                                 shape="Sphere", radius=0.6, mat_name="BuildSparkle"),
                       ring("Ring", [1, 0.95, 0.6, 0.9], 0.6, 3.0, 0.5, "BuildRing"))
    t[SELL_POOF] = fx("SellPoof",
                      particles(16, 0.8, 1.5, 0.6, 1.4, [0.9, 0.9, 0.85, 0.8], [1, 1, 1, 0], blend="Transparent",
                                radius=0.4, gravity=-0.2, rotate=True, mat_name="SellSmoke"),
                      ("Coins", particles(10, 0.8, 2.5, 0.2, 0.15, [1, 0.85, 0.2, 1], [1, 0.7, 0.1, 0], gravity=1.0,
                                          texture="builtin:circle", mat_name="SellCoins")))
    t[RUBBLE] = fx("TowerRubble",
                   particles(24, 1.1, 3.0, 0.3, 0.2, [0.5, 0.45, 0.4, 1], [0.35, 0.3, 0.28, 0], blend="Transparent",
                             texture="builtin:circle", gravity=1.5, radius=0.4, rotate=True, mat_name="Rubble"),
                   ("Dust", particles(14, 1.6, 1.2, 0.9, 2.4, [0.6, 0.56, 0.5, 0.85], [0.7, 0.68, 0.62, 0],
                                      blend="Transparent", gravity=-0.05, radius=0.6, rotate=True, mat_name="RubbleDust")),
                   ("Fire", particles(16, 0.6, 2.0, 0.5, 0.9, [1, 0.55, 0.15, 1], [0.7, 0.1, 0.05, 0], gravity=-0.4,
                                      radius=0.3, mat_name="RubbleFire")))
    # Creep specials.
    t[STOMP] = fx("Stomp",
                  particles(30, 0.7, 3.5, 0.5, 1.0, [0.6, 0.5, 0.4, 0.9], [0.6, 0.5, 0.4, 0], blend="Transparent",
                            shape="Sphere", radius=0.8, gravity=0.3, rotate=True, mat_name="StompDust"),
                  ring("Ring", [1, 0.45, 0.25, 0.9], 1.0, 5.0, 0.5, "StompRing"))
    t[SUMMON] = fx("Summon",
                   particles(16, 0.6, 1.5, 0.3, 0.05, [0.9, 0.3, 0.6, 1], [0.5, 0.1, 0.4, 0], gravity=-0.3,
                             shape="Sphere", radius=0.5, mat_name="SummonMotes"))
    # Effect auras.
    t[STUN_STARS] = fx("StunStars",
                       particles(0, 0.8, 0.4, 0.2, 0.12, [1, 0.95, 0.3, 1], [1, 0.8, 0.2, 0], rate=10, looping=True,
                                 duration=1, radius=0.3, gravity=-0.05, mat_name="StunStars"))
    t[ICE_SHELL] = fx("IceShell",
                      particles(0, 1.0, 0.2, 0.25, 0.1, [0.75, 0.92, 1, 0.9], [0.6, 0.85, 1, 0], rate=8, looping=True,
                                duration=1, radius=0.4, gravity=0.3, mat_name="IceMotes"),
                      part("Shell", "Sphere", mat("IceShell", (0.6, 0.85, 1, 0.3), lit=False, blend="Transparent"),
                           pos=(0, -0.5, 0), scale=1.0, shadows=False))
    t[FLAMES] = fx("Flames",
                   particles(0, 0.6, 1.0, 0.4, 0.1, [1, 0.6, 0.15, 1], [1, 0.25, 0.05, 0], rate=24, looping=True,
                             duration=1, radius=0.25, gravity=-0.5, mat_name="Flames"))
    t[RALLY_AURA] = fx("RallyAura",
                       particles(0, 1.0, 0.6, 0.22, 0.05, [1, 0.85, 0.3, 1], [1, 0.6, 0.2, 0], rate=10, looping=True,
                                 duration=1, radius=0.4, gravity=-0.3, mat_name="RallyMotes"))
    t[GREEN_GLOW] = fx("GreenGlow",
                       particles(0, 1.0, 0.5, 0.25, 0.05, [0.4, 1, 0.45, 1], [0.3, 0.9, 0.4, 0], rate=10, looping=True,
                                 duration=1, radius=0.35, gravity=-0.3, mat_name="MendMotes"))
    t[OVERCLOCK_SPARKS] = fx("OverclockSparks",
                             particles(0, 0.3, 2.5, 0.12, 0.04, [0.7, 0.9, 1, 1], [0.4, 0.6, 1, 0], rate=20, looping=True,
                                       duration=1, radius=0.3, mat_name="OverclockSparks"))
    return t


def write(w):
    for path, obj in templates().items():
        w.put(path + ".json", obj)

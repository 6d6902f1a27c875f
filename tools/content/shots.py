"""The shots (ShootObject templates) towers and creeps fire, and their look: trails behind
projectiles, beams and bolts as camera-facing lines (drawn in world space, so their points are
the shot's), a flash at the muzzle and a burst where they land.
"""

import fx
from lib import instance, mat, node, part

SHELL = "templates/shots/shell"
ZAP = "templates/shots/zap"
BOLT = "templates/shots/bolt"
HEAVY_BOLT = "templates/shots/heavy_bolt"
SUN_RAY = "templates/shots/sun_ray"
FROST_BURST = "templates/shots/frost_burst"
ROCK = "templates/shots/rock"


def additive(name, color):
    return {"name": name, "lit": False, "blend": "Additive", "color": list(color)}


def soft(name, color):
    m = additive(name, color)
    m["textures"] = [{"name": "_MainTex", "texture": "builtin:particle"}]
    return m


def trail(name, time, width, color, end_color, id):
    return node(name, id=id, components=[{
        "type": "TrailRenderer", "time": time, "startWidth": width, "endWidth": 0, "startColor": list(color),
        "endColor": list(end_color), "minVertexDistance": 0.05, "castShadows": False,
        "material": additive(name + "Mat", (1, 1, 1, 1))}])


def line(name, width, end_width, color, end_color, material, id, width_mul=1):
    """Lightning sets the widths itself; its multiplier still scales them (a wider glow)."""
    r = {"type": "LineRenderer", "positions": [], "startWidth": width, "endWidth": end_width,
         "startColor": list(color), "endColor": list(end_color), "useWorldSpace": True, "castShadows": False,
         "material": material}
    if width_mul != 1:
        r["widthMultiplier"] = width_mul
    return node(name, id=id, components=[r])


def shot(name, fields, children=()):
    """The shot's kind ("type") is kept aside for write(), see below."""
    s = {"type": "ShootObject"}
    s.update({k: v for k, v in fields.items() if k != "type"})
    o = node(name, components=[s], children=list(children))
    o["_kind"] = fields.get("type", "Projectile")
    return o


def body_path(path):
    return path.replace("templates/shots/", "templates/shots/parts/") + "_body"


def templates():
    t = {}
    t[BOLT] = shot("Bolt", {
        "type": "Projectile", "smartShoot": True, "elevation": 0, "speed": 18, "trailList": ["#boltTrail"],
        "effectShoot": {"obj": fx.MUZZLE, "duration": 0.3}, "effectHit": {"obj": fx.BOLT_HIT, "duration": 0.5}}, [
        part("Shaft", "Cube", mat("BoltWood", (0.75, 0.55, 0.3), 0.2), scale=(0.04, 0.04, 0.42), shadows=False),
        part("Tip", "Cone", mat("BoltTip", (0.85, 0.85, 0.9), 0.8), pos=(0, 0, 0.24), rot=(90, 0, 0),
             scale=(0.07, 0.1, 0.07), shadows=False),
        part("Glint", "Sphere", soft("BoltGlint", (1, 0.95, 0.7, 1)), scale=0.55, shadows=False),
        trail("Trail", 0.3, 0.22, (1, 0.95, 0.7, 1), (1, 0.7, 0.3, 0), "boltTrail")])
    t[HEAVY_BOLT] = shot("HeavyBolt", {
        "type": "Projectile", "smartShoot": True, "elevation": 0, "speed": 30, "trailList": ["#heavyTrail"],
        "effectShoot": {"obj": fx.MUZZLE, "duration": 0.3}, "effectHit": {"obj": fx.HIT, "duration": 0.6}}, [
        part("Shaft", "Cube", mat("HeavyBoltIron", (0.3, 0.3, 0.34), 0.7), scale=(0.07, 0.07, 0.6), shadows=False),
        part("Tip", "Cone", mat("BoltTip", (0.85, 0.85, 0.9), 0.8), pos=(0, 0, 0.34), rot=(90, 0, 0),
             scale=(0.11, 0.16, 0.11), shadows=False),
        part("Glint", "Sphere", soft("HeavyGlint", (0.7, 1, 0.75, 1)), scale=0.7, shadows=False),
        trail("Trail", 0.4, 0.3, (0.75, 1, 0.8, 1), (0.3, 0.9, 0.4, 0), "heavyTrail")])
    t[SHELL] = shot("Shell", {
        "type": "Projectile", "smartShoot": False, "elevation": 3, "falloffRange": 2, "speed": 8,
        "aimCooldown": 0.3, "trailList": ["#shellTrail"],
        "effectShoot": {"obj": fx.MUZZLE_SMOKE, "duration": 1.0}, "effectHit": {"obj": fx.EXPLOSION, "duration": 1.4}}, [
        part("Ball", "Sphere", mat("ShellIron", (0.12, 0.12, 0.14), 0.8), scale=0.36, shadows=False),
        part("Fuse", "Sphere", soft("ShellFuse", (1, 0.6, 0.2, 1)), pos=(0, 0.15, 0), scale=0.6, shadows=False),
        trail("Trail", 0.6, 0.35, (1, 0.7, 0.3, 0.9), (0.6, 0.5, 0.4, 0), "shellTrail")])
    bolt_mat = additive("ZapBolt", (0.85, 0.92, 1, 1))
    # Glow lines are plain: a soft texture would fade along the line, not across it.
    glow_mat = additive("ZapGlow", (0.45, 0.65, 1, 0.35))
    t[ZAP] = shot("Zap", {
        "type": "Lightning", "lightningRenderers": ["#zapA", "#zapB"], "timeOfZap": 0.25, "arcLength": 0.5,
        "arcVariation": 0.35, "lightningInaccuracy": 0.9, "randomRange": 1.5, "lightningWidth": 0.1,
        "maxLgtDist": 0.5, "effectShoot": {"obj": fx.ZAP_HIT, "duration": 0.4},
        "effectHit": {"obj": fx.ZAP_HIT, "duration": 0.5}}, [
        line("BoltA", 0.12, 0.12, (0.95, 0.98, 1, 1), (0.6, 0.8, 1, 1), bolt_mat, "zapA"),
        line("BoltB", 0.12, 0.12, (0.5, 0.7, 1, 0.9), (0.4, 0.6, 1, 0.9), glow_mat, "zapB", width_mul=4)])
    t[SUN_RAY] = shot("SunRay", {
        "type": "Beam", "lines": ["#rayCore", "#rayGlow"], "beamDuration": 0.4, "startWidth": 0.25,
        "attachToShootPoint": True, "effectShoot": {"obj": fx.BURN_HIT, "duration": 0.5},
        "effectHit": {"obj": fx.BURN_HIT, "duration": 0.6}}, [
        line("Core", 1.0, 0.8, (1, 1, 0.85, 1), (1, 0.9, 0.5, 1), additive("RayCore", (1, 1, 1, 1)), "rayCore"),
        line("Glow", 2.6, 2.0, (1, 0.7, 0.2, 0.8), (1, 0.45, 0.1, 0.6), additive("RayGlow", (1, 1, 1, 0.4)), "rayGlow")])
    t[FROST_BURST] = shot("FrostBurst", {
        "type": "Effect", "effectDuration": 0.3, "effectShoot": {"obj": fx.FROST_PUFF, "duration": 0.6},
        "effectHit": {"obj": fx.FROST_PUFF, "duration": 0.8}}, [
        node("Spray", components=[{
            "type": "ParticleSystem", "duration": 0.3, "looping": False, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 24}], "startLifetime": 0.35, "lifetimeVariation": 0.3, "startSpeed": 9,
            "speedVariation": 0.3, "startSize": 0.3, "sizeAtEnd": 2.5, "startColor": [0.75, 0.92, 1, 1],
            "colorAtEnd": [0.6, 0.85, 1, 0], "shape": "Cone", "shapeAngle": 8, "shapeRadius": 0.05,
            "castShadows": False, "material": soft("FrostSpray", (1, 1, 1, 1))}])])
    t[ROCK] = shot("Rock", {
        "type": "Projectile", "smartShoot": True, "elevation": 1.5, "speed": 7, "trailList": ["#rockTrail"],
        "effectHit": {"obj": fx.ROCK_HIT, "duration": 1.0}}, [
        part("Boulder", "Sphere", mat("OgreRock", (0.5, 0.46, 0.42), 0.1), scale=(0.5, 0.44, 0.48), shadows=False),
        trail("Trail", 0.4, 0.35, (0.8, 0.75, 0.65, 0.6), (0.6, 0.55, 0.5, 0), "rockTrail")])
    return t


# A component's "type" key names its component type, so the shot's own `type` field cannot be
# written beside it. A shot of another kind than the default Projectile is therefore its body
# (a template with the default kind) instanced with the kind set as an override.
def write(w):
    for path, obj in templates().items():
        kind = obj.pop("_kind")
        if kind == "Projectile":
            w.put(path + ".json", obj)
            continue
        w.put(body_path(path) + ".json", obj)
        w.put(path + ".json", instance(body_path(path), overrides={"ShootObject": {"type": kind}}))

"""Building blocks for the unit, shot and effect templates: materials, primitive parts,
animation clips, the shared unit animator, particle bursts. Everything returns plain dicts in
the shape the scene/template reader takes, so a generated file reads like a hand-written one.
"""

import json
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# Numbers and names the game looks for in the content, read from the one C++ header that
# holds them (see its comment for the form of a line).
NAMES_HEADER = os.path.join(ROOT, "game", "content", "content_names.h")


def read_names(path=NAMES_HEADER):
    names = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\s*inline constexpr (int|const char\*) (k\w+) = (-?\d+|"[^"\\]*");\s*$', line)
            if m:
                names[m.group(2)] = int(m.group(3)) if m.group(1) == "int" else m.group(3)[1:-1]
            elif line.lstrip().startswith("inline constexpr"):
                raise SystemExit("%s: a line the generator cannot read: %s" % (path, line.strip()))
    return names


_NAMES = read_names()


def shared_name(key):
    if key not in _NAMES:
        raise SystemExit("%s has no %s" % (NAMES_HEADER, key))
    return _NAMES[key]


LAYER_CREEP = shared_name("kLayerCreep")
LAYER_TOWER = shared_name("kLayerTower")
LAYER_PLATFORM = shared_name("kLayerPlatform")
LAYER_TERRAIN = shared_name("kLayerTerrain")
LAYER_OBSTACLE = shared_name("kLayerObstacle")
LAYER_NO_BUILD = shared_name("kLayerNoBuild")
TRANSPARENT_PREFIX = shared_name("kTransparentPrefix")


def num(v):
    """Rounds floats so that the files stay stable and readable."""
    if isinstance(v, float):
        r = round(v, 4)
        return int(r) if r == int(r) and abs(r) < 1e9 else r
    if isinstance(v, (list, tuple)):
        return [num(x) for x in v]
    if isinstance(v, dict):
        return {k: num(x) for k, x in v.items()}
    return v


def mat(name, color, smooth=0.3, emission=None, lit=True, blend=None, texture=None, tex_scale=None):
    m = {"name": name, "color": list(color)}
    if lit:
        m["smoothness"] = smooth
    else:
        m["lit"] = False
    if emission:
        m["emission"] = list(emission)
    if blend:
        m["blend"] = blend
    if texture:
        t = {"name": "_MainTex", "texture": texture}
        if tex_scale:
            t["scale"] = list(tex_scale)
        m["textures"] = [t]
    return m


def xform(o, pos=None, rot=None, scale=None):
    if pos is not None:
        o["position"] = list(pos)
    if rot is not None:
        o["rotation"] = list(rot)
    if scale is not None:
        o["scale"] = list(scale) if isinstance(scale, (list, tuple)) else [scale] * 3
    return o


def node(name, pos=None, rot=None, scale=None, children=None, components=None, id=None, active=None):
    o = {"name": name}
    if id:
        o["id"] = id
    if active is not None:
        o["active"] = active
    xform(o, pos, rot, scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def part(name, mesh, material, pos=None, rot=None, scale=None, shadows=True, children=None, id=None):
    """One primitive mesh ("Cube", "Sphere", "Cylinder", "Cone", "Capsule", "Plane", "Quad")."""
    r = {"type": "MeshRenderer", "mesh": mesh, "material": material}
    if not shadows:
        r["castShadows"] = False
    return node(name, pos, rot, scale, children, [r], id)


def instance(template, name=None, pos=None, rot=None, scale=None, overrides=None, id=None, components=None,
             children=None):
    """A copy of `template`; `components` and `children` are added after the template's own."""
    o = {"template": template}
    if name:
        o["name"] = name
    if id:
        o["id"] = id
    xform(o, pos, rot, scale)
    if overrides:
        o["overrides"] = overrides
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


# Animation -------------------------------------------------------------------------------------


def track(path, prop, *keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": list(v)} for t, v in keys]}


def clip(name, length, loop, *tracks):
    return {"name": name, "length": length, "loop": loop, "tracks": list(tracks)}


def bob(path, length, height, sway=0, base=(0, 0, 0)):
    """A walking bounce (two steps per cycle) with an optional side sway in degrees."""
    x, y, z = base
    tr = [track(path, "Position", (0, base), (length / 4, (x, y + height, z)), (length / 2, base),
                (3 * length / 4, (x, y + height, z)), (length, base))]
    if sway:
        tr.append(track(path, "Rotation", (0, (0, 0, -sway)), (length / 2, (0, 0, sway)), (length, (0, 0, -sway))))
    return tr


def squash(path, length=0.2, amount=0.18):
    return track(path, "Scale", (0, (1, 1, 1)), (length * 0.3, (1 + amount, 1 - amount, 1 + amount)),
                 (length, (1, 1, 1)))


# The one controller every unit's animator plays, an asset of its own that every unit names by
# path; each unit replaces the placeholder clips with its own (Unit.InitAnimation), so only the
# names below are a contract with game code.
UNIT_CONTROLLER = "animators/unit"
_TRIGGERS = ["Hit", "Attack", "Spawn", "Construct", "Deconstruct"]
_PLACEHOLDERS = ["Idle", "Move", "Hit", "Attack", "Spawn", "Destination", "Destroyed", "Construct",
                 "Deconstruct"]


def unit_controller_asset():
    params = [{"name": t, "type": "Trigger", "defaultValue": 0} for t in _TRIGGERS]
    params += [{"name": "Destroyed", "type": "Bool", "defaultValue": 0},
               {"name": "Destination", "type": "Bool", "defaultValue": 0},
               {"name": "Speed", "type": "Float", "defaultValue": 1},
               {"name": "Offset", "type": "Float", "defaultValue": 0}]
    states = []
    for s in _PLACEHOLDERS:
        st = {"name": s, "clip": "Dummy" + s}
        if s == "Move":
            st["speedParameter"] = "Speed"
        if s in ("Idle", "Move"):
            st["cycleOffsetParameter"] = "Offset"
        states.append(st)
    not_destroyed = {"parameter": "Destroyed", "mode": "IfNot"}
    trans = [{"from": "Any", "to": "Destroyed", "conditions": [{"parameter": "Destroyed"}]},
             {"from": "Any", "to": "Destination", "conditions": [{"parameter": "Destination"}, not_destroyed]}]
    for t in _TRIGGERS:
        trans.append({"from": "Any", "to": t, "conditions": [{"parameter": t}, not_destroyed],
                      "canTransitionToSelf": True})
    for t in _TRIGGERS:
        trans.append({"from": t, "to": "Move", "hasExitTime": True})
    trans += [{"from": "Idle", "to": "Move",
               "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.05}]},
              {"from": "Move", "to": "Idle",
               "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.05}]}]
    clips = [clip("Dummy" + s, 1, s in ("Idle", "Move")) for s in _PLACEHOLDERS]
    return {"name": "UnitController", "parameters": params, "states": states, "defaultState": "Move",
            "transitions": trans, "clips": clips}


def unit_controller():
    """The animator component of a unit: the shared controller by path."""
    return {"type": "Animator", "controller": UNIT_CONTROLLER}


# Particles -------------------------------------------------------------------------------------


# size_end is the size at the end of life; color_end multiplies the start colour.
def particles(count, life, speed, size, size_end, color, color_end, blend="Additive", texture="builtin:particle",
              duration=None, gravity=0.0, shape="Sphere", radius=0.1, life_var=0.3, speed_var=0.4, rate=0,
              looping=False, rotate=False, mat_name="Fx"):
    p = {"type": "ParticleSystem", "duration": duration if duration is not None else round(life * 1.5, 2),
         "looping": looping, "rateOverTime": rate}
    if count:
        p["bursts"] = [{"time": 0, "count": count}]
    p.update({"startLifetime": life, "lifetimeVariation": life_var, "startSpeed": speed, "speedVariation": speed_var,
              "startSize": size, "sizeAtEnd": round(size_end / size, 3), "startColor": list(color), "colorAtEnd": list(color_end),
              "gravityModifier": gravity, "shape": shape})
    if shape != "Point":
        p["shapeRadius"] = radius
    if rotate:
        p["randomRotation"] = True
    p["castShadows"] = False
    p["material"] = {"name": mat_name, "lit": False, "blend": blend,
                     "textures": [{"name": "_MainTex", "texture": texture}]}
    return p


def fx(name, main, *layers):
    """A one-shot visual: the main particle burst on the root, extra layers as children
    (layers are (childName, particleComponent) or ready objects)."""
    kids = []
    for layer in layers:
        if isinstance(layer, tuple):
            kids.append(node(layer[0], components=[layer[1]]))
        else:
            kids.append(layer)
    return node(name, components=[main] if main else None, children=kids)


# Output ----------------------------------------------------------------------------------------


def dump(obj):
    return json.dumps(num(obj), indent=1, ensure_ascii=False) + "\n"


class Writer:
    """Collects generated files; writes them, or (check mode) lists the ones that differ."""

    def __init__(self, check):
        self.check = check
        self.stale = []
        self.count = 0
        self.written = set()

    def put(self, rel, obj):
        path = os.path.join(ASSETS, rel)
        text = dump(obj)
        self.count += 1
        self.written.add(os.path.normpath(rel))
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            return
        if self.check:
            self.stale.append(rel)
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def strays(self, folders):
        """Files in folders the generator owns that it did not write (left from renamed content,
        or written by hand). A folder given as "dir/*" is owned without its subfolders."""
        out = []
        for folder in folders:
            shallow = folder.endswith("/*")
            top = os.path.join(ASSETS, folder[:-2] if shallow else folder)
            for dirpath, dirs, files in os.walk(top):
                if shallow:
                    dirs.clear()
                for f in files:
                    rel = os.path.normpath(os.path.relpath(os.path.join(dirpath, f), ASSETS))
                    if rel not in self.written:
                        out.append(rel)
        return sorted(out)

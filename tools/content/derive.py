"""Templates written as deltas over a shared base template.

`common(roots)` is the part a family of templates shares: the leading components of the root
that have one type in all of them, with the fields (and, in objects, the sub-fields) that have
one value in most of them. `delta(path, base, full)` writes `full` as an instance of the
base at `path`: the overrides that differ, the rest of the root's components and all of its
children as extras. The engine builds the same object from either form; `expand` is that build
in Python, and `delta` checks its own result with it.

The engine reads an object-valued field of an override (a record, an inline material) into the
template's value, so keys left out keep it; every other field, lists included, is read whole.
"""

import copy
import json

HEADER = ("name", "layer", "active", "position", "rotation", "scale")
HEADER_DEFAULTS = {"name": "GameObject", "layer": 0, "active": True, "position": [0, 0, 0], "rotation": [0, 0, 0],
                   "scale": [1, 1, 1]}


def _type_key(c):
    return "component" if "component" in c else "type"


def _ids(obj, at=(), out=None):
    """id -> position of its object ((): the root, (1, 0): first child of the second child)."""
    out = {} if out is None else out
    if "id" in obj:
        out[obj["id"]] = at
    for i, k in enumerate(obj.get("children", [])):
        _ids(k, at + (i,), out)
    return out


def _canon(v, ids):
    """v with "#id" references replaced by the position of what they name."""
    if isinstance(v, str) and v.startswith("#") and v[1:] in ids:
        return ("@",) + ids[v[1:]]
    if isinstance(v, list):
        return [_canon(x, ids) for x in v]
    if isinstance(v, dict):
        return {k: _canon(x, ids) for k, x in v.items()}
    return v


def _is_record(value):
    return isinstance(value, dict)


def _common_fields(values, idss):
    """The keys of dicts `values` with one meaning in most of them (more than half), objects
    narrowed to such keys of their own; the others override them."""
    out = {}
    for key, first in values[0].items():
        if key in ("type", "component") or not all(key in v for v in values):
            continue
        if all(_is_record(v[key]) for v in values):
            sub = _common_fields([v[key] for v in values], idss)
            if sub:
                out[key] = sub
            continue
        canon = [json.dumps(_canon(v[key], ids), sort_keys=True) for v, ids in zip(values, idss)]
        best = max(canon, key=canon.count)
        # A reference is kept only when it names the root, the one object a base has.
        i = canon.index(best)
        if 2 * canon.count(best) > len(values) and not _refers_below_root(_canon(values[i][key], idss[i])):
            out[key] = copy.deepcopy(values[i][key])
    return out


def _refers_below_root(c):
    if isinstance(c, tuple):
        return c[0] == "@" and len(c) > 1
    if isinstance(c, list):
        return any(_refers_below_root(x) for x in c)
    if isinstance(c, dict):
        return any(_refers_below_root(x) for x in c.values())
    return False


def _rename_root_refs(v, old_ids, new_id):
    if isinstance(v, str) and v.startswith("#") and old_ids.get(v[1:]) == ():
        return "#" + new_id
    if isinstance(v, list):
        return [_rename_root_refs(x, old_ids, new_id) for x in v]
    if isinstance(v, dict):
        return {k: _rename_root_refs(x, old_ids, new_id) for k, x in v.items()}
    return v


def common(name, roots, fill=None, root_id="base"):
    """The base shared by `roots`: root components only (children differ from template to template).
    `fill` ({type: {field: value}}) sets fields whatever the roots share, so that the base is a
    sound template of its own; every root must then give those fields itself."""
    idss = [_ids(r) for r in roots]
    base = {"name": name}
    for key in HEADER[1:]:
        vals = [r.get(key, HEADER_DEFAULTS[key]) for r in roots]
        if all(v == vals[0] for v in vals) and vals[0] != HEADER_DEFAULTS[key]:
            base[key] = vals[0]
    comps = []
    lists = [r.get("components", []) for r in roots]
    for i in range(min(len(cl) for cl in lists)):
        cs = [cl[i] for cl in lists]
        tk = _type_key(cs[0])
        t = cs[0][tk]
        if not all(c.get(_type_key(c)) == t for c in cs):
            break
        c = {tk: t}
        c.update(_rename_root_refs(_common_fields(cs, idss), idss[0], root_id))
        for key, value in (fill or {}).get(t, {}).items():
            c[key] = value
        comps.append(c)
    if '"#%s"' % root_id in json.dumps(comps):
        base["id"] = root_id
    base["components"] = comps
    return base


def _field_delta(base, full, bids, fids, where):
    out = {}
    for key in base:
        if key not in ("type", "component") and key not in full:
            raise ValueError("%s: %s is in the base but left to its default here" % (where, key))
    for key, value in full.items():
        if key in ("type", "component"):
            continue
        if key not in base:
            out[key] = value
        elif _canon(base[key], bids) != _canon(value, fids):
            if _is_record(value) and _is_record(base[key]):
                out[key] = _field_delta(base[key], value, bids, fids, where + "." + key)
            else:
                out[key] = value
    return out


def delta(path, base, full):
    """`full` as an instance of the base template at `path`."""
    where = full.get("name", "?")
    if base.get("children"):
        raise ValueError("%s: a base with children is not supported" % where)
    bids, fids = _ids(base), _ids(full)
    out = {"template": path}
    for key in HEADER:
        b, f = base.get(key, HEADER_DEFAULTS[key]), full.get(key, HEADER_DEFAULTS[key])
        if b != f:
            out[key] = f
    if "id" in full:
        out["id"] = full["id"]
    bcomps, fcomps = base.get("components", []), full.get("components", [])
    if len(fcomps) < len(bcomps):
        raise ValueError("%s has fewer components than its base" % where)
    overrides = {}
    for b, f in zip(bcomps, fcomps):
        t = b[_type_key(b)]
        if f.get(_type_key(f)) != t:
            raise ValueError("%s: component %s where the base has %s" % (where, f.get(_type_key(f)), t))
        d = _field_delta(b, f, bids, fids, where + ":" + t)
        if d:
            overrides[t] = d
    if overrides:
        out["overrides"] = overrides
    if fcomps[len(bcomps):]:
        out["components"] = fcomps[len(bcomps):]
    if full.get("children"):
        out["children"] = full["children"]
    back = expand(out, base)
    if _canon(back, _ids(back)) != _canon(_normal(full), fids):
        raise ValueError("%s: the delta does not build the template back" % where)
    return out


def _normal(obj):
    o = {k: obj.get(k, HEADER_DEFAULTS[k]) for k in HEADER}
    for k in ("components", "children"):
        if k in obj:
            o[k] = obj[k]
    if "id" in obj:
        o["id"] = obj["id"]
    return o


def _merge(into, values):
    for key, value in values.items():
        if _is_record(value) and _is_record(into.get(key)):
            _merge(into[key], value)
        else:
            into[key] = copy.deepcopy(value)


def expand(inst, base):
    """What the engine builds from `inst`, an instance of `base` with overrides on its root."""
    o = _normal(base)
    o["components"] = copy.deepcopy(base.get("components", []))
    o.pop("id", None)
    for key in HEADER:
        if key in inst:
            o[key] = inst[key]
    if "id" in inst:
        o["id"] = inst["id"]
    # The base's references to its root now name this root.
    if "id" in base:
        o["components"] = _rename_root_refs(o["components"], {base["id"]: ()}, inst.get("id", "?root"))
    for t, values in inst.get("overrides", {}).items():
        comp = next(c for c in o["components"] if c[_type_key(c)] == t)
        _merge(comp, values)
    o["components"] = o["components"] + copy.deepcopy(inst.get("components", []))
    if not o["components"]:
        del o["components"]
    if "children" in inst:
        o["children"] = copy.deepcopy(inst["children"])
    return o

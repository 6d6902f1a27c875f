"""A family of templates shares a base, and each is written as the base plus what differs; a
template the base can't reach is refused rather than written wrong."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import derive  # noqa: E402


def unit(name, key, hp, clip_name, extra=None):
    u = {"type": "UnitTower", "hp": hp, "animatorT": "#" + key, "targetPoint": "#" + key + "T",
         "clipHit": {"name": clip_name, "length": 0.2, "tracks": [{"path": "Model"}]}}
    u.update(extra or {})
    return {"name": name, "id": key, "layer": 28,
            "components": [u, {"type": "MeshRenderer", "material": {"name": "Stone", "color": [1, 1, 1]}}],
            "children": [{"name": "Target", "id": key + "T", "position": [0, hp / 100, 0]}]}


class Derive(unittest.TestCase):
    def test_base_is_what_all_share_and_each_is_a_delta(self):
        a = unit("A", "a", 50, "AJolt")
        b = unit("B", "b", 60, "BJolt", {"desp": "b"})
        b["components"][1]["material"]["name"] = "Wood"
        base = derive.common("Base", [a, b])
        self.assertEqual(base, {"name": "Base", "layer": 28, "id": "base", "components": [
            {"type": "UnitTower", "animatorT": "#base", "clipHit": {"length": 0.2, "tracks": [{"path": "Model"}]}},
            {"type": "MeshRenderer", "material": {"color": [1, 1, 1]}}]})
        d = derive.delta("templates/base", base, b)
        self.assertEqual(d, {
            "template": "templates/base", "name": "B", "id": "b",
            "overrides": {
                # an object keeps what the base has; the reference to the root is the base's already
                "UnitTower": {"hp": 60, "targetPoint": "#bT", "clipHit": {"name": "BJolt"}, "desp": "b"},
                "MeshRenderer": {"material": {"name": "Wood"}}},
            "children": b["children"]})

    def test_what_the_base_cannot_say_is_refused(self):
        a, b = unit("A", "a", 50, "AJolt"), unit("B", "b", 60, "BJolt")
        base = derive.common("Base", [a, b], fill={"UnitTower": {"towerType": "Block"}})
        self.assertEqual(base["components"][0]["towerType"], "Block")
        cases = {
            "a field of the base left to its default": lambda t: t["components"][0].pop("towerType"),
            "another component where the base has one": lambda t: t["components"].reverse(),
            "fewer components": lambda t: t["components"].pop(),
            "a key of an object of the base left out": lambda t: t["components"][1]["material"].pop("color"),
        }
        for what, change in cases.items():
            with self.subTest(what):
                t = unit("C", "c", 70, "CJolt", {"towerType": "Turret"})
                derive.delta("templates/base", base, t)  # sound before the change
                change(t)
                with self.assertRaises(ValueError):
                    derive.delta("templates/base", base, t)
        t = unit("C", "c", 70, "CJolt", {"towerType": "Turret"})
        self.assertEqual(derive.delta("templates/base", base, t)["overrides"]["UnitTower"]["towerType"], "Turret")
        # An extra component after the base's own is fine.
        t["components"].append({"type": "BoxCollider"})
        self.assertEqual(derive.delta("templates/base", base, t)["components"], [{"type": "BoxCollider"}])


if __name__ == "__main__":
    unittest.main()

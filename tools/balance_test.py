"""tools/balance: the table's figures from known summaries, and one real report over level2
(two seeds) with its table row and chart. Run by ctest with the built vorn and vorn_chart:
balance_test.py BUILD_DIR."""

import importlib.machinery
import importlib.util
import json
import os
import struct
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_loader = importlib.machinery.SourceFileLoader("balance", os.path.join(HERE, "balance"))
_spec = importlib.util.spec_from_loader("balance", _loader)
balance = importlib.util.module_from_spec(_spec)
_loader.exec_module(balance)
BUILD_DIR = None


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24])


def summary(seed, won, life, stars, rsc, cleared, endless=False):
    return {"scene": "levelX", "seed": seed, "won": won, "life": life, "life_total": 20, "stars": stars,
            "rsc_left": rsc, "waves": 8, "waves_cleared": cleared, "game_seconds": 100 + seed,
            "endless": endless, "per_wave": [{"wave": 0, "lives": 20, "rsc": [250, 0]},
                                             {"wave": 1, "lives": life, "rsc": rsc}]}


class Figures(unittest.TestCase):
    def test_a_row_from_wins_and_losses(self):
        plays = [summary(1, True, 18, 3, [40, 2], 8), summary(2, True, 9, 2, [20, 4], 8),
                 summary(3, False, 0, 0, [0, 0], 5), {"scene": "levelX", "seed": 4, "error": "exit -11"}]
        row = balance.summarize("levelX", plays, ["Gold", "Crystal"])
        self.assertEqual(row["plays"], "3 (+1 failed)")
        self.assertEqual(row["won"], "67%")
        self.assertEqual(row["stars"], "2.50 (1/1/0)")  # of the wins only
        self.assertEqual(row["life left"], "9.0 of 20")
        self.assertEqual(row["resources left"], "20 Gold / 2 Crystal")
        self.assertEqual(row["waves cleared"], "7.0 of 8")
        self.assertEqual(row["game seconds"], "102")

    def test_an_endless_level_reports_the_waves_reached(self):
        plays = [summary(1, False, 0, 0, [5], 14, True), summary(2, False, 0, 0, [9], 20, True)]
        row = balance.summarize("level7", plays, ["Gold"])
        self.assertEqual(row["level"], "level7 (endless)")
        self.assertEqual(row["won"], "0%")
        self.assertEqual(row["stars"], "-")
        self.assertEqual(row["waves cleared"], "17.0 (min 14, max 20)")

    def test_seeds(self):
        self.assertEqual(balance.parse_seeds("1-3,7,2"), [1, 2, 3, 7])
        for bad in ["", "a", "5-2", "1-"]:
            with self.assertRaises(Exception):
                balance.parse_seeds(bad)

    def test_skills(self):
        self.assertEqual(balance.parse_skills("3,0-1"), [0, 1, 3])
        for bad in ["4", "0-5", "x"]:
            with self.assertRaises(Exception):
                balance.parse_skills(bad)

    def test_the_skill_table_sets_the_waves_of_each_skill_side_by_side(self):
        plays = [dict(summary(s, False, 0, 0, [5], w, True), scene="level7", skill=k)
                 for k, waves in ((1, [6, 10]), (3, [20, 24])) for s, w in zip((1, 2), waves)]
        plays.append({"scene": "level7", "seed": 3, "skill": 3, "error": "exit -11"})
        rows = balance.skill_table(["level7"], plays, [1, 3]).splitlines()[2:]
        self.assertEqual([r.split("|")[2:8] for r in rows],
                         [[" 1 ", " 8.0 ", " 2.8 ", " 6 ", " 10 ", " 6 10 "], [" 3 ", " 22.0 ", " 2.8 ", " 20 ", " 24 ", " 20 24 "]])
        # No endless level: no table.
        self.assertEqual(balance.skill_table(["levelX"], [dict(summary(1, True, 9, 2, [5], 8), skill=1)], [1]), "")

    def test_a_chart_has_life_and_each_resource(self):
        spec = balance.chart_spec("levelX", [summary(2, True, 18, 3, [40, 2], 8), summary(1, False, 0, 0, [0, 0], 5)],
                                  ["Gold", "Crystal"])
        self.assertEqual([p["name"] for p in spec["panels"]], ["life", "gold", "crystal"])
        life = spec["panels"][0]["series"]
        self.assertEqual([s["name"] for s in life], ["seed 1", "seed 2"])
        self.assertEqual(life[1]["points"], [[0, 20], [1, 18]])
        self.assertEqual(spec["panels"][2]["series"][0]["points"], [[0, 0], [1, 0]])


class Report(unittest.TestCase):
    def test_level2_over_two_seeds(self):
        with tempfile.TemporaryDirectory() as out:
            rc = balance.main(["--no-build", "--build-dir", BUILD_DIR, "--levels", "level2", "--seeds", "1-2",
                               "--jobs", "2", "--out", out])
            self.assertEqual(rc, 0)
            table = open(os.path.join(out, "balance.md")).read()
            rows = [l for l in table.splitlines() if l.startswith("| level2")]
            self.assertEqual(len(rows), 1, table)
            self.assertEqual(rows[0].split("|")[2].strip(), "2")  # the default skill
            self.assertEqual(rows[0].split("|")[3].strip(), "2")  # plays
            plays = json.load(open(os.path.join(out, "balance.json")))
            self.assertEqual(sorted(p["seed"] for p in plays), [1, 2])
            self.assertTrue(all(p["per_wave"] for p in plays))
            self.assertEqual(png_size(os.path.join(out, "level2.png")), (960, 220 + 200 * 3))

    def test_an_unknown_level_is_named(self):
        with self.assertRaises(SystemExit):
            balance.main(["--no-build", "--build-dir", BUILD_DIR, "--levels", "level99"])


if __name__ == "__main__":
    BUILD_DIR = sys.argv.pop(1)
    unittest.main()

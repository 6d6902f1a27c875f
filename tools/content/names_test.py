"""The generator reads the shared names from the C++ header, and refuses a line it cannot read
rather than skipping it (a skipped line would let the two sides drift apart)."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import lib  # noqa: E402


def header(*lines):
    f = tempfile.NamedTemporaryFile("w", suffix=".h", delete=False)
    f.write("#pragma once\n// inline constexpr in a comment is not a name\nnamespace vorn::content {\n")
    f.write("\n".join(lines) + "\n}\n")
    f.close()
    return f.name


class NamesTest(unittest.TestCase):
    def test_reads_ints_and_strings(self):
        path = header("inline constexpr int kLayerA = 27;", "  inline constexpr int kNeg = -3;",
                      'inline constexpr const char* kPrefix = "transparent_";')
        self.assertEqual(lib.read_names(path), {"kLayerA": 27, "kNeg": -3, "kPrefix": "transparent_"})
        os.unlink(path)

    def test_refuses_a_line_of_another_form(self):
        for line in ["inline constexpr int kLayerA = 20 + 7;", "inline constexpr float kF = 1.5;",
                     'inline constexpr const char* kP = "a" "b";', "inline constexpr int kLayerA = 27"]:
            path = header(line)
            with self.assertRaises(SystemExit, msg=line):
                lib.read_names(path)
            os.unlink(path)

    def test_the_game_header_holds_what_the_content_uses(self):
        names = lib.read_names()
        for key in ["kLayerCreep", "kLayerTower", "kLayerPlatform", "kLayerTerrain", "kTransparentPrefix"]:
            self.assertIn(key, names)
        self.assertEqual(lib.LAYER_CREEP, names["kLayerCreep"])


if __name__ == "__main__":
    unittest.main()

"""The colour-blindness simulation of tools/colourvision/simulate.py: known colours through
each matrix, and a picture through the command line."""
import os
import pathlib
import sys
import tempfile
import unittest

import numpy as np
from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / "tools" / "colourvision"))
import simulate  # noqa: E402


# Scratch folders under the build tree when the test runner names one.
SCRATCH = os.environ.get("NOMVALE_TEST_SCRATCH")


class KnownColours(unittest.TestCase):
    # 8-bit sRGB in, 8-bit sRGB out; worked out by hand from the published matrices
    # (the sRGB curve, the matrix in linear light, negative light clipped to 0).
    CASES = [
        ("protanopia", (255, 0, 0), (109, 95, 0)),
        ("protanopia", (0, 255, 0), (255, 229, 0)),
        ("protanopia", (0, 0, 255), (0, 89, 255)),
        ("deuteranopia", (255, 0, 0), (163, 144, 0)),
        ("deuteranopia", (0, 255, 0), (239, 214, 58)),
        ("deuteranopia", (0, 0, 255), (0, 61, 251)),
    ]

    def test_primaries(self):
        for deficiency, colour, seen in self.CASES:
            with self.subTest(deficiency=deficiency, colour=colour):
                self.assertEqual(tuple(simulate.simulate([colour], deficiency)[0]), seen)

    def test_greys_are_seen_unchanged(self):
        greys = [(v, v, v) for v in (0, 1, 10, 128, 200, 255)]
        for deficiency in simulate.MATRICES:
            with self.subTest(deficiency=deficiency):
                np.testing.assert_array_equal(simulate.simulate(greys, deficiency), np.array(greys))


class Pictures(unittest.TestCase):
    def test_both_simulations_written_with_alpha_kept(self):
        with tempfile.TemporaryDirectory(dir=SCRATCH) as folder:
            folder = pathlib.Path(folder)
            source = folder / "shot.png"
            Image.fromarray(np.array([[[255, 0, 0, 255], [0, 255, 0, 128]]], dtype=np.uint8), "RGBA").save(source)
            self.assertEqual(simulate.main(["--out", str(folder / "seen"), "--sheet", str(source)]), 0)
            protan = np.asarray(Image.open(folder / "seen" / "shot_protanopia.png"))
            deutan = np.asarray(Image.open(folder / "seen" / "shot_deuteranopia.png"))
            self.assertEqual(protan[0].tolist(), [[109, 95, 0, 255], [255, 229, 0, 128]])
            self.assertEqual(deutan[0].tolist(), [[163, 144, 0, 255], [239, 214, 58, 128]])
            self.assertEqual(Image.open(folder / "seen" / "shot_sheet.png").size, (6, 1))

    def test_unreadable_picture_fails_and_the_others_are_still_done(self):
        with tempfile.TemporaryDirectory(dir=SCRATCH) as folder:
            folder = pathlib.Path(folder)
            (folder / "broken.png").write_text("not a picture")
            Image.new("RGB", (1, 1), (0, 0, 255)).save(folder / "fine.png")
            self.assertEqual(simulate.main([str(folder / "broken.png"), str(folder / "fine.png")]), 1)
            self.assertTrue((folder / "fine_deuteranopia.png").exists())


if __name__ == "__main__":
    unittest.main()

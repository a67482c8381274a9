"""Unit tests of the asset generator: manifest format, name check, generation."""

import os
import subprocess
import sys
import tempfile
import unittest

ASSETGEN = os.environ.get("ASSETGEN_DIR") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "assetgen")
sys.path.insert(0, ASSETGEN)

import check_names  # noqa: E402
from manifest import ManifestError, load_manifest, parse_manifest_text  # noqa: E402


class ManifestFormat(unittest.TestCase):
    def test_lines(self):
        cases = [
            ("a.png", [("a.png", None, None, {})]),
            ("  mainscreen_I Pad Size.png  | size=1024x768", [
                ("mainscreen_I Pad Size.png", None, None, {"size": "1024x768"})]),
            ('x%d.png @ 0-2 | k=v label="two words"', [
                ("x0.png", "x%d.png", 0, {"k": "v", "label": "two words"}),
                ("x1.png", "x%d.png", 1, {"k": "v", "label": "two words"}),
                ("x2.png", "x%d.png", 2, {"k": "v", "label": "two words"})]),
            ("dressup_Hair %d_Use.png @ 9-10", [
                ("dressup_Hair 9_Use.png", "dressup_Hair %d_Use.png", 9, {}),
                ("dressup_Hair 10_Use.png", "dressup_Hair %d_Use.png", 10, {})]),
            ("# comment\n\n   \n", []),
        ]
        for text, want in cases:
            with self.subTest(text=text):
                got = [(e.name, e.pattern, e.index, e.attrs)
                       for e in parse_manifest_text(text, "images")]
                self.assertEqual(got, want)

    def test_bad_lines(self):
        for text in ("a%d.png", "a%d.png @ 3-1", "a%d.png @ x", "a.png @ 1-2", "a.png | novalue",
                     " | k=v", 'a.png | k="open'):
            with self.subTest(text=text), self.assertRaises(ManifestError):
                parse_manifest_text(text, "images")

    def test_duplicate_names_across_files(self):
        with tempfile.TemporaryDirectory() as d:
            for fn, text in (("images.txt", "a.png\nb%d.png @ 1-2\n"), ("sounds.txt", "b2.png\n")):
                with open(os.path.join(d, fn), "w") as f:
                    f.write(text)
            with self.assertRaises(ManifestError):
                load_manifest(d)

    def test_real_manifest_loads_and_every_image_has_a_drawing(self):
        sys.path.insert(0, ASSETGEN)
        import images
        entries = load_manifest(os.path.join(ASSETGEN, "manifest"))
        undrawn = [e.name for e in entries
                   if e.source == "images" and images.find_rule(e.name)[0] is None]
        self.assertEqual(undrawn, [])


class NameCheck(unittest.TestCase):
    def test_literals(self):
        src = r'''
            // "commented.png"
            /* "block.png"
               "more.png" */
            auto a = "one.png"; char c = '"'; auto b = "two" ".mp3";
            auto d = "esc\"aped.plist"; auto e = R"(raw.json)";
        '''
        got = [v for _, v in check_names.string_literals(src)]
        self.assertEqual(got, ["one.png", "two.mp3", 'esc"aped.plist', "raw.json"])

    def test_patterns_match_the_manifest(self):
        names = check_names.Names(parse_manifest_text(
            "Phase1_candy%d.png @ 1-4\nnailShap1_fingar%d.png @ 1-5\nplain.png", "images"))
        cases = [("Phase1_candy%d.png", True), ("Phase1_candy3.png", True),
                 ("Phase1_candy7.png", False), ("nailShap%d_fingar%d.png", True),
                 ("plain.png", True), ("Plain.png", False), ("plain%d.png", False)]
        for literal, known in cases:
            with self.subTest(literal=literal):
                self.assertEqual(names.knows(literal), known)

    def write(self, root, rel, text):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def test_sources(self):
        with tempfile.TemporaryDirectory() as root:
            man = os.path.join(root, "manifest")
            self.write(root, "manifest/images.txt", "a.png\nb%d.png @ 1-2\n")
            self.assertEqual(check_names.check_sources(root, man, None), 0)  # no Classes/
            self.write(root, "Classes/X.cpp", 'f("a.png"); f("b%d.png"); f("ImagePhoto%d.png");')
            self.assertEqual(check_names.check_sources(root, man, None), 0)
            self.write(root, "jni/Y.h", 'f("missing.mp3");')
            self.assertEqual(check_names.check_sources(root, man, None), 1)
            self.write(root, "ignore.txt", "# note\nmissing.mp3\n")
            self.assertEqual(
                check_names.check_sources(root, man, os.path.join(root, "ignore.txt")), 0)


class SlotSizes(unittest.TestCase):
    def test_pictures_of_one_slot_share_a_size(self):
        from PIL import Image
        entries = parse_manifest_text("a%d.png @ 1-2 | slot=s\nb.png | slot=s\n"
                                      "n%d_x.png @ 1-2 | slot=t%d\nm%d_x.png @ 1-2 | slot=t%d\n",
                                      "images")
        sizes = {"a1.png": (4, 4), "a2.png": (4, 4), "b.png": (4, 4), "n1_x.png": (2, 2),
                 "m1_x.png": (2, 2), "n2_x.png": (3, 3), "m2_x.png": (3, 3)}
        with tempfile.TemporaryDirectory() as d:
            for n, size in sizes.items():
                Image.new("RGBA", size).save(os.path.join(d, n))
            self.assertEqual(check_names.check_slots(d, entries), 0)
            Image.new("RGBA", (5, 4)).save(os.path.join(d, "b.png"))
            self.assertEqual(check_names.check_slots(d, entries), 1)


class Generation(unittest.TestCase):
    def run_assetgen(self, manifest_dir, out, jobs="2", art=None):
        env = dict(os.environ, ASSETGEN_ART_DIR=art or os.path.join(manifest_dir, "no-art"))
        return subprocess.run([sys.executable, os.path.join(ASSETGEN, "assetgen.py"), "--out",
                               out, "--jobs", jobs, "--manifest", manifest_dir],
                              capture_output=True, text=True, env=env)

    def test_artist_file_replaces_the_drawing(self):
        from PIL import Image
        with tempfile.TemporaryDirectory() as d:
            man, art = os.path.join(d, "man"), os.path.join(d, "art")
            os.makedirs(man)
            os.makedirs(art)
            with open(os.path.join(man, "images.txt"), "w") as f:
                f.write("Phase1_candy1.png | size=96x64\n")
            Image.new("RGBA", (96, 64), (255, 0, 0, 255)).save(os.path.join(art, "Phase1_candy1.png"))
            r = self.run_assetgen(man, os.path.join(d, "out"), art=art)
            self.assertEqual(r.returncode, 0, r.stderr)
            got = Image.open(os.path.join(d, "out", "Phase1_candy1.png")).convert("RGBA")
            self.assertEqual(got.getpixel((10, 10)), (255, 0, 0, 255))
            Image.new("RGBA", (90, 64)).save(os.path.join(art, "Phase1_candy1.png"))
            r = self.run_assetgen(man, os.path.join(d, "out2"), art=art)
            self.assertNotEqual(r.returncode, 0)
            self.assertIn("96x64", r.stderr)

    def test_generates_deterministically_with_listing(self):
        with tempfile.TemporaryDirectory() as d:
            man = os.path.join(d, "man")
            os.makedirs(man)
            with open(os.path.join(man, "images.txt"), "w") as f:
                f.write("Phase1_candy%d.png @ 1-2 | size=96x64\nmainscreen_multi.png | size=90x90\n"
                        "Language_%d.png @ 8-8 | size=240x200\n")
            outs = []
            for k in range(2):
                out = os.path.join(d, f"out{k}")
                r = self.run_assetgen(man, out, jobs=str(k + 1))
                self.assertEqual(r.returncode, 0, r.stderr)
                outs.append(out)
            names = ["Language_8.png", "Phase1_candy1.png", "Phase1_candy2.png",
                     "mainscreen_multi.png"]
            with open(os.path.join(outs[0], ".manifest-list")) as f:
                self.assertEqual(f.read().split("\n")[:-1], names)
            for n in names:
                with open(os.path.join(outs[0], n), "rb") as a, \
                        open(os.path.join(outs[1], n), "rb") as b:
                    self.assertEqual(a.read(), b.read(), n)
            self.assertEqual(sorted(os.listdir(outs[0])), sorted(names + [".manifest-list"]))

    def test_failure_is_loud(self):
        with tempfile.TemporaryDirectory() as d:
            man = os.path.join(d, "man")
            os.makedirs(man)
            with open(os.path.join(man, "images.txt"), "w") as f:
                # there is no language 42: its drawing raises
                f.write("Language_%d.png @ 42-42 | size=240x200\nPhase1_candy1.png | size=96x64\n")
            r = self.run_assetgen(man, os.path.join(d, "out"))
            self.assertNotEqual(r.returncode, 0)
            self.assertIn("Language_42.png", r.stderr)
            self.assertFalse(os.path.exists(os.path.join(d, "out", "Language_42.png")))
            self.assertFalse(os.path.exists(os.path.join(d, "out", ".manifest-list")))


class JugJuice(unittest.TestCase):
    """The party jug's juice lies level however far the jug tilts, and drops pour by pour."""

    STANDING = ["Jug-Liquid-1", "Jug-Liquid-2", "jug-Liquid-3", "Empty-Jug"]
    POURING = [f"Jug-{n}" for n in range(1, 6)]

    def juice(self, im):
        """Per column with juice: (top row of the juice, juice pixels); orange, shine or not."""
        px, cols = im.load(), {}
        for x in range(im.width):
            rows = [y for y in range(im.height)
                    if px[x, y][3] > 200 and px[x, y][0] > 200 and px[x, y][2] < 200]
            if len(rows) >= 3:
                cols[x] = (rows[0], len(rows))
        return cols

    def test_level_surface_dropping(self):
        from PIL import Image
        with tempfile.TemporaryDirectory() as d:
            man = os.path.join(d, "man")
            os.makedirs(man)
            names = self.STANDING + self.POURING
            with open(os.path.join(man, "images.txt"), "w") as f:
                f.writelines(f"KIDS_EATING_VIEW_{n}.png | size=130x130\n" for n in names)
            r = Generation.run_assetgen(self, man, os.path.join(d, "out"))
            self.assertEqual(r.returncode, 0, r.stderr)
            amount = {}
            for n in names:
                im = Image.open(os.path.join(d, "out", f"KIDS_EATING_VIEW_{n}.png")).convert("RGBA")
                cols = self.juice(im)
                amount[n] = sum(c[1] for c in cols.values())
                # the surface is one row; columns ending at a slanting wall lie below it
                tops = [c[0] for c in cols.values()] or [0]
                level = max(set(tops), key=tops.count)
                on_level = sum(abs(t - level) <= 1 for t in tops)
                with self.subTest(picture=n):
                    self.assertGreaterEqual(on_level, 0.7 * len(tops), tops)
            for seq in (self.STANDING, self.POURING):
                got = [amount[n] for n in seq]
                self.assertEqual(got, sorted(got, reverse=True), dict(zip(seq, got)))
                self.assertEqual(len(set(got)), len(got), dict(zip(seq, got)))


class ContactSheets(unittest.TestCase):
    def test_screens_a_play_shows_come_from_its_screenshots(self):
        import contact_sheet
        from PIL import Image
        with tempfile.TemporaryDirectory() as d:
            os.makedirs(os.path.join(d, "plays", "spa_all"))
            for n in ("spa_start", "spa_soap"):
                Image.new("RGB", (64, 48), (200, 100, 100)).save(
                    os.path.join(d, "plays", "spa_all", n + ".png"))
            out = os.path.join(d, "out")
            for screen in ("spa", "party"):
                contact_sheet.main(["--assets", d, "--out", out, "--screen", screen,
                                    "--plays", os.path.join(d, "plays")])
            made = sorted(os.listdir(out))
            self.assertIn("spa_all-screens.png", made)
            self.assertIn("party-assembled.png", made)  # no play shows the party table yet
            self.assertFalse([m for m in made if m.startswith("spa-")], made)


if __name__ == "__main__":
    unittest.main()

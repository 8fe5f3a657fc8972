"""The 3-D exports judged by programs that are not kinor's: the Khronos glTF
validator, a GLB reader of the test's own (glb_reader.py) against kinor's
own frames (dump-frame), and headless Chromium opening the HTML page with
the network off. Run by CTest with KINOR_BIN (the build's bin/), KINOR_SOURCE,
KINOR_JUDGES (tests/share/judges with its npm packages), NODE and KINOR_OUT."""

import json
import math
import os
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glb_reader import Glb, embedded_glb  # noqa: E402

BIN = os.environ["KINOR_BIN"]
SOURCE = os.environ["KINOR_SOURCE"]
JUDGES = os.environ["KINOR_JUDGES"]
NODE = os.environ.get("NODE", "node")
OUT = os.environ["KINOR_OUT"]

EXAMPLES = os.path.join(SOURCE, "examples")
DATA = os.path.join(SOURCE, "tests", "data")
RING = os.path.join(DATA, "share", "complex_ring.unv")

# Every model of the examples, and models of complex modes.
MODELS = {
    "bowl": os.path.join(EXAMPLES, "ModalExample", "龙洗.mdp"),
    "beam": os.path.join(EXAMPLES, "beam", "beam.mdp"),
    "frame": os.path.join(EXAMPLES, "frame", "hg8#.mdp"),
    "methods": os.path.join(EXAMPLES, "methods", "fit1#.mdp"),
    "plate": os.path.join(EXAMPLES, "plate", "plate.mdp"),
    "shell": os.path.join(EXAMPLES, "shell", "shell.mdp"),
    "temperature": os.path.join(EXAMPLES, "temperature", "temp1#.mdp"),
    "yuxi": os.path.join(EXAMPLES, "yuxi", "yuxi.mdp"),
    "ring": RING,
    "complex55": os.path.join(DATA, "uff", "modes_55_complex.unv"),
    "elements": os.path.join(DATA, "uff", "elements_2412.unv"),
}


def render(*args):
    run = subprocess.run(
        [os.path.join(BIN, "kinor-render"), *args], capture_output=True, text=True, timeout=300
    )
    if run.returncode != 0:
        raise AssertionError("kinor-render %s failed:\n%s%s" % (args, run.stdout, run.stderr))
    return run.stdout


def node(script, *args):
    run = subprocess.run(
        [NODE, os.path.join(JUDGES, script), *args],
        capture_output=True,
        text=True,
        timeout=300,
        cwd=JUDGES,
    )
    return run


def out(name):
    return os.path.join(OUT, name)


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class Validator(unittest.TestCase):
    def test_every_example_and_complex_model_is_valid(self):
        # One run opens each model in turn (Open Animation File) and exports it.
        files, actions = [], []
        for name, model in MODELS.items():
            files.append(out(name + ".glb"))
            actions += ["answer-open " + model, "command 32816", "glb " + files[-1]]
            if name == "ring":
                # The file of every mode beside its table.
                actions.append("export-modes " + out("ring-modes") + " glb")
                files.append(out("ring-modes/modes.glb"))
            if name == "shell":
                # A page's inlined file.
                actions.append("html " + out("shell.html"))
                files.append(out("shell.html"))
        render(*actions)
        run = node("validate.mjs", *files)
        reports = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
        self.assertEqual([r["file"] for r in reports], files, run.stderr)
        for r in reports:
            with self.subTest(file=r["file"]):
                self.assertEqual((r["errors"], r["warnings"]), (0, 0), r["messages"])
        self.assertEqual(run.returncode, 0, run.stderr)
        # The inlined file is the GLB itself.
        with open(out("shell.html"), encoding="utf-8") as page, open(out("shell.glb"), "rb") as glb:
            self.assertEqual(embedded_glb(page.read()), glb.read())
        with open(out("ring-modes/modes.csv"), encoding="utf-8") as table:
            rows = table.read().splitlines()[1:]
        self.assertEqual([row.split(",")[-1] for row in rows], ["modes.glb", "modes.glb"])


class TargetsEqualFrames(unittest.TestCase):
    """The positions the file gives at the swing's extremes (and at a
    quarter swing for a complex mode) are kinor's own frame positions."""

    # name, mode, options before the actions, actions after opening
    CASES = [
        ("plate", 3, [], []),
        ("beam", 1, [], []),
        ("frame", 2, [], []),
        ("yuxi", 2, [], []),  # spherical part
        ("shell", 4, [], []),  # cylindrical part
        ("plate", 2, ["--layout", "multi"], []),  # the view's scale halved
        ("beam", 2, [], ["command 32805", "command 32805", "command 32805"]),  # amplitude up
        ("ring", 1, [], []),  # complex
        ("ring", 2, [], []),  # real beside a complex one
        ("complex55", 1, [], []),
    ]

    def check(self, name, mode, options, actions):
        tag = "%s_%d_%s" % (name, mode, "_".join(options).strip("-") or "plain")
        glb_path = out(tag + ".glb")
        frames = {}
        complex_ = name in ("ring", "complex55") and mode == 1
        # theta in degrees -> the fraction of the period
        moments = [(0, 0.0), (90, 0.25), (180, 0.5)] if complex_ else [(0, 0.0), (180, 0.5)]
        dumps = ["dump-frame 0 0 " + out(tag + "_rest.json")]
        for degrees, _ in moments:
            dumps.append("dump-frame-angle %d 0 %s" % (degrees, out("%s_%d.json" % (tag, degrees))))
        render(
            "--model", MODELS[name], "--mode", str(mode), *options, *actions,
            "dump-model " + out(tag + "_model.json"), *dumps, "glb " + glb_path,
        )
        model = read_json(out(tag + "_model.json"))
        g = model["scene_scale"] * (0.5 if model["layout"] in (2, 3) else 1.0)
        centre = model["first_center"]
        with open(glb_path, "rb") as f:
            glb = Glb(f.read())
        label = [a["name"] for a in glb.json["animations"] if a["extras"]["mode"] == mode][0]
        animation = glb.animation_named(label)
        self.assertEqual(animation["extras"]["complex"], complex_)
        period = animation["extras"]["period_s"]
        extent = max(abs(v) for p in glb.positions_at(None, 0) for v in p) * g
        tolerance = 4e-7 * max(extent, 1.0)
        for degrees, fraction in [(None, None)] + moments:
            if degrees is None:
                frame = read_json(out(tag + "_rest.json"))
                positions = glb.positions_at(None, 0)
            else:
                frame = read_json(out("%s_%d.json" % (tag, degrees)))
                positions = glb.positions_at(animation, fraction * period)
            worst = 0.0
            for n, p in enumerate(positions):
                view = (frame["frame_x"][n], frame["frame_y"][n], frame["frame_z"][n])
                for c in range(3):
                    worst = max(worst, abs(g * (p[c] - centre[c]) - view[c]))
            with self.subTest(model=name, mode=mode, options=options, degrees=degrees):
                self.assertLessEqual(worst, tolerance)
        # The swing moved something: the targets are not all zero.
        moved = read_json(out("%s_0.json" % tag))
        rest = read_json(out(tag + "_rest.json"))
        self.assertGreater(
            max(abs(a - b) for a, b in zip(moved["frame_x"] + moved["frame_y"] + moved["frame_z"],
                                           rest["frame_x"] + rest["frame_y"] + rest["frame_z"])),
            1e-3,
        )

    def test_cases(self):
        for case in self.CASES:
            with self.subTest(case=case[:3]):
                self.check(*case)


def page_report(page, *args):
    run = node("page_check.mjs", page, *args)
    lines = [line for line in run.stdout.splitlines() if line.startswith("{")]
    if run.returncode != 0 or not lines:
        raise AssertionError("page check failed:\n%s%s" % (run.stdout, run.stderr))
    return json.loads(lines[-1])


class Page(unittest.TestCase):
    def test_bowl_page_plays_offline(self):
        page = out("bowl.html")
        info = render("--model", MODELS["bowl"], "--mode", "1", "info", "html " + page)
        self.assertLess(os.path.getsize(page), 1_500_000)
        with open(page, encoding="utf-8") as f:
            text = f.read()
        self.assertIn("The MIT License", text)  # the player's licence stays
        self.assertIn("Copyright", text)
        report = page_report(page, "--mode", "1", "--times", "0,0.5,1", "--interact")
        self.assertEqual(report["requests"], [])
        self.assertEqual(report["console_errors"], [])
        self.assertIsNone(report["error"])
        # The page lists the modes kinor lists, with their frequency and damping.
        listed = [line.split(":")[1].split(",")[:2] for line in info.splitlines()
                  if line.startswith("mode ")]
        self.assertEqual(len(report["modes"]), 5)
        for shown, (hz, percent) in zip(report["modes"], listed):
            # info prints six digits
            hz, percent = float(hz.split()[0]), float(percent.split()[0])
            self.assertAlmostEqual(shown["frequency"], hz, delta=hz * 1e-5)
            self.assertAlmostEqual(shown["damping"] * 100, percent, delta=percent * 1e-5)
        start, half, whole = report["pictures"]
        self.assertGreater(start["structure"], 2000)  # the bowl is drawn
        # Half a swing on, the mode's motion shows; a whole swing on, it is back.
        self.assertGreater(half["changed"], start["structure"] // 50)
        self.assertLess(whole["changed"], start["structure"] // 500 + 1)
        # The user's controls: a drag turns the model, Reset view brings the
        # first view back, the wheel zooms, a doubled amplitude swings further.
        used = report["interaction"]
        self.assertGreater(used["after_drag"], start["structure"] // 10)
        self.assertLessEqual(used["after_reset"], start["structure"] // 500)
        self.assertGreater(used["after_wheel"], start["structure"] // 10)
        self.assertGreater(used["after_amplitude"], start["structure"] // 50)
        self.assertEqual(used["amplitude_label"], "2.00x")

    def test_ring_crest_travels(self):
        page = out("ring.html")
        render("--model", MODELS["ring"], "html " + page)
        report = page_report(page, "--mode", "0", "--times", "0,0.25,0.5", "--crest")
        self.assertEqual(report["requests"], [])
        self.assertEqual(report["console_errors"], [])
        self.assertTrue(report["modes"][0]["complex"])
        self.assertFalse(report["modes"][1]["complex"])
        crests = [p["crest_degrees"] % 180 for p in report["pictures"]]
        # Re(phi e^{i theta}) with phi = e^{2 i alpha}: the crest stands at
        # alpha = -theta / 2, so it goes round by 45 degrees a quarter swing.
        self.assertAlmostEqual(crests[0], 0.0, delta=1.0)
        self.assertAlmostEqual(crests[1], 135.0, delta=1.0)
        self.assertAlmostEqual(crests[2], 90.0, delta=1.0)
        self.assertGreater(report["pictures"][1]["changed"], 100)


if __name__ == "__main__":
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    unittest.main(verbosity=2)

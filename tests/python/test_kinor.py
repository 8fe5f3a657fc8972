"""The Python module against kinor-render and against the files it writes."""

import json
import os
import subprocess
import sys
import threading
import warnings

import numpy as np
import pytest

import kinor
from conftest import read_png, run_kinor_render

# Pictures: (render options, kinor-render's action for the same picture).
PICTURES = [
    pytest.param(dict(mode=2, view="positive"), "save", id="positive-mode2"),
    pytest.param(dict(mode=1, view="animation"), "save-png", id="animation-full-swing"),
    pytest.param(dict(mode=3, view="trace", style=4), "save", id="trace-style4"),
    pytest.param(dict(mode=1, view="negative", layout="multi"), "save", id="multi-negative"),
    pytest.param(dict(mode=2, view="two-direction", size=(640, 360), angles=(270, 0, 0)), "save", id="front-640x360"),
    pytest.param(dict(mode=1, view="structure", style=7), "save", id="structure-style7"),
    pytest.param(dict(mode=2, phase=45.0), "frame-at 45.0", id="phase-45"),
    pytest.param(dict(mode=1, view="positive", lang="zh", scale=2, size=(320, 240)), "save", id="zh-scale2"),
]


@pytest.mark.parametrize("options,action", PICTURES)
def test_arrays_render_as_kinor_render_draws_the_native_files(plate_model, native_plate, tmp_path, options, action):
    picture = plate_model.render(**options)
    reference = tmp_path / "reference.png"
    args = plate_model.kinor_render_args(**options)
    args = args[: args.index("--model")] + ["--model", native_plate]
    run_kinor_render(args, ["%s %s" % (action, reference)])
    expected = read_png(str(reference))
    assert picture.dtype == np.uint8 and picture.ndim == 3 and picture.shape[2] == 3
    assert picture.shape == expected.shape
    assert np.array_equal(picture, expected)
    # Something was drawn: more than the background.
    assert len(np.unique(picture.reshape(-1, 3), axis=0)) > 2


LOOPS = [
    pytest.param(dict(view="positive"), "save", id="positive"),
    pytest.param(dict(view="trace"), "save", id="trace"),
    pytest.param(dict(view="animation"), "save-png", id="animation"),
    pytest.param(dict(phase=60.0), "frame-at 60", id="phase-60"),
]


@pytest.mark.parametrize("options,action", LOOPS)
def test_a_loop_over_the_modes_draws_what_kinor_render_draws(plate_model, native_plate, tmp_path, options, action):
    # The pictures of one model reuse its window; each is still the picture
    # of a new kinor-render window with that --mode (the swing starts again).
    for mode in (3, 1, 2, 2):
        picture = plate_model.render(mode, size=(400, 300), **options)
        args = plate_model.kinor_render_args(mode, size=(400, 300), **options)
        reference = tmp_path / ("mode%d.png" % mode)
        run_kinor_render(args[: args.index("--model")] + ["--model", native_plate], ["%s %s" % (action, reference)])
        assert np.array_equal(picture, read_png(str(reference))), "mode %d" % mode


def test_each_picture_starts_from_a_fresh_window(plate_model):
    # Options of one window (a larger picture scale, another language) do
    # not carry over into the next, although the module stays loaded.
    first = plate_model.render(2, view="positive", size=(320, 240))
    plate_model.render(1, view="animation", scale=3, lang="zh", size=(320, 240))
    assert np.array_equal(plate_model.render(2, view="positive", size=(320, 240)), first)


def test_picture_width_is_cut_to_a_multiple_of_eight(plate_model):
    assert plate_model.render(1, view="positive", size=(803, 200)).shape == (200, 800, 3)


def test_model_reads_back_what_the_arrays_hold(plate, plate_model):
    info = plate_model.info()
    assert info["parts"] == 2 and info["nodes"] == len(plate.nodes) and info["planes"] == 2
    assert [m["frequency_hz"] for m in info["modes"]] == pytest.approx(plate.frequencies)
    assert [m["damping"] for m in info["modes"]] == pytest.approx(plate.dampings)
    assert all(m["mpc"] == pytest.approx(1.0) and not m["complex"] for m in info["modes"])


def _plate_arrays():
    x, y = np.meshgrid(np.linspace(0, 1, 7), np.linspace(0, 0.6, 5))
    nodes = np.column_stack([x.ravel(), y.ravel(), np.zeros(x.size)])
    index = np.arange(x.size).reshape(5, 7)
    pairs = np.vstack(
        [np.column_stack([index[:, :-1].ravel(), index[:, 1:].ravel()]), np.column_stack([index[:-1].ravel(), index[1:].ravel()])]
    )
    bend = np.sin(np.pi * x.ravel()) * np.sin(np.pi * y.ravel() / 0.6)
    twist = np.sin(2 * np.pi * x.ravel()) * np.sin(np.pi * y.ravel() / 0.6)
    return nodes, pairs, bend, twist


def _z_shape(w):
    return np.column_stack([np.zeros((w.size, 2)), w])


def test_complex_modes_travel():
    nodes, pairs, bend, twist = _plate_arrays()
    travelling = kinor.Model(nodes, lines=pairs, modes=[kinor.Mode(20.0, 0.02, _z_shape(bend) + 1j * _z_shape(twist))])
    standing = kinor.Model(nodes, lines=pairs, modes=[kinor.Mode(20.0, 0.02, _z_shape(bend))])
    info = travelling.info()["modes"][0]
    assert info["complex"] and info["mpc"] < 0.5
    assert info["frequency_hz"] == pytest.approx(20.0, rel=1e-5)
    assert info["damping"] == pytest.approx(0.02, rel=1e-4)
    at = {p: travelling.render(1, phase=p) for p in (0, 90, -90)}
    still = {p: standing.render(1, phase=p) for p in (0, 90, -90)}
    # A real mode is at rest a quarter period on, either way; a complex one
    # shows its imaginary part there, with opposite signs.
    assert np.array_equal(still[90], still[-90])
    assert not np.array_equal(still[0], still[90])
    assert not np.array_equal(at[0], at[90])
    assert not np.array_equal(at[90], at[-90])
    assert not np.array_equal(at[90], still[90])


def test_complex_model_renders_as_kinor_render_draws_its_file(tmp_path):
    nodes, pairs, bend, twist = _plate_arrays()
    model = kinor.Model(nodes, lines=pairs, modes=[kinor.Mode(20.0, 0.02, _z_shape(bend) + 1j * _z_shape(twist))])
    picture = model.render(1, phase=90)
    run_kinor_render(model.kinor_render_args(1, phase=90), ["frame-at 90 %s" % (tmp_path / "r.png")])
    assert np.array_equal(picture, read_png(str(tmp_path / "r.png")))


def test_six_columns_drop_the_rotations():
    nodes, pairs, bend, _ = _plate_arrays()
    three = kinor.Model(nodes, lines=pairs, modes=[kinor.Mode(5.0, 0.01, _z_shape(bend))])
    rotations = np.random.default_rng(1).normal(size=(bend.size, 3))
    six = kinor.Model(nodes, lines=pairs, modes=[kinor.Mode(5.0, 0.01, np.column_stack([_z_shape(bend), rotations]))])
    assert np.array_equal(three.render(1, view="positive"), six.render(1, view="positive"))


def test_lines_by_label_and_polylines_draw_the_same_as_pairs_by_index():
    nodes, pairs, bend, _ = _plate_arrays()
    modes = [kinor.Mode(5.0, 0.01, _z_shape(bend))]
    labels = np.arange(nodes.shape[0]) * 10 + 101
    by_index = kinor.Model(nodes, lines=pairs, modes=modes)
    by_label = kinor.Model(nodes, lines=labels[pairs], labels=labels, modes=modes)
    as_lists = kinor.Model(nodes, lines=[list(p) for p in pairs], modes=modes)
    reference = by_index.render(1, view="positive")
    assert np.array_equal(reference, by_label.render(1, view="positive"))
    assert np.array_equal(reference, as_lists.render(1, view="positive"))


GOOD = dict(nodes=np.zeros((4, 3)) + np.arange(4)[:, None], lines=[[0, 1], [1, 2, 3]])

BAD_ARRAYS = [
    (dict(nodes=np.zeros((5, 2))), "got shape (5, 2)"),
    (dict(nodes=np.zeros((0, 3))), "got no nodes"),
    (dict(nodes=[[0, 0, np.nan]]), "NaN"),
    (dict(nodes=[[0, 0, np.inf]]), "NaN or infinity"),
    (dict(nodes=[["a", "b", "c"]]), "nodes must be an array of numbers"),
    (dict(nodes=[[0, 0], [1, 1, 1]]), "nodes must be an array of numbers"),
    (dict(nodes=np.zeros((3, 3)) + 1j), "nodes must be real"),
    (dict(lines=[[0, 4]]), "node index 4 is out of range (0 to 3)"),
    (dict(lines=[[-1, 2]]), "node index -1 is out of range"),
    (dict(lines=[[0]]), "at least two nodes"),
    (dict(lines=[[0.5, 1]]), "whole node numbers"),
    (dict(planes=[[0, 1]]), "at least three corners"),
    (dict(planes=[([0, 1, 9], (255, 0, 0))]), "node index 9 is out of range"),
    (dict(planes=[([0, 1, 2], (300, 0, 0))]), "0 to 255"),
    (dict(planes=[([0, 1, 2], "red")]), "'#rrggbb'"),
    (dict(labels=[1, 2, 2, 3]), "labels must be distinct; 2 is given twice"),
    (dict(labels=[1, 2, 3]), "one label per node (4); got 3"),
    (dict(labels=[1, 2, 3, 4], lines=[[1, 7]]), "no node has the label 7"),
    (dict(parts=[1, 2]), "one part number per node (4); got 2"),
    (dict(modes=[object()]), "modes[0] must be a kinor.Mode"),
    (dict(modes=[kinor.Mode(1.0, 0.0, np.zeros((3, 3)))]), "modes[0].shape must have one row per node (4); got 3"),
    (dict(modes=[kinor.Mode(1.0, 0.0, np.zeros((4, 3)))] * 201), "at most 200 modes"),
]


@pytest.mark.parametrize("change,message", BAD_ARRAYS, ids=[m for _, m in BAD_ARRAYS])
def test_bad_arrays_raise_value_error(change, message):
    arguments = dict(GOOD)
    arguments.update(change)
    with pytest.raises(ValueError) as raised:
        kinor.Model(**arguments)
    assert message in str(raised.value)


BAD_MODES = [
    ((1.0, 0.0, np.zeros((4, 2))), "got shape (4, 2)"),
    ((1.0, 0.0, np.zeros((0, 3))), "got shape (0, 3)"),
    ((1.0, 0.0, [[0, 0, np.nan]]), "NaN"),
    ((1.0, 0.0, [[0, 0, complex(0, np.inf)]]), "NaN or infinity"),
    ((float("nan"), 0.0, np.zeros((4, 3))), "frequency"),
    ((-1.0, 0.0, np.zeros((4, 3))), "frequency"),
    ((1.0, 1.5, np.zeros((4, 3))), "damping"),
    (("fast", 0.0, np.zeros((4, 3))), "numbers"),
]


@pytest.mark.parametrize("arguments,message", BAD_MODES, ids=[m for _, m in BAD_MODES])
def test_bad_modes_raise_value_error(arguments, message):
    with pytest.raises(ValueError) as raised:
        kinor.Mode(*arguments)
    assert message in str(raised.value)


@pytest.mark.parametrize(
    "options,message",
    [
        (dict(mode=4), "the model has modes 1 to 3"),
        (dict(mode=0), "mode must be from 1"),
        (dict(view="sideways"), "view must be one of"),
        (dict(style=10), "style must be from 0 to 9"),
        (dict(layout="grid"), "layout must be one of"),
        (dict(size=(0, 10)), "size must be"),
        (dict(angles=(0, float("nan"), 0)), "angles must be finite"),
        (dict(phase="late"), "phase must be a finite angle"),
    ],
)
def test_bad_render_options_raise_value_error(plate_model, options, message):
    with pytest.raises(ValueError) as raised:
        plate_model.render(**options)
    assert message in str(raised.value)


@pytest.mark.parametrize(
    "call,options",
    [
        ("save_png", dict(sise=(320, 240))),
        ("mp4", dict(phase=30.0)),
        ("export_modes", dict(view="positive")),
        ("glb", dict(size=(320, 240))),
        ("kinor_render_args", dict(swings=2)),
    ],
)
def test_options_a_call_does_not_take_raise_type_error(plate_model, tmp_path, call, options):
    target = [] if call == "kinor_render_args" else [str(tmp_path / "out")]
    with pytest.raises(TypeError, match="unexpected option"):
        getattr(plate_model, call)(*target, **options)
    assert not os.path.exists(str(tmp_path / "out"))


def test_a_model_without_modes_says_so_on_render():
    model = kinor.Model(GOOD["nodes"], lines=GOOD["lines"])
    assert model.info()["nodes"] == 4 and model.info()["modes"] == []
    with pytest.raises(ValueError, match="no modes"):
        model.render()


def test_open_reads_native_and_universal_files(native_plate, plate):
    native = kinor.open(native_plate)
    assert native.info()["nodes"] == len(plate.nodes) and len(native.info()["modes"]) == 3
    source = os.environ.get("KINOR_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
    universal = kinor.open(os.path.join(source, "tests", "data", "uff", "modes_55_complex.unv"))
    info = universal.info()
    assert info["nodes"] == 2 and info["modes"][0]["complex"]
    assert universal.render(1, view="positive").shape == (600, 800, 3)


def test_open_refuses_what_kinor_cannot_read(tmp_path, capfd):
    with pytest.raises(ValueError, match="no such file"):
        kinor.open(str(tmp_path / "missing.mdp"))
    garbage = tmp_path / "garbage.unv"
    garbage.write_text("this is not a universal file\n")
    with pytest.raises(ValueError) as raised:
        kinor.open(str(garbage))
    assert "garbage.unv" in str(raised.value)
    # The module's messages come back as exceptions and warnings, never on stdout.
    assert capfd.readouterr().out == ""


def test_module_messages_are_warnings_not_stdout(native_plate, tmp_path, capfd):
    # A mode file whose header announces more modes than it holds opens
    # with a message from the module.
    folder = os.path.dirname(native_plate)
    text = open(native_plate).read().split("\n", 1)
    short = os.path.join(folder, "short.mdp")
    for name in os.listdir(folder):
        if name.startswith("plate") and not name.endswith(".mdp"):
            target = os.path.join(folder, "short" + name[len("plate") :])
            if not os.path.exists(target):
                os.symlink(os.path.join(folder, name), target)
    count, nodes = text[0].split()
    with open(short, "w") as f:
        f.write("%d %s\n%s" % (int(count) + 2, nodes, text[1]))
    with pytest.warns(kinor.KinorWarning, match="short.mdp"):
        model = kinor.open(short)
    assert model.messages and "short.mdp" in model.messages[0]
    assert capfd.readouterr().out == ""


def _ffprobe(path):
    result = subprocess.run(
        ["ffprobe", "-v", "error", "-count_frames", "-show_streams", "-show_format", "-of", "json", path],
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
    )
    assert result.returncode == 0, result.stderr
    return json.loads(result.stdout)


def test_exports_read_back(plate_model, tmp_path):
    png = plate_model.save_png(str(tmp_path / "mode2.png"), mode=2, view="positive", size=(400, 300))
    assert np.array_equal(read_png(png), plate_model.render(2, view="positive", size=(400, 300)))
    gif = _ffprobe(plate_model.gif(str(tmp_path / "m.gif"), mode=1, size=(320, 240)))
    mp4 = _ffprobe(plate_model.mp4(str(tmp_path / "m.mp4"), mode=3, swings=2, size=(320, 240)))
    assert gif["streams"][0]["codec_name"] == "gif" and gif["streams"][0]["width"] == 320
    assert mp4["streams"][0]["codec_name"] == "h264" and mp4["streams"][0]["height"] == 240
    assert int(mp4["streams"][0]["nb_read_frames"]) == 2 * int(
        _ffprobe(plate_model.mp4(str(tmp_path / "one.mp4"), mode=3, size=(320, 240)))["streams"][0]["nb_read_frames"]
    )
    with open(plate_model.glb(str(tmp_path / "all.glb")), "rb") as f:
        data = f.read()
    assert data[:4] == b"glTF" and int.from_bytes(data[4:8], "little") == 2
    assert int.from_bytes(data[8:12], "little") == len(data)
    with open(plate_model.html(str(tmp_path / "all.html")), encoding="utf-8") as f:
        page = f.read()
    assert page.lstrip().lower().startswith("<!doctype html")


@pytest.mark.parametrize("fmt,suffix", [("png", ".png"), ("mp4", ".mp4"), ("glb", ".glb")])
def test_export_modes_writes_every_mode(plate_model, tmp_path, fmt, suffix):
    files = plate_model.export_modes(str(tmp_path / fmt), fmt, size=(240, 160))
    expected = 1 if fmt == "glb" else 3
    assert len(files) == expected and all(f.endswith(suffix) and os.path.getsize(f) > 0 for f in files)
    rows = open(os.path.join(str(tmp_path / fmt), "modes.csv")).read().splitlines()
    assert rows[0].startswith("mode,frequency_hz,damping_ratio,") and len(rows) == 4
    if fmt == "png":
        assert read_png(files[1]).shape == (160, 240, 3)


def test_export_to_a_folder_that_cannot_be_made_raises(plate_model, tmp_path):
    blocker = tmp_path / "file"
    blocker.write_text("x")
    with pytest.raises(kinor.KinorError):
        plate_model.export_modes(str(blocker / "sub"), "png")
    with pytest.raises(kinor.KinorError):
        plate_model.save_png(str(blocker / "sub" / "x.png"), view="positive")


def test_renders_from_threads_take_turns(plate_model):
    reference = plate_model.render(2, view="positive", size=(200, 160))
    results, errors = [], []

    def work():
        try:
            results.append(plate_model.render(2, view="positive", size=(200, 160)))
        except Exception as e:  # pragma: no cover - reported below
            errors.append(e)

    threads = [threading.Thread(target=work) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    assert all(np.array_equal(r, reference) for r in results) and len(results) == 4


def _resident_pages():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1])


def test_memory_stays_flat_over_a_thousand_models():
    nodes, pairs, bend, twist = _plate_arrays()
    shape = _z_shape(bend)

    def build(k):
        model = kinor.Model(nodes, lines=pairs, modes=[kinor.Mode(10.0 + k, 0.01, shape)])
        if k % 50 == 0:  # every fiftieth is opened by the module too
            assert model.info()["nodes"] == nodes.shape[0]
        return model

    for k in range(100):
        build(k)
    before = _resident_pages()
    for k in range(1000):
        build(k)
    grown_kib = (_resident_pages() - before) * os.sysconf("SC_PAGE_SIZE") // 1024
    # Generous: a leak of the arrays or of a window per model would be tens of MiB.
    assert grown_kib < 16 * 1024, "resident memory grew by %d KiB over 1000 models" % grown_kib
    # Each model's private files went with it.
    folder = kinor._private_folder()
    assert len(os.listdir(folder)) < 10


def test_a_model_from_arrays_is_opened_from_memory_and_written_only_when_asked(tmp_path):
    nodes, pairs, bend, _ = _plate_arrays()
    model = kinor.Model(nodes, lines=pairs, modes=[kinor.Mode(5.0, 0.01, _z_shape(bend))])
    folder = model._folder
    picture = model.render(1, view="positive", size=(320, 240))
    model.export_modes(str(tmp_path / "out"), "glb")
    assert os.listdir(folder) == []
    # Its native files, once asked for, draw the same in kinor-render.
    args = model.kinor_render_args(1, view="positive", size=(320, 240))
    assert sorted(os.listdir(folder)) == ["model.mdp", "model.xyz", "model1.lin", "model1.xyz"]
    run_kinor_render(args, ["save %s" % (tmp_path / "r.png")])
    assert np.array_equal(picture, read_png(str(tmp_path / "r.png")))


def test_models_from_arrays_live_in_a_folder_of_this_process():
    nodes, pairs, bend, _ = _plate_arrays()
    model = kinor.Model(nodes, lines=pairs, modes=[kinor.Mode(5.0, 0.01, _z_shape(bend))])
    folder = os.path.dirname(model.path)
    assert str(os.getpid()) in os.path.basename(os.path.dirname(folder))
    child = subprocess.run(
        [sys.executable, "-c", "import kinor, os; print(kinor._private_folder())"],
        stdout=subprocess.PIPE,
        text=True,
        check=True,
    )
    assert child.stdout.strip() != kinor._private_folder()
    assert not os.path.exists(child.stdout.strip())  # removed when that process ended
    del model
    assert not os.path.exists(folder)


def test_help_and_stub():
    assert "nodes" in kinor.Model.__doc__ and "phase" in kinor.Model.render.__doc__
    stub = os.path.join(os.path.dirname(kinor.__file__), "__init__.pyi")
    assert os.path.isfile(stub)
    compile(open(stub).read(), stub, "exec")


def test_installed_package_works_on_its_own(tmp_path):
    # cmake --install into a staging root: the package, the extension and
    # the libraries beside it find each other without the build tree.
    build, target = os.environ["KINOR_BUILD_DIR"], os.environ["KINOR_PYTHON_INSTALL_DIR"]
    root = tmp_path / "root"
    env = dict(os.environ, DESTDIR=str(root))
    subprocess.run(["cmake", "--install", build], env=env, check=True, stdout=subprocess.DEVNULL)
    installed = str(root) + target
    env = dict(os.environ, PYTHONPATH=installed)
    script = (
        "import kinor, numpy as np\n"
        "assert kinor.__file__.startswith(%r), kinor.__file__\n"
        "m = kinor.Model(np.eye(3), lines=[[0, 1, 2, 0]], modes=[kinor.Mode(3.0, 0.01, np.eye(3))])\n"
        "print(m.render(1, view='positive', size=(64, 48)).shape)\n" % installed
    )
    result = subprocess.run([sys.executable, "-c", script], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    assert result.returncode == 0, result.stderr
    assert result.stdout.strip() == "(48, 64, 3)"


def _round_parts():
    """A ring (cylindrical part 2, r theta z) above a cap (spherical part 3,
    r theta phi) beside a turned flat strip (Cartesian part 1), each with its
    own origin and axes; shapes in each part's own directions."""
    strip = np.array([[x, y, 0.0] for x in (0.0, 0.5, 1.0) for y in (0.0, 0.3)])
    ring = np.array([[1.0, theta, z] for z in (0.0, 0.4) for theta in range(0, 360, 45)], dtype=float)
    cap = np.array([[0.8, theta, phi] for theta in (20.0, 50.0) for phi in range(0, 360, 60)], dtype=float)
    nodes = np.vstack([strip, ring, cap])
    parts = np.repeat([1, 2, 3], [len(strip), len(ring), len(cap)])
    turn = np.array([[0.0, 1.0, 0.0], [-1.0, 0.0, 0.0], [0.0, 0.0, 1.0]])
    systems = {
        1: kinor.System("cartesian", origin=(-2.0, 0.0, 0.0), axes=turn),
        2: kinor.System("cylindrical", origin=(0.0, 0.0, 0.5), axes=np.eye(3)),
        3: kinor.System("spherical", origin=(0.0, 0.0, 1.5), axes=[[1, 0, 0], [0, 0, 1], [0, -1, 0]]),
    }
    pairs = [(0, 1), (2, 3), (0, 2), (1, 3), (2, 4)]
    pairs += [(6 + k, 6 + (k + 1) % 8) for k in range(8)] + [(6 + k, 14 + k) for k in range(8)]
    pairs += [(22 + k, 22 + (k + 1) % 6) for k in range(6)] + [(22 + k, 28 + k) for k in range(6)]
    pairs += [(5, 6), (14, 22)]  # between parts
    k = np.arange(len(nodes))
    shapes = [np.column_stack([np.sin(q * k), 0.5 * np.cos(q * k), 0.2 * q * np.ones(len(k))]) for q in (1, 2, 3)]
    return nodes, parts, systems, np.array(pairs), shapes


def _write_round_parts(base, nodes, parts, systems, pairs, shapes):
    """The same model as native files, written here by hand."""
    entries = {1: [], 2: [], 3: [], 4: []}
    first = {p: int(np.argmax(parts == p)) for p in (1, 2, 3)}
    for a, b in pairs:
        if parts[a] == parts[b]:
            p = parts[a]
            entries[p] += [-(a - first[p] + 1), b - first[p] + 1]
        else:
            entries[4] += [-(a + 1), b + 1]
    kinds = {"cartesian": 1, "cylindrical": 2, "spherical": 3}
    with open(base + ".xyz", "w") as f:
        f.write("3\n")
        for p in (1, 2, 3):
            f.write("%d %d %d\n" % (kinds[systems[p].kind], np.sum(parts == p), len(entries[p])))
        f.write("%d\n" % len(entries[4]))
        for p in (1, 2, 3):
            f.write("%.9g %.9g %.9g\n" % tuple(systems[p].origin))
        for p in (1, 2, 3):  # each local axis (a column of the rotation) in turn
            f.write(" ".join("%.9g" % v for v in np.asarray(systems[p].axes, dtype=float).ravel()) + "\n")
    for p in (1, 2, 3, 4):
        if p < 4:
            with open("%s%d.xyz" % (base, p), "w") as f:
                for row in nodes[parts == p]:
                    f.write("%.9g %.9g %.9g\n" % tuple(row))
        with open("%s%d.lin" % (base, p), "w") as f:
            f.write("\n".join(str(v) for v in entries[p]) + "\n")
    with open(base + ".mdp", "w") as f:
        f.write("%d %d\n%s\n%s\n" % (len(shapes), len(nodes), "4.5 9.25 13.125", "0.01 0.02 0.03"))
        for s in shapes:
            for row in s:
                f.write("%.9g %.9g %.9g\n" % tuple(row))
    return base + ".mdp"


@pytest.mark.parametrize(
    "options,action",
    [
        pytest.param(dict(mode=1, view="positive"), "save", id="positive"),
        pytest.param(dict(mode=2, view="animation"), "save-png", id="animation"),
        pytest.param(dict(mode=3, view="two-direction", angles=(300, 0, 30)), "save", id="two-direction"),
    ],
)
def test_cylindrical_and_spherical_parts_draw_as_their_native_files(tmp_path, options, action):
    nodes, parts, systems, pairs, shapes = _round_parts()
    modes = [kinor.Mode(f, d, s) for f, d, s in zip((4.5, 9.25, 13.125), (0.01, 0.02, 0.03), shapes)]
    model = kinor.Model(nodes, lines=pairs, parts=parts, systems=systems, modes=modes)
    info = model.info()
    assert info["parts"] == 3 and info["nodes"] == len(nodes)
    native = _write_round_parts(str(tmp_path / "round"), nodes, parts, systems, pairs, shapes)
    picture = model.render(size=(400, 300), **options)
    args = model.kinor_render_args(size=(400, 300), **options)
    run_kinor_render(args[: args.index("--model")] + ["--model", native], ["%s %s" % (action, tmp_path / "r.png")])
    assert np.array_equal(picture, read_png(str(tmp_path / "r.png")))
    # The model's own native files (path) hold the same.
    run_kinor_render(args, ["%s %s" % (action, tmp_path / "own.png")])
    assert np.array_equal(picture, read_png(str(tmp_path / "own.png")))
    # The systems matter: the same numbers as global Cartesian parts draw otherwise.
    flat = kinor.Model(nodes, lines=pairs, parts=parts, modes=modes)
    assert not np.array_equal(flat.render(size=(400, 300), **options), picture)


@pytest.mark.parametrize(
    "systems,complex_mode,message",
    [
        ({4: kinor.System("cylindrical")}, False, "no node is in part 4"),
        ({1: "cylindrical"}, False, "must be a kinor.System"),
        ([kinor.System()], False, "systems must map part numbers"),
        ({1: kinor.System("cylindrical")}, True, "systems need real modes"),
    ],
)
def test_bad_systems_raise(systems, complex_mode, message):
    nodes, pairs, bend, _ = _plate_arrays()
    shape = _z_shape(bend) * (1j if complex_mode else 1)
    with pytest.raises(ValueError, match=message):
        kinor.Model(nodes, lines=pairs, modes=[kinor.Mode(5.0, 0.01, shape + (0.5 if complex_mode else 0))], systems=systems)


@pytest.mark.parametrize(
    "args,message",
    [
        (("polar",), "a system is one of"),
        (("cylindrical", (0, 0)), "origin must be three finite numbers"),
        (("spherical", (0, 0, 0), np.eye(2)), "axes must be a 3x3"),
        (("cartesian", (0, 0, 0), [[1, 0, 0], [0, np.nan, 0], [0, 0, 1]]), "axes must be a 3x3"),
    ],
)
def test_bad_system_raises(args, message):
    with pytest.raises(ValueError, match=message):
        kinor.System(*args)

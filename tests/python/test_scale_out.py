"""Many files at once: a pool of processes on this machine, and Dask's
distributed scheduler with a local cluster of two worker processes."""

import multiprocessing
import os
import subprocess
import sys

import numpy as np
import pytest

import kinor


@pytest.fixture()
def model_files(plate, tmp_path):
    paths = []
    for k in range(3):
        folder = tmp_path / ("test%d" % k)
        folder.mkdir()
        paths.append(plate.write_native(str(folder)))
    return paths


def test_render_files_with_a_process_pool(model_files, tmp_path):
    bad = tmp_path / "bad.unv"
    bad.write_text("not a universal file\n")
    out = tmp_path / "out"
    done = kinor.render_files(model_files + [str(bad)], str(out), "png", processes=2, size=(160, 120))
    assert set(done["failed"]) == {str(bad)} and "bad.unv" in done["failed"][str(bad)]
    written = {p: done[p] for p in model_files}
    assert all(len(files) == 3 for files in written.values())
    # Each file's pictures in a folder of its own, the same for the same model.
    assert len({os.path.dirname(files[0]) for files in written.values()}) == 1  # all named plate
    for files in written.values():
        assert all(os.path.getsize(f) > 0 for f in files)


def test_render_files_refuses_an_unknown_format(model_files, tmp_path):
    with pytest.raises(ValueError, match="fmt must be one of"):
        kinor.render_files(model_files, str(tmp_path), "bmp")


def test_dask_cluster_of_two_workers(model_files, tmp_path):
    distributed = pytest.importorskip("distributed")
    out = str(tmp_path / "dask")
    with distributed.LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None
    ) as cluster, distributed.Client(cluster) as client:
        futures = client.map(kinor.render_files, [[p] for p in model_files],
                             [os.path.join(out, str(k)) for k in range(len(model_files))],
                             fmt="glb", processes=1)
        results = client.gather(futures)
        workers = client.run(os.getpid)
    assert len(workers) == 2
    for result in results:
        assert result["failed"] == {}
        (files,) = [v for k, v in result.items() if k != "failed"]
        with open(files[0], "rb") as f:
            assert f.read(4) == b"glTF"


def _render_in_worker(size):
    nodes = np.array([[0.0, 0, 0], [1, 0, 0], [0, 1, 0]])
    model = kinor.Model(nodes, lines=[[0, 1, 2, 0]], modes=[kinor.Mode(3.0, 0.01, np.eye(3))])
    try:
        return model.render(1, view="positive", size=size).shape
    except kinor.KinorError as e:
        return str(e)


def test_a_child_forked_while_a_window_is_open_refuses_to_draw(plate_model):
    # This process has drawn (and keeps a window open): its GL context and
    # threads are not the child's to use.
    reference = plate_model.render(1, view="positive", size=(160, 120))
    context = multiprocessing.get_context("fork")
    with context.Pool(1) as pool:
        told = pool.apply_async(_render_in_worker, ((64, 48),)).get(timeout=60)
    assert "forked from one that had drawn" in told and "spawn" in told
    # The parent goes on drawing in its window.
    assert np.array_equal(plate_model.render(1, view="positive", size=(160, 120)), reference)


def test_a_child_forked_before_any_picture_draws():
    script = (
        "import multiprocessing, sys\n"
        "sys.path.insert(0, %r)\n"
        "import test_scale_out as t\n"
        "with multiprocessing.get_context('fork').Pool(1) as pool:\n"
        "    print(pool.apply_async(t._render_in_worker, ((64, 48),)).get(timeout=60))\n"
        "print(t._render_in_worker((32, 24)))\n" % os.path.dirname(__file__)
    )
    result = subprocess.run([sys.executable, "-c", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    assert result.stdout.split("\n")[:2] == ["(48, 64, 3)", "(24, 32, 3)"]

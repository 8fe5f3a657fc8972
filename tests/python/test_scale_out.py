"""Many files at once: a pool of processes on this machine, and Dask's
distributed scheduler with a local cluster of two worker processes."""

import os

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

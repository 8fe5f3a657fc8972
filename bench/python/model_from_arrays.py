"""The Python module's costs beside the native path, as whole calls.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python/model_from_arrays.py [NODES] [MODES]

Prints, for a plate of NODES nodes (100 000) with MODES modes (10), after
one small model has warmed the process up (the module loaded, EGL started):
  model    kinor.Model(arrays) alone: the arrays checked (the module opens
           them on first use)
  arrays   kinor.Model(arrays).info(): checking the arrays and the module's
           open of them (in memory), the modes read
  native   kinor.open(native files of the same model).info(): the same open
           from the files (written beforehand by the model's path)
  render   one picture per mode in a loop: render(mode) (the animation's
           full-swing picture, as export_modes writes it) and
           render(mode, view="positive")
  export   export_modes(dir, "png"): every mode in one window
Each figure is wall time with the process's processor time (all threads)
beside it: on a loaded machine the latter says more.
Whole-process figures of the same steps: see the commands printed at the end.
"""

import os
import shutil
import sys
import tempfile
import time

import numpy as np

import kinor


def plate(nodes, modes):
    side = int(round(nodes ** 0.5))
    x, y = np.meshgrid(np.linspace(0.0, 1.0, side), np.linspace(0.0, 1.0, side))
    xyz = np.column_stack([x.ravel(), y.ravel(), np.zeros(x.size)])
    index = np.arange(x.size).reshape(side, side)
    pairs = np.vstack(
        [
            np.column_stack([index[:, :-1].ravel(), index[:, 1:].ravel()]),
            np.column_stack([index[:-1].ravel(), index[1:].ravel()]),
        ]
    )
    shapes = [
        kinor.Mode(
            5.0 * k,
            0.01,
            np.column_stack([np.zeros((x.size, 2)), (np.sin(k * np.pi * x) * np.sin(np.pi * y)).ravel()]),
        )
        for k in range(1, modes + 1)
    ]
    return xyz, pairs, shapes


def timed(step):
    start = time.perf_counter()
    value = step()
    return value, time.perf_counter() - start


def timed_both(step):
    start, processor = time.perf_counter(), time.process_time()
    step()
    return time.perf_counter() - start, time.process_time() - processor


def main():
    nodes = int(sys.argv[1]) if len(sys.argv) > 1 else 100_000
    modes = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    xyz, pairs, shapes = plate(nodes, modes)
    warm_xyz, warm_pairs, warm_shapes = plate(100, 1)
    kinor.Model(warm_xyz, lines=warm_pairs, modes=warm_shapes).render(1, view="positive")
    keep = tempfile.mkdtemp()
    try:
        source = kinor.Model(xyz, lines=pairs, modes=shapes)
        written = source.path
        for name in os.listdir(os.path.dirname(written)):
            shutil.copy(os.path.join(os.path.dirname(written), name), keep)
        native_path = os.path.join(keep, os.path.basename(written))
        del source
        arrays = []
        native = []
        built = []
        for _ in range(3):  # alternated, so that neither has the warmer caches
            held = []
            built.append(timed_both(lambda: held.append(kinor.Model(xyz, lines=pairs, modes=shapes))))
            model = held[0]
            opened = timed_both(model.info)
            arrays.append((built[-1][0] + opened[0], built[-1][1] + opened[1]))
            native.append(timed_both(lambda: kinor.open(native_path).info()))
        loops = {"render": [], "positive": [], "export": []}
        for _ in range(3):
            loops["render"].append(timed_both(lambda: [model.render(m) for m in range(1, modes + 1)]))
            loops["positive"].append(
                timed_both(lambda: [model.render(m, view="positive") for m in range(1, modes + 1)])
            )
            loops["export"].append(timed_both(lambda: model.export_modes(os.path.join(keep, "out"), "png")))
        print("nodes %d, modes %d" % (xyz.shape[0], modes))
        print("model     %.3f s   (kinor.Model(arrays) alone; processor %.3f s)" % min(built))
        print("arrays    %.3f s   (kinor.Model(arrays).info(); processor %.3f s)" % min(arrays))
        print("native    %.3f s   (kinor.open(native files).info(); processor %.3f s)" % min(native))
        for name, what in (
            ("render", "render(mode), per mode"),
            ("positive", "render(mode, view='positive'), per mode"),
            ("export", "export_modes png, per mode"),
        ):
            wall, cpu = min(loops[name])
            print("%-9s %.3f s   (%s; processor %.3f s)" % (name, wall / modes, what, cpu / modes))
        print("whole process, kinor-render on the same files:")
        print("  hyperfine 'build/release/bin/kinor-render --model %s --view-mode positive info'" % native_path)
    finally:
        shutil.rmtree(keep, ignore_errors=True)


if __name__ == "__main__":
    main()

"""The Python module's costs beside the native path, as whole calls.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/python/model_from_arrays.py [NODES] [MODES]

Prints, for a plate of NODES nodes (100 000) with MODES modes (10):
  write    kinor.Model(arrays): checking the arrays and writing the files
  open     the module's first open of those files (info())
  native   kinor.open of the same native files (the module's open alone)
  render   one picture (render(mode, view="positive")) per mode, in a loop
  export   export_modes(dir, "png"): every mode in one window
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


def main():
    nodes = int(sys.argv[1]) if len(sys.argv) > 1 else 100_000
    modes = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    xyz, pairs, shapes = plate(nodes, modes)
    model, write = timed(lambda: kinor.Model(xyz, lines=pairs, modes=shapes))
    _, first_open = timed(model.info)
    keep = tempfile.mkdtemp()
    try:
        for name in os.listdir(os.path.dirname(model.path)):
            shutil.copy(os.path.join(os.path.dirname(model.path), name), keep)
        native_path = os.path.join(keep, os.path.basename(model.path))
        native, native_open = timed(lambda: kinor.open(native_path))
        _, render = timed(lambda: [model.render(m, view="positive") for m in range(1, modes + 1)])
        _, export = timed(lambda: model.export_modes(os.path.join(keep, "out"), "png"))
        print("nodes %d, modes %d" % (xyz.shape[0], modes))
        print("write   %.3f s   (arrays checked and written as native files)" % write)
        print("open    %.3f s   (the module's first open of them)" % first_open)
        print("native  %.3f s   (kinor.open of the same native files)" % native_open)
        print("render  %.3f s   (%d pictures, %.3f s each)" % (render, modes, render / modes))
        print("export  %.3f s   (export_modes png, %.3f s per mode)" % (export, export / modes))
        print("whole process, kinor-render on the same files:")
        print("  hyperfine 'build/release/bin/kinor-render --model %s --view-mode positive info'" % native_path)
    finally:
        shutil.rmtree(keep, ignore_errors=True)


if __name__ == "__main__":
    main()

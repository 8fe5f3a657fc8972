"""Shared fixtures of the Python module's tests: where kinor-render is, a
PNG reader of their own (zlib, no kinor code), and a small plate written
both as arrays and, by hand, as kinor's native files."""

import os
import subprocess

import numpy as np
import pytest

import kinor


def kinor_render_path():
    path = os.environ.get("KINOR_RENDER")
    if not path or not os.path.isfile(path):
        pytest.fail("KINOR_RENDER must name the kinor-render of this build (the test command sets it)")
    return path


def read_png(path):
    """A PNG file as an (h, w, 3) uint8 array, decoded by ImageMagick
    (libpng), not by kinor."""
    size = subprocess.run(
        ["identify", "-format", "%w %h %m", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True
    )
    assert size.returncode == 0, size.stderr
    width, height, kind = size.stdout.split()
    assert kind == "PNG", "%s is %s, not PNG" % (path, kind)
    pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], stdout=subprocess.PIPE, check=True)
    return np.frombuffer(pixels.stdout, dtype=np.uint8).reshape(int(height), int(width), 3)


def read_bmp(path):
    """A BMP file as an (h, w, 3) uint8 array, decoded by ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", str(path)], stdout=subprocess.PIPE, check=True, text=True)
    width, height = size.stdout.split()
    pixels = subprocess.run(["convert", str(path), "-depth", "8", "rgb:-"], stdout=subprocess.PIPE, check=True)
    return np.frombuffer(pixels.stdout, dtype=np.uint8).reshape(int(height), int(width), 3)


def run_kinor_render(args, actions):
    result = subprocess.run(
        [kinor_render_path()] + list(args) + list(actions),
        stdout=subprocess.PIPE,
        stderr=subprocess.PIPE,
        text=True,
    )
    assert result.returncode == 0, result.stderr
    return result.stdout


class Plate:
    """A 6 x 4 plate in two parts (left and right halves), its grid lines,
    two coloured quads and three modes; the parts are given interleaved,
    node by node, so the module must regroup them."""

    def __init__(self):
        nx, ny = 6, 4
        xs, ys = np.meshgrid(np.linspace(0.0, 1.0, nx), np.linspace(0.0, 0.5, ny))
        grid = np.column_stack([xs.ravel(), ys.ravel(), np.zeros(xs.size)])
        index = np.arange(xs.size).reshape(ny, nx)
        part_of_grid = np.where(xs.ravel() < 0.5, 1, 2)
        pairs = np.vstack(
            [
                np.column_stack([index[:, :-1].ravel(), index[:, 1:].ravel()]),
                np.column_stack([index[:-1].ravel(), index[1:].ravel()]),
            ]
        )
        quads = [(index[0, 0], index[0, 1], index[1, 1], index[1, 0]), (index[2, 3], index[2, 4], index[3, 4], index[3, 3])]
        colours = [(255, 0, 0), (0, 128, 255)]
        shapes = []
        for k in (1, 2, 3):
            w = np.sin(k * np.pi * xs.ravel()) * np.sin(np.pi * ys.ravel() / 0.5 + 0.3)
            shapes.append(np.column_stack([0.1 * w * (k == 3), np.zeros(xs.size), w]))
        frequencies = [12.5, 31.25, 47.0]
        dampings = [0.01, 0.02, 0.015]

        # The arrays' order: the grid shuffled so that the parts interleave.
        rng = np.random.default_rng(7)
        order = rng.permutation(xs.size)  # array node i is grid node order[i]
        position = np.empty_like(order)
        position[order] = np.arange(order.size)
        self.nodes = grid[order]
        self.parts = part_of_grid[order]
        self.lines = position[pairs]
        self.planes = [(position[list(q)], c) for q, c in zip(quads, colours)]
        self.modes = [kinor.Mode(f, d, s[order]) for f, d, s in zip(frequencies, dampings, shapes)]

        # The native files' order: part 1's grid nodes, then part 2's.
        self.grid = grid
        self.grid_parts = part_of_grid
        self.pairs = pairs
        self.quads = quads
        self.colours = colours
        self.shapes = shapes
        self.frequencies = frequencies
        self.dampings = dampings

    def model(self):
        return kinor.Model(self.nodes, lines=self.lines, planes=self.planes, parts=self.parts, modes=self.modes)

    def write_native(self, folder):
        """The same plate as native files, written by hand: plate.mdp."""
        base = os.path.join(folder, "plate")
        grouped = [i for p in (1, 2) for i in range(len(self.grid)) if self.grid_parts[i] == p]
        number = {g: k + 1 for k, g in enumerate(grouped)}  # grid node -> global number
        first = {1: 0, 2: int(np.sum(self.grid_parts == 1))}
        part_entries = {1: [], 2: [], 3: []}
        for a, b in self.pairs:
            pa, pb = self.grid_parts[a], self.grid_parts[b]
            if pa == pb:
                part_entries[pa] += [-(number[a] - first[pa]), number[b] - first[pa]]
            else:
                part_entries[3] += [-number[a], number[b]]
        with open(base + ".xyz", "w") as f:
            f.write("2\n")
            for p in (1, 2):
                f.write("1 %d %d\n" % (np.sum(self.grid_parts == p), len(part_entries[p])))
            f.write("%d\n" % len(part_entries[3]))
            f.write("0 0 0\n0 0 0\n")
            f.write("1 0 0\n0 1 0\n0 0 1\n1 0 0\n0 1 0\n0 0 1\n")
        for p in (1, 2):
            with open("%s%d.xyz" % (base, p), "w") as f:
                for g in grouped:
                    if self.grid_parts[g] == p:
                        f.write("%.9g %.9g %.9g\n" % tuple(self.grid[g]))
        for p in (1, 2, 3):
            with open("%s%d.lin" % (base, p), "w") as f:
                f.write(" ".join(str(v) for v in part_entries[p]) + "\n")
        with open(base + ".pcl", "w") as f:
            f.write("%d\n%d\n" % (len(self.quads), sum(len(q) for q in self.quads)))
            for q, (r, g, b) in zip(self.quads, self.colours):
                f.write("%d %x %s\n" % (len(q), r | g << 8 | b << 16, " ".join(str(number[v]) for v in q)))
        with open(base + ".mdp", "w") as f:
            f.write("%d %d\n" % (len(self.shapes), len(self.grid)))
            f.write(" ".join(repr(v) for v in self.frequencies) + "\n")
            f.write(" ".join(repr(v) for v in self.dampings) + "\n")
            for s in self.shapes:
                for g in grouped:
                    f.write("%.9g %.9g %.9g\n" % tuple(s[g]))
        return base + ".mdp"


@pytest.fixture(scope="session")
def plate():
    return Plate()


@pytest.fixture(scope="session")
def plate_model(plate):
    return plate.model()


@pytest.fixture(scope="session")
def native_plate(plate, tmp_path_factory):
    return plate.write_native(str(tmp_path_factory.mktemp("native")))

#!/usr/bin/python3
"""The frame of VTK beside kinor's paint, on the same meshes.

view_paint_bench writes its plates (C x C nodes, every row and column a
polyline, one quadrilateral plane per cell) as kinor model files into
/tmp/kinor-view-bench. This script reads those files, draws the same mesh
with VTK at 800 x 600 in the three display styles kinor's bench measures
(0 lines, 4 coloured planes, 7 coloured planes and lines; colours from the
first mode's displacement, as kinor colours its planes), and times a frame:
once with the geometry unchanged and once with every point moved (an
animation frame, which kinor's paint always is). With --pictures DIR the
last moved frame of each case is saved there as vtk-C-S.png, and the
number of colours in it is told (a smoothed line blended by its coverage
shows many; one drawn aliased, or smoothed with every fragment in the
line's colour, shows the line's colour and the background's). Both draw without
multisampling and smooth the lines of style 0 (--multisamples 4 gives VTK's
own default, under which GL ignores the smoothing). With --kinor FILE (the
JSON of `view_paint_bench --benchmark_format=json`) kinor's figures stand
beside VTK's.

VTK here draws through GLX, so run it on a virtual X server; the
rasteriser is the same Mesa llvmpipe kinor's headless surface uses:

    build/bench/bin/view_paint_bench --benchmark_filter=view_paint \\
        --benchmark_format=json > /tmp/kinor_paint.json
    xvfb-run -s '-screen 0 1024x768x24' bench/vtk_compare.py --kinor /tmp/kinor_paint.json
"""

import argparse
import array
import json
import math
import os
import sys
import time

import vtk

FOLDER = "/tmp/kinor-view-bench"
WIDTH, HEIGHT = 800, 600
MULTISAMPLES = 0  # --multisamples sets it
STYLES = {0: "lines", 4: "colour planes", 7: "colour planes + lines"}


def read_numbers(path, kind):
    with open(path, "rb") as f:
        return array.array(kind, map(kind == "f" and float or int, f.read().split()))


def plate_files(side):
    base = os.path.join(FOLDER, "plate%dx%dm2" % (side, side))
    if not os.path.exists(base + ".complete"):
        sys.exit("%s.* is missing: run view_paint_bench first (it writes the plates)" % base)
    return base


class Mesh:
    """The plate as VTK data: points, polylines, quadrilaterals, colours."""

    def __init__(self, base):
        coords = read_numbers(base + "1.xyz", "f")
        self.nodes = len(coords) // 3
        self.rest = coords
        points = vtk.vtkPoints()
        self.coords = array.array("f", coords)
        data = vtk.vtkFloatArray()
        data.SetNumberOfComponents(3)
        data.SetArray(self.coords, len(self.coords), 1)
        points.SetData(data)
        self.points = points

        # Polylines: an entry -n starts one at node n, n continues it.
        entries = read_numbers(base + "1.lin", "q")
        legacy = array.array("q")
        run = []
        self.segments = 0
        for e in entries:
            if e < 0 and run:
                legacy.append(len(run))
                legacy.extend(run)
                self.segments += len(run) - 1
                run = []
            run.append(abs(e) - 1)
        if run:
            legacy.append(len(run))
            legacy.extend(run)
            self.segments += len(run) - 1
        self.line_ids = legacy
        self.lines = self._cells(legacy)

        # Planes: count, total, then per plane its point count, colour, nodes.
        with open(base + ".pcl", "rb") as f:
            words = f.read().split()
        planes = int(words[0])
        legacy = array.array("q")
        at = 2
        for _ in range(planes):
            n = int(words[at])
            legacy.append(n)
            legacy.extend(int(w) - 1 for w in words[at + 2 : at + 2 + n])
            at += 2 + n
        self.plane_ids = legacy
        self.planes = planes
        self.polys = self._cells(legacy)

        # The first mode's z displacement: the deformation and the colours.
        with open(base + ".mdp", "rb") as f:
            words = f.read().split()
        modes = int(words[0])
        first = 2 + 2 * modes
        self.shape = array.array("f", (float(w) for w in words[first + 2 : first + 3 * self.nodes : 3]))
        scalars = vtk.vtkFloatArray()
        scalars.SetArray(self.shape, len(self.shape), 1)
        self.scalars = scalars

    @staticmethod
    def _cells(legacy):
        ids = vtk.vtkIdTypeArray()
        ids.SetArray(legacy, len(legacy), 1)
        cells = vtk.vtkCellArray()
        cells.ImportLegacyFormat(ids)
        return cells

    def deform(self, factor):
        c, r, s = self.coords, self.rest, self.shape
        for i in range(self.nodes):
            c[3 * i + 2] = r[3 * i + 2] + factor * s[i]
        self.points.Modified()


def actors(mesh, style):
    made = []
    if style in (4, 7):
        poly = vtk.vtkPolyData()
        poly.SetPoints(mesh.points)
        poly.SetPolys(mesh.polys)
        poly.GetPointData().SetScalars(mesh.scalars)
        mapper = vtk.vtkPolyDataMapper()
        mapper.SetInputData(poly)
        mapper.SetScalarRange(-1.0, 1.0)
        actor = vtk.vtkActor()
        actor.SetMapper(mapper)
        actor.GetProperty().LightingOff()
        made.append(actor)
    if style in (0, 7):
        poly = vtk.vtkPolyData()
        poly.SetPoints(mesh.points)
        poly.SetLines(mesh.lines)
        mapper = vtk.vtkPolyDataMapper()
        mapper.SetInputData(poly)
        mapper.ScalarVisibilityOff()
        actor = vtk.vtkActor()
        actor.SetMapper(mapper)
        actor.GetProperty().SetColor(1.0, 1.0, 0.0)
        actor.GetProperty().LightingOff()
        made.append(actor)
    return made


_windows = {}


def window_for(smooth):
    """One render window with lines smoothed and one without, kept for the run."""
    if smooth not in _windows:
        renderer = vtk.vtkRenderer()
        renderer.SetBackground(0.0, 0.0, 0.25)
        window = vtk.vtkRenderWindow()
        # kinor's surfaces have no multisampling; VTK's default of 4 samples
        # would also make GL ignore the line smoothing (GL draws smoothed
        # lines only without multisampling) and so draw other pictures.
        window.SetMultiSamples(MULTISAMPLES)
        window.SetOffScreenRendering(1)
        window.SetSize(WIDTH, HEIGHT)
        window.AddRenderer(renderer)
        if smooth:
            window.LineSmoothingOn()
        _windows[smooth] = (window, renderer)
    return _windows[smooth]


def save_picture(window, path):
    """The window's picture as a PNG; the number of distinct colours in it."""
    grab = vtk.vtkWindowToImageFilter()
    grab.SetInput(window)
    grab.ReadFrontBufferOff()
    grab.Update()
    writer = vtk.vtkPNGWriter()
    writer.SetFileName(path)
    writer.SetInputConnection(grab.GetOutputPort())
    writer.Write()
    image = grab.GetOutput()
    scalars = image.GetPointData().GetScalars()
    components = scalars.GetNumberOfComponents()
    colours = set()
    for i in range(scalars.GetNumberOfTuples()):
        colours.add(tuple(int(scalars.GetComponent(i, c)) for c in range(min(components, 3))))
    return len(colours)


def frame_ms(mesh, style, frames, moving, picture=None):
    window, renderer = window_for(style == 0)  # kinor smooths the lines of style 0
    renderer.RemoveAllViewProps()
    for a in actors(mesh, style):
        renderer.AddActor(a)
    camera = vtk.vtkCamera()  # the same view of the plate in every case
    renderer.SetActiveCamera(camera)
    renderer.ResetCamera()
    camera.Elevation(-30)
    camera.OrthogonalizeViewUp()
    camera.Azimuth(20)
    for k in range(3):  # the first frames upload the data and compile shaders
        window.Render()
    finish = getattr(window, "WaitForCompletion", None)
    total = 0.0
    for k in range(frames):
        if moving:
            mesh.deform(5.0 * math.sin(0.3 * k))
        start = time.perf_counter()
        window.Render()
        if finish:
            finish()
        total += time.perf_counter() - start
    colours = save_picture(window, picture) if picture else None
    renderer.RemoveAllViewProps()
    return 1000.0 * total / frames, colours


def kinor_figures(path):
    if not path:
        return {}
    with open(path) as f:
        data = json.load(f)
    # One figure per case: the median when the run was repeated, else the run.
    figures, medians = {}, {}
    for b in data.get("benchmarks", []):
        parts = b["name"].split("/")
        if parts[0] != "view_paint":
            continue
        scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
        key = (int(parts[1]), int(parts[2]))
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[key] = b["real_time"] * scale
        else:
            figures[key] = b["real_time"] * scale
    figures.update(medians)
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sides", default="101,317,1001", help="plate sides (C of C x C nodes)")
    parser.add_argument("--frames", type=int, default=10, help="timed frames per case")
    parser.add_argument("--kinor", help="view_paint_bench JSON to show beside VTK")
    parser.add_argument("--pictures", help="folder for each case's last moved frame (PNG)")
    parser.add_argument("--multisamples", type=int, default=0,
                        help="VTK's multisampling (0, as kinor draws; VTK's own default is 4)")
    args = parser.parse_args()
    global MULTISAMPLES
    MULTISAMPLES = args.multisamples
    kinor = kinor_figures(args.kinor)
    print("VTK %s, %s, %d samples per pixel, load average %.2f %.2f %.2f" % (
        vtk.vtkVersion.GetVTKVersion(), "%dx%d" % (WIDTH, HEIGHT), max(1, MULTISAMPLES),
        *os.getloadavg()))
    print("%-8s %-9s %-22s %12s %12s %12s%s" % (
        "planes", "segments", "style", "VTK ms", "VTK moved ms", "kinor ms",
        " %8s" % "colours" if args.pictures else ""))
    if args.pictures:
        os.makedirs(args.pictures, exist_ok=True)
    for side in (int(s) for s in args.sides.split(",")):
        mesh = Mesh(plate_files(side))
        for style, name in STYLES.items():
            still, _ = frame_ms(mesh, style, args.frames, False)
            picture = (os.path.join(args.pictures, "vtk-%d-%d.png" % (side, style))
                       if args.pictures else None)
            moved, colours = frame_ms(mesh, style, max(3, args.frames // 2), True, picture)
            k = kinor.get((side, style))
            print("%-8d %-9d %-22s %12.2f %12.2f %12s%s" % (
                mesh.planes, mesh.segments, name, still, moved,
                "%.2f" % k if k is not None else "-",
                " %8d" % colours if colours is not None else ""))
            sys.stdout.flush()


if __name__ == "__main__":
    main()

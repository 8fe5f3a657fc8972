"""kinor from Python: mode shapes from numpy arrays (or kinor's files) to
pictures, clips and 3-D files, headless, with no X server.

The pictures come from kinor's own headless host running inside this
process (the same code as kinor-render), so a picture is byte for byte the
one kinor-render makes of the same model with the same options.

    import numpy as np, kinor
    m = kinor.Model(nodes, lines=pairs, modes=[kinor.Mode(12.5, 0.01, shape)])
    picture = m.render(mode=1, view="positive")   # (h, w, 3) uint8
    m.save_png("mode1.png"); m.mp4("mode1.mp4"); m.export_modes("out", "mp4")

A model from arrays is written as kinor's native files (or, when a mode is
complex, as a universal file) into a folder private to this process and
opened from there, as Open Animation File would open them.
"""

from __future__ import annotations

import atexit
import math
import os
import re
import shutil
import tempfile
import warnings
from typing import Any, Dict, List, Optional, Sequence, Tuple

import numpy as np

from . import _kinor

__all__ = [
    "Mode",
    "Model",
    "System",
    "KinorError",
    "KinorWarning",
    "open",
    "render_files",
    "VIEWS",
    "LAYOUTS",
]

VIEWS = ("animation", "structure", "nodes", "trace", "two-direction", "positive", "negative")
LAYOUTS = ("single", "multi", "projections")
_FORMATS = ("png", "gif", "mp4", "glb", "html")
# The picture options of render() that the other calls take by name.
_PICTURE_OPTIONS = ("style", "layout", "size", "angles", "lang", "scale", "phase")
_CLIP_OPTIONS = ("style", "layout", "size", "angles", "lang", "scale")
_MAX_MODES = 200
_MAX_PARTS = 50
_DEFAULT_PLANE_COLOR = (0, 160, 255)
_TWO_PI = 6.283185307179586476925286766559


class KinorError(RuntimeError):
    """An action kinor could not carry out (a file that did not open, an
    export that failed); the message says why."""


class KinorWarning(UserWarning):
    """A message the module showed (a message box in the desktop host)."""


# --- the process's private folder -------------------------------------------

_private = {"pid": None, "path": None}


def _private_folder() -> str:
    """A folder of this process alone (a forked worker makes its own)."""
    if _private["pid"] != os.getpid() or not _private["path"]:
        _private["path"] = tempfile.mkdtemp(prefix="kinor-%d-" % os.getpid())
        _private["pid"] = os.getpid()
    return _private["path"]


def _remove_private_folder() -> None:
    if _private["pid"] == os.getpid() and _private["path"]:
        shutil.rmtree(_private["path"], ignore_errors=True)


atexit.register(_remove_private_folder)

# The model whose window _kinor keeps open for still pictures (None: none).
_kept: Dict[str, Optional[str]] = {"path": None}


def _close_kept_window() -> None:
    _kept["path"] = None
    _kinor.close_window()


# Before the private folder goes, and before the interpreter unloads anything.
atexit.register(_close_kept_window)


def _scratch_file(suffix: str) -> str:
    handle, path = tempfile.mkstemp(suffix=suffix, dir=_private_folder())
    os.close(handle)
    os.unlink(path)
    return path


# --- validation ---------------------------------------------------------------


def _float_array(value: Any, name: str, allow_complex: bool = False) -> np.ndarray:
    try:
        array = np.asarray(value)
    except Exception as e:  # ragged lists and the like
        raise ValueError("%s must be an array of numbers: %s" % (name, e)) from None
    if array.dtype == object or not (
        np.issubdtype(array.dtype, np.number) or array.dtype == np.bool_
    ):
        raise ValueError("%s must be an array of numbers; got %s" % (name, array.dtype))
    if np.iscomplexobj(array):
        if not allow_complex:
            raise ValueError("%s must be real; got complex values" % name)
        return array.astype(np.complex128)
    return array.astype(np.float64)


def _index_array(value: Any, name: str) -> np.ndarray:
    array = np.asarray(value)
    if array.size == 0:
        return array.astype(np.int64).reshape(array.shape)
    if array.dtype == object or not np.issubdtype(array.dtype, np.number):
        raise ValueError("%s must hold whole node numbers; got %s" % (name, array.dtype))
    if not np.issubdtype(array.dtype, np.integer):
        if not np.all(np.isfinite(array)) or np.any(array != np.round(array)):
            raise ValueError("%s must hold whole node numbers" % name)
    return array.astype(np.int64)


class Mode:
    """One mode: frequency in Hz, damping ratio (a fraction, 0.01 is 1 %)
    and shape, an (n, 3) array of displacements x, y, z per node, real or
    complex; an (n, 6) array's last three columns (rotations) are ignored."""

    __slots__ = ("frequency", "damping", "shape")

    def __init__(self, frequency: float, damping: float, shape: Any) -> None:
        try:
            frequency = float(frequency)
            damping = float(damping)
        except (TypeError, ValueError):
            raise ValueError("frequency and damping must be numbers") from None
        if not math.isfinite(frequency) or frequency < 0.0:
            raise ValueError("frequency must be a finite number of Hz, 0 or more; got %r" % frequency)
        if not math.isfinite(damping) or abs(damping) >= 1.0:
            raise ValueError(
                "damping must be a finite ratio between -1 and 1 (0.01 is 1 %%); got %r" % damping
            )
        array = _float_array(shape, "shape", allow_complex=True)
        if array.ndim != 2 or array.shape[1] not in (3, 6) or array.shape[0] == 0:
            raise ValueError(
                "shape must be an (n, 3) or (n, 6) array of finite numbers; got shape %s"
                % (array.shape,)
            )
        array = np.ascontiguousarray(array[:, :3])
        if not np.all(np.isfinite(array)):
            raise ValueError("shape must be an (n, 3) array of finite numbers; it holds NaN or infinity")
        if np.iscomplexobj(array) and not np.any(array.imag):
            array = np.ascontiguousarray(array.real)
        self.frequency = frequency
        self.damping = damping
        self.shape = array

    @property
    def is_complex(self) -> bool:
        """True when the shape has an imaginary part."""
        return np.iscomplexobj(self.shape)

    def __repr__(self) -> str:
        return "kinor.Mode(%g Hz, damping %g, %d nodes%s)" % (
            self.frequency,
            self.damping,
            self.shape.shape[0],
            ", complex" if self.is_complex else "",
        )


_SYSTEMS = {"cartesian": 1, "cylindrical": 2, "spherical": 3}


class System:
    """A part's coordinate system: kind "cartesian", "cylindrical" (its
    nodes as r, theta in degrees, z; displacements in the r, theta, z
    directions) or "spherical" (r, theta from the local z axis and phi
    round it, both in degrees; displacements in those directions); origin
    the local origin and axes a 3x3 array whose rows are the local x, y and
    z axes, all in global Cartesian coordinates."""

    __slots__ = ("kind", "origin", "axes")

    def __init__(self, kind: str = "cartesian", origin: Any = (0.0, 0.0, 0.0), axes: Any = None) -> None:
        if kind not in _SYSTEMS:
            raise ValueError("a system is one of %s; got %r" % (", ".join(_SYSTEMS), kind))
        origin = _float_array(origin, "origin")
        axes = _float_array(np.eye(3) if axes is None else axes, "axes")
        if origin.shape != (3,) or not np.all(np.isfinite(origin)):
            raise ValueError("origin must be three finite numbers; got %r" % (origin.tolist(),))
        if axes.shape != (3, 3) or not np.all(np.isfinite(axes)):
            raise ValueError("axes must be a 3x3 array of finite numbers (rows: local x, y, z)")
        self.kind = kind
        self.origin = origin
        self.axes = axes

    def __repr__(self) -> str:
        return "kinor.System(%r, origin=%r)" % (self.kind, self.origin.tolist())


def _part_systems(systems: Any, part_numbers: np.ndarray) -> List[System]:
    """Each part's System, in increasing part number (Cartesian and global
    where none is given)."""
    chosen = [System() for _ in part_numbers]
    if systems is None:
        return chosen
    if not isinstance(systems, dict):
        raise ValueError("systems must map part numbers to kinor.System; got %s" % type(systems).__name__)
    for number, system in systems.items():
        if not isinstance(system, System):
            raise ValueError("systems[%r] must be a kinor.System; got %s" % (number, type(system).__name__))
        at = np.searchsorted(part_numbers, number)
        if isinstance(number, bool) or at >= part_numbers.size or part_numbers[at] != number:
            raise ValueError("systems: no node is in part %r" % (number,))
        chosen[int(at)] = system
    return chosen


def _color_bgr(color: Any, where: str) -> int:
    """A plane's colour as 0x00BBGGRR from (r, g, b) bytes or '#rrggbb'."""
    if isinstance(color, str):
        match = re.fullmatch(r"#?([0-9a-fA-F]{6})", color.strip())
        if not match:
            raise ValueError("%s: a colour is (r, g, b) or '#rrggbb'; got %r" % (where, color))
        value = int(match.group(1), 16)
        r, g, b = value >> 16, (value >> 8) & 0xFF, value & 0xFF
    else:
        try:
            r, g, b = (int(c) for c in color)
        except (TypeError, ValueError):
            raise ValueError("%s: a colour is (r, g, b) or '#rrggbb'; got %r" % (where, color)) from None
        if not all(0 <= c <= 255 for c in (r, g, b)):
            raise ValueError("%s: colour components run from 0 to 255; got %r" % (where, color))
    return r | (g << 8) | (b << 16)


def _polylines(lines: Any, to_index, n: int) -> List[np.ndarray]:
    """Lines as blocks of polylines of 0-based node indices: each block a
    (k, m) array of k polylines of m nodes (pairs are one (k, 2) block)."""
    if lines is None:
        return []
    if not isinstance(lines, np.ndarray):
        try:
            block = np.asarray(lines)
        except ValueError:  # polylines of different lengths
            block = None
        if block is not None and block.dtype != object and block.ndim == 2:
            lines = block
    if isinstance(lines, np.ndarray) and lines.ndim == 2:
        rows = _index_array(lines, "lines")
        if rows.size == 0:
            return []
        if rows.shape[1] < 2:
            raise ValueError(
                "lines must be pairs or polylines of at least two nodes; got shape %s" % (rows.shape,)
            )
        return [to_index(rows, "lines")]
    out = []
    for k, item in enumerate(lines):
        polyline = _index_array(item, "lines[%d]" % k).ravel()
        if polyline.size < 2:
            raise ValueError("lines[%d] must name at least two nodes; got %d" % (k, polyline.size))
        out.append(to_index(polyline, "lines[%d]" % k)[None, :])
    return out


class Model:
    """A structure and its modes, ready to draw.

    nodes   (n, 3) array of finite x, y, z (global Cartesian coordinates).
    lines   pairs of nodes as a (k, 2) array, or a list of polylines (each a
            sequence of nodes, drawn node to node).
    planes  a list of coloured planes: each a sequence of three or more
            corner nodes, or a pair (corners, colour) with the colour as
            (r, g, b) bytes or '#rrggbb'.
    labels  (n,) distinct positive whole numbers: when given, lines and planes
            name nodes by label; otherwise by 0-based index into nodes.
    parts   (n,) part number of each node (at most 50 parts); nodes are
            grouped by part in increasing part number (a stable order).
    modes   a list of kinor.Mode, each with an (n, 3) shape (at most 200).
    systems {part number: kinor.System}: parts in a cylindrical or
            spherical (or moved and turned Cartesian) system; their rows of
            nodes and of the shapes are in that system, as kinor's native
            files hold them. Needs real modes.

    Errors in the arrays raise ValueError naming the argument.
    """

    def __init__(
        self,
        nodes: Any,
        lines: Any = None,
        planes: Any = None,
        labels: Any = None,
        parts: Any = None,
        modes: Optional[Sequence[Mode]] = None,
        systems: Optional[Dict[int, "System"]] = None,
    ) -> None:
        coordinates = _float_array(nodes, "nodes")
        if coordinates.ndim != 2 or coordinates.shape[1] != 3:
            raise ValueError(
                "nodes must be an (n, 3) array of finite floats; got shape %s" % (coordinates.shape,)
            )
        n = coordinates.shape[0]
        if n == 0:
            raise ValueError("nodes must be an (n, 3) array of finite floats; got no nodes")
        if not np.all(np.isfinite(coordinates)):
            raise ValueError("nodes must be an (n, 3) array of finite floats; it holds NaN or infinity")

        to_index = self._index_rule(labels, n)
        polylines = _polylines(lines, to_index, n)
        plane_list = []
        for k, item in enumerate(list(planes) if planes is not None else []):
            where = "planes[%d]" % k
            if (
                isinstance(item, tuple)
                and len(item) == 2
                and not np.isscalar(item[0])
                and (isinstance(item[1], str) or not np.isscalar(item[1]))
            ):
                corners, color = item
            else:
                corners, color = item, _DEFAULT_PLANE_COLOR
            corners = _index_array(corners, where).ravel()
            if corners.size < 3:
                raise ValueError("%s must have at least three corners; got %d" % (where, corners.size))
            plane_list.append((to_index(corners, where), _color_bgr(color, where)))

        part_of = np.ones(n, dtype=np.int64)
        if parts is not None:
            part_of = _index_array(parts, "parts").ravel()
            if part_of.shape != (n,):
                raise ValueError("parts must give one part number per node (%d); got %d" % (n, part_of.size))
        part_numbers = np.unique(part_of)
        if part_numbers.size > _MAX_PARTS:
            raise ValueError("parts: at most %d parts; got %d" % (_MAX_PARTS, part_numbers.size))

        part_systems = _part_systems(systems, part_numbers)
        mode_list = list(modes) if modes is not None else []
        if len(mode_list) > _MAX_MODES:
            raise ValueError("modes: at most %d modes; got %d" % (_MAX_MODES, len(mode_list)))
        for k, mode in enumerate(mode_list):
            if not isinstance(mode, Mode):
                raise ValueError("modes[%d] must be a kinor.Mode; got %s" % (k, type(mode).__name__))
            if mode.shape.shape[0] != n:
                raise ValueError(
                    "modes[%d].shape must have one row per node (%d); got %d"
                    % (k, n, mode.shape.shape[0])
                )

        self._folder = tempfile.mkdtemp(prefix="model-", dir=_private_folder())
        self._owns_folder = True
        self._messages: List[str] = []
        self._arrays = None
        self._path: Optional[str] = None
        try:
            # Native mode files are real and hold at least one mode: a model
            # with complex modes or none is written as a universal file.
            if not mode_list or any(mode.is_complex for mode in mode_list):
                if systems:
                    raise ValueError("systems need real modes (a model with complex modes or none is one Cartesian part)")
                if part_numbers.size > 1:
                    warnings.warn(
                        "a model with complex modes or none is one part: the parts are drawn as one",
                        KinorWarning,
                        stacklevel=2,
                    )
                self._path = _write_universal(
                    self._folder, coordinates, polylines, plane_list, labels, mode_list
                )
            else:
                # Handed to the module in memory; written as native files
                # only when asked for (path, kinor_render_args).
                self._layout = _NativeLayout(
                    coordinates, polylines, plane_list, part_of, part_numbers, mode_list, part_systems
                )
                self._arrays = _module_arrays(os.path.join(self._folder, "model"), self._layout)
        except BaseException:
            shutil.rmtree(self._folder, ignore_errors=True)
            raise
        self._key = self._path or "arrays:%d" % id(self._arrays)
        # Opened on first use: the arrays were checked, so the model opens.
        self._info_cache: Optional[Dict[str, Any]] = None

    @staticmethod
    def _index_rule(labels: Any, n: int):
        if labels is None:

            def by_index(values: np.ndarray, where: str) -> np.ndarray:
                bad = (values < 0) | (values >= n)
                if np.any(bad):
                    raise ValueError(
                        "%s: node index %d is out of range (0 to %d)" % (where, values[bad][0], n - 1)
                    )
                return values

            return by_index
        label_array = _index_array(labels, "labels").ravel()
        if label_array.shape != (n,):
            raise ValueError("labels must give one label per node (%d); got %d" % (n, label_array.size))
        if np.any(label_array <= 0):
            raise ValueError("labels must be positive whole numbers")
        order = np.argsort(label_array, kind="stable")
        sorted_labels = label_array[order]
        if np.any(sorted_labels[1:] == sorted_labels[:-1]):
            raise ValueError("labels must be distinct; %d is given twice"
                             % sorted_labels[1:][sorted_labels[1:] == sorted_labels[:-1]][0])

        def by_label(values: np.ndarray, where: str) -> np.ndarray:
            at = np.searchsorted(sorted_labels, values)
            at_clipped = np.minimum(at, n - 1)
            missing = sorted_labels[at_clipped] != values
            if np.any(missing):
                raise ValueError("%s: no node has the label %d" % (where, values[missing][0]))
            return order[at_clipped]

        return by_label

    @classmethod
    def _of_file(cls, path: str) -> "Model":
        model = cls.__new__(cls)
        model._folder = None
        model._owns_folder = False
        model._messages = []
        model._path = os.path.abspath(path)
        model._arrays = None
        model._key = model._path
        model._info_cache = None
        model._check_opens()
        return model

    def __del__(self) -> None:
        try:
            if _kept["path"] is not None and _kept["path"] == getattr(self, "_key", None):
                _kept["path"] = None
                _kinor.close_window()
        except Exception:  # the interpreter is ending
            pass
        if getattr(self, "_owns_folder", False) and self._folder:
            shutil.rmtree(self._folder, ignore_errors=True)

    def __repr__(self) -> str:
        return "kinor.Model(%r)" % (self._path or "from arrays")

    # --- running the window ---------------------------------------------------

    @property
    def path(self) -> str:
        """The model's file: the file opened, or for a model from arrays its
        native files written into a private folder on first use (the module
        itself takes the arrays in memory)."""
        if self._path is None:
            self._path = _write_native(os.path.join(self._folder, "model"), self._layout)
        return self._path

    @property
    def messages(self) -> List[str]:
        """The module's messages of the last call ("caption: text")."""
        return list(self._messages)

    def _run(
        self,
        actions: Sequence[str],
        args: Sequence[str] = (),
        want_info: bool = False,
        keep: bool = False,
    ) -> Dict[str, Any]:
        _kept["path"] = self._key if keep else None
        result = self._run_window(list(args), list(actions), want_info, keep)
        self._messages = list(result["messages"])
        for message in result["messages"]:
            warnings.warn(message, KinorWarning, stacklevel=3)
        if result["error"] is not None:
            raise KinorError(result["error"])
        return result

    def _run_window(self, args: List[str], actions: List[str], want_info: bool, keep: bool) -> Dict[str, Any]:
        if self._arrays is not None:
            result = _kinor.run_window(args, actions, want_info, keep, self._arrays)
        else:
            result = _kinor.run_window(args + ["--model", self._path], actions, want_info, keep)
        if _kinor.forked_after_drawing():
            # Not the model's fault: a process forked from one that drew.
            raise KinorError(result["error"])
        return result

    def _check_opens(self) -> None:
        # A still view of a mode: the modes are read, as the info needs.
        _kept["path"] = None
        result = self._run_window(["--view-mode", "positive"], [], True, False)
        self._messages = list(result["messages"])
        if result["error"] is not None:
            detail = "; ".join(result["messages"])
            raise ValueError(
                "kinor cannot open %s: %s%s" % (self._path or "the arrays", result["error"], (": " + detail) if detail else "")
            )
        for message in result["messages"]:
            warnings.warn(message, KinorWarning, stacklevel=3)
        self._info_cache = _parse_info(result["info"])

    @property
    def _info(self) -> Dict[str, Any]:
        if self._info_cache is None:
            self._check_opens()
        return self._info_cache

    def info(self) -> Dict[str, Any]:
        """The model as kinor reads it: parts, nodes, lines, planes and per
        mode its frequency in Hz, damping ratio, MPC, MPD in degrees and
        whether it is complex."""
        return {k: (list(v) if isinstance(v, list) else v) for k, v in self._info.items()}

    # --- pictures and clips ---------------------------------------------------

    def render(
        self,
        mode: int = 1,
        view: str = "animation",
        style: Optional[int] = None,
        layout: str = "single",
        size: Tuple[int, int] = (800, 600),
        angles: Optional[Tuple[float, float, float]] = None,
        phase: Optional[float] = None,
        lang: str = "en",
        scale: int = 1,
    ) -> np.ndarray:
        """The picture of one mode as an (h, w, 3) uint8 RGB array, top row
        first: kinor's own capture of that paint (its width cut to a
        multiple of 8 pixels, as the module's captures are).

        view   one of kinor.VIEWS; a still view is saved as Save Bitmap saves
               it; "animation" gives the current mode at full swing with its
               labels (Export Picture as PNG).
        phase  a swing angle in degrees: the animation's picture nearest to
               it over one swing (0 full swing, 90 a quarter period later;
               a complex mode travels, a real one is at rest at 90).
        style  display style 0 to 9 (None: the module's default).
        """
        args = self._window_args(mode, view, style, layout, size, angles, lang, scale, phase)
        # One window for the model's pictures with the same options: the
        # next picture chooses its mode in it (and starts the swing again).
        if phase is not None:
            return self._run(["capture-at %r" % float(phase)], args, keep=True)["picture"]
        if view != "animation":
            # The shown picture, read from the window as Save Bitmap keeps it.
            return self._run(["capture"], args, keep=True)["picture"]
        out = _scratch_file(".png")
        try:
            self._run(["save-png " + out], args, keep=True)
            return _kinor.read_png(out)
        finally:
            if os.path.exists(out):
                os.unlink(out)

    def save_png(self, path: str, mode: int = 1, **options: Any) -> str:
        """Writes the picture of render(mode, ...) as a PNG file (the same
        options as render); returns the path."""
        picture_options = dict(options)
        view = picture_options.pop("view", "animation")
        args = self._options_args(mode, view, picture_options)
        path = _checked_target(path)
        if picture_options.get("phase") is not None:
            self._run(["frame-at %r %s" % (float(picture_options["phase"]), path)], args)
        elif view == "animation":
            self._run(["save-png " + path], args)
        else:
            self._run(["save " + path], args)
        return path

    def gif(self, path: str, mode: int = 1, swings: int = 1, **options: Any) -> str:
        """Writes SWINGS full swings of the mode as a looping GIF."""
        return self._clip("gif", path, mode, swings, options)

    def mp4(self, path: str, mode: int = 1, swings: int = 1, **options: Any) -> str:
        """Writes SWINGS full swings of the mode as an H.264 MP4."""
        return self._clip("mp4", path, mode, swings, options)

    def _clip(self, kind: str, path: str, mode: int, swings: int, options: Dict[str, Any]) -> str:
        swings = _whole(swings, "swings", 1, 100)
        args = self._options_args(mode, "animation", options, _CLIP_OPTIONS)
        path = _checked_target(path)
        self._run(["%s --swings %d %s" % (kind, swings, path)], args)
        return path

    def export_modes(self, folder: str, fmt: str = "png", swings: int = 1, **options: Any) -> List[str]:
        """Writes every mode into FOLDER (made when missing) as
        modeNN_F.FFFHz.png (.gif, .mp4), or all modes in one modes.glb or
        modes.html, with modes.csv and modes.json; returns the files written
        for the modes."""
        if fmt not in _FORMATS:
            raise ValueError("fmt must be one of %s; got %r" % (", ".join(_FORMATS), fmt))
        swings = _whole(swings, "swings", 1, 100)
        args = self._options_args(1, "animation", options, _CLIP_OPTIONS)
        folder = os.path.abspath(folder)
        self._run(["export-modes --swings %d %s %s" % (swings, folder, fmt)], args)
        import json

        with _open_text(os.path.join(folder, "modes.json")) as table:
            listed = json.load(table)["modes"]
        return sorted({os.path.join(folder, row["file"]) for row in listed})

    def glb(self, path: str, **options: Any) -> str:
        """Writes every mode as one glTF 2.0 binary (GLB) animation."""
        return self._share("glb", path, options)

    def html(self, path: str, **options: Any) -> str:
        """Writes every mode as one self-contained HTML page with a 3-D player."""
        return self._share("html", path, options)

    def _share(self, kind: str, path: str, options: Dict[str, Any]) -> str:
        args = self._options_args(1, "animation", options, ("style", "lang"))
        path = _checked_target(path)
        self._run(["%s %s" % (kind, path)], args)
        return path

    def _options_args(
        self, mode: int, view: str, options: Dict[str, Any], allowed: Sequence[str] = _PICTURE_OPTIONS
    ) -> List[str]:
        """_window_args with the picture options a call was given by name
        (render's defaults for the others); a name the call does not take
        raises TypeError, as a misspelt keyword does."""
        unknown = sorted(set(options) - set(allowed))
        if unknown:
            raise TypeError(
                "unexpected option %s; this call takes %s" % (", ".join(map(repr, unknown)), ", ".join(allowed))
            )
        return self._window_args(
            mode,
            view,
            options.get("style"),
            options.get("layout", "single"),
            options.get("size", (800, 600)),
            options.get("angles"),
            options.get("lang", "en"),
            options.get("scale", 1),
            options.get("phase"),
        )

    def _window_args(self, mode, view, style, layout, size, angles, lang, scale, phase) -> List[str]:
        mode = _whole(mode, "mode", 1, _MAX_MODES)
        modes = len(self._info.get("modes", []))
        if modes == 0 and view not in ("structure", "nodes"):
            raise ValueError("the model has no modes to draw")
        if mode > max(modes, 1):
            raise ValueError("mode %d: the model has modes 1 to %d" % (mode, modes))
        if phase is not None:
            view = "animation"
            try:
                if not math.isfinite(float(phase)):
                    raise ValueError
            except (TypeError, ValueError):
                raise ValueError("phase must be a finite angle in degrees; got %r" % (phase,)) from None
        if view not in VIEWS:
            raise ValueError("view must be one of %s; got %r" % (", ".join(VIEWS), view))
        if layout not in LAYOUTS:
            raise ValueError("layout must be one of %s; got %r" % (", ".join(LAYOUTS), layout))
        try:
            width, height = (int(v) for v in size)
        except (TypeError, ValueError):
            raise ValueError("size must be (width, height) in pixels; got %r" % (size,)) from None
        if not (8 <= width <= 16384 and 1 <= height <= 16384):
            raise ValueError("size must be 8 to 16384 pixels across and 1 to 16384 down; got %r" % (size,))
        if lang not in ("en", "zh"):
            raise ValueError("lang must be 'en' or 'zh'; got %r" % (lang,))
        args = ["--lang", lang, "--size", "%dx%d" % (width, height), "--scale", str(_whole(scale, "scale", 1, 4))]
        if angles is not None:
            try:
                x, y, z = (float(a) for a in angles)
            except (TypeError, ValueError):
                raise ValueError("angles must be (x, y, z) in degrees; got %r" % (angles,)) from None
            if not all(math.isfinite(a) for a in (x, y, z)):
                raise ValueError("angles must be finite; got %r" % (angles,))
            args += ["--angles", "%s,%s,%s" % (_number(x), _number(y), _number(z))]
        args += ["--layout", layout, "--view-mode", view]
        if style is not None:
            args += ["--style", str(_whole(style, "style", 0, 9))]
        # The structure views show no mode.
        if view not in ("structure", "nodes"):
            args += ["--mode", str(mode)]
        return args

    def kinor_render_args(self, mode: int = 1, view: str = "animation", **options: Any) -> List[str]:
        """The kinor-render arguments that show the same picture as
        render(mode, view, ...): the same window, before its action."""
        return self._options_args(mode, view, options        ) + ["--model", self.path]


def _number(value: float) -> str:
    return str(int(value)) if float(value).is_integer() else repr(float(value))


def _whole(value: Any, name: str, low: int, high: int) -> int:
    if isinstance(value, bool) or not isinstance(value, (int, np.integer)):
        raise ValueError("%s must be a whole number from %d to %d; got %r" % (name, low, high, value))
    if not low <= int(value) <= high:
        raise ValueError("%s must be from %d to %d; got %d" % (name, low, high, value))
    return int(value)


def _checked_target(path: str) -> str:
    path = os.fspath(path)
    if not path or path.endswith(os.sep):
        raise ValueError("a file name is needed; got %r" % path)
    return os.path.abspath(path)


def _open_text(path: str):
    import builtins

    return builtins.open(path, encoding="utf-8")


_INFO_MODE = re.compile(
    r"mode (\d+): (\S+) Hz, (\S+) %, MPC (\S+), MPD (\S+) deg(, complex)?"
)


def _parse_info(text: str) -> Dict[str, Any]:
    info: Dict[str, Any] = {"modes": []}
    for line in text.splitlines():
        match = _INFO_MODE.match(line)
        if match:
            info["modes"].append(
                {
                    "number": int(match.group(1)),
                    "frequency_hz": float(match.group(2)),
                    "damping": float(match.group(3)) / 100.0,
                    "mpc": float(match.group(4)),
                    "mpd_degrees": float(match.group(5)),
                    "complex": bool(match.group(6)),
                }
            )
            continue
        key, sep, value = line.partition(": ")
        if not sep or key.startswith("mode "):
            continue
        key = key.strip().replace(" ", "_")
        value = value.strip()
        if key == "modes":
            continue
        info[key] = int(value) if re.fullmatch(r"-?\d+", value) else value
    return info


# --- writing a model from arrays ------------------------------------------------


def _write_ints(path: str, header: str, values: np.ndarray, per_line: int = 16) -> None:
    values = np.asarray(values, dtype=np.int64).ravel()
    with builtins_open(path, "w") as out:
        out.write(header)
        for start in range(0, values.size, 1 << 16):
            chunk = values[start : start + (1 << 16)]
            out.write("\n".join(map(str, chunk.tolist())))
            out.write("\n")


def builtins_open(path: str, mode: str):
    import builtins

    return builtins.open(path, mode, encoding="ascii")


def _line_entries(block: np.ndarray, offset: int) -> np.ndarray:
    """The line file entries of a block of polylines: -n starts one, n goes on."""
    entries = block + (1 - offset)
    entries[:, 0] = -entries[:, 0]
    return entries.ravel()


class _NativeLayout:
    """A model from arrays in the native files' order: nodes grouped by
    part, each part's line entries with part-local numbers, the lines
    between parts, planes and shapes with the new node numbers."""

    def __init__(self, coordinates, polylines, planes, part_of, part_numbers, modes, systems) -> None:
        self.systems = systems
        order = np.argsort(part_of, kind="stable")
        identity = np.array_equal(order, np.arange(order.size))
        new_index = np.empty_like(order)
        new_index[order] = np.arange(order.size)
        part_index = np.searchsorted(part_numbers, part_of[order])  # 0-based part per new node
        counts = np.bincount(part_index, minlength=part_numbers.size)
        offsets = np.concatenate(([0], np.cumsum(counts)[:-1]))
        parts = part_numbers.size

        part_lines: List[List[np.ndarray]] = [[] for _ in range(parts + 1)]
        for block in polylines:
            nodes = block if identity else new_index[block]
            if parts == 1:
                part_lines[0].append(_line_entries(nodes, 0))
                continue
            owners = part_index[nodes]
            inside = np.all(owners == owners[:, :1], axis=1)
            for p in range(parts):
                mine = inside & (owners[:, 0] == p)
                if np.any(mine):
                    part_lines[p].append(_line_entries(nodes[mine], int(offsets[p])))
            if not np.all(inside):
                part_lines[parts].append(_line_entries(nodes[~inside], 0))
        self.parts = parts
        self.counts = counts
        self.offsets = offsets
        self.lines = [
            np.concatenate(lines) if lines else np.zeros(0, dtype=np.int64) for lines in part_lines
        ]
        if parts < 2:
            self.lines[parts] = np.zeros(0, dtype=np.int64)
        self.coordinates = coordinates if identity else coordinates[order]
        self.planes = [(color, (corners if identity else new_index[corners]) + 1) for corners, color in planes]
        self.frequency = np.array([m.frequency for m in modes], dtype=np.float64)
        self.damping = np.array([m.damping for m in modes], dtype=np.float64)
        self.shapes = [(m.shape if identity else m.shape[order]) for m in modes]


def _module_arrays(name: str, layout: _NativeLayout):
    """The layout as the module takes it in memory: the numbers as the
    native files' readers would read them back (single precision)."""
    parts = layout.parts
    frames = np.zeros((parts, 12), dtype=np.float32)
    for p, system in enumerate(layout.systems):
        frames[p, :3] = system.origin
        frames[p, 3:] = system.axes.T.ravel()  # row r, column c of the rotation
    shapes = np.stack(layout.shapes).astype(np.float32) if layout.shapes else np.zeros((0, 0, 3), np.float32)
    return _kinor.Arrays(
        name,
        np.array([_SYSTEMS[system.kind] for system in layout.systems], dtype=np.int64),
        layout.counts.astype(np.int64),
        frames,
        layout.lines[:parts],
        np.ascontiguousarray(layout.coordinates, dtype=np.float32),
        layout.lines[parts],
        [(color, corners.astype(np.int64)) for color, corners in layout.planes],
        layout.frequency,
        layout.damping,
        shapes,
    )


def _write_native(base: str, layout: _NativeLayout) -> str:
    parts = layout.parts
    entry_counts = [int(lines.size) for lines in layout.lines]
    structure = ["%d" % parts]
    structure += [
        "%d %d %d" % (_SYSTEMS[system.kind], layout.counts[p], entry_counts[p])
        for p, system in enumerate(layout.systems)
    ]
    structure.append("%d" % entry_counts[parts])
    # The numbers as the module takes them (single precision), shortest text.
    single = lambda values: " ".join(repr(float(v)) for v in np.asarray(values, dtype=np.float32))
    structure += [single(system.origin) for system in layout.systems]
    # The axes column by column of the rotation: each local axis in turn.
    structure += [single(system.axes.ravel()) for system in layout.systems]
    with builtins_open(base + ".xyz", "w") as out:
        out.write("\n".join(structure) + "\n")
    for p in range(parts):
        start, count = layout.offsets[p], layout.counts[p]
        _kinor.write_rows("%s%d.xyz" % (base, p + 1), "", layout.coordinates[start : start + count])
    for p in range(parts):
        _write_ints("%s%d.lin" % (base, p + 1), "", layout.lines[p])
    if parts >= 2 and layout.lines[parts].size:
        _write_ints("%s%d.lin" % (base, parts + 1), "", layout.lines[parts])
    if layout.planes:
        total = sum(corners.size for _, corners in layout.planes)
        with builtins_open(base + ".pcl", "w") as out:
            out.write("%d\n%d" % (len(layout.planes), total))
            for color, corners in layout.planes:
                out.write("\n%d %x %s" % (corners.size, color, " ".join(map(str, corners.tolist()))))
            out.write("\n")
    n = layout.coordinates.shape[0]
    header = "%d %d\n%s\n%s\n" % (
        len(layout.shapes),
        n,
        " ".join(repr(float(f)) for f in layout.frequency),
        " ".join(repr(float(d)) for d in layout.damping),
    )
    shapes = np.concatenate(layout.shapes) if layout.shapes else np.zeros((0, 3))
    _kinor.write_rows(base + ".mdp", header, shapes)
    return base + ".mdp"


# The sixteen colour numbers of universal files, as 0x00BBGGRR.
_UFF_PALETTE = [
    (0, 0, 0), (0, 0, 255), (84, 84, 255), (0, 170, 255),
    (0, 255, 255), (84, 84, 0), (0, 128, 0), (0, 255, 0),
    (255, 255, 0), (255, 170, 0), (255, 128, 0), (255, 0, 0),
    (255, 0, 255), (255, 128, 255), (255, 170, 170), (255, 255, 255),
]


def _uff_color_number(bgr: int) -> int:
    r, g, b = bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF
    distances = [(r - pr) ** 2 + (g - pg) ** 2 + (b - pb) ** 2 for pr, pg, pb in _UFF_PALETTE]
    return int(np.argmin(distances))


def _write_universal(folder, coordinates, polylines, planes, labels, modes) -> str:
    """A universal file of the model: nodes (2411), trace lines (82),
    planes as shells (2412) and the modes (55, complex ones as complex
    eigenvalue analyses)."""
    path = os.path.join(folder, "model.unv")
    n = coordinates.shape[0]
    node_labels = (
        np.arange(1, n + 1, dtype=np.int64) if labels is None else _index_array(labels, "labels").ravel()
    )
    with builtins_open(path, "w") as out:
        out.write("    -1\n  2411\n")
        rows = np.column_stack([node_labels, np.zeros(n), np.zeros(n), np.ones(n), coordinates])
        np.savetxt(out, rows, fmt="%10d%10d%10d%10d\n%25.16E%25.16E%25.16E")
        out.write("    -1\n")
        # Trace lines of at most 250 entries, a 0 lifting the pen between
        # polylines; a longer polyline goes on in the next from its last node.
        pieces: List[np.ndarray] = []
        for block in polylines:
            for row in node_labels[block]:
                for start in range(0, max(row.size - 1, 1), 249):
                    pieces.append(row[start : start + 250])
        trace: List[int] = []
        number = 0

        def flush() -> None:
            nonlocal number
            if not trace:
                return
            number += 1
            out.write("    -1\n    82\n%10d%10d%10d\nlines\n" % (number, len(trace), 7))
            for start in range(0, len(trace), 8):
                out.write("".join("%10d" % v for v in trace[start : start + 8]) + "\n")
            out.write("    -1\n")
            trace.clear()

        for piece in pieces:
            if len(trace) + piece.size + 1 > 250:
                flush()
            if trace:
                trace.append(0)
            trace.extend(int(v) for v in piece)
        flush()
        if planes:
            out.write("    -1\n  2412\n")
            label = 0
            for corners, color in planes:
                number = _uff_color_number(color)
                pieces = [corners] if corners.size <= 4 else [
                    corners[[0, k, k + 1]] for k in range(1, corners.size - 1)
                ]
                for piece in pieces:
                    label += 1
                    out.write("%10d%10d%10d%10d%10d%10d\n" % (label, 91 if piece.size == 3 else 94, 1, 1, number, piece.size))
                    out.write("".join("%10d" % v for v in node_labels[piece]) + "\n")
            out.write("    -1\n")
        for q, mode in enumerate(modes, start=1):
            out.write("    -1\n    55\nMode %d\nNONE\nNONE\nNONE\nNONE\n" % q)
            if mode.is_complex:
                omega = _TWO_PI * mode.frequency
                out.write("%10d%10d%10d%10d%10d%10d\n" % (1, 3, 2, 8, 5, 3))
                out.write("%10d%10d%10d%10d\n" % (2, 6, 1, q))
                eigen = [-mode.damping * omega, omega * math.sqrt(max(0.0, 1.0 - mode.damping ** 2)), 0, 0, 0, 0]
                out.write("".join("%13.6E" % v for v in eigen) + "\n")
                shape = mode.shape
                values = np.column_stack(
                    [shape[:, 0].real, shape[:, 0].imag, shape[:, 1].real, shape[:, 1].imag,
                     shape[:, 2].real, shape[:, 2].imag]
                )
                rows = np.column_stack([node_labels, values])
                np.savetxt(out, rows, fmt="%10d\n" + "%25.16E" * 6)
            else:
                out.write("%10d%10d%10d%10d%10d%10d\n" % (1, 2, 2, 8, 2, 3))
                out.write("%10d%10d%10d%10d\n" % (2, 4, 1, q))
                out.write("".join("%25.16E" % v for v in (mode.frequency, 0.0, mode.damping, 0.0)) + "\n")
                rows = np.column_stack([node_labels, mode.shape])
                np.savetxt(out, rows, fmt="%10d\n" + "%25.16E" * 3)
            out.write("    -1\n")
    return path


# --- files ----------------------------------------------------------------------


def open(path: str) -> Model:  # noqa: A001 - kinor.open, as the module's Open
    """Opens a model file kinor reads: native (.mdp with its .xyz, part,
    line and plane files beside it) or universal (.uff, .unv). A file kinor
    cannot open raises ValueError with the module's message."""
    path = os.fspath(path)
    if not os.path.isfile(path):
        raise ValueError("%s: there is no such file" % path)
    return Model._of_file(path)


def _render_one(job: Tuple[str, str, str, Dict[str, Any]]) -> Tuple[str, List[str], Optional[str]]:
    path, out_dir, fmt, options = job
    options = dict(options)
    every_mode_folder = options.pop("every_mode_folder", False)
    try:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            model = open(path)
            stem = os.path.splitext(os.path.basename(path))[0]
            target = os.path.join(out_dir, stem)
            if fmt in ("glb", "html") and not every_mode_folder:
                written = [getattr(model, fmt)(target + "." + fmt)]
            else:
                written = model.export_modes(target, fmt, **options)
            return path, written, None
    except Exception as e:  # one bad file does not stop the others
        return path, [], "%s: %s" % (type(e).__name__, e)


def render_files(
    paths: Sequence[str],
    out_dir: str,
    fmt: str = "png",
    processes: Optional[int] = None,
    **options: Any,
) -> Dict[str, Any]:
    """Renders many model files with a pool of processes on this machine:
    each file's every mode into OUT_DIR/<file stem>/ (as export_modes), or
    for fmt "glb" / "html" one OUT_DIR/<file stem>.glb (.html). Each worker
    is a process of its own with its own window and private folder.

    Returns {path: [files written]} for the files that rendered, and under
    the key "failed" {path: reason} for those that did not."""
    if fmt not in _FORMATS:
        raise ValueError("fmt must be one of %s; got %r" % (", ".join(_FORMATS), fmt))
    out_dir = os.path.abspath(out_dir)
    os.makedirs(out_dir, exist_ok=True)
    jobs = [(os.path.abspath(os.fspath(p)), out_dir, fmt, dict(options)) for p in paths]
    import multiprocessing

    workers = processes or min(len(jobs), os.cpu_count() or 1) or 1
    # Fresh interpreters: a forked child would inherit this process's window lock.
    context = multiprocessing.get_context("spawn")
    if workers == 1 or len(jobs) <= 1:
        results = [_render_one(job) for job in jobs]
    else:
        with context.Pool(workers) as pool:
            results = pool.map(_render_one, jobs, chunksize=1)
    done: Dict[str, Any] = {}
    failed: Dict[str, str] = {}
    for path, written, error in results:
        if error is None:
            done[path] = written
        else:
            failed[path] = error
    done["failed"] = failed
    return done

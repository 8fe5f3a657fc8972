from typing import Any, Dict, List, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

VIEWS: Tuple[str, ...]
LAYOUTS: Tuple[str, ...]

class KinorError(RuntimeError): ...
class KinorWarning(UserWarning): ...

Color = Union[Tuple[int, int, int], str]
Plane = Union[Sequence[int], npt.ArrayLike, Tuple[Sequence[int], Color]]

class Mode:
    frequency: float
    damping: float
    shape: np.ndarray
    def __init__(self, frequency: float, damping: float, shape: npt.ArrayLike) -> None: ...
    @property
    def is_complex(self) -> bool: ...

class System:
    kind: str
    origin: np.ndarray
    axes: np.ndarray
    def __init__(
        self, kind: str = ..., origin: npt.ArrayLike = ..., axes: Optional[npt.ArrayLike] = ...
    ) -> None: ...

class Model:
    def __init__(
        self,
        nodes: npt.ArrayLike,
        lines: Optional[Union[npt.ArrayLike, Sequence[Sequence[int]]]] = ...,
        planes: Optional[Sequence[Plane]] = ...,
        labels: Optional[npt.ArrayLike] = ...,
        parts: Optional[npt.ArrayLike] = ...,
        modes: Optional[Sequence[Mode]] = ...,
        systems: Optional[Dict[int, System]] = ...,
    ) -> None: ...
    @property
    def path(self) -> str: ...
    @property
    def messages(self) -> List[str]: ...
    def info(self) -> Dict[str, Any]: ...
    def render(
        self,
        mode: int = ...,
        view: str = ...,
        style: Optional[int] = ...,
        layout: str = ...,
        size: Tuple[int, int] = ...,
        angles: Optional[Tuple[float, float, float]] = ...,
        phase: Optional[float] = ...,
        lang: str = ...,
        scale: int = ...,
    ) -> npt.NDArray[np.uint8]: ...
    def save_png(self, path: str, mode: int = ..., **options: Any) -> str: ...
    def gif(self, path: str, mode: int = ..., swings: int = ..., **options: Any) -> str: ...
    def mp4(self, path: str, mode: int = ..., swings: int = ..., **options: Any) -> str: ...
    def export_modes(self, folder: str, fmt: str = ..., swings: int = ..., **options: Any) -> List[str]: ...
    def glb(self, path: str, **options: Any) -> str: ...
    def html(self, path: str, **options: Any) -> str: ...
    def kinor_render_args(self, mode: int = ..., view: str = ..., **options: Any) -> List[str]: ...

def open(path: str) -> Model: ...
def render_files(
    paths: Sequence[str],
    out_dir: str,
    fmt: str = ...,
    processes: Optional[int] = ...,
    **options: Any,
) -> Dict[str, Any]: ...

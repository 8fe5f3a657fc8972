"""A reader of binary glTF files of its own, for the tests: the chunks, the
accessors (sparse ones too), and the vertex positions a mesh's morph targets
give at a time of an animation, sampled as glTF says (LINEAR between keys).
It knows nothing of kinor's code."""

import json
import struct

COMPONENTS = {5126: ("f", 4), 5125: ("I", 4), 5123: ("H", 2), 5121: ("B", 1)}
WIDTH = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}


class Glb:
    def __init__(self, data):
        magic, version, length = struct.unpack_from("<III", data, 0)
        if magic != 0x46546C67 or version != 2 or length != len(data):
            raise ValueError("not a GLB 2 file of its stated length")
        at = 12
        self.json = None
        self.bin = b""
        while at < length:
            size, kind = struct.unpack_from("<II", data, at)
            body = data[at + 8 : at + 8 + size]
            if kind == 0x4E4F534A:
                self.json = json.loads(body.decode("utf-8"))
            elif kind == 0x004E4942:
                self.bin = body
            at += 8 + size
        if self.json is None:
            raise ValueError("no JSON chunk")

    def _view(self, index):
        view = self.json["bufferViews"][index]
        begin = view.get("byteOffset", 0)
        return self.bin[begin : begin + view["byteLength"]]

    def accessor(self, index):
        """The accessor's values as a list of tuples (one per element)."""
        a = self.json["accessors"][index]
        code, size = COMPONENTS[a["componentType"]]
        width = WIDTH[a["type"]]
        count = a["count"]
        if "bufferView" in a:
            raw = self._view(a["bufferView"])[a.get("byteOffset", 0) :]
            flat = list(struct.unpack_from("<%d%s" % (count * width, code), raw, 0))
        else:
            flat = [0.0] * (count * width)
        sparse = a.get("sparse")
        if sparse:
            n = sparse["count"]
            icode, _ = COMPONENTS[sparse["indices"]["componentType"]]
            indices = struct.unpack_from(
                "<%d%s" % (n, icode),
                self._view(sparse["indices"]["bufferView"]),
                sparse["indices"].get("byteOffset", 0),
            )
            values = struct.unpack_from(
                "<%d%s" % (n * width, code),
                self._view(sparse["values"]["bufferView"]),
                sparse["values"].get("byteOffset", 0),
            )
            for k, i in enumerate(indices):
                flat[i * width : (i + 1) * width] = values[k * width : (k + 1) * width]
        return [tuple(flat[i * width : (i + 1) * width]) for i in range(count)]

    def animation_named(self, name):
        for a in self.json.get("animations", []):
            if a["name"] == name:
                return a
        raise KeyError(name)

    def weights_at(self, animation, t):
        """The mesh's morph weights at time t of the animation (LINEAR)."""
        sampler = animation["samplers"][animation["channels"][0]["sampler"]]
        times = [v[0] for v in self.accessor(sampler["input"])]
        values = [v[0] for v in self.accessor(sampler["output"])]
        targets = len(values) // len(times)
        t = min(max(t, times[0]), times[-1])
        k = max(i for i in range(len(times)) if times[i] <= t)
        k = min(k, len(times) - 2)
        span = times[k + 1] - times[k]
        f = 0.0 if span == 0 else (t - times[k]) / span
        return [
            values[k * targets + j] * (1 - f) + values[(k + 1) * targets + j] * f
            for j in range(targets)
        ]

    def positions_at(self, animation, t):
        """Every vertex of the first primitive at time t: rest + sum w_i d_i."""
        primitive = self.json["meshes"][0]["primitives"][0]
        rest = self.accessor(primitive["attributes"]["POSITION"])
        targets = [self.accessor(tg["POSITION"]) for tg in primitive.get("targets", [])]
        weights = self.weights_at(animation, t) if animation else []
        out = []
        for v, r in enumerate(rest):
            p = list(r)
            for w, d in zip(weights, targets):
                if w != 0.0:
                    for c in range(3):
                        p[c] += w * d[v][c]
            out.append(p)
        return out


def embedded_glb(page_text):
    """The GLB inside one of kinor's HTML pages."""
    import base64
    import re

    match = re.search(
        r'<script id="kinor-model" type="application/octet-stream">([^<]*)</script>', page_text
    )
    if not match:
        raise ValueError("no model element in the page")
    return base64.b64decode(match.group(1))

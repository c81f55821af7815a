"""A small binary glTF 2.0 writer for the model generator: meshes with positions, normals and
box-projected texture coordinates, one primitive per material, the node tree and linear node
animations. Materials carry only their library name and a plain look near the library's (the
client replaces them by name). Output bytes depend only on the input: no time stamps, rounded
floats, fixed key order."""
import json
import struct

import numpy as np

from mesh_kit import ROUND, triangulate

# The material library: surfaces (base colour, metallic, roughness) and glows (colour, energy).
SURFACES = {
    "steel_dark": ((0.085, 0.092, 0.11), 0.6, 0.48),
    "steel_mid": ((0.2, 0.215, 0.24), 0.55, 0.42),
    "steel_light": ((0.32, 0.335, 0.36), 0.7, 0.33),
    "hazard": ((0.72, 0.4, 0.025), 0.15, 0.55),
    "hazard_stripe": ((0.72, 0.4, 0.025), 0.15, 0.55),
    "rubber": ((0.016, 0.016, 0.02), 0.0, 0.7),
    "deck": ((0.13, 0.14, 0.16), 0.6, 0.5),
    "concrete": ((0.19, 0.2, 0.22), 0.0, 0.88),
    "rock": ((0.058, 0.061, 0.07), 0.0, 0.92),
    "copper": ((0.55, 0.26, 0.11), 0.9, 0.3),
    "paint_white": ((0.5, 0.52, 0.54), 0.1, 0.5),
    "paint_blue": ((0.03, 0.095, 0.26), 0.2, 0.5),
    "paint_red": ((0.42, 0.05, 0.04), 0.2, 0.5),
    "solar_cell": ((0.022, 0.065, 0.26), 0.35, 0.16),
    "ore": ((0.09, 0.1, 0.13), 0.75, 0.42),
    "paint_steelblue": ((0.13, 0.19, 0.29), 0.3, 0.5),
    "paint_dark": ((0.035, 0.04, 0.05), 0.2, 0.55),
    "glass_dark": ((0.01, 0.02, 0.035), 0.6, 0.08),
}
GLOWS = {
    "glow_warm": ((1.0, 0.55, 0.16), 3.0),
    "glow_cyan": ((0.2, 0.85, 1.0), 2.6),
    "glow_red": ((1.0, 0.0, 0.07), 1.0),
    "glow_green": ((0.2, 1.0, 0.36), 2.2),
    "glow_blue": ((0.16, 0.45, 1.0), 3.0),
    "glow_purple": ((0.46, 0.1, 1.0), 2.6),
    "glow_white": ((0.9, 0.95, 1.0), 2.4),
    "glow_warm_dim": ((1.0, 0.46, 0.08), 1.15),
    "glow_cyan_dim": ((0.2, 0.85, 1.0), 1.1),
    "glow_green_dim": ((0.2, 1.0, 0.36), 1.0),
    "glow_blue_dim": ((0.16, 0.45, 1.0), 1.3),
    "glow_purple_dim": ((0.42, 0.08, 1.0), 1.2),
    "glow_white_dim": ((0.9, 0.95, 1.0), 1.0),
    "glow_red_dim": ((1.0, 0.0, 0.06), 0.75),
    "glass_blue": ((0.1, 0.36, 0.75), 0.55),
}
LIBRARY = set(SURFACES) | set(GLOWS) | {"crystal"}
CRYSTAL_LOOK = ((0.3, 0.7, 1.0), 0.6)


def _r(values):
    return [round(float(v), 6) for v in values]


def _material(name):
    if name in SURFACES:
        colour, metal, rough = SURFACES[name]
        return {"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": _r(colour) + [1.0], "metallicFactor": metal, "roughnessFactor": rough}}
    colour, energy = GLOWS.get(name, CRYSTAL_LOOK)
    return {"name": name,
            "pbrMetallicRoughness": {"baseColorFactor": _r(np.array(colour) * 0.25) + [1.0],
                                     "metallicFactor": 0.0, "roughnessFactor": 0.4},
            "emissiveFactor": _r(colour),
            "extensions": {"KHR_materials_emissive_strength": {"emissiveStrength": energy}}}


def box_uvs(positions, normals):
    """Texture coordinates projected along each vertex's main normal axis, in metres."""
    axis = np.argmax(np.abs(normals), axis=1)
    u = np.where(axis == 0, positions[:, 2], positions[:, 0])
    v = np.where(axis == 1, positions[:, 2], positions[:, 1])
    return np.stack([u, -v], axis=1)


class _Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def add(self, array, component, kind, target=None, minmax=False):
        while len(self.data) % 4:
            self.data.append(0)
        raw = array.tobytes()
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(raw)}
        if target:
            view["target"] = target
        self.views.append(view)
        self.data += raw
        acc = {"bufferView": len(self.views) - 1, "componentType": component,
               "count": int(array.shape[0]), "type": kind}
        if minmax:  # exactly the stored floats
            acc["min"] = [float(v) for v in np.atleast_1d(array.min(axis=0))]
            acc["max"] = [float(v) for v in np.atleast_1d(array.max(axis=0))]
        self.accessors.append(acc)
        return len(self.accessors) - 1


def mesh_arrays(faces_by_material):
    """Material -> (positions, normals, triangles), in the order materials were first used."""
    out = []
    for material, faces in faces_by_material.items():
        p, n, t = triangulate(faces)
        if len(t):
            out.append((material, np.round(p, ROUND), np.round(n, ROUND), t))
    return out


def encode(nodes, roots, animations):
    """nodes: list of dicts {name, translation, rotation, meshes: [(material, p, n, t)], children
    (indices)}; roots: indices; animations: [(name, [(node index, path, times, values)])]."""
    buf = _Buffer()
    materials, material_index = [], {}
    gl_nodes, gl_meshes = [], []
    for nd in nodes:
        entry = {"name": nd["name"]}
        if any(abs(v) > 1e-9 for v in nd["translation"]):
            entry["translation"] = _r(nd["translation"])
        if any(abs(a - b) > 1e-9 for a, b in zip(nd["rotation"], (0, 0, 0, 1))):
            entry["rotation"] = _r(nd["rotation"])
        if abs(nd.get("scale", 1.0) - 1.0) > 1e-9:
            entry["scale"] = [round(nd["scale"], 6)] * 3
        if nd["children"]:
            entry["children"] = list(nd["children"])
        if nd["meshes"]:
            prims = []
            for material, p, n, t in nd["meshes"]:
                if material not in material_index:
                    material_index[material] = len(materials)
                    materials.append(_material(material))
                pos = p.astype(np.float32)
                attrs = {"POSITION": buf.add(pos, 5126, "VEC3", 34962, minmax=True),
                         "NORMAL": buf.add(n.astype(np.float32), 5126, "VEC3", 34962),
                         "TEXCOORD_0": buf.add(np.round(box_uvs(p, n), ROUND).astype(np.float32),
                                               5126, "VEC2", 34962)}
                index_type = np.uint16 if len(p) < 65536 else np.uint32
                idx = buf.add(t.reshape(-1).astype(index_type), 5123 if index_type == np.uint16 else 5125,
                              "SCALAR", 34963)
                prims.append({"attributes": attrs, "indices": idx, "material": material_index[material]})
            entry["mesh"] = len(gl_meshes)
            gl_meshes.append({"name": nd["name"], "primitives": prims})
        gl_nodes.append(entry)
    gl_animations = []
    for name, channels in animations:
        samplers, chans = [], []
        for node_index, path, times, values in channels:
            ti = buf.add(np.round(np.array(times, dtype=float), ROUND).astype(np.float32).reshape(-1, 1),
                         5126, "SCALAR", minmax=True)
            comps = 4 if path == "rotation" else 3
            vals = np.round(np.array(values, dtype=float).reshape(-1, comps), 6).astype(np.float32)
            vi = buf.add(vals, 5126, "VEC4" if comps == 4 else "VEC3")
            samplers.append({"input": ti, "output": vi, "interpolation": "LINEAR"})
            chans.append({"sampler": len(samplers) - 1, "target": {"node": node_index, "path": path}})
        gl_animations.append({"name": name, "channels": chans, "samplers": samplers})
    for acc in buf.accessors:  # scalar min/max must be lists
        if acc["type"] == "SCALAR" and "min" in acc:
            acc["min"], acc["max"] = acc["min"][:1], acc["max"][:1]
    while len(buf.data) % 4:
        buf.data.append(0)
    doc = {"asset": {"version": "2.0", "generator": "orbanel make_models"},
           "scene": 0, "scenes": [{"nodes": list(roots)}], "nodes": gl_nodes,
           "meshes": gl_meshes, "materials": materials,
           "buffers": [{"byteLength": len(buf.data)}], "bufferViews": buf.views,
           "accessors": buf.accessors}
    if gl_animations:
        doc["animations"] = gl_animations
    if any("extensions" in m for m in materials):
        doc["extensionsUsed"] = ["KHR_materials_emissive_strength"]
    text = json.dumps(doc, separators=(",", ":")).encode()
    while len(text) % 4:
        text += b" "
    body = (struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(buf.data), 0x004E4942) + bytes(buf.data))
    return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body

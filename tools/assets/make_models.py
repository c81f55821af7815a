#!/usr/bin/python3
"""Makes the game's 3D models, their far models, the base textures and the asset inventory:

- res/world3d/models/<key>.glb: the 19 buildings and their tiers <key>_t2, <key>_t3, the 20 ships,
  the 10 defences, the item crates item_<kind>, award_medal, rocks, build_pad, build_crane,
  build_drone and hauler;
- res/world3d/models/lod/<key>.glb: the far model of every building, tier, ship and defence, one
  mesh node `static` in the near model's frame;
- res/world3d/textures/<file>.png and <file>_n.png: the five base textures, the colony's seamless
  ground_basalt, and their normal maps;
- assets3d/ASSET_INVENTORY.json: key -> kind ("buildings", "ships", "defense", "props"), and the
  nominal length `len` of units.

Every model is checked against the rules the client reads from model files before anything is
written; a model that breaks one is refused with its key and the rule, and no file changes.
Output is the same on every run. Run with /usr/bin/python3; installs numpy itself.
"""
import json
import math
import os
import shutil
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from asset_deps import REPO, need_debs  # noqa: E402

WORLD = REPO / "res" / "world3d"
INVENTORY = REPO / "assets3d" / "ASSET_INVENTORY.json"
NEAR_BUDGET, TIER3_BUDGET, FAR_BUDGET = 4000, 6000, 600
LIGHT_BUDGET = {"buildings": 2, "ships": 1, "defense": 1, "props": 1}
WELD_SPEED = (0.05, 0.5)  # units per second of the welding tool while it welds
BAY_HEIGHT = 3.2  # free height above the shipyard bay floor
SHUTTLE_CLEARANCE = 2.4  # half side of the free square above the landing mark (shuttle 4.5 long)


class Refused(Exception):
    def __init__(self, key, rule):
        super().__init__(f"{key}: {rule}")


def _arrays(model):
    """Per node: (node, model matrix, [(material, positions in the model frame, normals, triangles)])."""
    from glb_writer import mesh_arrays
    from mesh_kit import model_matrix
    out = []
    for node in model.nodes:
        m = model_matrix(node)
        meshes = []
        for material, p, n, t in mesh_arrays(node.faces):
            meshes.append((material, p @ m[:3, :3].T + m[:3, 3], n @ m[:3, :3].T, t))
        out.append((node, m, meshes))
    return out


def far_faces(model):
    from mesh_kit import model_matrix, transform_faces
    merged = {}
    for node in model.nodes:
        if node.name.startswith(("light_", "fx_")):
            continue
        m = model_matrix(node)
        for material, faces in node.far_faces.items():
            if faces:
                merged.setdefault(material, []).extend(transform_faces(faces, m))
    return merged


def _extent(points):
    return points.min(axis=0), points.max(axis=0)


def check(model, far):
    """Raises Refused for the first rule the model (and its far model) breaks."""
    import numpy as np
    from glb_writer import GLOWS, LIBRARY
    from mesh_kit import posed_matrix, quat_matrix
    key, kind = model.key, model.kind

    def rule(ok, text):
        if not ok:
            raise Refused(key, text)

    names = [n.name for n in model.nodes]
    rule(len(names) == len(set(names)), "node names must be unique (repeated parts carry a letter)")
    nodes = _arrays(model)
    materials = {mat for _, _, meshes in nodes for mat, _, _, _ in meshes}
    rule(materials <= LIBRARY, "materials only by library name: " + ", ".join(sorted(materials - LIBRARY)))
    tris = sum(len(t) for _, _, meshes in nodes for _, _, _, t in meshes)
    rule(tris > 0, "the model shows something")
    budget = TIER3_BUDGET if key.endswith("_t3") else NEAR_BUDGET
    rule(tris <= budget, f"at most {budget} triangles (has {tris})")
    for node, _, meshes in nodes:
        for _, p, n, t in meshes:
            g = np.cross(p[t[:, 1]] - p[t[:, 0]], p[t[:, 2]] - p[t[:, 0]])
            rule(bool(np.all((g * n[t].mean(axis=1)).sum(axis=1) > 0)),
                 f"faces of {node.name} wind counter-clockwise seen from outside")
    pts = np.concatenate([p for _, _, meshes in nodes for _, p, _, _ in meshes])
    lo, hi = _extent(pts)
    size = hi - lo

    lights = 0
    for node in model.nodes:
        if node.name.startswith("light_"):
            parts = node.name.split("_")
            word = parts[1][:-3] if len(parts) > 1 and parts[1].endswith("dim") else (parts[1] if len(parts) > 1 else "")
            rule(len(parts) >= 4 and "glow_" + word in GLOWS and parts[2].isdigit() and parts[3].isdigit(),
                 f"{node.name}: light_<glow colour>_<range x10>_<energy x10>")
            lights += 1
        if node.name in ("fx_sparks", "fx_arc"):
            lights += 1
        if node.name.startswith(("swing_", "slide_")) and "__" in node.name:
            rule(node.name.rsplit("__", 1)[1].isdigit(), f"{node.name}: the number after the last __")
        if node.name.startswith(("roll_", "wheel_")):
            axle = quat_matrix(node.rotation)[:, 1]
            rule(axle[0] > 0.999, f"{node.name}: a wheel's up axis (its axle) points to model +x")
    rule(lights <= LIGHT_BUDGET[kind], f"at most {LIGHT_BUDGET[kind]} lights (has {lights})")

    if kind in ("buildings", "ships", "defense"):
        static = model.find("static")
        rule(static is not None and static.parent is None and static.faces, "a mesh node `static` at the root")
        far_tris = sum(len(t) for _, _, _, t in far)
        rule(0 < far_tris <= FAR_BUDGET, f"far model of 1 to {FAR_BUDGET} triangles (has {far_tris})")
        fp = np.concatenate([p for _, p, _, _ in far])
        flo, fhi = _extent(fp)
        rule(bool(np.all(np.abs(flo - lo) < 0.05 * size.max() + 0.05) and
                  np.all(np.abs(fhi - hi) < 0.05 * size.max() + 0.05)),
             "the far model keeps the whole silhouette in the same frame")

    if kind == "buildings":
        f = model.info["footprint"]
        rule(abs(size[0] - f) < 0.01 and abs(size[2] - f) < 0.01, f"footprint {f} x {f} m")
        if model.info["work"]:
            rule(len(model.animations) == 1, "a building with a work rule has a work animation")
        base = model.info["base"]
        if base == "shipyard":
            bay = model.find("mount_ship")
            rule(bay is not None, "a shipyard has `mount_ship`")
            b = np.array(bay.translation)
            for node, _, meshes in nodes:
                for _, p, _, t in meshes:
                    tri = p[t]
                    tlo, thi = tri.min(axis=1), tri.max(axis=1)
                    inside = ((thi[:, 0] > b[0] - 2.3) & (tlo[:, 0] < b[0] + 2.3) &
                              (thi[:, 1] > b[1] + 0.05) & (tlo[:, 1] < b[1] + BAY_HEIGHT) & (tlo[:, 2] < b[2] + 2.3))
                    rule(not inside.any(), f"the bay is open to -z ({node.name} is in the way)")
            rule(_weld_share(model) > 0.5, "the welding tool creeps at 0.05 to 0.5 units/s while welding")
        if base == "trade_office":
            pad = model.find("mount_landing")
            rule(pad is not None and np.allclose(pad.rotation, (0, 0, 0, 1)), "`mount_landing` facing -z")
            c = np.array(pad.translation)
            for node, _, meshes in nodes:
                for _, p, _, t in meshes:
                    tri = p[t]
                    tlo, thi = tri.min(axis=1), tri.max(axis=1)
                    over = ((thi[:, 0] > c[0] - SHUTTLE_CLEARANCE) & (tlo[:, 0] < c[0] + SHUTTLE_CLEARANCE) &
                            (thi[:, 2] > c[2] - SHUTTLE_CLEARANCE) & (tlo[:, 2] < c[2] + SHUTTLE_CLEARANCE) &
                            (thi[:, 1] > c[1] + 0.1))
                    rule(not over.any(), f"room for the shuttle on `mount_landing` ({node.name} is in the way)")

    if kind == "ships":
        length = model.info["len"]
        rule(abs(size[2] - length) <= 0.01 * length, f"{length} long in z (is {size[2]:.2f})")
        rule(size[0] < size[2], "nose along -z: longer in z than wide")
        needed = {"paint_blue", "paint_steelblue", "glow_cyan", "glow_blue", "glass_blue"}
        rule(needed <= materials, "carries " + ", ".join(sorted(needed - materials)))
        glow = np.concatenate([p for _, _, meshes in nodes for mat, p, _, _ in meshes if mat == "glow_blue"])
        rule(glow[:, 2].min() > (lo[2] + hi[2]) / 2, "engine glows behind the centre")

    if kind == "defense":
        d = model.info["len"]
        rule(abs(max(size[0], size[2]) - d) <= 0.01 * d, f"{d} wide at the widest")
        rock = np.concatenate([p for _, _, meshes in nodes for mat, p, _, _ in meshes if mat == "rock"])
        rule(abs(rock[:, 1].min() - lo[1]) < 1e-6, "stands on `rock`")
        turret = model.find("turn_turret_a")
        if turret is not None:
            tp = np.concatenate([p for node, _, meshes in nodes if _below(node, turret)
                                 for _, p, _, _ in meshes])
            c = model_origin(turret)
            rule(tp[:, 2].max() - c[2] > c[2] - tp[:, 2].min(), "barrels face +z")

    if key.startswith("item_"):
        rule(model.find("mount_glow") and model.find("mount_content"), "`mount_glow` and `mount_content`")
        rule(len(model.animations) == 1 and _length(model) == 3.0, "one 3.0 s animation")
        lid = posed_matrix(model, model.find("lid"), 0.72)
        rule(math.degrees(math.acos(max(-1, min(1, lid[1, 1])))) >= 90, "the lid is open by 0.72 s")

    if key == "award_medal":
        for s in ("star", "build", "research", "fleet", "defense", "trade", "explore", "combat", "community",
                  "rank"):
            rule(model.find("sym_" + s), "plate sym_" + s)
        for n in ("wings", "crest", "mount_centre", "mount_label"):
            rule(model.find(n), "node " + n)
        body = np.concatenate([p for node, _, meshes in nodes
                               if not _below(node, model.find("wings")) and not _below(node, model.find("crest"))
                               for _, p, _, _ in meshes])
        rule(np.abs(body[:, 0]).max() <= 1.95 and np.abs(body[:, 1]).max() <= 2.12, "within 1.95 x 2.12")
        rule(abs(size[0] / 2 - 2.95) < 0.01 and abs(hi[1] - 3.05) < 0.01, "wings 2.95 wide, crest top at 3.05")
        rule(lo[2] > -0.5 and hi[2] > -lo[2], "faces +z")

    if key == "build_crane":
        rule(len(model.animations) == 1 and _length(model) == 14.0, "a 14 s animation")
        for a, b in ((4.0, 11.0), (14.0, 0.0)):
            same = all(np.allclose(posed_matrix(model, n, a), posed_matrix(model, n, b), atol=1e-4)
                       for n in model.nodes)
            rule(same, f"the pose at {a:g} s is the pose at {b:g} s")
        hook = model.find("mount_hook")
        for t in [4.0] + list(np.arange(8.8, 11.01, 0.2)):
            h = posed_matrix(model, hook, t)[:3, 3]
            rule(abs(math.hypot(h[0], h[2]) - 4.27) < 0.02 and h[0] < 0, "the hook 4.27 out at model -x")
        mark = posed_matrix(model, model.find("mount_stack"), 7.1)[:3, 3]
        h = posed_matrix(model, hook, 7.1)[:3, 3]
        rule(math.hypot(h[0] - mark[0], h[2] - mark[2]) < 0.1 and h[1] < 1.0, "the hook on the stack at 7.1 s")
        for n in ("blink_warn", "mount_stack"):
            rule(model.find(n), "node " + n)
        rule(_wheels(model, "roll_", 0.42), "wheels `roll_*` of radius 0.42")
    if key == "hauler":
        rule(_wheels(model, "wheel_", 0.29), "wheels `wheel_*` of radius 0.29")
        for c in ("ore", "crystal", "tank", "crate"):
            rule(model.find("cargo_" + c), "cargo_" + c)
    if key == "build_drone":
        rule(any(n.startswith("spin_") for n in names) and model.find("mount_tool") and model.find("mount_load"),
             "rotors `spin_*`, `mount_tool`, `mount_load`")
        tool = np.array(model.find("mount_tool").translation)
        rule(np.linalg.norm(tool - (0, 0.15, -0.74)) < 0.05, "`mount_tool` near (0, 0.15, -0.74)")
        load = np.array(model.find("mount_load").translation)
        rule(load[1] < -0.3 and math.hypot(load[0], load[2]) < 0.05, "`mount_load` under the body")
    if key == "rocks":
        rule(all(model.find("rock_" + c) for c in "abc") and
             any(n.startswith("rock_") and n not in ("rock_a", "rock_b", "rock_c") for n in names),
             "big rocks rock_a, rock_b, rock_c and small ones")
    if key == "build_pad":
        rock = np.concatenate([p for _, _, meshes in nodes for mat, p, _, _ in meshes if mat == "rock"])
        rule(abs(rock[:, 1].min() - lo[1]) < 1e-6, "stands on `rock`")


def _below(node, top):
    while node is not None:
        if node is top:
            return True
        node = node.parent
    return False


def model_origin(node):
    from mesh_kit import model_matrix
    return model_matrix(node)[:3, 3]


def _length(model):
    return max(max(times) for _, _, times, _ in model.animations[0][1])


def _wheels(model, prefix, radius):
    import numpy as np
    from glb_writer import mesh_arrays
    wheels = [n for n in model.nodes if n.name.startswith(prefix)]
    for w in wheels:
        p = np.concatenate([p for _, p, _, _ in mesh_arrays(w.faces)])
        if abs(np.hypot(p[:, 0], p[:, 2]).max() - radius) > 0.005:
            return False
    return len(wheels) >= 4


def _weld_share(model):
    """Share of the loop in which the sparks move at welding speed."""
    import numpy as np
    from mesh_kit import posed_matrix
    sparks = model.find("fx_sparks")
    if sparks is None or not model.animations:
        return 0.0
    length, dt = _length(model), 0.05
    ts = np.arange(0, length, dt)
    pos = np.array([posed_matrix(model, sparks, t)[:3, 3] for t in ts])
    speed = np.linalg.norm(np.diff(pos, axis=0), axis=1) / dt
    return float(((speed >= WELD_SPEED[0]) & (speed <= WELD_SPEED[1])).mean())


def encode_near(model):
    from glb_writer import encode, mesh_arrays
    index = {n.name: i for i, n in enumerate(model.nodes)}
    nodes = [{"name": n.name, "translation": n.translation, "rotation": n.rotation, "scale": n.scale,
              "meshes": mesh_arrays(n.faces), "children": [index[c.name] for c in n.children]}
             for n in model.nodes]
    animations = [(name, [(index[node], path, times, values) for node, path, times, values in channels])
                  for name, channels in model.animations]
    return encode(nodes, [index[r.name] for r in model.roots], animations)


def encode_far(far):
    from glb_writer import encode
    return encode([{"name": "static", "translation": (0, 0, 0), "rotation": (0, 0, 0, 1), "meshes": far,
                    "children": []}], [0], [])


def inventory_entry(model, tris, far_tris):
    entry = {"kind": model.kind, "triangles": tris}
    if far_tris:
        entry["far_triangles"] = far_tris
    if "len" in model.info:
        entry["len"] = model.info["len"]
    if model.kind == "buildings":
        entry["tier"] = model.info["tier"]
        entry["base"] = model.info["base"]
    if model.animations:
        entry["animation"] = round(_length(model), 3)
    return entry


def _replace_dir(target, files):
    """Writes `files` (relative path -> bytes) into a fresh folder beside `target`, then swaps it in."""
    target.parent.mkdir(parents=True, exist_ok=True)
    fresh = Path(tempfile.mkdtemp(prefix="." + target.name + "-", dir=target.parent))
    for rel, data in files.items():
        path = fresh / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        os.chmod(path, 0o644)
    os.chmod(fresh, 0o755)
    old = None
    if target.exists():
        old = target.with_name("." + target.name + "-old")
        shutil.rmtree(old, ignore_errors=True)
        target.rename(old)
    fresh.rename(target)
    if old:
        shutil.rmtree(old)


def generate(models, world=WORLD, inventory_path=INVENTORY):
    """Checks and writes the models; returns the refusals ("key: rule"), and writes nothing when
    there is one."""
    import tex_surfaces
    from glb_writer import mesh_arrays
    files, inventory, refused = {}, {}, []
    for model in models:
        far = None
        if model.kind in ("buildings", "ships", "defense"):
            far = mesh_arrays(far_faces(model))
        try:
            check(model, far)
        except Refused as e:
            refused.append(str(e))
            continue
        files[f"{model.key}.glb"] = encode_near(model)
        tris = sum(len(t) for n in model.nodes for _, _, _, t in mesh_arrays(n.faces))
        far_tris = 0
        if far is not None:
            files[f"lod/{model.key}.glb"] = encode_far(far)
            far_tris = sum(len(t) for _, _, _, t in far)
        inventory[model.key] = inventory_entry(model, tris, far_tris)
    if refused:
        return refused
    pictures = tex_surfaces.textures()
    _replace_dir(world / "models", files)
    _replace_dir(world / "textures", pictures)
    inventory_path.parent.mkdir(parents=True, exist_ok=True)
    tmp = inventory_path.with_suffix(".json.tmp")
    tmp.write_text(json.dumps(inventory, indent=1, sort_keys=True) + "\n")
    tmp.replace(inventory_path)
    return []


def all_models():
    import model_buildings
    import model_props
    import model_units
    return model_buildings.models() + model_units.models() + model_props.models()


def main():
    need_debs("python3-numpy")
    refused = generate(all_models())
    for line in refused:
        print("refused", line, file=sys.stderr)
    if refused:
        sys.exit(1)
    total = sum(f.stat().st_size for f in WORLD.rglob("*") if f.is_file())
    count = sum(1 for f in (WORLD / "models").glob("*.glb"))
    far = sum(1 for f in (WORLD / "models" / "lod").glob("*.glb"))
    print(f"{count} models, {far} far models, res/world3d {total / 1e6:.1f} MB")


if __name__ == "__main__":
    main()

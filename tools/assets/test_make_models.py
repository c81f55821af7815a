#!/usr/bin/python3
"""Tests of the model generator: models that break a rule are refused with key and rule, a refused
run writes nothing, and the same models give the same bytes."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_models  # noqa: E402
import model_props  # noqa: E402
import model_units  # noqa: E402
from mesh_kit import quat  # noqa: E402


def refusal(model):
    far = None
    if model.kind in ("buildings", "ships", "defense"):
        from glb_writer import mesh_arrays
        far = mesh_arrays(make_models.far_faces(model))
    try:
        make_models.check(model, far)
    except make_models.Refused as e:
        return str(e)
    return None


class TestMakeModels(unittest.TestCase):
    def test_sound_models_pass(self):
        for model in (model_units.ship("cruiser"), model_units.defense("light_laser"), model_props.crane()):
            self.assertIsNone(refusal(model), model.key)

    def test_broken_models_are_refused_with_key_and_rule(self):
        def unknown_material(m):
            m.box(None, "chrome", (0, 0, 0), (1, 1, 1))

        def short_ship(m):
            m.info["len"] = 9.0

        def bad_light(m):
            m.node("light_amber_30_5", None, (0, 0, 0))

        def twin_names(m):
            m.node("spin_rotor", None, (0, 0, 0))
            m.node("spin_rotor", None, (1, 0, 0))

        def wheel_on_z(m):
            w = m.find("roll_a")
            w.rotation = quat((1, 0, 0), 90)

        def inside_out(m):
            import numpy as np
            pts = np.array([[0, 0, 0], [0, 1, 0], [1, 0, 0]], dtype=float)
            m.static.faces.setdefault("steel_mid", []).append((pts, np.array([0, 0, -1.0]), np.array([[0, 0, -1.0]] * 3)))

        def swing_number(m):
            m.node("swing_door__wide", None, (0, 0, 0))

        cases = [
            (model_units.ship, "cruiser", unknown_material, "cruiser: materials only by library name: chrome"),
            (model_units.ship, "cruiser", short_ship, "cruiser: 9.0 long in z"),
            (model_units.ship, "cruiser", bad_light, "cruiser: light_amber_30_5: light_<glow colour>"),
            (model_units.ship, "cruiser", twin_names, "cruiser: node names must be unique"),
            (model_props.crane, None, wheel_on_z, "build_crane: roll_a: a wheel's up axis"),
            (model_units.ship, "cruiser", inside_out, "cruiser: faces of static wind counter-clockwise"),
            (model_units.ship, "cruiser", swing_number, "cruiser: swing_door__wide: the number after the last __"),
        ]
        for make, key, spoil, expected in cases:
            model = make(key) if key else make()
            spoil(model)
            self.assertTrue((refusal(model) or "").startswith(expected), (expected, refusal(model)))

    def test_a_refused_run_writes_nothing(self):
        with tempfile.TemporaryDirectory() as tmp:
            world = Path(tmp) / "world3d"
            (world / "models").mkdir(parents=True)
            (world / "models" / "old.glb").write_bytes(b"old")
            inventory = Path(tmp) / "assets3d" / "ASSET_INVENTORY.json"
            broken = model_units.ship("cruiser")
            broken.info["len"] = 3.0
            refused = make_models.generate([model_units.ship("light_fighter"), broken], world, inventory)
            self.assertEqual(len(refused), 1)
            self.assertTrue(refused[0].startswith("cruiser: "))
            self.assertEqual(sorted(p.name for p in world.rglob("*")), ["models", "old.glb"])
            self.assertFalse(inventory.exists())
            # A sound run replaces the folder whole.
            self.assertEqual(make_models.generate([model_units.ship("light_fighter")], world, inventory), [])
            self.assertEqual(sorted(p.name for p in (world / "models").rglob("*.glb")),
                             ["light_fighter.glb", "light_fighter.glb"])
            self.assertIn('"light_fighter"', inventory.read_text())

    def test_same_models_give_same_bytes(self):
        a = make_models.encode_near(model_props.crate("fleet_gift"))
        b = make_models.encode_near(model_props.crate("fleet_gift"))
        self.assertEqual(a, b)
        self.assertEqual(a[:4], b"glTF")
        self.assertNotEqual(a, make_models.encode_near(model_props.crate("peace_shield")))


if __name__ == "__main__":
    unittest.main()

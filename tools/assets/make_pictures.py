#!/usr/bin/python3
"""Makes the pictures under res/assets/: launch pictures, interface and resource icons, building
pictures and their live animation sheets, and the colony surfaces.

- icons/ios/launch.png (portrait), launch_ipad_pro_air.png (tablet), launch_fold.png (wide);
- game/map/ui_*.png: dock tab icons and other interface icons (SVG rendered by rsvg-convert);
  ui_backpack.svg, ui_hammer.svg and map_nest.svg, which are looked up as SVG;
- game/resources/res_<resource>.png;
- game/buildings/bld_<key>.png for every building of the colony, 384 px, foot at 58 % height, with
  its grown looks bld_<key>_t2.png and _t3.png and a glow picture bld_<key>[_t2|_t3]_glow.png of
  each look;
- game/fx/fx_bld_<key>[_t2|_t3]_live.png: 90 frames of 192 px in 10 columns and 9 rows, one loop,
  per look;
- game/backgrounds/surface_<kind>_world.png (1200 px wide) and a small _world_quick.png;
- game/research/tech_<key>.png, game/ships/ship_<key>.png and game/defense/def_<key>.png for every
  research, ship and defence of the server's catalogue, 256 px.
- game/items/item_<kind>.png, 256 px, one per item kind the server hands out, and
  game/fx/fx_item_<kind>_sheet.png: the crate's opening in 49 frames of 160 px, 7 columns and 7 rows.
- game/badges/badge_<name>.png: the flat achievement badges, 256 px.
- game/fx/fx_transporter.png: the base picture's transporter seen from above, nose along +x, 96 px.

Run with /usr/bin/python3; installs its Debian packages itself. `make_pictures.py GROUP...` remakes
only some groups (launch, icons, buildings, live, surfaces, units, items, badges,
ambience). Output is the
same on every run.
"""
import io
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from asset_deps import need_debs, out_path  # noqa: E402

BUILDING_SIZE = 384
LIVE_FRAME = 192
LIVE_FRAMES = 90
LIVE_COLS = 10
SURFACE_WIDTH = 1200
ITEM_SIZE = 256
ITEM_FRAME = 160
TRANSPORTER_SIZE = 96
QUICK_WIDTH = 300
LAUNCH = {"launch": (900, 1600), "launch_ipad_pro_air": (1200, 1600), "launch_fold": (1600, 1000)}
MAP_PNG = ["ui_base", "ui_galaxy", "ui_research", "ui_shipyard", "ui_fleet", "ui_mail", "ui_menu",
           "ui_event", "ui_quests"]
MAP_SVG = ["ui_backpack", "ui_hammer", "map_nest"]
RESOURCES = ["metal", "crystal", "deuterium", "energy"]
UNIT_SIZE = 256
CATALOGUE = Path(__file__).resolve().parents[2] / "server" / "fixtures" / "catalogue.json"


def save_png(image, relative, quality="75-95"):
    """Writes a picture, reduced to a palette by pngquant when that keeps the quality (no
    `quality`: full colour, for smooth gradients that a palette would band)."""
    path = out_path(relative)
    raw = io.BytesIO()
    image.save(raw, "PNG", optimize=True)
    data = raw.getvalue()
    if quality:
        result = subprocess.run(["pngquant", "--quality", quality, "--speed", "1", "--strip",
                                 "--skip-if-larger", "-"], input=data, capture_output=True)
        if result.returncode == 0 and result.stdout:
            data = result.stdout
    path.write_bytes(data)
    print("%-48s %5d x %-5d %7.1f kB" % (relative, image.width, image.height, len(data) / 1024))


def make_launch():
    import pic_scenes
    for name, (width, height) in LAUNCH.items():
        save_png(pic_scenes.launch(width, height), "icons/ios/%s.png" % name, quality=None)


def make_icons():
    from PIL import Image
    import pic_icons

    with tempfile.TemporaryDirectory(prefix="orbanel-icons-") as scratch:
        def render(name, relative):
            svg = Path(scratch) / (name + ".svg")
            png = Path(scratch) / (name + ".png")
            svg.write_text(pic_icons.icon_svg(name, glow=True))
            subprocess.run(["rsvg-convert", "-w", "128", "-h", "128", "-o", str(png), str(svg)],
                           check=True)
            save_png(Image.open(png).convert("RGBA"), relative, "80-98")

        for name in MAP_PNG:
            render(name, "game/map/%s.png" % name)
        for key in RESOURCES:
            render("res_" + key, "game/resources/res_%s.png" % key)
    for name in MAP_SVG:
        path = out_path("game/map/%s.svg" % name)
        path.write_text(pic_icons.icon_svg(name, glow=False))
        print("%-48s svg %17.1f kB" % ("game/map/%s.svg" % name, path.stat().st_size / 1024))


def make_buildings():
    import pic_buildings
    for key in pic_buildings.BUILDINGS:
        for tier in range(pic_buildings.TIERS):
            suffix = ("", "_t2", "_t3")[tier]
            picture = pic_buildings.draw(key, BUILDING_SIZE, tier=tier)
            save_png(picture, "game/buildings/bld_%s%s.png" % (key, suffix))
            save_png(pic_buildings.glow(picture, BUILDING_SIZE / 64), "game/buildings/bld_%s%s_glow.png" % (key, suffix))


def make_live():
    from PIL import Image
    import pic_buildings

    rows = (LIVE_FRAMES + LIVE_COLS - 1) // LIVE_COLS
    for key in pic_buildings.LIVE:
        for tier in range(pic_buildings.TIERS):
            sheet = Image.new("RGBA", (LIVE_COLS * LIVE_FRAME, rows * LIVE_FRAME), (0, 0, 0, 0))
            for frame in range(LIVE_FRAMES):
                picture = pic_buildings.draw(key, LIVE_FRAME, frame / LIVE_FRAMES, tier=tier)
                sheet.paste(picture, ((frame % LIVE_COLS) * LIVE_FRAME, (frame // LIVE_COLS) * LIVE_FRAME))
            save_png(sheet, "game/fx/fx_bld_%s%s_live.png" % (key, ("", "_t2", "_t3")[tier]))


def make_surfaces():
    from PIL import Image
    import pic_scenes

    for kind in pic_scenes.SURFACES:
        picture = pic_scenes.surface(kind, SURFACE_WIDTH)
        save_png(picture, "game/backgrounds/surface_%s_world.png" % kind, "70-90")
        quick = picture.resize((QUICK_WIDTH, round(QUICK_WIDTH * picture.height / picture.width)),
                               Image.LANCZOS)
        save_png(quick, "game/backgrounds/surface_%s_world_quick.png" % kind, "70-90")


def make_units():
    import json
    import pic_units

    catalogue = json.loads(CATALOGUE.read_text())
    for entry in catalogue["researches"]:
        save_png(pic_units.research(entry["key"], UNIT_SIZE), "game/research/tech_%s.png" % entry["key"])
    for entry in catalogue["ships"]:
        save_png(pic_units.ship(entry["key"], UNIT_SIZE), "game/ships/ship_%s.png" % entry["key"])
    for entry in catalogue["defenses"]:
        save_png(pic_units.defense(entry["key"], UNIT_SIZE), "game/defense/def_%s.png" % entry["key"])


def make_items():
    import pic_items
    for kind in pic_items.KINDS:
        save_png(pic_items.draw(kind, ITEM_SIZE), "game/items/item_%s.png" % kind)
        save_png(pic_items.sheet(kind, ITEM_FRAME), "game/fx/fx_item_%s_sheet.png" % kind)


def make_ambience():
    import pic_ambience
    save_png(pic_ambience.transporter(TRANSPORTER_SIZE), "game/fx/fx_transporter.png")


def make_badges():
    import pic_badges
    for name in pic_badges.BADGES:
        save_png(pic_badges.badge(name), "game/badges/%s.png" % name)


GROUPS = {"launch": make_launch, "icons": make_icons, "buildings": make_buildings,
          "live": make_live, "surfaces": make_surfaces, "units": make_units, "items": make_items,
          "badges": make_badges, "ambience": make_ambience}


def main():
    need_debs("python3-pil", "python3-numpy", "librsvg2-bin", "pngquant")
    wanted = sys.argv[1:] or list(GROUPS)
    for name in wanted:
        if name not in GROUPS:
            sys.exit("unknown group %s (groups: %s)" % (name, ", ".join(GROUPS)))
        GROUPS[name]()


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Makes the fonts under res/assets/fonts/.

- Saira-Variable.ttf: the heading font (weight and width axes), converted from the woff2 files of
  the npm package @fontsource-variable/saira, with its licence as Saira-OFL.txt.
- Saira-w<WEIGHT>-s<WIDTH>.ttf: static instances for every weight/width pair the interface asks
  for, each its own family "Saira w<WEIGHT> s<WIDTH>" (Qt 6.4 cannot set variation axes itself);
  the pairs are listed in instances.txt, one "WEIGHT WIDTH" per line.
- orbanel_symbols.ttf: the symbol font "Orbanel Symbols", glyphs copied from Debian's Noto fonts
  (DejaVu Sans where Noto lacks one), with the licences of the fonts it took glyphs from.

Run with /usr/bin/python3; installs its Debian packages itself. Output is the same on every run.
"""
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from asset_deps import need_debs, npm_unpack, out_path, temp_root  # noqa: E402

SAIRA_PACKAGE = "@fontsource-variable/saira@5.3.0"
SAIRA_FILE = "files/saira-latin-standard-normal.woff2"

# Weight/width pairs of the heading font in use: buttons 600/98, titles and labels from size 16
# 600/96, captions and the default 600/100, medal labels 700/92.
INSTANCES = [(600, 96), (600, 98), (600, 100), (700, 92)]

# Symbols the symbol check looks up, then the few others the interface texts show.
REQUIRED_SYMBOLS = [0x2192, 0x23F3, 0x25A0, 0x25B2, 0x25B6, 0x25BC, 0x25CF, 0x2630, 0x26A0,
                    0x2713, 0x2715, 0x2717, 0x2912]
EXTRA_SYMBOLS = [0x2190, 0x2191, 0x2193, 0x21C4, 0x25B8, 0x25BE, 0x25C0]

NOTO = "/usr/share/fonts/truetype/noto/"
DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# Sources in order of preference; the first that maps a code point gives its glyph.
SYMBOL_SOURCES = [NOTO + "NotoSansSymbols2-Regular.ttf", NOTO + "NotoSansMath-Regular.ttf",
                  NOTO + "NotoSansSymbols-Regular.ttf", DEJAVU]
SYMBOL_UPM = 1000
# Fixed dates (seconds since 1904) so that reruns give identical files.
FONT_TIMESTAMP = 3786825600  # 2024-01-01


def set_names(font, family, subfamily, full, postscript, unique):
    name = font["name"]
    for name_id, text in ((1, family), (2, subfamily), (3, unique), (4, full), (6, postscript),
                          (16, family), (17, subfamily)):
        name.setName(text, name_id, 3, 1, 0x409)
        name.removeNames(nameID=name_id, platformID=1)
    for name_id in (21, 22):
        name.removeNames(nameID=name_id)


def fix_dates(font):
    font["head"].created = FONT_TIMESTAMP
    font["head"].modified = FONT_TIMESTAMP


def width_class(width):
    """OS/2 width class nearest to a wdth axis value."""
    steps = [50, 62.5, 75, 87.5, 100, 112.5, 125, 150, 200]
    return min(range(len(steps)), key=lambda i: abs(steps[i] - width)) + 1


def make_saira(fonts_dir):
    from fontTools.ttLib import TTFont
    from fontTools.varLib import instancer

    package = npm_unpack(SAIRA_PACKAGE)
    try:
        variable = TTFont(str(package / SAIRA_FILE), recalcTimestamp=False)
        variable.flavor = None
        axes = {a.axisTag: (a.minValue, a.maxValue) for a in variable["fvar"].axes}
        if set(axes) != {"wght", "wdth"}:
            sys.exit("unexpected axes in Saira: %s" % sorted(axes))
        # The default instance is the thinnest weight; the family is plain "Saira".
        set_names(variable, "Saira", "Thin", "Saira Thin", "Saira-Variable", "Saira-Variable")
        fix_dates(variable)
        variable.save(str(fonts_dir / "Saira-Variable.ttf"))
        shutil.copyfile(package / "LICENSE", fonts_dir / "Saira-OFL.txt")
    finally:
        shutil.rmtree(temp_root(package))

    for weight, width in INSTANCES:
        for tag, value in (("wght", weight), ("wdth", width)):
            low, high = axes[tag]
            if not low <= value <= high:
                sys.exit("%s %d outside %g..%g" % (tag, value, low, high))
        font = TTFont(str(fonts_dir / "Saira-Variable.ttf"), recalcTimestamp=False)
        static = instancer.instantiateVariableFont(font, {"wght": weight, "wdth": width})
        family = "Saira w%d s%d" % (weight, width)
        postscript = "Saira-w%d-s%d" % (weight, width)
        set_names(static, family, "Regular", family, postscript, postscript)
        os2 = static["OS/2"]
        os2.usWeightClass = weight
        os2.usWidthClass = width_class(width)
        os2.fsSelection = (os2.fsSelection & ~0b1100001) | 0b1000000  # regular, not bold/italic
        static["head"].macStyle = 0
        fix_dates(static)
        static.save(str(fonts_dir / ("%s.ttf" % postscript)))
        print("instance %s: wght %d wdth %d" % (postscript, weight, width))

    (fonts_dir / "instances.txt").write_text(
        "".join("%d %d\n" % pair for pair in INSTANCES))


def ofl_text_from_debian(copyright_path, holders):
    """The OFL 1.1 text of a Debian copyright file, headed by the copyright holders."""
    lines = Path(copyright_path).read_text(encoding="utf-8").splitlines()
    start = next(i for i, line in enumerate(lines) if line.strip() == "License: OFL-1.1"
                 and i + 1 < len(lines) and lines[i + 1].startswith(" "))
    body = []
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        text = line[1:]
        body.append("" if text == "." else text)
    return "\n".join(holders) + "\n\n" + "\n".join(body).rstrip() + "\n"


def vera_text_from_debian(copyright_path):
    lines = Path(copyright_path).read_text(encoding="utf-8").splitlines()
    out, keep = [], False
    for line in lines:
        if line.startswith("Files:") and keep:
            break
        if line.startswith("Files: *"):
            keep = True
        if keep:
            out.append(line)
    return "\n".join(out).rstrip() + "\n"


def make_symbols(fonts_dir):
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.recordingPen import DecomposingRecordingPen
    from fontTools.pens.transformPen import TransformPen
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib import TTFont

    sources = [TTFont(path) for path in SYMBOL_SOURCES]
    cmaps = [font.getBestCmap() for font in sources]
    glyph_sets = [font.getGlyphSet() for font in sources]

    glyph_order = [".notdef", "space"]
    glyphs, advances, cmap, used = {}, {}, {0x20: "space"}, {}
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0)); pen.lineTo((100, 700)); pen.lineTo((500, 700)); pen.lineTo((500, 0))
    pen.closePath()
    pen.moveTo((150, 50)); pen.lineTo((450, 50)); pen.lineTo((450, 650)); pen.lineTo((150, 650))
    pen.closePath()
    glyphs[".notdef"], advances[".notdef"] = pen.glyph(), 600
    glyphs["space"], advances["space"] = TTGlyphPen(None).glyph(), 260

    for code in REQUIRED_SYMBOLS + EXTRA_SYMBOLS:
        index = next((i for i, c in enumerate(cmaps) if code in c), None)
        if index is None:
            if code in REQUIRED_SYMBOLS:
                sys.exit("no source font maps U+%04X" % code)
            continue
        source, source_name = sources[index], cmaps[index][code]
        scale = SYMBOL_UPM / source["head"].unitsPerEm
        recording = DecomposingRecordingPen(glyph_sets[index])
        glyph_sets[index][source_name].draw(recording)
        pen = TTGlyphPen(None)
        recording.replay(TransformPen(pen, (scale, 0, 0, scale, 0, 0)))
        name = "uni%04X" % code
        glyph_order.append(name)
        glyphs[name] = pen.glyph()
        advances[name] = round(source["hmtx"][source_name][0] * scale)
        cmap[code] = name
        used.setdefault(SYMBOL_SOURCES[index], []).append(code)

    builder = FontBuilder(SYMBOL_UPM, isTTF=True)
    builder.font.recalcTimestamp = False
    builder.setupGlyphOrder(glyph_order)
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    glyf = builder.font["glyf"]
    metrics = {}
    for name in glyph_order:
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        metrics[name] = (advances[name], getattr(glyph, "xMin", 0))
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=1069, descent=-293)
    noto_used = any("/noto/" in source for source in used)
    dejavu_used = DEJAVU in used
    notices, licences = [], []
    if noto_used:
        notices.append("Noto glyphs: Copyright 2017-2018 Google LLC")
        licences.append("SIL Open Font License, Version 1.1 (Noto glyphs)")
    if dejavu_used:
        notices.append("DejaVu glyphs: Copyright 2003 Bitstream, Inc.")
        licences.append("Bitstream Vera Fonts licence (DejaVu glyphs)")
    builder.setupNameTable({
        "copyright": "; ".join(notices),
        "familyName": "Orbanel Symbols",
        "styleName": "Regular",
        "uniqueFontIdentifier": "OrbanelSymbols-Regular",
        "fullName": "Orbanel Symbols",
        "psName": "OrbanelSymbols-Regular",
        "version": "Version 1.000",
        "licenseDescription": "This Font Software is licensed under the " + " and the ".join(licences),
    })
    builder.setupOS2(sTypoAscender=1069, sTypoDescender=-293, sTypoLineGap=0,
                     usWinAscent=1069, usWinDescent=293, usWeightClass=400, fsType=0,
                     achVendID="NONE")
    builder.setupPost()
    fix_dates(builder.font)
    path = fonts_dir / "orbanel_symbols.ttf"
    builder.save(str(path))

    # Licences of the fonts that gave glyphs.
    for stale in ("orbanel_symbols-OFL.txt", "orbanel_symbols-DejaVu-LICENSE.txt"):
        (fonts_dir / stale).unlink(missing_ok=True)
    if noto_used:
        holders = sorted({TTFont(s)["name"].getDebugName(0) for s in used if "/noto/" in s})
        (fonts_dir / "orbanel_symbols-OFL.txt").write_text(ofl_text_from_debian(
            "/usr/share/doc/fonts-noto-core/copyright", holders))
    if dejavu_used:
        (fonts_dir / "orbanel_symbols-DejaVu-LICENSE.txt").write_text(
            vera_text_from_debian("/usr/share/doc/fonts-dejavu-core/copyright"))
    for source, codes in used.items():
        print("symbols from %s: %s" % (Path(source).name, " ".join("U+%04X" % c for c in codes)))
    return path


def check_symbols(path):
    from fontTools.ttLib import TTFont

    font = TTFont(str(path))
    cmap = font.getBestCmap()
    glyf = font["glyf"]
    missing = []
    print("symbol check of %s (family %s):" % (path.name, font["name"].getDebugName(1)))
    for code in REQUIRED_SYMBOLS:
        name = cmap.get(code)
        contours = glyf[name].numberOfContours if name else 0
        ok = name is not None and contours > 0
        print("  U+%04X %s %s%s" % (code, chr(code), "ok" if ok else "MISSING",
                                    " (%s, %d contours)" % (name, contours) if name else ""))
        if not ok:
            missing.append(code)
    if missing:
        sys.exit("symbol font lacks %d required code points" % len(missing))
    print("  all %d required code points present" % len(REQUIRED_SYMBOLS))


def main():
    need_debs("python3-fonttools", "python3-brotli", "fonts-noto-core", "fonts-dejavu-core")
    fonts_dir = out_path("fonts/x").parent
    make_saira(fonts_dir)
    check_symbols(make_symbols(fonts_dir))


if __name__ == "__main__":
    main()

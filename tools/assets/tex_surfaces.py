"""The base textures of the model materials and the colony ground, with normal maps, 512 px, seamless.

Every pattern is built from periodic pieces (grids whose cells divide the picture, noise shaped in
frequency space, gradients taken with wrap-around), so the pictures tile without seams. The colour
pictures are greyscale (the materials tint them) and their mean level is the texture's `mid`.
"""
import struct
import zlib

import numpy as np

SIZE = 512
# file -> mid level (mean of the stored picture, 0..1)
TEXTURES = {"steel_panels": 0.185, "paint_worn": 0.41, "rock_cliff": 0.048, "concrete_slab": 0.237,
            "deck_plate": 0.075, "ground_basalt": 0.3}


def _noise(rng, beta, low=6.0):
    """Periodic fractal noise, zero mean and unit deviation; `beta` sets how rough it is."""
    white = rng.normal(size=(SIZE, SIZE))
    fx = np.fft.fftfreq(SIZE)[None, :]
    fy = np.fft.fftfreq(SIZE)[:, None]
    f = np.sqrt(fx * fx + fy * fy) * SIZE
    shape = 1.0 / np.maximum(f, low) ** beta
    shape[0, 0] = 0
    n = np.real(np.fft.ifft2(np.fft.fft2(white) * shape))
    return (n - n.mean()) / n.std()


def _grid_lines(cell, width):
    """1 on the joints of a square grid of `cell` pixels, soft over `width` pixels."""
    x = np.arange(SIZE) + cell // 2  # joints between the picture's edges, not on them
    d = np.minimum(x % cell, cell - x % cell).astype(float)
    line = np.clip(1 - d / width, 0, 1)
    return np.maximum(line[None, :], line[:, None])


def _steel(rng):
    h = 0.55 + 0.05 * _noise(rng, 1.6)
    h += 0.05 * _noise(rng, 0.4)  # fine grain
    freq = np.maximum(np.abs(np.fft.fftfreq(SIZE)) * SIZE, 8)
    streak = np.real(np.fft.ifft(np.fft.fft(rng.normal(size=SIZE)) / freq))
    h += 0.025 * (streak[None, :] / streak.std())  # brushed along y
    h -= 0.35 * _grid_lines(128, 2.0)
    x = np.arange(SIZE)
    rivet = ((x % 128 - 10) ** 2)[None, :] + ((x % 32 - 16) ** 2)[:, None]
    h += 0.25 * (rivet < 9)
    return h


def _paint(rng):
    h = 0.6 + 0.05 * _noise(rng, 1.8)
    chips = _noise(rng, 1.2) + 0.6 * _noise(rng, 0.6)
    h -= 0.25 * (chips > 1.9)
    h -= 0.12 * np.clip(_noise(rng, 0.8) - 1.2, 0, 1)
    return h


def _rock(rng):
    h = 0.5 + 0.25 * _noise(rng, 1.9) + 0.1 * _noise(rng, 1.1) + 0.05 * _noise(rng, 0.5)
    y = np.arange(SIZE)[:, None]
    h += 0.08 * np.sin(2 * np.pi * (y / SIZE * 7 + 0.3 * _noise(rng, 2.2)))  # strata
    return h


def _concrete(rng):
    h = 0.6 + 0.06 * _noise(rng, 1.7) + 0.05 * _noise(rng, 0.3)
    h -= 0.3 * _grid_lines(256, 2.5)
    pits = _noise(rng, 0.2)
    h -= 0.2 * (pits > 2.6)
    return h


def _deck(rng):
    x = np.arange(SIZE)
    u, v = np.meshgrid(x, x)
    # diamond tread: raised bars alternating by cell
    cu, cv = (u % 32) - 16, (v % 32) - 16
    flip = ((u // 32 + v // 32) % 2) == 0
    bar = np.where(flip, np.abs(cu + cv * 0.35), np.abs(cu * 0.35 - cv))
    h = 0.45 + 0.25 * (bar < 3.0) * (np.abs(np.where(flip, cv, cu)) < 10)
    h += 0.04 * _noise(rng, 1.5)
    h -= 0.3 * _grid_lines(256, 2.0)
    return h


def _basalt(rng):
    """Fine dark grain with scattered pores and a net of thin cracks (ridges of periodic noise)."""
    h = 0.55 + 0.12 * _noise(rng, 1.5) + 0.08 * _noise(rng, 0.7) + 0.05 * _noise(rng, 0.2)
    crack = np.abs(_noise(rng, 1.9, low=10.0))
    h -= 0.3 * np.clip(1 - crack / 0.12, 0, 1)
    h -= 0.2 * (_noise(rng, 0.1) > 2.5)  # pores
    return h


PATTERNS = {"steel_panels": _steel, "paint_worn": _paint, "rock_cliff": _rock, "concrete_slab": _concrete,
            "deck_plate": _deck, "ground_basalt": _basalt}


def _levels(h, mid):
    """Stored levels with the mean `mid`: the height's detail spread around it."""
    h = (h - h.mean()) / max(h.std(), 1e-6)
    spread = min(mid, 1 - mid) * 0.55
    v = mid + spread * h
    for _ in range(6):
        v = np.clip(v + (mid - np.clip(v, 0, 1).mean()), 0, 1)
    return np.round(v * 255).astype(np.uint8)


def _normals(h, strength):
    dx = (np.roll(h, -1, axis=1) - np.roll(h, 1, axis=1)) * 0.5
    dy = (np.roll(h, -1, axis=0) - np.roll(h, 1, axis=0)) * 0.5
    n = np.stack([-dx * strength, dy * strength, np.ones_like(h)], axis=-1)
    n /= np.linalg.norm(n, axis=-1, keepdims=True)
    return np.round((n * 0.5 + 0.5) * 255).astype(np.uint8)


def png(pixels):
    """PNG bytes of an 8-bit grey (h, w) or RGB (h, w, 3) array; Paeth-filtered rows."""
    grey = pixels.ndim == 2
    rows = pixels.reshape(pixels.shape[0], -1).astype(np.int16)
    bpp = 1 if grey else 3
    a = np.zeros_like(rows)
    a[:, bpp:] = rows[:, :-bpp]
    b = np.zeros_like(rows)
    b[1:] = rows[:-1]
    c = np.zeros_like(rows)
    c[1:, bpp:] = rows[:-1, :-bpp]
    p = a + b - c
    pa, pb, pc = np.abs(p - a), np.abs(p - b), np.abs(p - c)
    pred = np.where((pa <= pb) & (pa <= pc), a, np.where(pb <= pc, b, c))
    filtered = ((rows - pred) % 256).astype(np.uint8)
    raw = b"".join(b"\x04" + row.tobytes() for row in filtered)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    h, w = pixels.shape[:2]
    head = struct.pack(">IIBBBBB", w, h, 8, 0 if grey else 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def textures():
    """File name -> PNG bytes, for every picture and its normal map."""
    out = {}
    for i, (name, mid) in enumerate(TEXTURES.items()):
        rng = np.random.default_rng(7100 + i)
        h = PATTERNS[name](rng)
        out[name + ".png"] = png(_levels(h, mid))
        out[name + "_n.png"] = png(_normals((h - h.min()) / max(np.ptp(h), 1e-6), 6.0))
    return out

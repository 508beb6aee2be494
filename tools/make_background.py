"""Draws back2.png: a dusk sky over far mountains, two cliffs, and the chasm the bridge spans.

The floor stands at y = 260..294 and the cliff tops are the end pieces at x = 0..64 and 736..800,
so the cliff walls here begin below them. The text rows stay on calm, mid-dark colours.
"""
import sys

import numpy as np
from PIL import Image, ImageDraw

W, H = 800, 500
SEED = 500800
FLOOR_BOTTOM = 292


def lerp(a, b, t):
    return np.asarray(a, float) + (np.asarray(b, float) - np.asarray(a, float)) * t


def sky(rng):
    y = np.arange(H)[:, None, None] / H
    top, mid, low = (16, 22, 58), (52, 50, 108), (120, 78, 112)
    t = np.clip(y / 0.55, 0, 1)
    rgb = np.where(t < 0.6, lerp(top, mid, t / 0.6), lerp(mid, low, (t - 0.6) / 0.4))
    rgb = np.broadcast_to(rgb, (H, W, 3)).copy()
    # dim stars, thinning towards the horizon
    n = 180
    sx, sy = rng.integers(0, W, n), (rng.random(n) ** 1.7 * 230).astype(int)
    for x, yy, b in zip(sx, sy, rng.random(n)):
        glow = 40 + 70 * b * (1 - yy / 260)
        rgb[yy, x] = np.minimum(255, rgb[yy, x] + glow)
    return rgb


def ridge(rng, base, amp, rough, steps=800):
    """Heights of a mountain ridge across the width, from a few sine waves and some noise."""
    x = np.arange(steps)
    h = np.zeros(steps)
    for k in range(5):
        period = rng.uniform(90, 420)
        h += amp / (k + 1) * np.sin(2 * np.pi * x / period + rng.uniform(0, 6.28))
    h += np.convolve(rng.normal(0, rough, steps), np.ones(5) / 5, mode="same")
    return base - h


def paint_below(rgb, heights, color, shade=0.0):
    y = np.arange(H)[:, None]
    mask = y >= heights[None, :]
    depth = np.clip((y - heights[None, :]) / 200.0, 0, 1)
    col = lerp(color, np.asarray(color) * (1 - shade), depth[:, :, None])
    rgb[mask] = col[mask]


def chasm(rgb, rng):
    """The depths between the cliffs: a far rock wall streaked downwards, spires, and darkness below."""
    y = np.arange(H)[:, None]
    top = FLOOR_BOTTOM - 10
    t = np.clip((y - top) / (H - top), 0, 1)
    deep = lerp((50, 42, 80), (4, 4, 12), t[:, :, None] ** 0.7)
    # the far wall: vertical streaks of rock, strongest near the top, lost in the dark below
    streak = np.convolve(rng.normal(0, 1, W), np.ones(3) / 3, mode="same")
    streak = streak[None, :] * (1 - t) ** 2 * 7
    strata = np.sin((y + 7 * np.sin(np.arange(W)[None, :] / 61.0)) / 5.0) * (1 - t) * 4
    wall = deep + (streak + strata)[:, :, None] * np.array([1.0, 0.85, 1.1])
    mask = np.broadcast_to(y >= top, (H, W))
    blend = np.clip((y - top) / 14.0, 0, 1)[:, :, None]
    rgb[mask] = (rgb * (1 - blend) + wall * blend)[mask]
    # a jagged ledge part way down and rock spires rising from the dark
    x = np.arange(W)
    ledge = 372 + np.cumsum(rng.normal(0, 2.2, W))
    ledge = ledge - np.linspace(0, ledge[-1] - ledge[0], W) + 6 * np.sin(x / 37.0)
    paint_below(rgb, ledge, (22, 20, 42), shade=0.7)
    for cx, top_y, half in [(150, 405, 22), (250, 430, 16), (470, 440, 26), (640, 395, 20), (700, 455, 14)]:
        width = half * (1 + np.clip((np.arange(H) - top_y) / 110.0, 0, 1.5))
        jag = np.convolve(rng.normal(0, 3.0, H), np.ones(4) / 4, mode="same")
        for yy in range(max(top_y, 0), H):
            x0, x1 = int(cx - width[yy] + jag[yy]), int(cx + width[yy] - jag[yy])
            shade = np.clip(0.9 - (yy - top_y) / 120.0, 0.2, 1)
            rgb[yy, max(x0, 0):min(x1, W)] = np.array([14, 13, 28]) * shade
            if x0 >= 0:  # a faint lit edge on the moon side
                rgb[yy, max(x1 - 2, 0):min(x1, W)] = np.array([34, 30, 56]) * shade
    # a last breath of haze far down
    band = np.exp(-((y - 470) / 18.0) ** 2) * 10
    rgb += band[:, :, None] * np.array([0.8, 0.8, 1.2])
    return rgb


def cliff_walls(rgb, rng):
    """Rock walls under the cliff tops at either side, earth-coloured like the end pieces, ragged inside."""
    mask_img = Image.new("L", (W, H), 0)
    draw = ImageDraw.Draw(mask_img)
    for side in (0, 1):
        ys = np.arange(FLOOR_BOTTOM - 2, H + 12, 12)
        spread = [62.0]
        for k in range(1, len(ys)):
            spread.append(58 + 14 * np.sin(k * 0.9 + side) + rng.uniform(-5, 5) - k * 0.6)
        points = list(zip(spread, ys))
        if side == 0:
            poly = [(0, FLOOR_BOTTOM - 2)] + points + [(0, H)]
        else:
            poly = [(W, FLOOR_BOTTOM - 2)] + [(W - x, y) for x, y in points] + [(W, H)]
        draw.polygon(poly, fill=255)
    mask = np.asarray(mask_img) > 0
    y = np.arange(H)[:, None] * np.ones((1, W))
    depth = np.clip((y - FLOOR_BOTTOM) / (H - FLOOR_BOTTOM), 0, 1)
    earth = lerp((84, 59, 39), (30, 20, 18), depth[:, :, None] ** 0.8)
    earth += rng.normal(0, 6, (H, W, 1))
    strata = (np.sin(y / 9.0 + np.sin(np.arange(W)[None, :] / 23.0)) > 0.93)
    earth[strata] *= 0.75
    # the inner face catches a little moonlight along its edge
    edge = mask & ~(np.roll(mask, 3, axis=1) & np.roll(mask, -3, axis=1))
    earth[edge] *= 1.35
    rgb[mask] = earth[mask]
    return rgb


def goal_flag(img):
    """The goal at the left cliff: a pole and a pennant standing on the end piece."""
    draw = ImageDraw.Draw(img)
    draw.line([(14, 204), (14, 260)], fill=(30, 24, 28, 255), width=4)
    draw.line([(14, 204), (14, 260)], fill=(236, 232, 220, 255), width=2)
    draw.polygon([(15, 204), (40, 211), (15, 219)], fill=(30, 24, 28, 255))
    draw.polygon([(16, 206), (37, 211), (16, 217)], fill=(250, 210, 60, 255))
    draw.ellipse((11, 200, 17, 206), fill=(250, 210, 60, 255), outline=(30, 24, 28, 255))
    return img


def moon(rgb):
    yy, xx = np.mgrid[0:H, 0:W]
    cx, cy, r = 660, 40, 20
    d = np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2)
    halo = np.clip(1 - (d - r) / 40, 0, 1) ** 2 * 0.22
    rgb += halo[:, :, None] * np.array([200, 200, 230])
    disc = np.clip(r + 0.5 - d, 0, 1)
    # a crescent: a second disc takes a bite from the upper left
    bite = np.clip(np.sqrt((xx - cx + 9) ** 2 + (yy - cy + 6) ** 2) - r + 0.5, 0, 1)
    cres = (disc * bite)[:, :, None]
    return rgb * (1 - cres) + cres * np.array([250, 240, 200])


def build():
    rng = np.random.default_rng(SEED)
    rgb = sky(rng)
    rgb = moon(rgb)
    paint_below(rgb, ridge(rng, 215, 22, 2), (58, 50, 96), shade=0.2)
    paint_below(rgb, ridge(rng, 250, 16, 2), (40, 36, 74), shade=0.3)
    rgb = chasm(rgb, rng)
    rgb = cliff_walls(rgb, rng)
    img = Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), "RGB").convert("RGBA")
    img = goal_flag(img)
    return img.convert("RGB")


def main(path):
    build().save(path, optimize=False)
    print(f"make_background: {path}")


if __name__ == "__main__":
    main(sys.argv[1])

"""Draws pattern.png: six run-cycle frames of the runner along the top, then the floor tiles.

Tile rows at y = 64, 96, 128, nine to a row: the two cliff-top end pieces, the cliff-top piece beside
the bridge, the intact bridge stone and its sixteen crumbling frames (the last one empty).
"""
import sys

import numpy as np
from PIL import Image

import art

TILE = 32
SHEET_W, SHEET_H = 288, 160
SEED = 20261215

STONE_TOP = np.array([214, 186, 140])
STONE = np.array([162, 124, 88])
STONE_DARK = np.array([96, 68, 48])
CRACK = np.array([40, 26, 20])
GRASS = np.array([92, 170, 64])
GRASS_LIGHT = np.array([150, 210, 90])
EARTH = np.array([120, 84, 56])
EARTH_DARK = np.array([74, 50, 36])


def _rgba(rgb, alpha):
    out = np.zeros((TILE, TILE, 4), np.uint8)
    out[:, :, :3] = np.clip(rgb, 0, 255).astype(np.uint8)
    out[:, :, 3] = np.clip(alpha, 0, 255).astype(np.uint8)
    return out


def stone_tile(rng):
    """The intact bridge stone: a light top, a rough face, a shadowed and ragged underside."""
    y = np.arange(TILE)[:, None] * np.ones((1, TILE))
    x = np.ones((TILE, 1)) * np.arange(TILE)[None, :]
    noise = rng.normal(0, 1, (TILE, TILE))
    rgb = np.zeros((TILE, TILE, 3))
    rgb[:] = STONE
    shade = 1.0 - 0.28 * (y / TILE) ** 1.5  # darker towards the underside
    rgb *= shade[:, :, None]
    rgb += noise[:, :, None] * 7
    # speckles of darker grit
    grit = rng.random((TILE, TILE)) < 0.05
    rgb[grit] = rgb[grit] * 0.78
    # the walking surface
    top = y < 4
    rgb[top] = STONE_TOP + noise[top][:, None] * 5
    rgb[y == 0] = STONE_TOP + 22
    rgb[y == 4] = rgb[y == 4] * 0.8
    # a soft joint at each side so the stones read as one row, not as boxes
    rgb[x == 0] = rgb[x == 0] * 0.86
    rgb[x == TILE - 1] = rgb[x == TILE - 1] * 0.93
    # a mortar line half way down, the same height on every stone
    rgb[y == 17] = rgb[y == 17] * 0.82
    alpha = np.full((TILE, TILE), 255.0)
    # ragged underside: the lowest rows are missing in places
    depth = (rng.integers(0, 3, TILE) + (np.arange(TILE) % 7 == 3)).clip(0, 3)
    for col in range(TILE):
        d = depth[col]
        if d:
            alpha[TILE - d:, col] = 0
        edge = TILE - 1 - d
        rgb[edge, col] = STONE_DARK
        if edge - 1 >= 0:
            rgb[edge - 1, col] = rgb[edge - 1, col] * 0.8
    return rgb, alpha


def cliff_tile(rng, flowers=0, pebble=False):
    """A cliff-top piece: grass over earth, seamless from side to side."""
    y = np.arange(TILE)[:, None] * np.ones((1, TILE))
    noise = rng.normal(0, 1, (TILE, TILE))
    rgb = np.zeros((TILE, TILE, 3))
    rgb[:] = EARTH
    rgb *= (1.0 - 0.3 * (y / TILE))[:, :, None]
    rgb += noise[:, :, None] * 8
    stones = rng.random((TILE, TILE)) < 0.04
    rgb[stones] = rgb[stones] * 1.35
    # grass: a band of varying depth with a light rim on top
    depth = 5 + np.round(1.5 * np.sin(np.arange(TILE) * 2 * np.pi / 16) + rng.integers(0, 2, TILE))
    for col in range(TILE):
        d = int(depth[col])
        rgb[:d, col] = GRASS + noise[:d, col][:, None] * 6
        rgb[0, col] = GRASS_LIGHT
        rgb[d, col] = EARTH_DARK
    alpha = np.full((TILE, TILE), 255.0)
    for k in range(flowers):
        fx, fy = 5 + 9 * k + int(rng.integers(0, 3)), 2
        rgb[fy, fx] = (250, 240, 120) if k % 2 else (250, 160, 200)
        rgb[fy + 1, fx] = GRASS_LIGHT
    if pebble:
        rgb[10:13, 20:24] = (170, 160, 150)
        rgb[12, 20:24] = (110, 100, 96)
    return rgb, alpha


def crack_map(rng):
    """Fragments of the stone (a label per pixel) and, for each pixel on a crack, when it opens (0..1)."""
    seeds = np.array([[6, 8], [16, 5], [26, 9], [9, 22], [20, 18], [28, 25], [14, 28], [3, 15]], float)
    seeds += rng.normal(0, 1.2, seeds.shape)
    yy, xx = np.mgrid[0:TILE, 0:TILE]
    d = np.stack([(xx - sx) ** 2 + (yy - sy) ** 2 for sx, sy in seeds])
    order = np.sort(d, axis=0)
    label = np.argmin(d, axis=0)
    boundary = (np.sqrt(order[1]) - np.sqrt(order[0])) < 1.1
    # cracks start where the feet land, at the top of the right half, and spread outwards
    dist = np.sqrt((xx - 22) ** 2 + (yy - 1) ** 2)
    opens = dist / dist.max()
    return label, boundary, opens, seeds


def crumble_frames(base_rgb, base_alpha, rng):
    """Sixteen frames: cracks grow through frame 8, the stones part, then fall away until frame 16 is empty."""
    label, boundary, opens, seeds = crack_map(rng)
    n = len(seeds)
    # fragments on the right (the side the crumbling comes from) go first
    fall_order = np.argsort(-seeds[:, 0] + rng.normal(0, 2, n))
    start = np.empty(n)
    start[fall_order] = np.linspace(8.6, 14.6, n)
    drift = rng.normal(0, 0.5, n)
    frames = []
    for f in range(1, 17):
        grow = min(1.0, f / 8.0)
        rgb = base_rgb.copy()
        alpha = base_alpha.copy()
        crack = boundary & (opens <= grow)
        # older cracks darken and widen as the stone gives
        wide = np.zeros_like(crack)
        if f >= 5:
            wide[:, 1:] |= crack[:, :-1]
            wide[1:, :] |= crack[:-1, :]
            wide &= ~crack
            wide &= opens <= grow - 0.35
        rgb[wide] = rgb[wide] * 0.62
        rgb[crack] = CRACK
        # dust drifts off the top as the cracks run
        if 3 <= f <= 10:
            dust = (rng.random((TILE, TILE)) < 0.02 * f / 10) & (np.arange(TILE)[:, None] < 6) & crack
            rgb[dust] = (220, 200, 170)
        if f >= 9:
            frame_rgb = np.zeros_like(rgb)
            frame_alpha = np.zeros_like(alpha)
            for k in range(n):
                t = f - start[k]
                mask = (label == k) & ~crack
                if t < 0:
                    frame_rgb[mask] = rgb[mask]
                    frame_alpha[mask] = alpha[mask]
                    continue
                # a loose piece sinks, tips outwards a little and fades as it drops out of sight
                dy = int(round(2.0 + 7.0 * t * t))
                dx = int(round(drift[k] * t * 2))
                fade = max(0.0, 1.0 - t / 1.9)
                if fade <= 0:
                    continue
                ys, xs = np.nonzero(mask)
                ny, nx = ys + dy, xs + dx
                keep = (ny < TILE) & (nx >= 0) & (nx < TILE)
                frame_rgb[ny[keep], nx[keep]] = rgb[ys[keep], xs[keep]] * (0.75 + 0.25 * fade)
                frame_alpha[ny[keep], nx[keep]] = alpha[ys[keep], xs[keep]] * fade
            rgb, alpha = frame_rgb, frame_alpha
        if f == 16:
            alpha[:] = 0
        frames.append(_rgba(rgb, alpha))
    return frames


def build_sheet():
    rng = np.random.default_rng(SEED)
    sheet = Image.new("RGBA", (SHEET_W, SHEET_H), (0, 0, 0, 0))
    for i in range(art.FRAMES):
        sheet.alpha_composite(art.draw_runner(i), (48 * i, 0))
    left_end = _rgba(*cliff_tile(rng, flowers=3))
    right_end = _rgba(*cliff_tile(rng, pebble=True))
    beside = _rgba(*cliff_tile(rng, flowers=1))
    stone_rgb, stone_alpha = stone_tile(rng)
    tiles = [left_end, right_end, beside, _rgba(stone_rgb, stone_alpha)]
    tiles += crumble_frames(stone_rgb, stone_alpha, rng)
    for k, tile in enumerate(tiles):
        x, y = TILE * (k % 9), 64 + TILE * (k // 9)
        sheet.paste(Image.fromarray(tile, "RGBA"), (x, y))
    return sheet


def main(path):
    build_sheet().save(path, optimize=False)
    print(f"make_sprites: {path}")


if __name__ == "__main__":
    main(sys.argv[1])

"""Draws the window icons (resource 101): the runner over a bridge stone, or only its head when small."""
import os
import sys

import numpy as np
from PIL import Image

import art
import make_sprites

SIZES = (16, 24, 32, 48, 256)
HEAD_ONLY = (16, 24)  # below 32 px a whole figure is a smudge; the head with its band still reads
FRAME = 2


def stone_strip(width, height):
    """The top of the bridge stone, enlarged without smoothing, `width` x `height`."""
    rng = np.random.default_rng(make_sprites.SEED)
    rgb, alpha = make_sprites.stone_tile(rng)
    tile = Image.fromarray(make_sprites._rgba(rgb, alpha), "RGBA")
    rows = max(4, round(32 * height / width))
    top = tile.crop((0, 0, 32, rows))
    return top.resize((width, height), Image.NEAREST)


def head_icon(n):
    scale = n / 22.0
    hx, hy = art.runner_pose(FRAME)["head"]
    offset = (n / 2 - (hx + 2.0) * scale, n / 2 - (hy - 3.5) * scale)
    return art.draw_runner(FRAME, scale=scale, size=(n, n), offset=offset)


def figure_icon(n):
    icon = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    strip_h = max(3, round(n * 0.2))
    strip_w = round(n * 0.92)
    strip = art.add_outline(stone_strip(strip_w, strip_h), art.OUTLINE, max(1, n // 64))
    icon.alpha_composite(strip, ((n - strip_w) // 2, n - strip_h - max(1, n // 48)))
    scale = (n - strip_h) * 0.92 / 61.2
    # the figure's middle is at x = 28 of its 48-wide box; centre it on the icon
    offset = (n / 2 - 27.0 * scale, n - strip_h - max(1, n // 48) - 61.2 * scale)
    runner = art.draw_runner(FRAME, scale=scale, size=(n, n), offset=offset)
    icon.alpha_composite(runner)
    return icon


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for n in SIZES:
        img = head_icon(n) if n in HEAD_ONLY else figure_icon(n)
        img.save(os.path.join(folder, f"icon_{n}.png"), optimize=False)
    print(f"make_icon: {', '.join(f'icon_{n}.png' for n in SIZES)} in {folder}")


if __name__ == "__main__":
    main(sys.argv[1])

"""Composes mock screens from the data files, to look at them as a player would (not used by the game).

    /usr/bin/python3 tools/mock_screens.py data OUTDIR
writes title.png, play.png (a floor part crumbled) and fall.png (the runner tumbling into the chasm).
"""
import os
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFont

FLOOR_Y = 260
TILES = 21
STEPS = 17


def sprite(sheet, entry):
    if entry < 6:
        return sheet.crop((48 * entry, 0, 48 * entry + 48, 64))
    k = entry - 6
    x, y = 32 * (k % 9), 64 + 32 * (k // 9)
    return sheet.crop((x, y, x + 32, y + 32))


def floor(screen, sheet, steps):
    for x, e in [(0, 6), (32, 8), (736, 8), (768, 7)]:
        screen.alpha_composite(sprite(sheet, e), (x, FLOOR_Y))
    for i in range(TILES):
        done = steps // STEPS
        entry = 9 if i > done else (25 if i < done else 9 + steps % STEPS)
        screen.alpha_composite(sprite(sheet, entry), (704 - 32 * i, FLOOR_Y + 2 * (i % 2)))


def font():
    path = subprocess.run(["fc-match", "-f", "%{file}", "MS UI Gothic:lang=ja"],
                          capture_output=True, text=True).stdout
    return ImageFont.truetype(path, 32)


def text(screen, pos, s, f):
    ImageDraw.Draw(screen).text(pos, s, font=f, fill="white", stroke_width=1, stroke_fill="black")


def main(data, out):
    os.makedirs(out, exist_ok=True)
    sheet = Image.open(os.path.join(data, "pattern.png")).convert("RGBA")
    back = Image.open(os.path.join(data, "back2.png")).convert("RGBA")
    f = font()

    title = back.copy()
    floor(title, sheet, 0)
    title.alpha_composite(sprite(sheet, 0), (720, 196))
    text(title, (285, 150), "カナトビゲーム", f)
    text(title, (285, 320), "Level: NOMAL", f)
    text(title, (300, 400), "game [S]tart", f)
    title.convert("RGB").save(os.path.join(out, "title.png"))

    play = back.copy()
    floor(play, sheet, 3 * STEPS + 9)
    play.alpha_composite(sprite(sheet, 3), (520, 196))
    text(play, (30, 80), "Q.", f)
    text(play, (65, 80), "12", f)
    text(play, (140, 80), "gyuunyuu", f)
    text(play, (440, 80), "ぎゅうにゅう", f)
    text(play, (140, 150), "gyuun", f)
    play.convert("RGB").save(os.path.join(out, "play.png"))

    fall = back.copy()
    floor(fall, sheet, 6 * STEPS + 4)
    runner = sprite(sheet, 0).rotate(-130, resample=Image.BICUBIC, expand=False)
    fall.alpha_composite(runner, (520, 330))
    fall.convert("RGB").save(os.path.join(out, "fall.png"))
    print(f"mock_screens: title.png, play.png, fall.png in {out}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])

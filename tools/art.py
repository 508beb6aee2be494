"""Shared drawing for the generators: the runner figure, drawn at any size, and small image helpers."""
import math

import numpy as np
from PIL import Image, ImageDraw

SUPER = 4  # supersampling factor for the smooth shapes

OUTLINE = (22, 16, 28, 255)
SKIN = (246, 202, 160, 255)
SKIN_FAR = (206, 156, 122, 255)
HAIR = (48, 32, 30, 255)
SHIRT = (226, 52, 44, 255)
SHIRT_FAR = (168, 32, 34, 255)
SHORTS = (44, 70, 150, 255)
SHORTS_FAR = (30, 46, 104, 255)
SHOE = (246, 246, 240, 255)
SHOE_FAR = (190, 190, 186, 255)
SOLE = (90, 84, 96, 255)
BAND = (255, 212, 48, 255)
EYE = (24, 18, 22, 255)

FRAMES = 6


def _polar(origin, length, angle_deg):
    """A point `length` from origin; angle 0 is straight down, positive leans forward (towards -x)."""
    a = math.radians(angle_deg)
    return (origin[0] - length * math.sin(a), origin[1] + length * math.cos(a))


def runner_pose(frame):
    """Joint positions of run-cycle frame 0..5 in a 48 x 64 box, feet on the bottom edge."""
    phi = 2 * math.pi * frame / FRAMES
    hip = (28.0, 36.0)
    lean = 20.0  # degrees forward
    neck = _polar(hip, 15.0, 180 + lean)  # upwards and forward
    head = _polar(neck, 8.0, 180 + lean * 0.5)

    def leg(p):
        thigh = 8 + 38 * math.sin(p)
        # the knee folds most while the leg swings forward, and stays near straight in the stance
        bend = 14 + 86 * max(0.0, math.cos(p)) ** 1.2
        knee = _polar(hip, 12.5, thigh)
        ankle = _polar(knee, 12.5, thigh - bend)
        toe = _polar(ankle, 4.5, thigh - bend + 90 + 10 * math.cos(p))
        return knee, ankle, toe

    def arm(p):
        shoulder_angle = -42 * math.sin(p)
        elbow = _polar(neck, 8.5, shoulder_angle)
        hand = _polar(elbow, 8.0, shoulder_angle + 95)
        return elbow, hand

    near_leg, far_leg = leg(phi), leg(phi + math.pi)
    near_arm, far_arm = arm(phi + math.pi), arm(phi)
    lowest = max(near_leg[1][1], near_leg[2][1], far_leg[1][1], far_leg[2][1])
    drop = 61.2 - lowest  # the lower foot stands on the floor
    shift = lambda p: (p[0], p[1] + drop)
    pose = {
        "hip": hip, "neck": neck, "head": head,
        "near_leg": near_leg, "far_leg": far_leg, "near_arm": near_arm, "far_arm": far_arm,
        "band_wave": math.sin(phi * 2),
    }
    out = {}
    for key, value in pose.items():
        if key == "band_wave":
            out[key] = value
        elif isinstance(value[0], tuple):
            out[key] = tuple(shift(p) for p in value)
        else:
            out[key] = shift(value)
    return out


def _limb(draw, points, width, color, s):
    pts = [(x * s, y * s) for x, y in points]
    w = width * s
    draw.line(pts, fill=color, width=int(round(w)), joint="curve")
    for x, y in pts:
        r = w / 2
        draw.ellipse((x - r, y - r, x + r, y + r), fill=color)


def _leg(draw, hip, leg, shorts, skin, shoe, s):
    knee, ankle, toe = leg
    # the shorts cover the upper thigh
    mid = (hip[0] + (knee[0] - hip[0]) * 0.45, hip[1] + (knee[1] - hip[1]) * 0.45)
    _limb(draw, [knee, ankle], 3.6, skin, s)
    _limb(draw, [hip, knee], 4.4, skin, s)
    _limb(draw, [hip, mid], 5.6, shorts, s)
    _limb(draw, [ankle, toe], 3.8, shoe, s)
    # sole along the underside of the shoe
    _limb(draw, [(ankle[0], ankle[1] + 1.2), (toe[0], toe[1] + 1.2)], 1.3, SOLE, s)


def _arm(draw, neck, arm, sleeve, skin, s):
    elbow, hand = arm
    upper = (neck[0] + (elbow[0] - neck[0]) * 0.5, neck[1] + (elbow[1] - neck[1]) * 0.5)
    _limb(draw, [elbow, hand], 3.0, skin, s)
    _limb(draw, [neck, elbow], 3.3, skin, s)
    _limb(draw, [neck, upper], 4.2, sleeve, s)
    r = 1.9 * s
    draw.ellipse((hand[0] * s - r, hand[1] * s - r, hand[0] * s + r, hand[1] * s + r), fill=skin)


def draw_runner(frame, scale=1.0, size=(48, 64), offset=(0.0, 0.0)):
    """Run-cycle frame drawn into an RGBA image of `size`, the 48 x 64 box scaled and moved by offset."""
    s = SUPER * scale
    w, h = size
    layer = Image.new("RGBA", (w * SUPER, h * SUPER), (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    p = runner_pose(frame)
    ox, oy = offset
    moved = lambda q: (q[0] + ox / scale, q[1] + oy / scale)
    hip, neck, head = moved(p["hip"]), moved(p["neck"]), moved(p["head"])
    near_leg = tuple(moved(q) for q in p["near_leg"])
    far_leg = tuple(moved(q) for q in p["far_leg"])
    near_arm = tuple(moved(q) for q in p["near_arm"])
    far_arm = tuple(moved(q) for q in p["far_arm"])

    _arm(draw, neck, far_arm, SHIRT_FAR, SKIN_FAR, s)
    _leg(draw, hip, far_leg, SHORTS_FAR, SKIN_FAR, SHOE_FAR, s)
    # headband tails stream out behind the head
    wave = p["band_wave"]
    hx, hy = head
    tail = [(hx + 4.5, hy - 2.5), (hx + 9.0, hy - 3.5 + 1.2 * wave), (hx + 13.0, hy - 2.0 - 1.2 * wave)]
    _limb(draw, tail, 2.0, BAND, s)
    # torso: a thick rounded bar from hip to neck
    _limb(draw, [hip, neck], 8.2, SHIRT, s)
    _limb(draw, [(hip[0] + 0.3, hip[1] + 0.5), (hip[0] - 0.4, hip[1] - 1.8)], 8.4, SHORTS, s)
    # head
    r = 7.0 * s
    cx, cy = hx * s, hy * s
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=SKIN)
    # hair: a cap over the top and the back of the head (the back is on the right: the runner faces left)
    draw.pieslice((cx - r, cy - r * 1.05, cx + r, cy + r), start=180, end=360, fill=HAIR)
    draw.pieslice((cx - r, cy - r, cx + r, cy + r), start=-90, end=70, fill=HAIR)
    draw.line([(cx - 1.02 * r, cy - 0.42 * r), (cx + 1.02 * r, cy - 0.55 * r)], fill=BAND, width=int(2.4 * s))
    # eye, cheek side towards the run
    er = 1.1 * s
    ex, ey = cx - 0.5 * r, cy + 0.08 * r
    draw.ellipse((ex - er * 0.75, ey - er, ex + er * 0.75, ey + er), fill=EYE)
    ear = 1.6 * s
    draw.ellipse((cx + 0.12 * r - ear, cy + 0.12 * r - ear, cx + 0.12 * r + ear, cy + 0.12 * r + ear), fill=SKIN_FAR)
    _leg(draw, hip, near_leg, SHORTS, SKIN, SHOE, s)
    _arm(draw, neck, near_arm, SHIRT, SKIN, s)

    small = layer.resize((w, h), Image.LANCZOS)
    return add_outline(small, OUTLINE, max(1, int(round(scale))))


def add_outline(img, color, width=1):
    """The image with a dark rim of `width` pixels drawn behind its visible pixels."""
    a = np.asarray(img).astype(np.float32)
    alpha = a[:, :, 3] / 255.0
    grown = alpha.copy()
    for _ in range(width):
        g = grown.copy()
        g[1:, :] = np.maximum(g[1:, :], grown[:-1, :])
        g[:-1, :] = np.maximum(g[:-1, :], grown[1:, :])
        g[:, 1:] = np.maximum(g[:, 1:], grown[:, :-1])
        g[:, :-1] = np.maximum(g[:, :-1], grown[:, 1:])
        grown = g
    rim = np.zeros_like(a)
    rim[:, :, 0], rim[:, :, 1], rim[:, :, 2] = color[0], color[1], color[2]
    rim[:, :, 3] = np.clip(grown * 1.3, 0, 1) * 255
    return Image.alpha_composite(Image.fromarray(rim.astype(np.uint8)), img)

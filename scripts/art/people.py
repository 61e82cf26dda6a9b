# The people and animals of the game, built from one set of parts (head, face, hair, torso,
# arms) so that every character shares the look, and every pose is the same drawing with other
# parameters: where the head turns, which face it pulls, what the arms do.
import math

from svg import OUT, Svg, shade

SKIN_LIGHT = "#f6c8a0"
SKIN_WARM = "#e9a877"
SKIN_TAN = "#c98a55"
SKIN_DARK = "#8a5531"
WHITE = "#fffaf0"
MOUTH = "#7a1f1f"
TONGUE = "#e8646a"
BLUSH = "#f2797a"
SWEAT = "#8fd8ff"
GAS = "#9fd36a"
RED_FACE = "#ef8a6a"


# ---- faces --------------------------------------------------------------------------------

def sight(s, x, y, side, k=1.0):
    """Dashes from the eyes towards what is being watched."""
    for i in range(3):
        x0 = x + side * i * 20 * k
        s.line([(x0, y - i * 4 * k), (x0 + side * 11 * k, y - (i * 4 + 1) * k)], OUT, 6 * k)


def sweat(s, x, y, k=1.0):
    s.path(f"M{x} {y - 16 * k} Q{x + 10 * k} {y} {x} {y + 6 * k} Q{x - 10 * k} {y} {x} {y - 16 * k} Z", SWEAT, sw=3)


def question(s, x, y, size=54):
    s.text("?", x, y, size, "#ffd23f", ow=5)


def exclaim(s, x, y, size=58):
    s.text("!", x, y, size, "#ff5a3c", ow=5)


def stink(s, x, y, k=1.0, color=GAS):
    """Three wavy stink lines rising from (x, y)."""
    for i, dx in enumerate((-22, 0, 22)):
        x0 = x + dx * k
        y0 = y - (6 if i == 1 else 0) * k
        d = (f"M{x0:.1f} {y0:.1f} q{8 * k:.1f} {-10 * k:.1f} 0 {-20 * k:.1f} "
             f"q{-8 * k:.1f} {-10 * k:.1f} 0 {-20 * k:.1f}")
        s.path(d, None, color, 5 * k)


def eye(s, x, y, r, kind, gaze, lid=0.0):
    """One eye: white, pupil looking `gaze` (-1..1 left to right)."""
    sw = max(2.5, r * 0.09)
    if kind == "closed_happy":          # ^
        s.path(f"M{x - r * 0.2:.1f} {y + r * 0.05:.1f} Q{x:.1f} {y - r * 0.22:.1f} {x + r * 0.2:.1f} {y + r * 0.05:.1f}",
               None, OUT, sw * 1.6)
        return
    if kind == "squeeze_l":             # >
        s.line([(x - r * 0.18, y - r * 0.14), (x + r * 0.14, y), (x - r * 0.18, y + r * 0.14)], OUT, sw * 1.6)
        return
    if kind == "squeeze_r":             # <
        s.line([(x + r * 0.18, y - r * 0.14), (x - r * 0.14, y), (x + r * 0.18, y + r * 0.14)], OUT, sw * 1.6)
        return
    rx, ry = r * 0.21, r * 0.26
    if kind == "wide":
        rx, ry = r * 0.24, r * 0.3
    if kind == "narrow":
        ry = r * 0.13
    s.ellipse(x, y, rx, ry, WHITE, OUT, sw)
    pr = r * (0.075 if kind == "wide" else 0.115)
    px = x + gaze * (rx - pr - r * 0.02)
    py = y + (r * 0.02 if kind != "narrow" else 0)
    s.circle(px, py, pr, OUT, None)
    if kind != "wide":
        s.circle(px + pr * 0.35, py - pr * 0.4, pr * 0.3, "#ffffff", None)
    if lid > 0:
        # A heavy upper lid over the top of the eye.
        s.path(f"M{x - rx * 1.15:.1f} {y - ry * (1 - 2 * lid):.1f} Q{x:.1f} {y - ry * (1.5 - 2 * lid):.1f} "
               f"{x + rx * 1.15:.1f} {y - ry * (1 - 2 * lid):.1f}", None, OUT, sw * 1.5)


def brow(s, x, y, r, side, angry=0.0, lift=0.0):
    """The brow over the eye on `side` (-1 left, 1 right): angry > 0 drops its inner end,
    angry < 0 raises it (worry); lift raises the whole brow."""
    w = r * 0.22
    y = y - r * 0.36 - lift * r
    inner, outer = x - side * w, x + side * w
    s.line([(inner, y + angry * r * 0.22), (outer, y - angry * r * 0.22)], OUT, max(4, r * 0.11))


def face(s, cx, cy, r, look=0.0, expr="idle", skin=SKIN_LIGHT, gaze=None, nose=True, marks=True):
    """The face on a head of radius r centred at (cx, cy)."""
    fx = cx + look * r * 0.24
    ey = cy - r * 0.04
    el, er = fx - r * 0.34, fx + r * 0.34
    g = look if gaze is None else gaze
    sw = max(3, r * 0.07)
    # Eyes and brows.
    if expr in ("idle", "turned", "bored"):
        lid = 0.35 if expr == "bored" else 0.0
        eye(s, el, ey, r, "open", g, lid)
        eye(s, er, ey, r, "open", g, lid)
        lift = 0.06 if expr == "turned" else 0.0
        brow(s, el, ey, r, -1, -0.1 if expr == "idle" else 0.0, lift)
        brow(s, er, ey, r, 1, -0.1 if expr == "idle" else 0.0, lift)
    elif expr == "suspicious":
        eye(s, el, ey, r, "narrow", g)
        eye(s, er, ey, r, "narrow", g)
        # One brow up, the other frowning.
        (hi, hs), (lo, ls) = ((el, -1), (er, 1)) if look >= 0 else ((er, 1), (el, -1))
        brow(s, hi, ey, r, hs, -0.2, 0.16)
        brow(s, lo, ey, r, ls, 0.5, -0.02)
    elif expr in ("verdict", "angry"):
        eye(s, el, ey, r, "wide", g)
        eye(s, er, ey, r, "wide", g)
        brow(s, el, ey + r * 0.04, r, -1, 0.8)
        brow(s, er, ey + r * 0.04, r, 1, 0.8)
    elif expr in ("strain", "pain"):
        eye(s, el, ey, r, "squeeze_l", 0)
        eye(s, er, ey, r, "squeeze_r", 0)
        brow(s, el, ey + r * 0.02, r, -1, 0.6)
        brow(s, er, ey + r * 0.02, r, 1, 0.6)
    elif expr in ("relief", "ultra", "bliss"):
        eye(s, el, ey, r, "closed_happy", 0)
        eye(s, er, ey, r, "closed_happy", 0)
        brow(s, el, ey, r, -1, -0.2, 0.08)
        brow(s, er, ey, r, 1, -0.2, 0.08)
    elif expr in ("nervous", "caught", "shock"):
        kind = "open" if expr == "nervous" else "wide"
        eye(s, el, ey, r, kind, g)
        eye(s, er, ey, r, kind, g)
        brow(s, el, ey, r, -1, -0.5, 0.12)
        brow(s, er, ey, r, 1, -0.5, 0.12)
    # Nose.
    if nose:
        s.ellipse(fx + look * r * 0.1, cy + r * 0.2, r * 0.13, r * 0.1, shade(skin, 0.86), OUT, sw * 0.7)
    # Cheeks.
    if expr in ("relief", "ultra", "bliss", "idle", "verdict", "angry"):
        c = BLUSH if expr not in ("verdict", "angry") else "#ff5a4a"
        s.ellipse(el - r * 0.08, cy + r * 0.3, r * 0.13, r * 0.08, c, None)
        s.ellipse(er + r * 0.08, cy + r * 0.3, r * 0.13, r * 0.08, c, None)
    # Mouth.
    my = cy + r * 0.5
    mx = fx + look * r * 0.04
    if expr == "idle":
        s.path(f"M{mx - r * 0.22:.1f} {my - r * 0.04:.1f} Q{mx:.1f} {my + r * 0.16:.1f} {mx + r * 0.22:.1f} {my - r * 0.04:.1f}",
               None, OUT, sw)
    elif expr in ("turned", "bored"):
        s.line([(mx - r * 0.14, my), (mx + r * 0.14, my)], OUT, sw)
    elif expr == "suspicious":
        d = (f"M{mx - r * 0.2:.1f} {my:.1f} q{r * 0.07:.1f} {-r * 0.08:.1f} {r * 0.13:.1f} 0 "
             f"t{r * 0.13:.1f} 0 t{r * 0.13:.1f} 0")
        s.path(d, None, OUT, sw)
        if marks:  # a sniff beside the nose
            sx = fx + (r * 0.42 if look >= 0 else -r * 0.42)
            s.path(f"M{sx:.1f} {cy + r * 0.08:.1f} q{r * 0.06:.1f} {r * 0.05:.1f} 0 {r * 0.1:.1f} q{-r * 0.06:.1f} {r * 0.05:.1f} 0 {r * 0.1:.1f}",
                   None, OUT, sw * 0.6)
    elif expr in ("verdict", "angry"):
        s.ellipse(mx, my + r * 0.04, r * 0.3, r * 0.2, MOUTH, OUT, sw)
        s.path(f"M{mx - r * 0.24:.1f} {my - r * 0.07:.1f} L{mx + r * 0.24:.1f} {my - r * 0.07:.1f} "
               f"L{mx + r * 0.2:.1f} {my + r * 0.0:.1f} L{mx - r * 0.2:.1f} {my + r * 0.0:.1f} Z", WHITE, None)
        s.ellipse(mx, my + r * 0.15, r * 0.15, r * 0.07, TONGUE, None)
    elif expr in ("strain", "pain"):
        s.rect(mx - r * 0.28, my - r * 0.1, r * 0.56, r * 0.2, WHITE, OUT, sw * 0.8, r=r * 0.06)
        for k in (-1, 0, 1):
            s.line([(mx + k * r * 0.1, my - r * 0.1), (mx + k * r * 0.1, my + r * 0.1)], OUT, sw * 0.5)
        s.line([(mx - r * 0.28, my), (mx + r * 0.28, my)], OUT, sw * 0.5)
    elif expr == "relief":
        s.ellipse(mx, my, r * 0.08, r * 0.09, MOUTH, OUT, sw * 0.8)
    elif expr in ("ultra", "bliss"):
        s.path(f"M{mx - r * 0.32:.1f} {my - r * 0.08:.1f} Q{mx:.1f} {my - r * 0.02:.1f} {mx + r * 0.32:.1f} {my - r * 0.08:.1f} "
               f"Q{mx + r * 0.26:.1f} {my + r * 0.34:.1f} {mx:.1f} {my + r * 0.34:.1f} Q{mx - r * 0.26:.1f} {my + r * 0.34:.1f} "
               f"{mx - r * 0.32:.1f} {my - r * 0.08:.1f} Z", MOUTH, OUT, sw)
        s.ellipse(mx, my + r * 0.22, r * 0.14, r * 0.07, TONGUE, None)
    elif expr == "nervous":
        d = (f"M{mx - r * 0.2:.1f} {my:.1f} q{r * 0.05:.1f} {-r * 0.07:.1f} {r * 0.1:.1f} 0 "
             f"t{r * 0.1:.1f} 0 t{r * 0.1:.1f} 0 t{r * 0.1:.1f} 0")
        s.path(d, None, OUT, sw)
    elif expr == "caught":
        s.rect(mx - r * 0.26, my - r * 0.1, r * 0.52, r * 0.22, WHITE, OUT, sw * 0.8, r=r * 0.1)
        s.line([(mx - r * 0.26, my + r * 0.01), (mx + r * 0.26, my + r * 0.01)], OUT, sw * 0.5)
    elif expr == "shock":
        s.ellipse(mx, my + r * 0.04, r * 0.13, r * 0.17, MOUTH, OUT, sw)
    # Marks around the head.
    if marks:
        side = 1 if look >= 0 else -1
        if expr in ("strain", "pain"):
            sweat(s, cx - side * r * 0.95, cy - r * 0.35, r / 70)
            sweat(s, cx + side * r * 1.0, cy - r * 0.1, r / 90)
        if expr in ("nervous",):
            sweat(s, cx - side * r * 0.92, cy - r * 0.3, r / 80)
        if expr in ("caught", "shock"):
            sweat(s, cx - r * 0.98, cy - r * 0.3, r / 70)
            sweat(s, cx + r * 0.98, cy - r * 0.3, r / 70)


def head(s, cx, cy, r, skin, look=0.0, ears=True):
    if ears:
        for side in (-1, 1):
            if look * side > 0.3:
                continue  # the far ear hides behind the turned head
            s.circle(cx + side * r * 0.95 + look * r * 0.15, cy + r * 0.1, r * 0.2, skin, OUT)
    s.circle(cx, cy, r, skin, OUT)


def arc_points(cx, cy, rx, ry, a0, a1, n=12):
    """Points on an ellipse from angle a0 to a1 (degrees, 0 = right, 90 = up)."""
    pts = []
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return pts


def hair(s, cx, cy, r, style, color, look=0.0):
    """Hair over the head. Styles: tuft, short, bun, ponytail, sides, curly, cap, long."""
    sw = None
    if style == "tuft":
        for dx, h in ((-14, 26), (0, 36), (14, 26)):
            x = cx + dx
            s.path(f"M{x:.1f} {cy - r + 4:.1f} q{-14:.1f} {-h * 0.6:.1f} {2:.1f} {-h:.1f}", None, OUT, 5)
        return
    if style == "sides":
        for side in (-1, 1):
            x = cx + side * r * 0.86
            s.ellipse(x, cy - r * 0.15, r * 0.2, r * 0.32, color, OUT)
        return
    if style == "cap":
        pts = arc_points(cx, cy - r * 0.05, r * 1.04, r * 1.02, 180, 0, 14)
        s.poly(pts + [(cx - r * 1.04, cy - r * 0.05)], color, OUT)
        bill = cx + (r * 0.2 if look >= 0 else -r * 0.2)
        s.ellipse(bill + (r * 0.55 if look >= 0 else -r * 0.55), cy - r * 0.1, r * 0.65, r * 0.15, shade(color, 0.8), OUT)
        s.circle(cx, cy - r * 1.02, r * 0.1, shade(color, 0.8), OUT)
        return
    fringe_y = cy - r * 0.45
    if style in ("short", "bun", "ponytail", "long", "curly"):
        if style == "long":
            # Hair falling behind the shoulders.
            s.path(f"M{cx - r * 1.05:.1f} {cy - r * 0.2:.1f} Q{cx - r * 1.25:.1f} {cy + r * 1.3:.1f} {cx - r * 0.5:.1f} {cy + r * 1.25:.1f} "
                   f"L{cx + r * 0.5:.1f} {cy + r * 1.25:.1f} Q{cx + r * 1.25:.1f} {cy + r * 1.3:.1f} {cx + r * 1.05:.1f} {cy - r * 0.2:.1f} Z",
                   color, OUT)
        if style == "bun":
            s.circle(cx, cy - r * 1.1, r * 0.38, color, OUT)
        if style == "ponytail":
            side = -1 if look >= 0 else 1
            s.path(f"M{cx + side * r * 0.7:.1f} {cy - r * 0.6:.1f} Q{cx + side * r * 1.6:.1f} {cy - r * 0.5:.1f} "
                   f"{cx + side * r * 1.35:.1f} {cy + r * 0.7:.1f} Q{cx + side * r * 1.05:.1f} {cy:.1f} {cx + side * r * 0.8:.1f} {cy - r * 0.2:.1f} Z",
                   color, OUT)
        if style == "curly":
            for a in range(150, 30 - 1, -24):
                x, y = arc_points(cx, cy, r * 0.95, r * 0.95, a, a, 1)[0]
                s.circle(x, y, r * 0.3, color, OUT)
            s.circle(cx, cy - r * 0.95, r * 0.32, color, OUT)
            return
        pts = arc_points(cx, cy, r * 1.05, r * 1.06, 195 if style == "long" else 188, -15 if style == "long" else -8, 16)
        # The fringe: a wave across the forehead, swept with the turn of the head.
        sweep = look * r * 0.2
        back = [(cx + r * 0.9, fringe_y + r * 0.25), (cx + r * 0.45 + sweep, fringe_y - r * 0.02),
                (cx + sweep, fringe_y + r * 0.1), (cx - r * 0.45 + sweep, fringe_y - r * 0.04),
                (cx - r * 0.9, fringe_y + r * 0.25)]
        s.poly(pts + back, color, OUT)


def torso(s, cx, top, bottom, width, color, collar=None, tie=None, round_belly=False):
    """A seated person's upper body from the shoulders (top) down to `bottom`."""
    w = width / 2
    if round_belly:
        s.ellipse(cx, top + (bottom - top) * 0.55, w * 1.05, (bottom - top) * 0.6, color, OUT)
    else:
        s.path(f"M{cx - w - 8:.1f} {bottom:.1f} L{cx - w:.1f} {top + 40:.1f} Q{cx - w:.1f} {top:.1f} {cx - w + 44:.1f} {top:.1f} "
               f"L{cx + w - 44:.1f} {top:.1f} Q{cx + w:.1f} {top:.1f} {cx + w:.1f} {top + 40:.1f} L{cx + w + 8:.1f} {bottom:.1f} Z",
               color, OUT)
    if collar:
        s.path(f"M{cx - 34:.1f} {top + 2:.1f} L{cx:.1f} {top + 40:.1f} L{cx + 34:.1f} {top + 2:.1f}", collar, OUT, 5)
    if tie:
        s.poly([(cx, top + 18), (cx - 13, top + 38), (cx - 9, top + 110), (cx, top + 124), (cx + 9, top + 110), (cx + 13, top + 38)],
               tie, OUT, 4)


def arm(s, pts, sleeve, skin, hand_r=17, width=34, finger=None):
    """An arm along `pts` (shoulder first, hand last): a sleeve tube and a round hand."""
    s.tube(pts, width, sleeve)
    hx, hy = pts[-1]
    if finger:
        fx, fy = finger
        s.tube([(hx, hy), (hx + fx, hy + fy)], 10, skin, sw=4)
    s.circle(hx, hy, hand_r, skin, OUT, 5)


# ---- a seated person, the core of most characters ------------------------------------------

class Look:
    """What one drawing of a person shows."""

    def __init__(self, look=0.0, expr="idle", arms="rest", gaze=None, mark=None, lean=0.0):
        self.look, self.expr, self.arms, self.gaze, self.mark = look, expr, arms, gaze, mark
        self.lean = lean  # degrees towards the side looked at


def person(s, cx, cy, r, body, pose, shoulder_y, bottom, table_y):
    """A person: `body` gives skin, hair, clothes; `pose` (a Look) what they do."""
    skin = body.get("skin", SKIN_LIGHT)
    shirt = body["shirt"]
    width = body.get("width", 2.9 * r)
    face_skin = RED_FACE if pose.expr in ("strain", "pain") else skin
    if body.get("hair") == "long":  # the hair that falls behind the shoulders
        s.path(f"M{cx - r * 1.05:.1f} {cy - r * 0.2:.1f} Q{cx - r * 1.25:.1f} {cy + r * 1.3:.1f} {cx - r * 0.5:.1f} {cy + r * 1.25:.1f} "
               f"L{cx + r * 0.5:.1f} {cy + r * 1.25:.1f} Q{cx + r * 1.25:.1f} {cy + r * 1.3:.1f} {cx + r * 1.05:.1f} {cy - r * 0.2:.1f} Z",
               body["hair_color"], OUT)
    # Arms behind the body first when they rest on the table.
    sl, sr = (cx - width / 2 + 22, shoulder_y + 26), (cx + width / 2 - 22, shoulder_y + 26)
    sleeve = body.get("sleeve", shirt)
    torso(s, cx, shoulder_y, bottom, width, shirt, body.get("collar"), body.get("tie"), body.get("round", False))
    if body.get("apron"):
        s.path(f"M{cx - width * 0.3:.1f} {shoulder_y + 60:.1f} L{cx + width * 0.3:.1f} {shoulder_y + 60:.1f} "
               f"L{cx + width * 0.36:.1f} {bottom:.1f} L{cx - width * 0.36:.1f} {bottom:.1f} Z", WHITE, OUT, 5)
    # The neck under the chin.
    s.rect(cx - r * 0.28, cy + r * 0.7, r * 0.56, shoulder_y - cy - r * 0.6, skin, OUT, 5)
    head(s, cx, cy, r, face_skin, pose.look)
    style = body.get("hair")
    if style and style != "long":
        hair(s, cx, cy, r, style, body.get("hair_color", OUT), pose.look)
    elif style == "long":
        pts = arc_points(cx, cy, r * 1.05, r * 1.06, 195, -15, 16)
        sweep = pose.look * r * 0.2
        fy = cy - r * 0.45
        s.poly(pts + [(cx + r * 0.95, fy + r * 0.4), (cx + r * 0.4 + sweep, fy), (cx - r * 0.4 + sweep, fy + r * 0.05),
                      (cx - r * 0.95, fy + r * 0.4)], body["hair_color"], OUT)
    if body.get("hat"):
        body["hat"](s, cx, cy, r, pose.look)
    face(s, cx, cy, r, pose.look, pose.expr, face_skin, pose.gaze)
    if body.get("glasses"):
        fx = cx + pose.look * r * 0.24
        for ex in (fx - r * 0.34, fx + r * 0.34):
            s.circle(ex, cy - r * 0.04, r * 0.27, None, OUT, 5)
        s.line([(fx - r * 0.08, cy - r * 0.06), (fx + r * 0.08, cy - r * 0.06)], OUT, 5)
    if body.get("mustache"):
        fx = cx + pose.look * r * 0.28
        s.path(f"M{fx:.1f} {cy + r * 0.3:.1f} q{-r * 0.25:.1f} {-r * 0.1:.1f} {-r * 0.4:.1f} {r * 0.12:.1f} "
               f"q{r * 0.2:.1f} {r * 0.02:.1f} {r * 0.4:.1f} {-r * 0.05:.1f} q{r * 0.2:.1f} {r * 0.07:.1f} {r * 0.4:.1f} {r * 0.05:.1f} "
               f"q{-r * 0.15:.1f} {-r * 0.22:.1f} {-r * 0.4:.1f} {-r * 0.12:.1f} Z", body.get("hair_color", OUT), OUT, 4)
    # Arms.
    a = pose.arms
    side = 1 if pose.look >= 0 else -1
    if a == "rest":
        arm(s, [sl, (sl[0] - 8, table_y - 60), (sl[0] + 26, table_y - 8)], sleeve, skin)
        arm(s, [sr, (sr[0] + 8, table_y - 60), (sr[0] - 26, table_y - 8)], sleeve, skin)
    elif a == "point":
        # The arm on the player's side points at him; the other rests.
        ps, other = (sr, sl) if side > 0 else (sl, sr)
        arm(s, [other, (other[0] - side * 8, table_y - 60), (other[0] + side * 26, table_y - 8)], sleeve, skin)
        tip = (ps[0] + side * 34, ps[1] - 2)
        arm(s, [ps, (ps[0] + side * 14, ps[1] + 40), tip], sleeve, skin, finger=(side * 20, -4))
    elif a == "cheeks":
        arm(s, [sl, (sl[0] - 10, cy + r * 1.3), (cx - r * 0.78, cy + r * 0.35)], sleeve, skin)
        arm(s, [sr, (sr[0] + 10, cy + r * 1.3), (cx + r * 0.78, cy + r * 0.35)], sleeve, skin)
    elif a == "nose":
        # Pinching the nose, the other hand waving the smell away.
        arm(s, [sl if side > 0 else sr, (cx - side * r * 0.5, cy + r * 1.5), (cx + pose.look * r * 0.3, cy + r * 0.25)], sleeve, skin)
        o = sr if side > 0 else sl
        arm(s, [o, (o[0] + side * 40, o[1] - 10), (o[0] + side * 50, cy - r * 0.2)], sleeve, skin)
    elif a == "up":
        # Raised high and close in, so that the hands stay inside the picture however broad he is.
        m = 30
        arm(s, [sl, (max(m, sl[0] - 24), cy + r * 0.3), (max(m, sl[0] - 16), cy - r * 0.95)], sleeve, skin)
        arm(s, [sr, (min(s.w - m, sr[0] + 24), cy + r * 0.3), (min(s.w - m, sr[0] + 16), cy - r * 0.95)], sleeve, skin)
    elif a == "belly":
        arm(s, [sl, (sl[0] - 12, shoulder_y + 90), (cx - 30, shoulder_y + 130)], sleeve, skin)
        arm(s, [sr, (sr[0] + 12, shoulder_y + 90), (cx + 30, shoulder_y + 136)], sleeve, skin)
    elif a == "fists":
        arm(s, [sl, (sl[0] - 20, shoulder_y + 80), (sl[0] + 10, shoulder_y + 40)], sleeve, skin, hand_r=20)
        arm(s, [sr, (sr[0] + 20, shoulder_y + 80), (sr[0] - 10, shoulder_y + 40)], sleeve, skin, hand_r=20)
    elif a == "none":
        pass
    # Sight lines from the eyes: this one is watching.
    if pose.expr in ("turned", "suspicious") and pose.look:
        sight(s, cx + side * r * 1.12, cy - r * 0.1, side)
    # Marks beside the head.
    m = pose.mark
    mx = cx + side * r * 1.35
    if m == "?":
        question(s, min(s.w - 22, max(22, mx)), cy - r * 0.9)
    elif m == "!":
        exclaim(s, min(s.w - 20, max(20, mx)), cy - r * 0.95)
    elif m == "!!":
        exclaim(s, min(s.w - 20, max(20, mx)), cy - r * 0.95)
        exclaim(s, min(s.w - 20, max(20, mx + side * 26)), cy - r * 0.75, 44)


# ---- the characters ----------------------------------------------------------------------------

PLAYER = dict(skin=SKIN_WARM, shirt="#5cb85c", sleeve="#5cb85c", hair="tuft", round=True, width=230, collar="#3f8f3f")
MAN = dict(skin=SKIN_DARK, shirt="#7e57c2", hair="short", hair_color="#2a1a10", collar=WHITE, width=210)
WOMAN = dict(skin=SKIN_LIGHT, shirt="#f06292", hair="bun", hair_color="#b5452b", width=190)
MAN_SWIM = dict(skin=SKIN_DARK, shirt=SKIN_DARK, hair="short", hair_color="#2a1a10", width=210)
WOMAN_SWIM = dict(skin=SKIN_LIGHT, shirt="#ff8a3d", sleeve=SKIN_LIGHT, hair="long", hair_color="#d9822b", width=180)
PLAYER_SWIM = dict(skin=SKIN_WARM, shirt=SKIN_WARM, sleeve=SKIN_WARM, hair="tuft", round=True, width=230)


def waitress_hat(s, cx, cy, r, look):
    s.path(f"M{cx - r * 0.7:.1f} {cy - r * 0.72:.1f} L{cx - r * 0.55:.1f} {cy - r * 1.15:.1f} L{cx + r * 0.55:.1f} {cy - r * 1.15:.1f} "
           f"L{cx + r * 0.7:.1f} {cy - r * 0.72:.1f} Z", WHITE, OUT, 5)


WAITRESS = dict(skin=SKIN_TAN, shirt="#2f2a3a", sleeve="#2f2a3a", hair="ponytail", hair_color="#5a3420", apron=True,
                width=150, hat=waitress_hat)
WAITRESS_POOL = dict(skin=SKIN_TAN, shirt="#19a1a8", sleeve="#19a1a8", hair="ponytail", hair_color="#5a3420", width=150,
                     hat=None)
SUPERVISOR = dict(skin=SKIN_LIGHT, shirt="#5d6470", sleeve="#5d6470", hair="sides", hair_color="#6b6b6b", collar=WHITE,
                  tie="#d63b3b", glasses=True, mustache=True, width=230)


SEATED = {  # for a 280 x 420 seated onlooker (head radius, centre, shoulders, bottom, hands)
    "r": 64, "cx": 140, "cy": 92, "shoulder": 168, "bottom": 430, "table": 292,
}

ONLOOKER_POSES = {
    "": lambda side: Look(0, "idle"),
    "_turned": lambda side: Look(side, "turned", lean=6 * side),
    "_suspicious": lambda side: Look(side, "suspicious", mark="?", lean=8 * side),
    "_verdict": lambda side: Look(side, "verdict", arms="point", mark="!!", lean=4 * side),
}

PLAYER_POSES = {
    "": Look(0, "idle"),
    "_holding": Look(0, "strain", arms="fists"),
    "_farting": Look(0, "relief", arms="belly"),
    "_look_left": Look(-0.6, "nervous", gaze=-1),
    "_look_right": Look(0.6, "nervous", gaze=1),
    "_caught": Look(0, "caught", arms="cheeks"),
    "_ultra": Look(0, "ultra", arms="up"),
}


def seated(body, pose, w=280, h=420, geo=SEATED, extra=None):
    s = Svg(w, h)
    g = geo
    if pose.lean:
        s.begin_group(f"rotate({pose.lean} {g['cx']} {g['table'] + 60})")
    person(s, g["cx"], g["cy"], g["r"], body, pose, g["shoulder"], g["bottom"], g["table"])
    if pose.lean:
        s.end_group()
    if extra:
        extra(s)
    return s


def leg_up(body, side, w=280, h=420, geo=SEATED, swim=False):
    """The player lifting one buttock off the seat: the whole figure leans away from the lifted
    side, with a sly sideways glance, and the first little puff escapes under it."""
    s = Svg(w, h)
    g = geo
    pivot = (g["cx"], g["table"] + 20)
    s.begin_group(f"rotate({-side * 9} {pivot[0]} {pivot[1]})")
    person(s, g["cx"], g["cy"] + 4, g["r"], body, Look(-side * 0.35, "nervous", gaze=-side, arms="rest"),
           g["shoulder"] + 4, g["bottom"], g["table"])
    s.end_group()
    for k, (dx, dy, r) in enumerate(((58, 8, 11), (80, -10, 15), (104, -32, 19))):
        s.circle(g["cx"] + side * dx, g["table"] + dy, r, "#e6fbff" if swim else GAS, OUT, 4)
    return s

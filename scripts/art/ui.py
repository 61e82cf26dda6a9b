# The HUD, the panels and the menu: the fart bar's frame, the pressable buttons (each with a
# held-down picture), the praise words, the speech bubble, the end and pause panels, and the
# menu's open book with its level entries, level pictures and the how-to-play page.
import math

import people as P
import people_art as PA
import places as PL
from people import OUT, WHITE, Look
from svg import SHADOW, Svg, f, shade, star

CREAM = "#fff4dc"
PAPER = "#fbf0d6"
PAPER_EDGE = "#e7d3a8"
WOOD = "#8d5a33"
GOLD = "#ffd23f"
ORANGE = "#ff8a3d"
RED = "#e8483b"
GREEN = "#5cb85c"
BLUE = "#3d8fd6"


def embed(s, other, x, y, k, words=False):
    """Another picture drawn into this one at (x, y), scaled by k; with `words`, its lettering
    counts as this one's (words to be read, not a sign in a picture of a place)."""
    s.begin_group(f"translate({x} {y}) scale({k})")
    s.items.extend(other.items)
    s.end_group()
    if words:
        s.letters += [(x + k * l, x + k * r, y + k * m, k * z) for l, r, m, z in other.letters]


# ---- buttons -----------------------------------------------------------------------------------

def plate(w, h, color, pressed=False, r=None, depth=None):
    """A raised button face: a darker base under it that disappears when it is held down."""
    s = Svg(w, h)
    r = min(w, h) * 0.28 if r is None else r
    d = depth if depth is not None else max(6, h * 0.08)
    top = d if pressed else 3
    s.rect(3, d + 3, w - 6, h - d - 6, shade(color, 0.6), OUT, r=r)
    s.rect(3, top, w - 6, h - d - 6, color, OUT, r=r)
    # A shine along the top.
    s.rect(3 + r * 0.6, top + h * 0.1, w - 6 - r * 1.2, h * 0.12, shade(color, 1.35), None, r=h * 0.06)
    s.face_top = top  # where the face is, for what goes on it
    s.face_h = h - d - 6
    return s


def round_button(size, color, pressed=False):
    s = Svg(size, size)
    d = size * 0.06
    top = d if pressed else 0
    c = size / 2
    rr = size / 2 - 6
    s.circle(c, c + d, rr - d / 2, shade(color, 0.6), OUT)
    s.circle(c, c + top - d / 2 + d / 2, rr - d / 2, color, OUT)
    s.ellipse(c, c + top - rr * 0.55, rr * 0.55, rr * 0.16, shade(color, 1.35), None)
    s.cy = c + top
    return s


def btn_push(pressed=False):
    s = round_button(300, GREEN, pressed)
    cy = s.cy
    # A little cloud leaving a bottom: the push.
    for x, y, r in ((112, cy - 20, 30), (150, cy - 36, 36), (186, cy - 18, 28)):
        s.circle(x, y, r, "#d8f5b8", OUT, 5)
    P.stink(s, 150, cy - 70, 0.6, "#2f6b2f")
    s.text("PUSH", 150, cy + 64, 62, WHITE, ow=7)
    return s


def btn_hold(pressed=False):
    s = round_button(300, RED, pressed)
    cy = s.cy
    # A cork: keep it in.
    s.path(f"M116 {cy - 76} L184 {cy - 76} L172 {cy + 2} L128 {cy + 2} Z", "#d9a066", OUT, 6)
    for x in (136, 160):
        s.circle(x, cy - 46, 6, "#b57a40", None)
    s.text("HOLD", 150, cy + 64, 62, WHITE, ow=7)
    return s


def icon_button(kind, size=120, color=ORANGE, pressed=False):
    s = round_button(size, color, pressed)
    c, cy = size / 2, s.cy
    k = size / 120
    if kind == "pause":
        s.rect(c - 22 * k, cy - 26 * k, 14 * k, 52 * k, WHITE, OUT, 4 * k, r=4 * k)
        s.rect(c + 8 * k, cy - 26 * k, 14 * k, 52 * k, WHITE, OUT, 4 * k, r=4 * k)
    elif kind == "help":
        s.text("?", c, cy, 70 * k, WHITE, ow=5 * k)
    elif kind == "close":
        s.line([(c - 20 * k, cy - 20 * k), (c + 20 * k, cy + 20 * k)], OUT, 18 * k)
        s.line([(c + 20 * k, cy - 20 * k), (c - 20 * k, cy + 20 * k)], OUT, 18 * k)
        s.line([(c - 20 * k, cy - 20 * k), (c + 20 * k, cy + 20 * k)], WHITE, 9 * k)
        s.line([(c + 20 * k, cy - 20 * k), (c - 20 * k, cy + 20 * k)], WHITE, 9 * k)
    elif kind == "back":
        s.poly([(c - 26 * k, cy), (c + 2 * k, cy - 26 * k), (c + 2 * k, cy - 10 * k), (c + 26 * k, cy - 10 * k),
                (c + 26 * k, cy + 10 * k), (c + 2 * k, cy + 10 * k), (c + 2 * k, cy + 26 * k)], WHITE, OUT, 5 * k)
    elif kind == "share":
        pts = [(c + 18 * k, cy - 22 * k), (c - 20 * k, cy), (c + 18 * k, cy + 22 * k)]
        s.line(pts, OUT, 12 * k)
        s.line(pts, WHITE, 5 * k)
        for x, y in pts:
            s.circle(x, y, 11 * k, WHITE, OUT, 4 * k)
    elif kind == "review":
        s.poly(star(c, cy + 2 * k, 30 * k, 13 * k), GOLD, OUT, 5 * k)
    elif kind.startswith("sound"):
        # A loudspeaker: sound waves beside it when on, a cross when off.
        s.poly([(c - 30 * k, cy - 10 * k), (c - 16 * k, cy - 10 * k), (c + 2 * k, cy - 26 * k), (c + 2 * k, cy + 26 * k),
                (c - 16 * k, cy + 10 * k), (c - 30 * k, cy + 10 * k)], WHITE, OUT, 5 * k)
        if kind == "sound_on":
            for r in (14, 26):
                d = (f"M{f(c + 8 * k + r * k * 0.5)} {f(cy - r * k * 0.87)} "
                     f"A{f(r * k)} {f(r * k)} 0 0 1 {f(c + 8 * k + r * k * 0.5)} {f(cy + r * k * 0.87)}")
                s.path(d, None, OUT, 11 * k)
                s.path(d, None, WHITE, 5 * k)
        else:
            for a, b in (((c + 12 * k, cy - 12 * k), (c + 34 * k, cy + 12 * k)),
                         ((c + 34 * k, cy - 12 * k), (c + 12 * k, cy + 12 * k))):
                s.line([a, b], OUT, 13 * k)
                s.line([a, b], WHITE, 6 * k)
    elif kind.startswith("vibration"):
        # A phone: shaking lines either side when on, struck through when off.
        s.rect(c - 14 * k, cy - 26 * k, 28 * k, 52 * k, WHITE, OUT, 5 * k, r=6 * k)
        s.rect(c - 7 * k, cy - 17 * k, 14 * k, 28 * k, "#90caf9", None, r=2 * k)
        if kind == "vibration_on":
            for side in (-1, 1):
                for dx in (24, 36):
                    x = c + side * dx * k
                    s.line([(x, cy - 12 * k), (x - side * 5 * k, cy - 4 * k), (x, cy + 4 * k), (x - side * 5 * k, cy + 12 * k)],
                           OUT, 5 * k)
        else:
            s.line([(c - 30 * k, cy + 28 * k), (c + 30 * k, cy - 28 * k)], OUT, 13 * k)
            s.line([(c - 30 * k, cy + 28 * k), (c + 30 * k, cy - 28 * k)], WHITE, 6 * k)
    elif kind == "full_screen":
        # Four corners drawn outwards: the picture fills the screen.
        for sx in (-1, 1):
            for sy in (-1, 1):
                pts = [(c + sx * 26 * k, cy + sy * 8 * k), (c + sx * 26 * k, cy + sy * 26 * k), (c + sx * 8 * k, cy + sy * 26 * k)]
                s.line(pts, OUT, 13 * k)
                s.line(pts, WHITE, 6 * k)
    return s


def wide_button(w, h, color=ORANGE, pressed=False):
    return plate(w, h, color, pressed, r=h * 0.36)


# ---- HUD --------------------------------------------------------------------------------------

def bar_frame():
    w, h = 860, 100
    s = Svg(w, h)
    s.rect(4, 6, w - 8, h - 12, "#6d4c41", OUT, 6, r=44)
    s.rect(14, 14, w - 28, h - 28, "#8d6e63", None, r=36)
    # The groove the bar lies in, and the danger mark at 235 of 300.
    gx0, gx1 = 860 / 2 + 40 - 360, 860 / 2 + 40 + 360
    mark = gx0 + 720 * 235 / 300
    s.rect(mark, 14, gx1 - mark + 6, h - 28, "#c0392b", None, r=18)
    s.rect(gx0 - 6, 24, 732, 52, "#3e2723", OUT, 5, r=22)
    for y in (8, h - 8):
        s.poly([(mark - 12, y + (0 if y < 50 else 0)), (mark + 12, y), (mark, y + (16 if y < 50 else -16))], GOLD, OUT, 3)
    return s


def bar_gas_icon():
    s = Svg(90, 90)
    for x, y, r in ((30, 54, 20), (48, 40, 24), (64, 56, 18), (44, 62, 18)):
        s.circle(x, y, r, P.GAS, OUT, 5)
    s.circle(42, 36, 7, "#d8f5b8", None)
    return s


def slider_fill():
    """The fill of every bar: a glossy band, coloured by the front end as it fills."""
    s = Svg(720, 44)
    s.rect(0, 0, 720, 44, "#e8e8e8", None)
    s.rect(0, 4, 720, 12, WHITE, None)
    s.rect(0, 34, 720, 10, "#c4c4c4", None)
    for x in range(0, 720, 60):
        s.poly([(x, 44), (x + 24, 0), (x + 40, 0), (x + 16, 44)], "#ffffff55", None)
    return s


def about_to_blow():
    w, h = 560, 120
    s = Svg(w, h)
    s.rect(6, 10, w - 12, h - 20, "#ffd23f", OUT, 7, r=24)
    for x in range(-40, w, 56):
        s.poly([(x, h - 14), (x + 28, 14), (x + 52, 14), (x + 24, h - 14)], "#3b2314", None)
    s.rect(40, 24, w - 80, h - 48, RED, OUT, 6, r=16)
    s.text("ABOUT TO BLOW!", w / 2, h / 2, 46, WHITE, ow=5)
    return s


def score_panel(w):
    s = Svg(w, 170)
    s.rect(6, 6, w - 12, 158, "#6d4c41", OUT, r=30)
    s.rect(18, 18, w - 36, 134, CREAM, OUT, 5, r=22)
    s.rect(18, 18, w - 36, 52, "#ffe0a3", None, r=22)
    return s


def line_plate(w, h):
    """The plate a line of the HUD is written on (the bar's "Hold it in!", the help line): the
    score card's cream in its frame's outline, so that the words read on whatever the place
    has behind them."""
    s = Svg(w, h)
    s.rect(3, 3, w - 6, h - 6, CREAM, OUT, 4, r=14)
    return s


def points_chip():
    """A score's floating points ("+30", in the score's yellow) rise on this dark chip, so they
    read on a cream wall, the sky or the trees alike."""
    w, h = 184, 92
    s = Svg(w, h)
    s.rect(3, 3, w - 6, h - 6, "#5d4037", OUT, 4, r=22)
    return s


PRAISE = {
    "text_great": ("GREAT!", 620, 200, GOLD, "#e8483b"),
    "text_awesome": ("AWESOME!", 620, 200, "#8fe05a", "#2f7d32"),
    "text_what_a_blast": ("WHAT A BLAST!", 620, 200, "#ffb14d", "#b23c17"),
    "text_amazing": ("AMAZING!", 720, 220, "#6fd3ff", "#1d5fa8"),
    "text_legendary": ("LEGENDARY!", 720, 220, "#ffd23f", "#8e24aa"),
    "text_impressive": ("IMPRESSIVE!", 640, 130, "#ffd23f", "#c2185b"),
}


def praise(name):
    word, w, h, fill, ray = PRAISE[name]
    s = Svg(w, h)
    # A burst behind the word.
    burst = [(w / 2 + (x - w / 2) * 0.5 * w / 100, h / 2 + (y - h / 2) * 0.5 * h / 100)
             for x, y in star(w / 2, h / 2, 100, 76, 16)]
    s.poly(burst, ray + "55", None)
    size = h * 0.55
    tw = s.text_width(word, size, spacing=0.02)
    if tw > w * 0.92:
        size *= w * 0.92 / tw
    s.text(word, w / 2 + 4, h / 2 + 6, size, OUT, outline=None, spacing=0.02)
    s.text(word, w / 2, h / 2, size, fill, ow=size * 0.1, spacing=0.02)
    return s


def speech_bubble():
    w, h = 520, 150
    s = Svg(w, h)
    s.path(f"M40 10 L{w - 40} 10 Q{w - 8} 10 {w - 8} 42 L{w - 8} {h - 46} Q{w - 8} {h - 24} {w - 40} {h - 24} "
           f"L150 {h - 24} L110 {h - 12} L116 {h - 24} L40 {h - 24} Q8 {h - 24} 8 {h - 46} L8 42 Q8 10 40 10 Z", WHITE, OUT, 6)
    return s


def panel_window():
    """The window of the end and pause panels and of the dialogs. Its gold header is tall, so
    that a title anywhere in the window's top fifth sits on it, whatever shape the window is
    stretched to."""
    w, h = 1000, 760
    s = Svg(w, h)
    s.rect(10, 30, w - 20, h - 40, "#6d4c41", OUT, 8, r=50)
    s.rect(32, 52, w - 64, h - 84, PAPER, OUT, 6, r=36)
    # The header: the window's top part in gold, with a darker seam under it.
    s.path(f"M32 88 Q32 52 68 52 L{w - 68} 52 Q{w - 32} 52 {w - 32} 88 L{w - 32} 196 L32 196 Z", GOLD, OUT, 6)
    s.rect(38, 180, w - 76, 12, shade(GOLD, 0.82), None)
    s.line([(32, 196), (w - 32, 196)], OUT, 6)
    for x in (84, w - 84):
        s.poly(star(x, 124, 30, 13), WHITE, OUT, 4)
    for x, y in ((90, 680), (w - 90, 680)):
        s.poly(star(x, y, 26, 11), GOLD, OUT, 4)
    return s


def panel_small():
    s = Svg(600, 200)
    s.rect(6, 6, 588, 188, PAPER, OUT, 6, r=30)
    return s


def input_field():
    s = Svg(220, 70)
    s.rect(4, 4, 212, 62, WHITE, OUT, 5, r=14)
    return s


def tap_target():
    """A ring around food that asks to be tapped; the food shows through it."""
    s = Svg(200, 170)
    s.ellipse(100, 85, 94, 78, None, "#fff6b0", 8)
    s.ellipse(100, 85, 94, 78, None, OUT, 2)
    for a in (30, 150, 270):
        r = math.radians(a)
        PL.sparkle(s, 100 + 94 * math.cos(r), 85 + 78 * math.sin(r), 14)
    return s


def level_frame():
    s = Svg(600, 150)
    s.rect(6, 6, 588, 138, None, GOLD, 14, r=40)
    s.rect(6, 6, 588, 138, None, OUT, 3, r=40)
    for x in (20, 580):
        s.poly(star(x, 75, 24, 10), GOLD, OUT, 4)
    return s


def restaurant_card(s):
    embed(s, PL.chair(), 215, 160, 0.32)
    embed(s, P.seated(P.PLAYER, Look(0, "relief", arms="belly")), 195, 120, 0.36)
    embed(s, P.seated(P.WOMAN, Look(-1, "suspicious", mark="?")), 335, 120, 0.36)
    embed(s, PL.table(), 160, 220, 0.5)


def pools_card(s):
    embed(s, PA.swimmer(P.PLAYER_SWIM, Look(0, "relief", arms="belly"), trunks=True), 220, 150, 0.4)
    embed(s, PL.water_blank(), 210, 250, 0.42)
    embed(s, PL.fart_bubbles(), 260, 240, 0.4)
    embed(s, PA.swimmer(P.MAN_SWIM, Look(1, "suspicious", mark="?"), water=True), 100, 150, 0.4)


def zoo_card(s):
    embed(s, PA.gorilla("_turned"), 60, 110, 0.38)
    embed(s, PA.player_standing(Look(0, "relief", arms="belly")), 250, 120, 0.4)
    embed(s, PA.lion("_suspicious"), 360, 160, 0.38)


def office_card(s):
    embed(s, PA.supervisor(""), 110, 110, 0.4)
    embed(s, PA.player_standing(Look(0, "strain", arms="fists"), office=True), 280, 110, 0.4)
    embed(s, PL.desk(), 250, 225, 0.4)


# The levels, in the order of the game's level catalogue (src/level/level_catalog.cpp): each
# one's menu entry colour, its postcard's backdrop and who stands on the postcard. A new level
# is one line here (its place's drawings may be an existing level's); the menu's
# level_entry_<n> and level_picture_<n> follow from it.
LEVELS = [
    ("#e8734a", PL.restaurant_bg, restaurant_card),
    ("#3db7d9", PL.pool_bg, pools_card),
    ("#7dbb45", PL.zoo_bg, zoo_card),
    ("#8c7ad6", PL.office_bg, office_card),
]


def level_entry(i):
    colour = LEVELS[i][0]
    s = plate(560, 132, colour, r=40)
    # The level's number in a coin on the left.
    cy = s.face_top + s.face_h / 2
    s.circle(62, cy, 36, CREAM, OUT, 5)
    s.text(str(i + 1), 62, cy, 44, colour, ow=4)
    return s


def level_picture(i):
    """The selected level's postcard: its place with the player in it."""
    w, h = 560, 320
    s = Svg(w, h)
    s.rect(4, 4, w - 8, h - 8, WHITE, OUT, 6, r=10)
    _, backdrop, card = LEVELS[i]
    bg = backdrop()
    k = (w - 36) / 1920
    embed(s, bg, 18, 18, k)
    # The player and a neighbour at their spot.
    card(s)
    # The card's white margin over whatever reaches past the frame (the backdrop's scenery for
    # wide screens, a tablecloth), then the frame and the card's edge.
    for x, y, mw, mh in ((0, 0, w, 18), (0, h - 20, w, 20), (0, 0, 18, h), (w - 18, 0, 18, h)):
        s.rect(x, y, mw, mh, WHITE, None)
    s.rect(18, 18, w - 36, h - 36 - 2, None, OUT, 4)
    s.rect(4, 4, w - 8, h - 8, None, OUT, 6, r=10)
    return s


def mode_button(lit):
    s = plate(260, 132, GOLD if lit else "#d7c4a0", r=40)
    return s


def start_button(pressed=False):
    return plate(420, 144, GREEN, pressed, r=48)


# ---- the book -----------------------------------------------------------------------------------

DESK = "#7a4a2a"  # the menu's desk; its tint fills whatever its pictures leave
PLANK = 135       # the desk's planks run across it, one every 135 canvas pixels


def desk_wood(s, left, top):
    """The desk's planks over the whole of a picture (its bleed too) whose box's top left corner
    lies at (left, top) in the book's picture: each plank a shade of its own with its grain and
    knots, a seam between planks. Planks, grain and knots follow the desk, not the picture, so
    that the pictures beside, above and below the book meet without a seam."""
    x0, y0, x1, y1 = -s.bx, -s.by, s.w + s.bx, s.h + s.by  # what the picture draws, in its own pixels
    wave = 480  # the grain's sway, along the desk
    for k in range(math.floor((top + y0) / PLANK), math.ceil((top + y1) / PLANK)):
        a, b = max(y0, k * PLANK - top), min(y1, (k + 1) * PLANK - top)
        s.rect(x0, a, x1 - x0, b - a, DESK if k % 2 else shade(DESK, 1.08), None)
        for j, at in enumerate((0.3, 0.68)):
            y = k * PLANK - top + PLANK * at
            if not y0 + 4 < y < y1 - 4:
                continue
            first = math.floor((left + x0) / wave)
            d = f"M{first * wave - left} {y:.0f}"
            for n in range(first, math.ceil((left + x1) / wave)):
                x = n * wave - left
                lift = 7 if (k + j + n) % 2 else -7
                d += f" C{x + wave / 3:.0f} {y - lift:.0f} {x + 2 * wave / 3:.0f} {y + lift:.0f} {x + wave} {y:.0f}"
            s.path(d, None, shade(DESK, 0.86), 3)
        if k % 3 == 1:
            x = (k * 613) % 2600 - 340 - left  # one knot a third plank, somewhere along the desk
            y = k * PLANK - top + PLANK * 0.5
            if x0 - 20 < x < x1 + 20 and y0 + 10 < y < y1 - 10:
                s.ellipse(x, y, 16, 7, shade(DESK, 0.8), shade(DESK, 0.7), 3)
        if b < y1:
            s.line([(x0, b), (x1, b)], shade(DESK, 0.7), 4)


def menu_desk_side(right):
    """The desk beside the book, 440 wide, reaching from under the cover out to a 21:9
    screen's edge; a wide phone shows it. A pencil lies on the left, a mug stands on the right."""
    # Drawn past its box above and below, as the scenery is: bigger than the screen, only the
    # part of it on the screen is made (a 16:9 screen shows 40 of its 440 across).
    s = Svg(440, 1080, bleed=(0, PL.BY))
    desk_wood(s, 1840 if right else -360, 0)
    if right:
        # Its outer side is the picture's right: a 20:9 screen shows 320 of it, 19.5:9 290.
        s.ellipse(175, 420, 60, 58, None, shade(DESK, 0.85), 3)  # a ring where it stood before
        s.circle(178, 300, 66, SHADOW, None)
        s.rect(222, 276, 56, 36, "#f4efe6", OUT, 6, r=16)
        s.circle(170, 292, 62, "#f4efe6", OUT, 6)
        s.circle(170, 292, 46, "#6b3e1f", OUT, 4)
        s.ellipse(152, 276, 16, 9, "#8a5a36", None)
    else:
        # Its outer side is the picture's left: 20:9 shows x 120 on, 19.5:9 150 on.
        s.poly([(208, 788), (336, 620), (356, 636), (228, 804)], SHADOW, None)
        s.poly([(200, 770), (318, 616), (340, 632), (222, 786)], GOLD, OUT, 5)
        s.poly([(318, 616), (340, 632), (352, 592)], "#f0c99a", OUT, 4)
        s.poly([(344, 604), (352, 592), (347, 612)], OUT, OUT, 2)
        s.poly([(186, 788), (200, 770), (222, 786), (208, 804)], "#c9c9c9", OUT, 4)
        s.poly([(170, 810), (186, 788), (208, 804), (192, 826)], "#f48fb1", OUT, 5)
    return s


def menu_desk_band(below):
    """The desk above or below the book, 1920 wide: a 4:3 screen shows 180 of its 330."""
    s = Svg(1920, 330, bleed=(PL.BX, 0))
    desk_wood(s, 0, 1020 if below else -270)
    return s


def book(s, desk=True):
    """An open book, its pages 880 wide either side of the spine; with `desk`, on the strips of
    a desk round it (the menu lays its own desk under the book)."""
    if desk:
        for x, y, w, h in ((0, 0, 1920, 60), (0, 1020, 1920, 60), (0, 0, 80, 1080), (1840, 0, 80, 1080)):
            s.rect(x, y, w, h, DESK, None)
    # The cover shows round the pages, and the pages' edges under them: strips too.
    cover = "#9e2f2f"
    s.rect(40, 20, 1840, 1040, None, OUT, 8, r=30)
    for x, y, w, h in ((40, 20, 1840, 60), (40, 980, 1840, 80)):
        s.rect(x, y, w, h, cover, None, r=30)
    for x in (40, 1800):
        s.rect(x, 40, 80, 1000, cover, None)
    s.rect(40, 20, 1840, 1040, None, OUT, 8, r=30)
    s.path("M70 990 L955 1000 L955 1030 L70 1040 Z", PAPER_EDGE, OUT, 6)
    s.path("M1850 990 L965 1000 L965 1030 L1850 1040 Z", PAPER_EDGE, OUT, 6)
    s.rect(70, 50, 30, 990, PAPER_EDGE, OUT, 6)
    s.rect(1820, 50, 30, 990, PAPER_EDGE, OUT, 6)
    s.path("M84 38 Q520 20 956 46 L956 1016 Q520 990 84 1020 Z", PAPER, OUT, 6)
    s.path("M1836 38 Q1400 20 964 46 L964 1016 Q1400 990 1836 1020 Z", PAPER, OUT, 6)
    s.rect(946, 40, 28, 980, "#e0c993", None)
    s.line([(960, 44), (960, 1018)], OUT, 5)
    # A bookmark ribbon.
    s.poly([(1700, 28), (1740, 28), (1740, 130), (1720, 110), (1700, 130)], RED, OUT, 5)


def book_menu_page():
    s = Svg(1920, 1080)
    book(s, desk=False)
    # A plate under the title (its words are the scene's), a puff escaping behind it, and a
    # little hero at the right page's foot. No rule above the Levels button: the list's last
    # entry and the button leave no room for one.
    for x, y, r in ((110, 130, 34), (160, 110, 44), (210, 134, 30)):
        s.circle(x, y, r, P.GAS, OUT, 5)
    s.rect(180, 72, 700, 116, GOLD, OUT, 7, r=40)
    s.rect(200, 160, 660, 12, shade(GOLD, 0.85), None, r=6)
    embed(s, PA.player_standing(Look(0, "relief", arms="belly")), 1660, 690, 0.6)
    PA.puffs(s, 1640, 930, -1)
    return s


# The rules' words at 38 of the page's 1080 rows: 12.7 CSS pixels on a phone 360 high, where
# the page fills the screen (the menu's, and the pause panel's); their lines 50 apart.
RULES_SIZE = 38
RULES_PITCH = 50


def htp_line(s, words, x, y, color="#5d4037"):
    s.text(words, x, y, RULES_SIZE, color, outline=None, anchor="start")


def htp_step(s, x, y, title, line, color):
    s.text(title, x, y, 44, color, ow=5, anchor="start")
    htp_line(s, line, x, y + 54)


def book_how_to_play_page(desk=False):
    s = Svg(1920, 1080)
    book(s, desk)
    s.text("HOW TO PLAY", 520, 110, 70, GOLD, ow=7)
    # Left page: the bar, Push, Hold.
    embed(s, bar_frame(), 150, 180, 0.62)
    s.rect(150 + 0.62 * 110, 180 + 0.62 * 28, 0.62 * 720 * 0.62, 0.62 * 44, "#f2a62a", OUT, 3, r=8)
    htp_line(s, "The bar fills by itself.", 150, 290)
    htp_line(s, "Full bar = the big blast!", 150, 290 + RULES_PITCH, RED)
    embed(s, btn_push(), 140, 400, 0.6, words=True)
    htp_step(s, 340, 450, "PUSH", "let it out: points!", GREEN)
    htp_line(s, "The longer, the more.", 340, 504 + RULES_PITCH)
    embed(s, btn_hold(), 140, 620, 0.6, words=True)
    htp_step(s, 340, 680, "HOLD", "keep it in for a while.", RED)
    s.poly(star(180, 920, 40, 17), GOLD, OUT, 5)
    s.text("500 points: level done!", 240, 920, 40, "#5d4037", ow=0, outline=None, anchor="start")
    # Right page: who is watching, food, bird.
    embed(s, P.seated(P.WOMAN, Look(-1, "turned")), 1060, 130, 0.5)
    s.rect(1060 + 20, 120, 100, 18, "#3e2723", OUT, 3, r=9)
    s.rect(1064 + 20, 124, 60, 10, "#f2a62a", None, r=5)
    htp_step(s, 1220, 180, "WATCHED?", "A turned head and a bar", RED)
    htp_line(s, "over it: don't push now!", 1220, 234 + RULES_PITCH)
    htp_line(s, "Full bar: BUSTED.", 1220, 234 + 2 * RULES_PITCH, RED)
    embed(s, PL.burger(), 1050, 420, 0.75)
    htp_step(s, 1220, 450, "TAP FOOD", "for a safe ULTRA FART!", GREEN)
    embed(s, PL.raw_chicken(), 1050, 580, 0.75)
    s.line([(1070, 600), (1170, 680)], RED, 12)
    s.line([(1170, 600), (1070, 680)], RED, 12)
    htp_step(s, 1220, 610, "RAW FOOD?", "Leave it, or it blows!", RED)
    embed(s, PL.bird("parrot"), 1050, 740, 0.75)
    htp_step(s, 1220, 770, "TAP THE BIRD", "and everyone calms down.", BLUE)
    return s


def tutorial_hand():
    """A gloved cartoon hand pointing down, its fingertip at the bottom middle: what to tap."""
    w, h = 120, 150
    s = Svg(w, h)
    glove = "#fffaf0"
    # The cuff, the fist and the pointing finger.
    s.rect(30, 6, 60, 26, "#ffb14d", OUT, 6, r=8)
    s.path("M26 40 Q24 30 36 30 L86 30 Q98 30 96 42 L96 84 Q96 100 80 102 L40 102 Q26 100 26 86 Z", glove, OUT, 6)
    for x in (38, 56, 74):
        s.line([(x, 60), (x, 90)], "#d9cdb8", 4)
    s.path("M48 96 L48 132 Q48 144 60 144 Q72 144 72 132 L72 96 Z", glove, OUT, 6)
    return s


def ant():
    s = Svg(46, 60)
    for y in (22, 32, 42):
        s.line([(6, y - 4), (40, y + 4)], OUT, 3)
        s.line([(40, y - 4), (6, y + 4)], OUT, 3)
    s.ellipse(23, 46, 10, 12, "#5d2e1a", OUT, 3)
    s.ellipse(23, 30, 7, 8, "#5d2e1a", OUT, 3)
    s.circle(23, 15, 8, "#5d2e1a", OUT, 3)
    s.line([(19, 9), (12, 1)], OUT, 3)
    s.line([(27, 9), (34, 1)], OUT, 3)
    return s


def sprites():
    out = {
        "bar_frame": bar_frame,
        "bar_gas_icon": bar_gas_icon,
        "slider_fill": slider_fill,
        "about_to_blow": about_to_blow,
        "score_panel": lambda: score_panel(320),
        "bar_line_plate": lambda: line_plate(250, 58),
        "help_line_plate": lambda: line_plate(780, 66),
        "points_chip": points_chip,
        "score_panel_wide": lambda: score_panel(520),
        "speech_bubble": speech_bubble,
        "panel_window": panel_window,
        "panel_small": panel_small,
        "input_field": input_field,
        "tap_target": tap_target,
        "level_frame": level_frame,
        "btn_mode": lambda: mode_button(False),
        "btn_mode_lit": lambda: mode_button(True),
        "book_menu_page": book_menu_page,
        "menu_desk_left": lambda: menu_desk_side(False),
        "menu_desk_right": lambda: menu_desk_side(True),
        "menu_desk_above": lambda: menu_desk_band(False),
        "menu_desk_below": lambda: menu_desk_band(True),
        "tutorial_hand": tutorial_hand,
        "book_how_to_play_page": book_how_to_play_page,
        "ant": ant,
    }
    for name in PRAISE:
        out[name] = lambda name=name: praise(name)
    for i in range(len(LEVELS)):
        out[f"level_entry_{i + 1}"] = lambda i=i: level_entry(i)
        out[f"level_picture_{i + 1}"] = lambda i=i: level_picture(i)
    for pressed, suffix in ((False, ""), (True, "_pressed")):
        out["btn_push" + suffix] = lambda p=pressed: btn_push(p)
        out["btn_hold" + suffix] = lambda p=pressed: btn_hold(p)
        # Round buttons are drawn 132 across: 44 CSS pixels on a phone 360 high.
        out["btn_pause" + suffix] = lambda p=pressed: icon_button("pause", 132, "#ffb14d", p)
        out["btn_help" + suffix] = lambda p=pressed: icon_button("help", 132, BLUE, p)
        out["btn_close" + suffix] = lambda p=pressed: icon_button("close", 132, RED, p)
        out["btn_back" + suffix] = lambda p=pressed: icon_button("back", 132, ORANGE, p)
        out["btn_share" + suffix] = lambda p=pressed: icon_button("share", 132, BLUE, p)
        out["btn_review" + suffix] = lambda p=pressed: icon_button("review", 132, "#ab47bc", p)
        out["btn_full_screen" + suffix] = lambda p=pressed: icon_button("full_screen", 132, ORANGE, p)
        for setting in ("sound", "vibration"):
            for state in ("on", "off"):
                colour = ORANGE if state == "on" else "#b0a090"
                out[f"btn_{setting}_{state}" + suffix] = (
                    lambda p=pressed, kind=f"{setting}_{state}", colour=colour: icon_button(kind, 132, colour, p))
        out["btn_wide" + suffix] = lambda p=pressed: wide_button(420, 132, ORANGE, p)
        out["btn_small" + suffix] = lambda p=pressed: wide_button(200, 70, ORANGE, p)
        out["btn_ok" + suffix] = lambda p=pressed: wide_button(320, 144, GREEN, p)
        out["btn_start" + suffix] = lambda p=pressed: start_button(p)
        # A panel's one main way on, and its quieter second choice.
        out["btn_main" + suffix] = lambda p=pressed: plate(460, 144, GREEN, p, r=50)
        out["btn_quiet" + suffix] = lambda p=pressed: plate(300, 132, "#e8dcc2", p, r=40)
    return out

# The four places and their props: restaurant, pools, zoo and office backdrops (drawn on the
# 1920 x 1080 canvas, so a prop's spot in a scene is x + 960, 540 - y here), furniture, food,
# the birds and the effects (puffs, bubbles, waves).
import math

import people as P
from people import OUT, WHITE
from people_art import WATER, WATER_LIGHT, DOOR, DOOR_EDGE
from svg import SHADOW, Svg, shade, star

W, H = 1920, 1080
# Backdrops and strips across the screen reach this far past the 16:9 canvas on each side:
# enough for 21:9 (2520 x 1080) and 4:3 (1920 x 1440), and whole sixteenths of the screen, the
# grid the game cuts the visible part of a picture to.
BX, BY = 360, 270
WIDE = (BX, 0)
FART = "#e8c63e"  # the gas as the game shows it


def sparkle(s, x, y, r=14):
    s.poly(star(x, y, r, r * 0.35, 4, -90), "#fff6b0", OUT, 3)


# ---- level 1: the restaurant -------------------------------------------------------------------

def lamp(s, x, cord, glow=True):
    s.line([(x, -BY), (x, cord)], OUT, 5)
    if glow:
        s.circle(x, cord + 60, 120, "#fff3c466", None)
    s.path(f"M{x - 70} {cord + 60} L{x - 26} {cord} L{x + 26} {cord} L{x + 70} {cord + 60} Z", "#e2583e", OUT)
    s.ellipse(x, cord + 64, 30, 12, "#fff4b8", OUT, 4)


def restaurant_bg():
    s = Svg(W, H, bleed=(BX, BY))
    # Wallpaper stripes, side by side rather than over a fill (each layer costs its pixels).
    for x in range(-360, W + BX, 120):
        s.rect(x, -BY, 50, 560 + BY, "#f2cf98", None)
        s.rect(x + 50, -BY, 70, 560 + BY, "#f7ddb0", None)
    s.rect(-BX, 540, W + 2 * BX, 190, "#b8653a", OUT, 6)
    s.rect(-BX, 540, W + 2 * BX, 24, "#d07d4c", OUT, 6)
    for x in range(60 - 240 * 2, W + BX, 240):
        s.rect(x, 592, 180, 110, "#a95a33", OUT, 4, r=8)
    # The floor, light enough for the line of help written over it.
    s.rect(-BX, 726, W + 2 * BX, 360 + BY, "#d29a62", OUT, 6)
    for y in (800, 890, 990, 1110, 1220, 1320):
        s.line([(-BX, y), (W + BX, y)], "#b57c48", 4)
    # A window on the right, evening outside.
    s.rect(1230, 180, 300, 300, "#4b5ea8", OUT, 8)
    s.circle(1450, 260, 34, "#fff2b0", None)
    for x, h in ((1250, 110), (1300, 160), (1370, 90), (1420, 140), (1480, 120)):
        s.rect(x, 480 - h, 44, h, "#2f3c73", None)
    s.line([(1380, 180), (1380, 480)], OUT, 8)
    s.line([(1230, 330), (1530, 330)], OUT, 8)
    for side in (-1, 1):
        x = 1380 + side * 175
        s.path(f"M{x - 35} 160 L{x + 35} 160 L{x + 25 + side * 10} 500 Q{x} 520 {x - 25 + side * 10} 500 Z", "#c0392b", OUT)
    s.rect(1190, 150, 380, 22, "#7a4a2a", OUT, 5, r=8)
    # The day's special, chalked on a board.
    s.rect(880, 200, 260, 200, "#2f3b34", OUT, 10, r=6)
    s.text("TODAY", 1010, 240, 34, "#fff8e1", outline=None)
    s.text("BEAN", 1010, 300, 52, "#ffd23f", outline=None)
    s.text("SOUP", 1010, 360, 52, "#ffd23f", outline=None)
    # A picture frame.
    s.rect(1640, 220, 190, 150, "#ffe082", OUT, 8)
    s.path("M1655 355 L1720 280 L1760 320 L1790 290 L1815 355 Z", "#66bb6a", OUT, 4)
    s.circle(1790, 255, 14, "#ff7043", OUT, 3)
    for x, cord in ((820, 150), (1200, 130)):
        lamp(s, x, cord)
    return s


def kitchen(frame):
    w, h = 720, 380
    s = Svg(w, h)
    s.rect(6, 30, w - 12, h - 36, "#e8d5b5", OUT)
    # Tiles.
    for y in range(60, h - 10, 50):
        s.line([(10, y), (w - 10, y)], "#d4bd98", 3)
    s.rect(0, 0, w, 40, "#9c5a34", OUT)
    # Its sign's word right of the middle: the pause button sits over the board's left end.
    s.text("KITCHEN", 330, 20, 30, "#fff3e0", outline=None)
    # The swinging door with a round window.
    s.rect(430, 70, 240, h - 70, "#c98a4b", OUT)
    s.line([(550, 70), (550, h)], OUT, 6)
    for x in (490, 610):
        s.circle(x, 150, 34, "#bfe6f5", OUT, 6)
    if frame > 1:
        # The cook busy behind the door's window, his hat bobbing.
        bob = 6 if frame == 3 else 0
        s.circle(490, 160 - bob, 20, P.SKIN_LIGHT, OUT, 4)
        s.rect(474, 126 - bob, 32, 20, WHITE, OUT, 4, r=8)
    # The hatch with the stove behind it.
    s.rect(40, 90, 340, 170, "#5d4037", OUT)
    s.rect(54, 104, 312, 142, "#8d6e63", None)
    s.rect(40, 250, 340, 26, "#d7ccc8", OUT, 5)
    s.rect(110, 170, 90, 70, "#9e9e9e", OUT, 5, r=6)
    s.rect(240, 190, 80, 50, "#b0bec5", OUT, 5, r=6)
    s.ellipse(155, 170, 50, 10, "#757575", OUT, 4)
    s.circle(340, 240, 12, "#ffc107", OUT, 4)  # the service bell
    # Steam from the pot, rising with the frames.
    rise = {1: 0, 2: 18, 3: 34}[frame]
    if frame > 1:
        for k, dx in enumerate((-20, 10, 40)):
            y0 = 150 - rise - k * 6
            s.path(f"M{140 + dx} {y0} q14 -16 0 -32 q-14 -16 0 -32", None, WHITE, 7)
    return s


def chair():
    s = Svg(220, 280)
    wood = "#8d5a33"
    s.rect(14, 10, 192, 34, wood, OUT, r=14)
    for x in (22, 170):
        s.rect(x, 30, 28, 250, wood, OUT)
    s.rect(30, 90, 160, 18, shade(wood, 0.85), OUT, 5)
    s.rect(6, 196, 208, 30, "#c0392b", OUT, r=10)
    return s


def table():
    s = Svg(520, 200)
    s.rect(6, 10, 508, 34, "#fbf3e4", OUT)
    s.path("M8 40 L512 40 L500 196 L20 196 Z", "#fbf3e4", OUT)
    for x in range(20, 500, 48):
        s.rect(x, 44, 24, 150, "#e8533f", None)
    s.path("M8 40 L512 40 L500 196 L20 196 Z", None, OUT)
    s.rect(6, 10, 508, 34, "#fbf3e4", OUT)
    # Plates and a glass on top.
    for x in (130, 390):
        s.ellipse(x, 24, 70, 12, WHITE, OUT, 5)
        s.ellipse(x, 22, 34, 6, "#e0c36a", None)
    s.rect(250, -2, 22, 34, "#cdeefd", OUT, 4, r=4)
    return s


def fork():
    s = Svg(50, 130)
    s.rect(19, 50, 12, 78, "#b0bec5", OUT, 4, r=5)
    s.path("M8 8 L8 40 Q8 58 25 58 Q42 58 42 40 L42 8", "#cfd8dc", OUT, 4)
    for x in (18, 25, 32):
        s.line([(x, 8), (x, 36)], OUT, 3)
    return s


def napkin():
    s = Svg(90, 90)
    s.poly([(8, 20), (82, 8), (70, 84), (20, 74)], WHITE, OUT, 5)
    s.line([(20, 30), (70, 22)], "#e57373", 5)
    s.line([(24, 50), (72, 44)], "#e57373", 5)
    return s


def fart_puff():
    # Mustard, not green: it stands out on every shirt (the hero's own is green) and every place.
    s = Svg(220, 160)
    for x, y, r in ((60, 100, 44), (110, 80, 56), (160, 104, 42), (100, 118, 40)):
        s.circle(x, y, r, FART, OUT, 7)
    s.circle(96, 70, 18, "#fbeea0", None)
    P.stink(s, 110, 36, 0.7, "#8a6d12")
    return s


def burp_puff():
    s = Svg(160, 120)
    for x, y, r in ((50, 70, 34), (90, 56, 40), (122, 76, 30)):
        s.circle(x, y, r, "#e3f2fd", OUT, 5)
    s.text("BURP", 86, 68, 32, "#ff7043", ow=4)
    return s


def burger(raw=False):
    s = Svg(180, 150)
    s.ellipse(90, 130, 76, 12, SHADOW, None)
    s.path("M20 78 Q20 20 90 20 Q160 20 160 78 Z", "#e9a03b", OUT)
    for x, y in ((60, 42), (90, 34), (120, 44), (76, 58), (108, 56)):
        s.ellipse(x, y, 6, 3, "#fff3c4", None)
    s.path("M14 80 Q40 96 60 82 Q80 98 100 82 Q120 98 140 82 Q156 94 166 80 L166 90 L14 90 Z", "#7cc242", OUT, 5)
    s.rect(18, 88, 144, 20, "#7b3f1e", OUT, 5, r=8)
    s.rect(22, 106, 136, 22, "#e9a03b", OUT, 5, r=10)
    sparkle(s, 152, 20)
    sparkle(s, 24, 34, 10)
    return s


def raw_food_marks(s, x, y):
    """Raw food looks bad: green stink and a fly."""
    P.stink(s, x, y, 0.7, "#7ca13a")
    s.circle(x + 60, y - 30, 7, OUT, None)
    s.ellipse(x + 54, y - 38, 6, 4, "#ffffffcc", OUT, 2)
    s.ellipse(x + 66, y - 38, 6, 4, "#ffffffcc", OUT, 2)


def raw_chicken():
    s = Svg(180, 150)
    s.ellipse(90, 132, 70, 12, SHADOW, None)
    s.tube([(50, 110), (30, 130)], 16, "#fde4d0")
    s.circle(24, 134, 10, "#fde4d0", OUT, 4)
    s.circle(34, 140, 9, "#fde4d0", OUT, 4)
    s.ellipse(100, 92, 64, 44, "#f6b7b0", OUT, rot=-20)
    for x, y in ((90, 80), (116, 96), (84, 104)):
        s.circle(x, y, 4, "#e58a8a", None)
    raw_food_marks(s, 100, 44)
    return s


def ice_cream():
    s = Svg(180, 150)
    s.poly([(60, 76), (120, 76), (90, 146)], "#e3a95b", OUT)
    s.line([(72, 92), (108, 92)], "#b97a35", 4)
    s.line([(78, 110), (102, 110)], "#b97a35", 4)
    s.circle(72, 64, 28, "#f8bbd0", OUT)
    s.circle(108, 64, 28, "#fff3c4", OUT)
    s.circle(90, 36, 28, "#8d6e63", OUT)
    s.circle(92, 10, 9, "#e53935", OUT, 4)
    sparkle(s, 150, 30)
    return s


def raw_fish():
    s = Svg(180, 150)
    s.ellipse(90, 134, 70, 10, SHADOW, None)
    s.path("M20 96 Q70 50 130 90 L168 66 L160 100 L168 132 L130 106 Q70 144 20 96 Z", "#9fb8c4", OUT)
    s.circle(44, 92, 8, WHITE, OUT, 3)
    s.line([(40, 88), (48, 96)], OUT, 3)
    s.line([(48, 88), (40, 96)], OUT, 3)
    for x in (80, 100):
        s.path(f"M{x} 80 q10 16 0 32", None, "#7d98a6", 4)
    raw_food_marks(s, 96, 50)
    return s


# ---- level 2: the pools ------------------------------------------------------------------------

def palm(s, x, y, h):
    s.path(f"M{x} {y} Q{x + 30} {y - h / 2} {x + 10} {y - h}", None, OUT, 30)
    s.path(f"M{x} {y} Q{x + 30} {y - h / 2} {x + 10} {y - h}", None, "#a1663a", 20)
    for a in (-160, -120, -60, -20, 20):
        r = math.radians(a)
        ex, ey = x + 10 + 110 * math.cos(r), y - h + 60 * math.sin(r) + 30
        s.path(f"M{x + 10} {y - h} Q{(x + 10 + ex) / 2} {y - h - 40} {ex:.0f} {ey:.0f}", None, OUT, 26)
        s.path(f"M{x + 10} {y - h} Q{(x + 10 + ex) / 2} {y - h - 40} {ex:.0f} {ey:.0f}", None, "#4caf50", 16)


def pool_bg():
    s = Svg(W, H, bleed=(BX, BY))
    s.rect(-BX, -BY, W + 2 * BX, 330 + BY, "#8fd7f5", None)
    s.circle(1580, 150, 70, "#fff06a", OUT, 6)
    for x, y in ((-160, 90), (300, 110), (880, 70), (1200, 140), (2080, 100)):
        for dx, r in ((-40, 30), (0, 42), (44, 32)):
            s.circle(x + dx, y, r, WHITE, None)
    # The far deck.
    s.rect(-BX, 300, W + 2 * BX, 410, "#f3d8a4", OUT, 6)
    for x in range(-360, W + BX + 120, 120):
        s.line([(x, 300), (x - 60, 710)], "#e2c28a", 4)
    for y in (420, 560):
        s.line([(-BX, y), (W + BX, y)], "#e2c28a", 4)
    palm(s, 1180, 440, 300)
    palm(s, 140, 420, 280)
    # An umbrella between the loungers.
    s.line([(1500, 470), (1500, 300)], OUT, 10)
    s.path("M1360 320 Q1500 200 1640 320 Z", "#ff7043", OUT)
    s.path("M1430 320 Q1500 220 1570 320 Z", "#fff3e0", OUT, 5)
    # The pool's rim and its water.
    s.rect(-BX, 690, W + 2 * BX, 36, "#fdfbf5", OUT, 6)
    s.rect(-BX, 724, W + 2 * BX, 360 + BY, WATER, OUT, 6)
    for x, y, w in ((80, 790, 120), (700, 830, 140), (1150, 800, 110), (1760, 840, 120), (300, 980, 160),
                    (1000, 1010, 150), (1600, 970, 140), (-220, 880, 130), (2000, 900, 140), (-120, 1120, 150),
                    (700, 1150, 140), (1400, 1130, 160), (2050, 1160, 120)):
        s.line([(x, y), (x + w, y)], WATER_LIGHT, 6)
    return s


def lounger():
    s = Svg(380, 140)
    s.path("M20 90 L260 90 L340 30 L360 44 L280 110 L20 110 Z", "#fff8e1", OUT)
    for x in range(40, 260, 40):
        s.rect(x, 90, 20, 20, "#29b6f6", None)
    s.path("M20 90 L260 90 L340 30 L360 44 L280 110 L20 110 Z", None, OUT)
    for x in (40, 240):
        s.line([(x, 110), (x, 136)], OUT, 8)
    return s


def pool_ball():
    s = Svg(120, 120)
    s.circle(60, 60, 54, "#fff8e1", OUT)
    s.path("M60 6 Q20 60 60 114 Q30 100 12 60 Q30 20 60 6 Z", "#e53935", OUT, 4)
    s.path("M60 6 Q100 60 60 114 Q90 100 108 60 Q90 20 60 6 Z", "#1e88e5", OUT, 4)
    s.circle(60, 60, 12, "#ffd600", OUT, 4)
    return s


def pool_ring():
    s = Svg(200, 120)
    s.ellipse(100, 60, 92, 50, "#ff6f91", OUT)
    s.ellipse(100, 60, 44, 20, WATER, OUT)
    for a in (20, 110, 200, 290):
        r = math.radians(a)
        s.ellipse(100 + 70 * math.cos(r), 60 + 36 * math.sin(r), 14, 10, WHITE, None)
    s.path("M0 80 Q50 96 100 84 Q150 72 200 86 L200 120 L0 120 Z", WATER, None)
    return s


def pool_duck():
    s = Svg(100, 90)
    s.ellipse(52, 60, 40, 24, "#ffd54f", OUT, 5)
    s.circle(70, 30, 20, "#ffd54f", OUT, 5)
    s.poly([(86, 28), (100, 34), (86, 40)], "#ff8f00", OUT, 3)
    s.circle(74, 26, 4, OUT, None)
    s.path("M0 74 Q50 86 100 74 L100 90 L0 90 Z", WATER, None)
    return s


def pool_ladder():
    s = Svg(160, 320)
    for x in (30, 130):
        s.path(f"M{x} 300 L{x} 60 Q{x} 10 {x + 40 if x > 80 else x - 20} 14", None, OUT, 20)
        s.path(f"M{x} 300 L{x} 60 Q{x} 10 {x + 40 if x > 80 else x - 20} 14", None, "#e0e6ea", 10)
    for y in (170, 220, 270):
        s.rect(30, y, 100, 12, "#cfd8dc", OUT, 4)
    # Under the water from the pool's rim down.
    s.rect(0, 186, 160, 140, WATER + "cc", None)
    s.line([(0, 186), (160, 186)], WATER_LIGHT, 6)
    return s


def water_blank():
    s = Svg(340, 140)
    d = "M0 24"
    for i in range(6):
        x0 = 340 * i / 6
        d += f" Q{x0 + 340 / 12:.1f} {12 if i % 2 == 0 else 34} {x0 + 340 / 6:.1f} 24"
    d += " L340 140 L0 140 Z"
    s.path(d, WATER, None)
    s.path(d.split(" L")[0], None, WATER_LIGHT, 6)
    s.line([(60, 70), (130, 70)], WATER_LIGHT, 5)
    s.line([(200, 100), (280, 100)], WATER_LIGHT, 5)
    return s


def fart_bubbles():
    s = Svg(220, 120)
    for x, y, r in ((40, 96, 14), (70, 70, 20), (110, 90, 16), (130, 50, 24), (170, 80, 14), (96, 30, 12),
                    (180, 30, 10)):
        s.circle(x, y, r, "#d9f7c2", OUT, 4)
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.25, WHITE, None)
    return s


def wave():
    s = Svg(640, 120)
    s.path("M0 120 L0 70 Q80 10 180 40 Q230 56 210 86 Q260 40 330 40 Q430 36 470 80 Q520 20 640 60 L640 120 Z",
           WATER, OUT)
    s.path("M30 56 Q90 20 170 42 M250 56 Q320 30 400 48 M500 50 Q560 34 620 56", None, WHITE, 10)
    for x in (120, 360, 560):
        s.circle(x, 30, 10, WHITE, OUT, 3)
    return s


def waves_after():
    s = Svg(1920, 160, bleed=WIDE)
    d = "M-360 40"
    for i in range(-3, 19):
        x0 = 120 * i
        d += f" Q{x0 + 60} {10 if i % 2 == 0 else 70} {x0 + 120} 40"
    d += " L2280 160 L-360 160 Z"
    s.path(d, WATER, None)
    s.path(d.split(" L")[0], None, WHITE, 8)
    for x in range(80 - 240 * 2, 1920 + BX, 240):
        s.line([(x, 100), (x + 90, 100)], WATER_LIGHT, 6)
    return s


# ---- level 3: the zoo --------------------------------------------------------------------------

def zoo_bg():
    s = Svg(W, H, bleed=(BX, BY))
    s.rect(-BX, -BY, W + 2 * BX, 600 + BY, "#ffe6b0", None)
    s.circle(300, 200, 90, "#ffb74d", None)
    # Hills far away, then the enclosures' grass.
    s.path("M-360 470 Q-180 360 0 480 Q300 300 640 440 Q960 320 1280 450 Q1600 330 1920 440 Q2100 360 2280 460 "
           "L2280 700 L-360 700 Z", "#b5d57a", OUT, 6)
    s.rect(-BX, 560, W + 2 * BX, 300, "#93c05a", OUT, 6)
    # The gorilla's rocks (left) and the lion's rock (right).
    s.path("M20 860 L60 560 Q140 470 260 520 Q330 470 400 560 L440 860 Z", "#a1887f", OUT)
    s.path("M90 600 Q150 560 220 590 M260 620 Q320 590 380 630", None, "#8d6e63", 6)
    s.path("M1120 760 Q1140 600 1280 590 Q1420 560 1500 660 L1520 760 Z", "#bcaaa4", OUT)
    # A sign.
    s.rect(1560, 620, 16, 200, "#7a4a2a", OUT, 5)
    s.rect(1480, 560, 180, 80, "#8d5a33", OUT, 6, r=8)
    s.text("ZOO", 1570, 600, 44, "#fff3e0", outline=None)
    # The visitors' path.
    s.rect(-BX, 850, W + 2 * BX, 240 + BY, "#e8c98a", OUT, 6)
    for x, y in ((120, 930), (520, 1000), (900, 940), (1300, 1010), (1700, 950), (-180, 980), (2060, 990),
                 (300, 1130), (1100, 1160), (1900, 1120), (-200, 1250), (800, 1270), (2100, 1240)):
        s.ellipse(x, y, 24, 8, "#d6b273", None)
    return s


def zoo_trees():
    # Every crown and trunk whole inside the strip: its top and bottom are open sky wherever the
    # strip ends on a screen (60 pixels under the top at 20:9, mid-screen at 4:3).
    s = Svg(1920, 300, bleed=WIDE)
    for x in (-200, 60, 520, 1000, 1420, 1860, 2120):
        s.rect(x - 18, 160, 36, 110, "#7a4a2a", OUT, 6)
        s.ellipse(x, 272, 52, 16, "#6a9e3f", OUT, 5)  # the grass it grows from
    blobs = [(-250, 110, 100), (-120, 130, 90), (0, 120, 110), (130, 110, 100), (380, 130, 90), (520, 116, 110),
             (660, 130, 90), (980, 110, 100), (1120, 140, 80), (1400, 116, 110), (1560, 140, 90), (1780, 110, 100),
             (1920, 130, 90), (2060, 106, 100), (2180, 130, 90)]
    for x, y, r in blobs:
        s.circle(x, y, r, "#5f9e3a", OUT)
    for x, y, r in blobs:
        s.circle(x - r * 0.3, y - r * 0.35, r * 0.35, "#79b84f", None)
    return s


def zoo_fence():
    s = Svg(1920, 200, bleed=WIDE)
    s.rect(-BX, 40, 1920 + 2 * BX, 22, "#a1643a", OUT)
    s.rect(-BX, 100, 1920 + 2 * BX, 22, "#a1643a", OUT)
    for x in range(30 - 160 * 3, 1920 + BX, 160):
        s.rect(x, 20, 30, 150, "#8d5a33", OUT, 5, r=6)
    return s


def loudspeaker(frame):
    s = Svg(160, 160)
    s.rect(20, 96, 12, 64, "#9e9e9e", OUT, 4)
    s.path("M20 60 L60 48 L120 14 L120 126 L60 92 L20 80 Z", "#eceff1", OUT)
    s.rect(8, 54, 22, 32, "#b0bec5", OUT, 5, r=4)
    s.ellipse(120, 70, 14, 56, "#cfd8dc", OUT, 5)
    for k in range(frame - 1):
        r = 18 + 14 * k
        s.path(f"M{132 + k * 8} {70 - r} Q{146 + k * 12} 70 {132 + k * 8} {70 + r}", None, "#ff7043", 6)
    return s


def player_shadow():
    s = Svg(260, 60)
    s.ellipse(130, 30, 120, 24, "#00000040", None)
    return s


def hot_dog():
    s = Svg(180, 150)
    s.ellipse(90, 128, 72, 12, SHADOW, None)
    s.path("M14 86 Q90 140 166 86 Q170 110 150 118 Q90 140 30 118 Q10 110 14 86 Z", "#e9b25b", OUT)
    s.tube([(24, 84), (156, 84)], 30, "#c5563a")
    s.path("M34 78 q12 -10 24 0 t24 0 t24 0 t24 0", None, "#ffd54f", 6)
    s.path("M14 86 Q90 60 166 86", None, "#e9b25b", 14)
    s.path("M14 86 Q90 60 166 86", None, OUT, 3)
    sparkle(s, 154, 30)
    return s


def raw_meat():
    s = Svg(180, 150)
    s.ellipse(90, 132, 70, 12, SHADOW, None)
    s.path("M26 100 Q20 60 70 56 Q130 40 160 82 Q170 120 120 126 Q60 136 26 100 Z", "#d84343", OUT)
    s.path("M50 90 Q90 70 140 96", None, "#f7c6c0", 8)
    s.circle(120, 84, 12, "#f7c6c0", OUT, 4)
    raw_food_marks(s, 70, 36)
    return s


def bird(kind):
    w, h = (180, 140) if kind == "parrot" else (170, 130)
    s = Svg(w, h)
    if kind == "parrot":
        body, wing, belly, beak = "#e53935", "#1e88e5", "#ffd54f", "#fbe7a1"
    else:
        body, wing, belly, beak = "#90a4ae", "#78909c", "#cfd8dc", "#ffb74d"
    cx, cy = w * 0.45, h * 0.58
    # Tail, wings up, body, head: flying to the right.
    s.poly([(cx - 60, cy), (cx - 96, cy - 10), (cx - 100, cy + 20), (cx - 60, cy + 14)], wing, OUT, 5)
    s.path(f"M{cx - 10} {cy - 10} Q{cx - 40} {cy - 80} {cx + 20} {cy - 70} Q{cx + 20} {cy - 30} {cx + 14} {cy - 6} Z",
           wing, OUT, 5)
    s.ellipse(cx, cy + 6, 62, 34, body, OUT)
    s.ellipse(cx + 6, cy + 18, 36, 16, belly, None)
    s.path(f"M{cx + 10} {cy - 4} Q{cx + 40} {cy - 64} {cx + 70} {cy - 40} Q{cx + 60} {cy - 10} {cx + 30} {cy + 4} Z",
           shade(wing, 1.2), OUT, 5)
    hx, hy = cx + 58, cy - 14
    s.circle(hx, hy, 26, body, OUT)
    s.path(f"M{hx + 20} {hy - 10} Q{hx + 48} {hy - 4} {hx + 30} {hy + 18} Q{hx + 22} {hy + 4} {hx + 20} {hy - 10} Z", beak, OUT, 4)
    s.circle(hx + 6, hy - 6, 8, WHITE, OUT, 3)
    s.circle(hx + 8, hy - 6, 4, OUT, None)
    if kind == "pigeon":
        s.ellipse(hx - 4, hy + 16, 16, 8, "#80cbc4", None)
    return s


# ---- level 4: the office -----------------------------------------------------------------------

def office_bg():
    s = Svg(W, H, bleed=(BX, BY))
    s.rect(-BX, -BY, W + 2 * BX, 680 + BY, "#efe2c8", None)
    s.rect(-BX, -BY, W + 2 * BX, 40 + BY, "#d8c7a8", OUT, 6)
    # The flickering tube in the ceiling.
    s.rect(760, 36, 400, 26, "#fffde7", OUT, 6, r=12)
    # A window with the city.
    s.rect(40, 150, 560, 330, "#9ad1f0", OUT, 8)
    for x, h in ((60, 200), (130, 150), (200, 240), (290, 170), (360, 220), (450, 140), (520, 190)):
        s.rect(x, 480 - h, 60, h, "#7ea7c4", OUT, 4)
        for wy in range(int(490 - h), 470, 34):
            s.rect(x + 12, wy, 12, 14, "#fff59d", None)
            s.rect(x + 36, wy, 12, 14, "#fff59d", None)
    s.line([(320, 150), (320, 480)], OUT, 8)
    s.rect(30, 470, 580, 24, "#cfc1a5", OUT, 6)
    # A clock and a poster, low enough to leave the band under the HUD's bar free for its words.
    s.circle(770, 290, 56, WHITE, OUT, 8)
    s.line([(770, 290), (770, 256)], OUT, 7)
    s.line([(770, 290), (796, 302)], OUT, 7)
    s.rect(880, 230, 200, 230, "#ffcc80", OUT, 8)
    s.text("WORK", 980, 276, 44, "#e64a19", outline=None)
    s.text("HARD", 980, 330, 44, "#e64a19", outline=None)
    s.path("M920 440 L960 370 L1000 410 L1040 360 L1040 440 Z", "#8d6e63", OUT, 4)
    # The skirting board and the carpet.
    s.rect(-BX, 660, W + 2 * BX, 30, "#b08b62", OUT, 6)
    s.rect(-BX, 688, W + 2 * BX, 400 + BY, "#a38c74", OUT, 6)
    for y in (760, 860, 980, 1110, 1220, 1320):
        s.line([(-BX, y), (W + BX, y)], "#917a63", 4)
    # A plant.
    s.rect(1760, 560, 90, 110, "#d9744a", OUT, 6, r=8)
    for a in (-50, -20, 10, 40):
        r = math.radians(a - 90)
        s.path(f"M1805 570 Q{1805 + 60 * math.cos(r):.0f} {570 + 100 * math.sin(r):.0f} {1805 + 110 * math.cos(r):.0f} "
               f"{570 + 160 * math.sin(r):.0f}", None, "#4caf50", 18)
    return s


def cubicle_door():
    """A cubicle: its frame full height, its door lower, so a head shows over it."""
    s = Svg(240, 400)
    top = 60  # the door's top; the occupant's picture draws the same line
    s.rect(0, 0, 240, 14, "#8d6e4a", OUT, 5)
    for x in (0, 222):
        s.rect(x, 0, 18, 372, "#8d6e4a", OUT, 5)
    s.rect(12, top, 216, 370 - top, DOOR, OUT)
    s.line([(18, top + 8), (222, top + 8)], DOOR_EDGE, 4)
    s.rect(80, 200, 80, 50, "#eceff1", OUT, 5, r=8)
    s.text("WC", 120, 225, 32, "#546e7a", outline=None)
    s.circle(200, 270, 9, "#cfd8dc", OUT, 4)
    # Shoes in the gap under the door.
    s.rect(18, 372, 204, 28, "#00000030", None)
    for x in (86, 154):
        s.ellipse(x, 388, 26, 10, "#3b2a22", OUT, 4)
    return s


def desk(wide=True):
    w, h = (560, 220) if wide else (420, 200)
    s = Svg(w, h)
    # What stands on the desk stays inside the picture: nothing sliced flat by its top edge.
    top = 36 if wide else 6
    s.rect(6, top, w - 12, 34, "#a1643a", OUT)
    s.rect(20, top + 32, w - 40, h - top - 34, "#8d5a33", OUT)
    # The boss's drawers on the left and his plate on the right: the Hold button in the screen's
    # corner covers the left of his desk, never the plate.
    dx = w - 170 if wide else 40
    s.rect(dx, top + 54, 120, 50, "#a1643a", OUT, 5, r=6)
    s.rect(dx, top + 114, 120, 50 if not wide else 40, "#a1643a", OUT, 5, r=6)
    for y in ((top + 79, top + 134) if wide else (85, 145)):
        s.rect(dx + 44, y - 4, 32, 8, "#ffe082", OUT, 3, r=4)
    if wide:
        # Papers and a mug on top.
        s.rect(60, top - 8, 120, 14, WHITE, OUT, 4)
        s.rect(w - 110, top - 30, 40, 40, "#e57373", OUT, 5, r=6)
    else:
        s.rect(w - 200, 70, 160, 60, "#ffe082", OUT, 5, r=6)
        s.text("BOSS", w - 120, 100, 40, "#5d4037", outline=None)
    return s


def water_cooler():
    s = Svg(120, 300)
    s.rect(20, 120, 80, 176, "#eceff1", OUT)
    s.path("M30 20 Q30 0 60 0 Q90 0 90 20 L90 110 Q90 124 60 124 Q30 124 30 110 Z", "#81d4fa", OUT)
    s.rect(48, 150, 24, 14, "#42a5f5", OUT, 4)
    return s


def donut():
    s = Svg(180, 150)
    s.ellipse(90, 128, 70, 12, SHADOW, None)
    s.ellipse(90, 84, 74, 50, "#e0a060", OUT)
    s.path("M22 80 Q30 38 90 36 Q150 38 158 80 Q150 100 130 96 Q110 110 90 100 Q66 110 50 96 Q30 100 22 80 Z", "#f48fb1", OUT, 5)
    s.ellipse(90, 78, 22, 12, "#fff3e0", OUT, 5)
    for x, y, c in ((50, 66, "#fff176"), (70, 50, "#81d4fa"), (120, 56, "#a5d6a7"), (134, 78, "#fff176"), (100, 96, "#81d4fa")):
        s.rect(x, y, 12, 5, c, None, r=2)
    sparkle(s, 160, 28)
    return s


def raw_egg():
    s = Svg(180, 150)
    s.path("M30 110 Q20 80 60 76 Q90 60 130 78 Q170 84 150 116 Q120 134 80 128 Q40 130 30 110 Z", "#fff8e1", OUT)
    s.circle(92, 100, 24, "#ffb300", OUT)
    s.circle(84, 92, 7, "#ffe082", None)
    s.path("M120 40 L132 70 L116 66 L126 96", None, OUT, 4)
    s.path("M130 30 Q158 40 150 70 L132 62 Z", "#fff8e1", OUT, 4)
    raw_food_marks(s, 60, 46)
    return s


def sprites():
    return {
        "restaurant_bg": restaurant_bg,
        "restaurant_kitchen": lambda: kitchen(1),
        "restaurant_kitchen_f2": lambda: kitchen(2),
        "restaurant_kitchen_f3": lambda: kitchen(3),
        "chair": chair,
        "table": table,
        "fork": fork,
        "napkin": napkin,
        "fart_puff": fart_puff,
        "burp_puff": burp_puff,
        "food_burger": burger,
        "food_raw_chicken": raw_chicken,
        "pool_bg": pool_bg,
        "lounger": lounger,
        "pool_ball": pool_ball,
        "pool_ring": pool_ring,
        "pool_duck": pool_duck,
        "pool_ladder": pool_ladder,
        "water_blank": water_blank,
        "fart_bubbles": fart_bubbles,
        "wave": wave,
        "waves_after": waves_after,
        "food_ice_cream": ice_cream,
        "food_raw_fish": raw_fish,
        "zoo_bg": zoo_bg,
        "zoo_trees": zoo_trees,
        "zoo_fence": zoo_fence,
        "loudspeaker": lambda: loudspeaker(1),
        "loudspeaker_f2": lambda: loudspeaker(2),
        "loudspeaker_f3": lambda: loudspeaker(3),
        "loudspeaker_f4": lambda: loudspeaker(4),
        "player_shadow": player_shadow,
        "food_hot_dog": hot_dog,
        "food_raw_meat": raw_meat,
        "bird_parrot": lambda: bird("parrot"),
        "office_bg": office_bg,
        "cubicle_door": cubicle_door,
        "desk": lambda: desk(True),
        "desk_small": lambda: desk(False),
        "water_cooler": water_cooler,
        "food_donut": donut,
        "food_raw_egg": raw_egg,
        "bird_pigeon": lambda: bird("pigeon"),
    }

# Every character sprite and its poses: the player in his four outfits, the onlookers of each
# place, the waitresses, the supervisor, the toilet characters and the animals. Names are the
# scenes' sprite names; a pose is "<name>_<suffix>" as the front end's pose table expects.
import math

import people as P
from people import Look, OUT, WHITE, arm, face, hair, head, person, seated
from svg import Svg, shade, star

WATER = "#3fb4d6"
WATER_LIGHT = "#8fdcef"
TROUSERS = "#6d4c41"


def water_band(s, y, w, h):
    """The pool's water over the lower part of a swimmer, its surface waving at y."""
    d = f"M0 {y}"
    n = 6
    for i in range(n):
        x0 = w * i / n
        d += f" Q{x0 + w / n / 2:.1f} {y - 12 if i % 2 == 0 else y + 10} {x0 + w / n:.1f} {y}"
    d += f" L{w} {h} L0 {h} Z"
    s.path(d, WATER, None)
    s.path(d.split(" L")[0], None, WATER_LIGHT, 6)
    s.line([(w * 0.2, y + 40), (w * 0.38, y + 40)], WATER_LIGHT, 5)
    s.line([(w * 0.6, y + 70), (w * 0.8, y + 70)], WATER_LIGHT, 5)


# ---- the player -----------------------------------------------------------------------------

SWIM = dict(SEATED_R=62)
SWIM_GEO = {"r": 62, "cx": 140, "cy": 88, "shoulder": 160, "bottom": 380, "table": 250}
STAND_GEO = {"r": 66, "cx": 160, "cy": 92, "shoulder": 170, "bottom": 360, "table": 300}
DESK_GEO = {"r": 66, "cx": 160, "cy": 96, "shoulder": 172, "bottom": 450, "table": 300}

PLAYER_OFFICE = dict(P.PLAYER, shirt="#f4f1e8", sleeve="#f4f1e8", collar="#dcd6c4", tie="#4caf50")


def legs(s, cx, top, bottom, color=TROUSERS, spread=44, stride=0.0):
    for side in (-1, 1):
        x0 = cx + side * spread * 0.6
        x1 = cx + side * spread + stride * side * 20
        s.tube([(x0, top), (x1, bottom - 14)], 44, color)
        s.ellipse(x1 + 8 * side, bottom - 8, 30, 14, "#3b2a22", OUT, 5)


def player_standing(pose, office=False, w=320, h=440):
    s = Svg(w, h)
    g = DESK_GEO if office else STAND_GEO
    body = PLAYER_OFFICE if office else P.PLAYER
    if not office:
        legs(s, g["cx"], 330, h)
    person(s, g["cx"], g["cy"], g["r"], body, pose, g["shoulder"], g["bottom"], g["table"] + (0 if office else 40))
    return s


def player_sprites():
    out = {}
    for suffix, pose in P.PLAYER_POSES.items():
        out["player_sitting" + suffix] = lambda pose=pose: seated(P.PLAYER, pose)
        out["player_swimming" + suffix] = lambda pose=pose: swimmer(P.PLAYER_SWIM, pose, trunks=True)
        out["fatman_standing" + suffix] = lambda pose=pose: player_standing(pose)
        out["office_fatman" + suffix] = lambda pose=pose: player_standing(pose, office=True)
    # The ultra fart lifts the swimmer out of the water on his own bubbles.
    out["player_swimming_ultra"] = lambda: swimmer_lifted()
    for side, name in ((-1, "left"), (1, "right")):
        out[f"player_leg_up_{name}"] = lambda side=side: P.leg_up(P.PLAYER, side)
        out[f"swimmer_leg_up_{name}"] = lambda side=side: swimmer_leg_up(side)
        out[f"fatman_leg_up_{name}"] = lambda side=side: standing_leg_up(side)
        out[f"office_fatman_leg_up_{name}"] = lambda side=side: desk_leg_up(side)
    out["player_blown_up"] = lambda: blown_up(280, 360)
    out["office_fatman_blown_up"] = lambda: blown_up(320, 440, office=True)
    return out


def swimmer(body, pose, trunks=False, water=False, w=280, h=360):
    s = Svg(w, h)
    g = SWIM_GEO
    if pose.lean:
        s.begin_group(f"rotate({pose.lean} {g['cx']} {g['table'] + 40})")
    person(s, g["cx"], g["cy"], g["r"], body, pose, g["shoulder"], g["bottom"], g["table"])
    if pose.lean:
        s.end_group()
    if trunks:
        s.rect(g["cx"] - 112, 268, 224, 70, "#2e9d4f", OUT, 6, r=20)
    if water:
        water_band(s, 250, w, h)
    return s


def swimmer_lifted(w=280, h=360):
    s = Svg(w, h)
    for i, (x, y, r) in enumerate(((110, 330, 16), (160, 340, 20), (135, 300, 12), (185, 310, 10), (95, 300, 9))):
        s.circle(x, y, r, "#e6fbff", OUT, 4)
    person(s, 140, 104, 52, P.PLAYER_SWIM, Look(0, "ultra", arms="up"), 164, 300, 250)
    s.rect(140 - 100, 236, 200, 58, "#2e9d4f", OUT, 6, r=20)
    return s


def puffs(s, x, y, side, color=P.GAS):
    for dx, dy, r in ((0, 0, 11), (22, -18, 15), (46, -40, 19)):
        s.circle(x + side * dx, y + dy, r, color, OUT, 4)


def swimmer_leg_up(side):
    s = Svg(280, 360)
    g = SWIM_GEO
    s.begin_group(f"rotate({-side * 9} {g['cx']} {g['table'] + 20})")
    person(s, g["cx"], g["cy"] + 4, g["r"], P.PLAYER_SWIM, Look(-side * 0.35, "nervous", gaze=-side),
           g["shoulder"] + 4, g["bottom"], g["table"])
    s.rect(g["cx"] - 112, 268, 224, 70, "#2e9d4f", OUT, 6, r=20)
    s.end_group()
    puffs(s, g["cx"] + side * 70, 240, side, "#e6fbff")
    return s


def standing_leg_up(side):
    s = Svg(320, 440)
    g = STAND_GEO
    cx = g["cx"]
    s.begin_group(f"rotate({-side * 8} {cx} 420)")
    # Standing on one leg, the other knee raised to the side.
    s.tube([(cx - side * 26, 330), (cx - side * 34, 426)], 44, TROUSERS)
    s.ellipse(cx - side * 40, 432, 30, 14, "#3b2a22", OUT, 5)
    s.tube([(cx + side * 26, 330), (cx + side * 92, 320), (cx + side * 96, 396)], 44, TROUSERS)
    s.ellipse(cx + side * 104, 402, 30, 14, "#3b2a22", OUT, 5)
    person(s, cx, g["cy"] + 4, g["r"], P.PLAYER, Look(-side * 0.35, "nervous", gaze=-side), g["shoulder"] + 4,
           g["bottom"], g["table"] + 40)
    s.end_group()
    puffs(s, cx + side * 40, 350, side)
    return s


def desk_leg_up(side):
    s = Svg(320, 440)
    g = DESK_GEO
    s.begin_group(f"rotate({-side * 9} {g['cx']} {g['table'] + 20})")
    person(s, g["cx"], g["cy"] + 4, g["r"], PLAYER_OFFICE, Look(-side * 0.35, "nervous", gaze=-side),
           g["shoulder"] + 4, g["bottom"], g["table"])
    s.end_group()
    puffs(s, g["cx"] + side * 80, g["table"] - 4, side)
    return s


def blown_up(w, h, office=False):
    """The game-over figure: puffed up like a balloon, dizzy, drifting off."""
    s = Svg(w, h)
    cx, cy = w / 2, h * 0.55
    R = min(w, h) * 0.42
    shirt = "#f4f1e8" if office else P.SKIN_WARM
    # A little cloud where he left.
    for dx, dy, r in ((-60, 0.42, 30), (0, 0.45, 38), (60, 0.42, 30)):
        s.circle(cx + dx, h - h * 0.05 - 10, r, P.GAS, OUT, 5)
    s.circle(cx, cy, R, shirt, OUT, 7)
    if office:
        s.poly([(cx, cy - R + 30), (cx - 14, cy - R + 60), (cx, cy + 10), (cx + 14, cy - R + 60)], "#4caf50", OUT, 4)
    else:
        s.rect(cx - R * 0.8, cy + R * 0.35, R * 1.6, R * 0.4, "#2e9d4f", OUT, 6, r=20)
    # Little limbs sticking out.
    for ax, ay in ((-1, -0.2), (1, -0.2)):
        s.tube([(cx + ax * R * 0.95, cy + ay * R), (cx + ax * R * 1.12, cy + ay * R - 40)], 26, shirt)
        s.circle(cx + ax * R * 1.12, cy + ay * R - 40, 15, P.SKIN_WARM, OUT, 5)
    hr = R * 0.55
    hy = cy - R * 0.75
    s.circle(cx, hy, hr, P.SKIN_WARM, OUT, 6)
    hair(s, cx, hy, hr, "tuft", OUT)
    # Dizzy spiral eyes and a wobbly mouth.
    for ex in (cx - hr * 0.36, cx + hr * 0.36):
        s.circle(ex, hy - hr * 0.05, hr * 0.2, WHITE, OUT, 4)
        s.path(f"M{ex:.1f} {hy - hr * 0.05:.1f} m-{hr * 0.1:.1f} 0 a{hr * 0.1:.1f} {hr * 0.1:.1f} 0 1 1 {hr * 0.1:.1f} {hr * 0.1:.1f}",
               None, OUT, 3)
    s.ellipse(cx, hy + hr * 0.45, hr * 0.22, hr * 0.16, P.MOUTH, OUT, 4)
    for k, (x, y) in enumerate(((cx - R * 0.9, cy - R * 1.2), (cx + R * 0.9, cy - R * 1.1))):
        s.poly(star(x, y, 16, 7), "#ffd23f", OUT, 3)
    return s


# ---- seated and swimming onlookers ---------------------------------------------------------------

def onlooker_set(name, make, side):
    """The four pictures of an onlooker: idle, head turned, suspicious, verdict."""
    out = {}
    for suffix, pose_of in P.ONLOOKER_POSES.items():
        out[name + suffix] = lambda pose_of=pose_of: make(pose_of(side))
    return out


def ultra_swimmer(body):
    """An onlooker knocked about by the ultra fart's wave."""
    s = Svg(280, 360)
    person(s, 140, 96, 60, body, Look(0, "shock", arms="up"), 166, 380, 250)
    water_band(s, 262, 280, 360)
    for x, y, r in ((40, 250, 16), (240, 244, 18), (70, 226, 10), (215, 222, 11)):
        s.circle(x, y, r, "#e6fbff", OUT, 4)
    return s


def onlooker_sprites():
    out = {}
    out.update(onlooker_set("man_sitting", lambda p: seated(P.MAN, p), 1))
    out.update(onlooker_set("woman_sitting", lambda p: seated(P.WOMAN, p), -1))
    out.update(onlooker_set("man_swimming", lambda p: swimmer(P.MAN_SWIM, p, water=True), 1))
    out.update(onlooker_set("woman_swimming", lambda p: swimmer(P.WOMAN_SWIM, p, water=True), -1))
    out["man_ultra_fart"] = lambda: ultra_swimmer(P.MAN_SWIM)
    out["woman_ultra_fart"] = lambda: ultra_swimmer(P.WOMAN_SWIM)
    return out


# ---- the waitresses ----------------------------------------------------------------------------

WAITRESS_POSES = {
    "": Look(0, "idle"),
    "_walk_left": Look(-0.7, "idle"),
    "_walk_right": Look(0.7, "idle"),
    "_waiting": Look(0, "turned", gaze=0),
    "_catch_front": Look(0, "suspicious", arms="nose", mark="?"),
    "_catch_left": Look(-1, "suspicious", arms="nose", mark="?"),
    "_catch_right": Look(1, "suspicious", arms="nose", mark="?"),
    "_verdict": Look(0, "verdict", arms="fists", mark="!!"),
}


def waitress(body, suffix, pose, pool=False):
    w, h = 240, 480
    s = Svg(w, h)
    cx = 120
    walking = suffix.startswith("_walk")
    side = -1 if "left" in suffix else 1
    # Legs (a stride while walking) and the skirt or shorts.
    skin = body["skin"]
    if walking:
        # A stride: the leading leg forward, the other back; they do not cross.
        s.tube([(cx - side * 14, 330), (cx - side * 30, 452)], 26, skin)
        s.tube([(cx + side * 14, 330), (cx + side * 40, 450)], 26, skin)
        feet = ((cx - side * 30, 462), (cx + side * 44, 460))
    else:
        s.tube([(cx - 22, 330), (cx - 24, 452)], 26, skin)
        s.tube([(cx + 22, 330), (cx + 24, 452)], 26, skin)
        feet = ((cx - 26, 462), (cx + 26, 462))
    for fx, fy in feet:
        s.ellipse(fx, fy, 22, 11, "#3b2a22" if not pool else "#ff7043", OUT, 5)
    if pool:
        s.rect(cx - 62, 300, 124, 56, "#0f7f86", OUT, 6, r=14)
    else:
        s.path(f"M{cx - 60} 250 L{cx + 60} 250 L{cx + 88} 360 Q{cx} 376 {cx - 88} 360 Z", body["shirt"], OUT)
    pose_arms = pose.arms
    person(s, cx, 84, 50, body, Look(pose.look, pose.expr, arms="none", gaze=pose.gaze, mark=pose.mark), 140, 320, 300)
    sl, sr = (cx - 52, 160), (cx + 52, 160)
    sleeve = body["sleeve"]
    tray_side = side if walking else 1
    if pose_arms == "rest" or walking:
        # One arm carries the tray high, the other swings.
        ts = sr if tray_side > 0 else sl
        os_ = sl if tray_side > 0 else sr
        # The tray kept inside the picture: a cut-off tray reads as a straight edge in the scene.
        arm(s, [ts, (ts[0] + tray_side * 24, 210), (ts[0] + tray_side * 24, 150)], sleeve, skin, hand_r=14, width=26)
        tx = ts[0] + tray_side * 24
        s.ellipse(tx, 138, 38, 10, "#c9ced6", OUT, 5)
        s.rect(tx - 14, 94, 28, 42, "#ffcc66" if not pool else "#ff8fb1", OUT, 4, r=4)
        s.line([(tx + 6, 94), (tx + 14, 74)], "#e53935", 5)
        arm(s, [os_, (os_[0] - tray_side * 16, 230), (os_[0] - tray_side * 8, 290)], sleeve, skin, hand_r=14, width=26)
    elif pose_arms == "nose":
        lk = 1 if pose.look >= 0 else -1
        arm(s, [sl if lk > 0 else sr, (cx - lk * 20, 200), (cx + pose.look * 12, 98)], sleeve, skin, hand_r=14, width=26)
        o = sr if lk > 0 else sl
        arm(s, [o, (o[0] + lk * 40, 150), (o[0] + lk * 50, 90)], sleeve, skin, hand_r=14, width=26)
    elif pose_arms == "fists":
        arm(s, [sl, (sl[0] - 24, 220), (cx - 40, 250)], sleeve, skin, hand_r=15, width=26)
        arm(s, [sr, (sr[0] + 24, 220), (cx + 40, 250)], sleeve, skin, hand_r=15, width=26)
        # The tray on the floor.
        s.ellipse(cx + 70, 468, 40, 8, "#c9ced6", OUT, 4)
    if suffix == "_waiting":
        # A notepad and a pen, ready for the order.
        s.rect(cx + 30, 200, 44, 56, WHITE, OUT, 4, r=4)
        arm(s, [sr, (sr[0] + 20, 230), (cx + 46, 232)], sleeve, skin, hand_r=13, width=26)
        arm(s, [sl, (sl[0] - 10, 240), (cx - 20, 300)], sleeve, skin, hand_r=13, width=26)
    if pool and not walking:
        pass
    return s


def waitress_sprites():
    out = {}
    pool_body = dict(P.WAITRESS_POOL, hat=pool_visor)
    for suffix, pose in WAITRESS_POSES.items():
        out["waitress" + suffix] = lambda suffix=suffix, pose=pose: waitress(P.WAITRESS, suffix, pose)
        out["waitress_pool" + suffix] = lambda suffix=suffix, pose=pose: waitress(pool_body, suffix, pose, pool=True)
    return out


def pool_visor(s, cx, cy, r, look):
    s.path(f"M{cx - r * 1.05:.1f} {cy - r * 0.55:.1f} Q{cx:.1f} {cy - r * 0.95:.1f} {cx + r * 1.05:.1f} {cy - r * 0.55:.1f}",
           None, "#ffeb3b", 12)
    bx = cx + (r * 0.55 if look >= 0 else -r * 0.55)
    s.ellipse(bx, cy - r * 0.62, r * 0.62, r * 0.14, "#ffeb3b", OUT, 4)


# ---- the supervisor ---------------------------------------------------------------------------

def supervisor(suffix):
    w, h = 300, 460
    s = Svg(w, h)
    cx, cy, r = 150, 96, 64
    body = P.SUPERVISOR
    if suffix == "_looking_back":
        # Turned round towards the noise: the back of his head, a hand cupped at his ear.
        from people import torso
        torso(s, cx, 172, h, 230, body["shirt"])
        s.rect(cx - r * 0.28, cy + r * 0.7, r * 0.56, 30, body["skin"], OUT, 5)
        s.circle(cx, cy, r, body["skin"], OUT)
        hair(s, cx, cy, r, "sides", body["hair_color"])
        s.path(f"M{cx - r * 0.9:.1f} {cy + r * 0.1:.1f} Q{cx:.1f} {cy + r * 0.55:.1f} {cx + r * 0.9:.1f} {cy + r * 0.1:.1f}",
               body["hair_color"], OUT, 5)
        for side in (-1, 1):
            s.circle(cx + side * r * 0.98, cy + r * 0.05, r * 0.2, body["skin"], OUT)
        arm(s, [(cx + 93, 198), (cx + 110, 130), (cx + r * 1.1, cy + 6)], body["sleeve"], body["skin"])
        arm(s, [(cx - 93, 198), (cx - 110, 280), (cx - 70, 330)], body["sleeve"], body["skin"])
        # Sound lines from the toilets reaching his ear.
        for k in range(3):
            s.path(f"M{cx + r * 1.45 + k * 16:.1f} {cy - 30 - k * 6:.1f} q12 {30 + k * 6} 0 {60 + k * 12}", None, "#ffb300", 5)
        return s
    pose = {
        "": Look(1, "turned", arms="rest", gaze=1),
        "_suspicious": Look(1, "suspicious", mark="?"),
        "_verdict": Look(1, "verdict", arms="point", mark="!!"),
    }[suffix]
    if suffix == "":
        # On watch: arms folded, eyes fixed on the player.
        person(s, cx, cy, r, body, Look(1, "suspicious", arms="none", gaze=1), 172, h, 380)
        s.tube([(cx - 95, 205), (cx + 40, 262)], 36, shade(body["sleeve"], 0.9))
        s.tube([(cx + 95, 205), (cx - 40, 262)], 36, body["sleeve"])
        s.circle(cx + 48, 262, 17, body["skin"], OUT, 5)
        s.circle(cx - 48, 262, 17, body["skin"], OUT, 5)
        # An eye sign: "I am watching you".
        return s
    person(s, cx, cy, r, body, pose, 172, h, 380)
    return s


# ---- toilet characters -------------------------------------------------------------------------

DOOR = "#c99a5b"
DOOR_EDGE = "#9c7240"
TOILET_BODIES = [
    dict(skin=P.SKIN_LIGHT, shirt="#42a5f5", hair="sides", hair_color="#7b5b3a", glasses=True),
    dict(skin=P.SKIN_TAN, shirt="#ec407a", hair="curly", hair_color="#3e2723"),
    dict(skin=P.SKIN_DARK, shirt="#ffca28", hair="cap", hair_color="#e53935"),
]


# The cubicle's door is lower than its frame: a head shows over it. In the occupant's picture
# (placed 150 above the cubicle's centre) the door's top is at y = 110.
DOOR_TOP = 110


def toilet_worker(i, suffix):
    """A head peeking over the top of a cubicle door."""
    w, h = 180, 200
    s = Svg(w, h)
    body = TOILET_BODIES[i]
    shake = {"": 0, "_anticipation": 3, "_letting_go": 6}[suffix]
    cx, cy, r = 90, DOOR_TOP - 30 + shake, 40
    expr = {"": "bored", "_anticipation": "strain", "_letting_go": "bliss"}[suffix]
    face_skin = P.RED_FACE if expr == "strain" else body["skin"]
    if suffix == "_letting_go":
        P.stink(s, cx - 62, cy - 18, 0.8)
        P.stink(s, cx + 62, cy - 18, 0.8)
    head(s, cx, cy, r, face_skin)
    if body.get("hair"):
        hair(s, cx, cy, r, body["hair"], body["hair_color"])
    face(s, cx, cy, r, 0, expr, face_skin, marks=False)
    if body.get("glasses"):
        for ex in (cx - r * 0.34, cx + r * 0.34):
            s.circle(ex, cy - r * 0.04, r * 0.27, None, OUT, 4)
    # The door below its top, as the cubicle's picture draws it.
    s.rect(-6, DOOR_TOP, w + 12, h, DOOR, OUT, 6)
    s.line([(-6, DOOR_TOP + 8), (w + 6, DOOR_TOP + 8)], DOOR_EDGE, 4)
    if suffix == "":
        # A newspaper over the door.
        s.rect(cx + 22, DOOR_TOP - 30, 60, 42, "#f5f5f0", OUT, 4)
        for k in range(3):
            s.line([(cx + 30, DOOR_TOP - 20 + k * 10), (cx + 74, DOOR_TOP - 20 + k * 10)], "#9e9e9e", 3)
        s.circle(cx + 24, DOOR_TOP + 2, 10, body["skin"], OUT, 4)
    else:
        # Gripping the top of the door.
        for side in (-1, 1):
            s.circle(cx + side * 48, DOOR_TOP, 11, body["skin"], OUT, 4)
    if suffix == "_anticipation":
        P.sweat(s, cx - r - 12, cy - 10, 0.8)
        P.sweat(s, cx + r + 12, cy - 4, 0.7)
    if suffix in ("_anticipation", "_letting_go"):
        # The door rattles.
        n = 2 if suffix == "_anticipation" else 3
        for side in (-1, 1):
            for k in range(n):
                s.line([(cx + side * (72 + k * 7), DOOR_TOP + 24 + k * 18), (cx + side * (80 + k * 7), DOOR_TOP + 34 + k * 18)],
                       OUT, 4)
    if suffix == "_letting_go":
        s.text("PRRT!", cx, DOOR_TOP + 52, 36, "#9fd36a", ow=5)
    return s


# ---- the couple on the lounger -----------------------------------------------------------------

def lounger_seat(s):
    """The lounger's striped cushion under them, where their picture meets the lounger's."""
    s.rect(-6, 186, 192, 30, "#fff8e1", OUT, 5)
    for x in range(4, 180, 40):
        s.rect(x, 189, 20, 24, "#29b6f6", None)


def couple(which, turned=False):
    s = Svg(180, 220)
    if which == "man":
        body = dict(skin=P.SKIN_TAN, shirt="#ff7043", hair="short", hair_color="#4e342e", width=130)
        person(s, 90, 64, 42, body, Look(0.3, "idle"), 116, 240, 190)
        # Sunglasses.
        for ex in (90 + 0.3 * 42 * 0.24 - 14, 90 + 0.3 * 42 * 0.24 + 14):
            s.ellipse(ex, 62, 13, 9, "#263238", OUT, 3)
        lounger_seat(s)
    else:
        body = dict(skin=P.SKIN_LIGHT, shirt="#ab47bc", hair="long", hair_color="#f2c94c", width=120)
        look = Look(1, "suspicious", mark="?") if turned else Look(-0.3, "bliss")
        person(s, 90, 64, 42, body, look, 116, 240, 190)
        if not turned:
            s.ellipse(150, 150, 22, 8, "#ffcc80", OUT, 3)  # a book face down
        lounger_seat(s)
    return s


# ---- the zoo ---------------------------------------------------------------------------------

def gorilla(suffix):
    w, h = 320, 420
    s = Svg(w, h)
    fur, face_c = "#4a4a52", "#9e8a7e"
    side = 1
    look = {"": 0, "_turned": 1, "_suspicious": 1, "_verdict": 1}[suffix]
    expr = {"": "bored", "_turned": "turned", "_suspicious": "suspicious", "_verdict": "angry"}[suffix]
    cx = 160
    # The body: huge shoulders, short legs.
    s.path(f"M{cx - 120} 410 Q{cx - 150} 200 {cx - 60} 150 L{cx + 60} 150 Q{cx + 150} 200 {cx + 120} 410 Z", fur, OUT)
    s.ellipse(cx, 300, 70, 80, "#6b6b75", OUT, 5)
    if suffix == "_verdict":
        # Beating its chest.
        for sd in (-1, 1):
            s.tube([(cx + sd * 105, 190), (cx + sd * 70, 270), (cx + sd * 30, 240)], 52, fur)
            s.circle(cx + sd * 30, 240, 28, face_c, OUT)
        for sd in (-1, 1):
            s.line([(cx + sd * 140, 200), (cx + sd * 160, 190)], OUT, 5)
            s.line([(cx + sd * 140, 230), (cx + sd * 164, 232)], OUT, 5)
    elif suffix == "_suspicious":
        s.tube([(cx - 105, 190), (cx - 130, 300), (cx - 110, 400)], 52, fur)
        s.tube([(cx + 105, 190), (cx + 150, 120), (cx + 90, 40)], 52, fur)  # scratching its head
        s.circle(cx + 90, 44, 26, face_c, OUT)
    else:
        for sd in (-1, 1):
            s.tube([(cx + sd * 105, 190), (cx + sd * 135, 300), (cx + sd * 118, 396)], 52, fur)
            s.ellipse(cx + sd * 120, 398, 30, 18, face_c, OUT)
    # The head.
    hx, hy, r = cx + look * 18, 104, 84
    s.circle(hx, hy - 22, r * 0.88, fur, OUT)
    s.ellipse(hx, hy, r * 0.84, r * 0.74, face_c, OUT)
    s.path(f"M{hx - r * 0.8:.1f} {hy - r * 0.34:.1f} Q{hx:.1f} {hy - r * 0.78:.1f} {hx + r * 0.8:.1f} {hy - r * 0.34:.1f}", None, fur, 18)
    face(s, hx, hy + 6, r * 0.84, look, expr, face_c, nose=False, marks=False)
    # Nostrils.
    for nx in (-10, 10):
        s.ellipse(hx + look * 18 + nx, hy + 22, 7, 5, OUT, None)
    if suffix in ("_turned", "_suspicious"):
        P.sight(s, hx + r * 0.95, hy - 6, 1)
    if suffix == "_suspicious":
        P.question(s, cx + 130, 60)
    if suffix == "_verdict":
        P.exclaim(s, cx + 128, 52)
        P.exclaim(s, cx + 100, 40, 44)
    return s


def lion(suffix):
    w, h = 360, 340
    s = Svg(w, h)
    look = {"": 0, "_turned": -1, "_suspicious": -1, "_verdict": -1}[suffix]
    expr = {"": "bliss", "_turned": "turned", "_suspicious": "suspicious", "_verdict": "angry"}[suffix]
    fur, mane = "#f2b54b", "#c9702a"
    # Lying body and tail.
    s.path("M330 300 Q350 240 320 230", None, OUT, 14)
    s.path("M330 300 Q350 240 320 230", None, fur, 8)
    s.ellipse(340 - 14, 226, 14, 12, mane, OUT, 4)
    s.ellipse(210, 270, 130, 62, fur, OUT)
    for x in (120, 170, 250, 300):
        s.ellipse(x, 322, 30, 16, fur, OUT, 5)
    # The mane and the face.
    hx, hy, r = 130 + look * 10, 150, 78
    pts = star(hx, hy, r * 1.45, r * 1.15, 14, -90)
    s.poly(pts, mane, OUT)
    s.circle(hx, hy, r, fur, OUT)
    for sd in (-1, 1):
        s.circle(hx + sd * r * 0.72, hy - r * 0.78, r * 0.2, fur, OUT)
    face(s, hx, hy, r, look, expr, fur, nose=False, marks=False)
    s.poly([(hx + look * 18 - 14, hy + 16), (hx + look * 18 + 14, hy + 16), (hx + look * 18, hy + 30)], "#5d3a1a", OUT, 4)
    if suffix in ("_turned", "_suspicious"):
        P.sight(s, hx - r * 1.5, hy - 8, -1)
    if suffix == "_verdict":
        for k in range(3):
            s.path(f"M{hx - r * 1.6 - k * 14:.1f} {hy - 30 + k * 30:.1f} q-16 0 -28 -8", None, OUT, 5)
        P.exclaim(s, hx + r * 1.2, hy - r * 1.3)
    if suffix == "_suspicious":
        P.question(s, hx + r * 1.3, hy - r * 1.2)
    return s


def croc(suffix):
    w, h = 420, 200
    s = Svg(w, h)
    green, belly = "#5f9e3a", "#b8d86b"
    # Its little pond, with a stone rim.
    s.ellipse(210, 150, 205, 46, WATER, OUT)
    s.path("M20 150 Q210 200 400 150", None, WATER_LIGHT, 6)
    open_jaw = suffix == "_verdict"
    raised = suffix in ("_turned", "_suspicious", "_verdict")
    # The body in the water and its tail.
    s.path("M40 140 Q70 100 170 110 L300 110 Q330 112 330 138 Q200 160 40 140 Z", green, OUT)
    for x in range(90, 300, 42):
        s.poly([(x, 110), (x + 14, 92), (x + 28, 110)], shade(green, 0.8), OUT, 4)
    # The head on the right, towards the player.
    hy = 98 if raised else 118
    if open_jaw:
        s.poly([(290, hy + 10), (410, hy - 60), (418, hy - 40), (300, hy + 24)], green, OUT)
        s.poly([(290, hy + 24), (410, hy + 30), (404, hy + 48), (290, hy + 40)], belly, OUT)
        for k in range(6):
            x = 320 + k * 15
            s.poly([(x, hy - 4 - k * 9), (x + 6, hy + 8 - k * 9), (x + 12, hy - 8 - k * 9)], WHITE, OUT, 2)
    else:
        s.path(f"M280 {hy + 10} Q300 {hy - 16} 350 {hy - 10} L412 {hy + 2} Q420 {hy + 20} 404 {hy + 28} L290 {hy + 34} Z", green, OUT)
        s.line([(330, hy + 18), (404, hy + 16)], OUT, 4)
        for x in (342, 362, 382):
            s.poly([(x, hy + 17), (x + 5, hy + 26), (x + 10, hy + 17)], WHITE, OUT, 2)
    # Eyes on bumps.
    ex, ey = 306, hy - 16
    s.circle(ex, ey, 20, green, OUT)
    s.circle(ex + 30, ey + 2, 17, green, OUT)
    kind = {"": "narrow", "_turned": "open", "_suspicious": "narrow", "_verdict": "wide"}[suffix]
    from people import eye, brow
    eye(s, ex, ey, 56, kind, 1 if raised else 0, lid=0.5 if suffix == "" else 0)
    eye(s, ex + 30, ey + 2, 50, kind, 1 if raised else 0, lid=0.5 if suffix == "" else 0)
    if raised and suffix != "_verdict":
        P.sight(s, 420 - 56, ey - 30, 1, 0.8)
    if suffix == "_suspicious":
        brow(s, ex, ey, 56, -1, -0.2, 0.12)
        brow(s, ex + 30, ey + 2, 50, 1, 0.5)
        P.question(s, 380, 40)
    if suffix == "_verdict":
        brow(s, ex, ey + 4, 56, -1, 0.8)
        brow(s, ex + 30, ey + 6, 50, 1, 0.8)
        P.exclaim(s, 250, 40)
        P.exclaim(s, 222, 52, 44)
    return s


def family(suffix):
    """Dad, mum and their kid on a bench, all pulling the same face."""
    w, h = 400, 380
    s = Svg(w, h)
    look = {"": 0, "_turned": -1, "_suspicious": -1, "_verdict": -1}[suffix]
    expr = {"": "idle", "_turned": "turned", "_suspicious": "suspicious", "_verdict": "verdict"}[suffix]
    arms = "point" if suffix == "_verdict" else "rest"
    # The bench.
    s.rect(14, 240, 372, 30, "#a1643a", OUT)
    for x in (40, 340):
        s.rect(x, 268, 22, 100, "#7a4a2a", OUT, 5)
    s.rect(14, 150, 372, 26, "#a1643a", OUT)
    people = [
        (84, 110, 46, dict(skin=P.SKIN_TAN, shirt="#3f7fd1", hair="short", hair_color="#3b2a20", width=120)),
        (316, 112, 44, dict(skin=P.SKIN_TAN, shirt="#e95d4f", hair="bun", hair_color="#3b2a20", width=112)),
        (200, 140, 36, dict(skin=P.SKIN_TAN, shirt="#ffd54f", hair="cap", hair_color="#26a69a", width=88)),
    ]
    for cx, cy, r, body in people:
        shoulder = cy + r * 1.15
        person(s, cx, cy, r, body, Look(look, expr, arms=arms if r > 40 else "rest"), shoulder, 252, 244)
    if suffix == "_suspicious":
        P.question(s, 30, 40)
    if suffix == "_verdict":
        P.exclaim(s, 30, 46)
        P.exclaim(s, 56, 60, 44)
    if suffix == "":
        # An ice cream in the kid's hand.
        s.poly([(236, 206), (250, 206), (243, 232)], "#e0a060", OUT, 4)
        s.circle(243, 198, 12, "#f8bbd0", OUT, 4)
    return s


def zoo_sprites():
    out = {}
    for suffix in ("", "_turned", "_suspicious", "_verdict"):
        out["gorilla" + suffix] = lambda suffix=suffix: gorilla(suffix)
        out["lion" + suffix] = lambda suffix=suffix: lion(suffix)
        out["croc" + suffix] = lambda suffix=suffix: croc(suffix)
        out["family" + suffix] = lambda suffix=suffix: family(suffix)
    return out


def sprites():
    out = {}
    out.update(player_sprites())
    out.update(onlooker_sprites())
    out.update(waitress_sprites())
    out.update(zoo_sprites())
    for suffix in ("", "_looking_back", "_suspicious", "_verdict"):
        out["supervisor" + suffix] = lambda suffix=suffix: supervisor(suffix)
    for i in range(3):
        for suffix in ("", "_anticipation", "_letting_go"):
            out[f"toilet_worker_{i + 1}{suffix}"] = lambda i=i, suffix=suffix: toilet_worker(i, suffix)
    out["couple_man"] = lambda: couple("man")
    out["couple_girl"] = lambda: couple("girl")
    out["couple_girl_turned"] = lambda: couple("girl", turned=True)
    return out

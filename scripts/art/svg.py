# The drawing kit of the art generator: an SVG canvas with the game's house style (flat
# colours, bold dark outlines, round joins), limbs drawn as outlined tubes, and lettering
# taken as outlines from a TrueType font so that words need no text support in the rasteriser.
import math
import struct

OUT = "#3b2314"          # the outline of everything
SHADOW = "#00000026"     # a soft drop shadow under props


def f(v):
    """A number for an attribute: short, no trailing zeros."""
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def shade(color, k):
    """The colour made darker (k < 1) or lighter (k > 1) by a factor."""
    c = color.lstrip("#")
    r, g, b = int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)
    if k <= 1:
        r, g, b = (int(x * k) for x in (r, g, b))
    else:
        t = k - 1
        r, g, b = (int(x + (255 - x) * t) for x in (r, g, b))
    return "#%02x%02x%02x" % (max(0, min(255, r)), max(0, min(255, g)), max(0, min(255, b)))


def paint(attr, color):
    """A fill or stroke attribute; "#rrggbbaa" becomes the colour and its opacity."""
    if color.startswith("#") and len(color) == 9:
        return f' {attr}="{color[:7]}" {attr}-opacity="{int(color[7:], 16) / 255:.2f}"'
    return f' {attr}="{color}"'


class Svg:
    """One picture. Coordinates are the sprite's own pixels, y down, origin top left.

    `bleed` (x, y) draws that much past each side of the sprite's box: the viewBox starts at
    (-x, -y), and the game shows the part outside the box on screens wider or taller than 16:9."""

    def __init__(self, w, h, sw=6, bleed=(0, 0)):
        self.w, self.h, self.sw = w, h, sw
        self.bx, self.by = bleed
        self.items = []
        # The words drawn in, (left, right, middle, size) each: the game's layout check reads the
        # smallest and the closest stacked from the root tag (data-letters).
        self.letters = []

    # ---- shapes ----------------------------------------------------------------------------
    def _style(self, fill, stroke, sw, extra=""):
        s = paint("fill", fill) if fill else ' fill="none"'
        if stroke:
            s += paint("stroke", stroke) + f' stroke-width="{f(self.sw if sw is None else sw)}" stroke-linejoin="round"'
        return s + extra

    # Every shape is a path of its own. (The rasteriser fills each row of a path from its
    # leftmost to its rightmost edge, so joining shapes side by side would cost more.)
    def _shape(self, d, fill, stroke, sw, extra="", clockwise=False):
        self.items.append(Shape(d, self._style(fill, stroke, sw, extra), fill, stroke))

    def rect(self, x, y, w, h, fill, stroke=OUT, sw=None, r=0):
        r = min(r, w / 2, h / 2)
        if r:
            d = (f"M{f(x + r)} {f(y)}h{f(w - 2 * r)}a{f(r)} {f(r)} 0 0 1 {f(r)} {f(r)}v{f(h - 2 * r)}"
                 f"a{f(r)} {f(r)} 0 0 1 {f(-r)} {f(r)}h{f(2 * r - w)}a{f(r)} {f(r)} 0 0 1 {f(-r)} {f(-r)}"
                 f"v{f(2 * r - h)}a{f(r)} {f(r)} 0 0 1 {f(r)} {f(-r)}Z")
        else:
            d = f"M{f(x)} {f(y)}h{f(w)}v{f(h)}h{f(-w)}Z"
        self._shape(d, fill, stroke, sw, clockwise=True)

    def circle(self, cx, cy, r, fill, stroke=OUT, sw=None):
        self.ellipse(cx, cy, r, r, fill, stroke, sw)

    def ellipse(self, cx, cy, rx, ry, fill, stroke=OUT, sw=None, rot=0):
        if rot:
            t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"'
            self.items.append(f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"{self._style(fill, stroke, sw)}{t}/>')
            return
        d = (f"M{f(cx - rx)} {f(cy)}a{f(rx)} {f(ry)} 0 1 1 {f(2 * rx)} 0"
             f"a{f(rx)} {f(ry)} 0 1 1 {f(-2 * rx)} 0Z")
        self._shape(d, fill, stroke, sw, clockwise=True)

    def path(self, d, fill, stroke=OUT, sw=None, cap="round"):
        extra = f' stroke-linecap="{cap}"' if stroke else ""
        self._shape(d, fill, stroke, sw, extra)

    def poly(self, pts, fill, stroke=OUT, sw=None, closed=True):
        d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts) + (" Z" if closed else "")
        self.path(d, fill, stroke, sw)

    def line(self, pts, color=OUT, sw=None):
        self.poly(pts, None, color, sw, closed=False)

    def tube(self, pts, width, fill, outline=OUT, sw=None):
        """A limb: a round-capped polyline with an outline around it."""
        o = self.sw if sw is None else sw
        d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in pts)
        self.items.append(f'<path d="{d}" fill="none" stroke="{outline}" stroke-width="{f(width + 2 * o)}" '
                          f'stroke-linecap="round" stroke-linejoin="round"/>')
        self.items.append(f'<path d="{d}" fill="none"{paint("stroke", fill)} stroke-width="{f(width)}" '
                          f'stroke-linecap="round" stroke-linejoin="round"/>')

    def begin_group(self, transform):
        self.items.append(f'<g transform="{transform}">')

    def end_group(self):
        self.items.append("</g>")

    def raw(self, text):
        self.items.append(text)

    # ---- lettering -------------------------------------------------------------------------
    def text(self, s, cx, cy, size, fill, outline=OUT, ow=None, font=None, anchor="middle", spacing=0.0):
        """Words as outlines, centred on (cx, cy) (cap height centred), with a bold outline."""
        font = font or BOLD
        d, width = font.path(s, size, spacing)
        x0 = cx - width / 2 if anchor == "middle" else (cx - width if anchor == "end" else cx)
        y0 = cy + font.cap * size / 2
        self.letters.append((x0, x0 + width, cy, size))
        tr = f' transform="translate({f(x0)} {f(y0)})"'
        if outline:
            w = ow if ow is not None else max(2.0, size * 0.12)
            self.items.append(f'<path d="{d}"{tr} fill="{outline}" stroke="{outline}" stroke-width="{f(w * 2)}" '
                              f'stroke-linejoin="round"/>')
        self.items.append(f'<path d="{d}"{tr} fill="{fill}"/>')
        return width

    def text_width(self, s, size, font=None, spacing=0.0):
        return (font or BOLD).path(s, size, spacing)[1]

    def fit_text(self, s, cx, cy, size, max_w, fill, **kw):
        w = self.text_width(s, size, kw.get("font"))
        if w > max_w:
            size *= max_w / w
        return self.text(s, cx, cy, size, fill, **kw)

    def lettering(self):
        """The smallest words' size and the least pitch between two stacked lines (lines over
        one another, nearer than twice the larger's size and not a shadow's copy half a size
        off; 0: none), or None without words."""
        if not self.letters:
            return None
        pitch = 0
        for i, (l0, r0, y0, z0) in enumerate(self.letters):
            for l1, r1, y1, z1 in self.letters[i + 1:]:
                dy = abs(y1 - y0)
                if min(r0, r1) > max(l0, l1) and min(z0, z1) / 2 < dy < 2 * max(z0, z1):
                    pitch = dy if not pitch else min(pitch, dy)
        return min(z for *_, z in self.letters), pitch

    def render(self):
        w, h = self.w + 2 * self.bx, self.h + 2 * self.by
        words = self.lettering()
        letters = f' data-letters="{f(words[0])} {f(words[1])}"' if words else ""
        head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
                f'viewBox="{-self.bx} {-self.by} {w} {h}"{letters}>')
        return head + "\n" + "\n".join(str(i) for i in self.items) + "\n</svg>\n"


class Shape:
    """A path and its style."""

    def __init__(self, d, style, fill, stroke):
        self.d, self.style = d, style

    def __str__(self):
        return f'<path d="{self.d}"{self.style}/>'


# ---- TrueType outlines -------------------------------------------------------------------------

class Font:
    """The glyph outlines and advances of a TrueType font: enough of the format for lettering."""

    def __init__(self, path):
        with open(path, "rb") as fh:
            self.data = fh.read()
        d = self.data
        n = struct.unpack(">H", d[4:6])[0]
        self.tables = {}
        for i in range(n):
            tag, _, off, length = struct.unpack(">4sIII", d[12 + 16 * i:28 + 16 * i])
            self.tables[tag.decode("latin-1")] = off
        head = self.tables["head"]
        self.upem = struct.unpack(">H", d[head + 18:head + 20])[0]
        self.longLoca = struct.unpack(">h", d[head + 50:head + 52])[0] == 1
        self.numGlyphs = struct.unpack(">H", d[self.tables["maxp"] + 4:self.tables["maxp"] + 6])[0]
        self.numMetrics = struct.unpack(">H", d[self.tables["hhea"] + 34:self.tables["hhea"] + 36])[0]
        self.cmap = self._cmap()
        self.cap = 0.73  # cap height per em (DejaVu)
        self.cache = {}

    def _cmap(self):
        d, base = self.data, self.tables["cmap"]
        n = struct.unpack(">H", d[base + 2:base + 4])[0]
        for i in range(n):
            pid, eid, off = struct.unpack(">HHI", d[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + off
            if pid == 3 and eid == 1 and struct.unpack(">H", d[sub:sub + 2])[0] == 4:
                segX2 = struct.unpack(">H", d[sub + 6:sub + 8])[0]
                seg = segX2 // 2
                ends = struct.unpack(f">{seg}H", d[sub + 14:sub + 14 + segX2])
                starts = struct.unpack(f">{seg}H", d[sub + 16 + segX2:sub + 16 + 2 * segX2])
                deltas = struct.unpack(f">{seg}h", d[sub + 16 + 2 * segX2:sub + 16 + 3 * segX2])
                roff_at = sub + 16 + 3 * segX2
                roffs = struct.unpack(f">{seg}H", d[roff_at:roff_at + segX2])
                table = {}
                for k in range(seg):
                    for c in range(starts[k], ends[k] + 1):
                        if c == 0xFFFF or c > 0x2FFF:
                            continue
                        if roffs[k] == 0:
                            g = (c + deltas[k]) & 0xFFFF
                        else:
                            at = roff_at + 2 * k + roffs[k] + 2 * (c - starts[k])
                            g = struct.unpack(">H", d[at:at + 2])[0]
                            if g:
                                g = (g + deltas[k]) & 0xFFFF
                        table[c] = g
                return table
        raise ValueError("no Unicode cmap")

    def advance(self, g):
        d, base = self.data, self.tables["hmtx"]
        i = min(g, self.numMetrics - 1)
        return struct.unpack(">H", d[base + 4 * i:base + 4 * i + 2])[0]

    def _loca(self, g):
        d, base = self.data, self.tables["loca"]
        if self.longLoca:
            a, b = struct.unpack(">II", d[base + 4 * g:base + 4 * g + 8])
        else:
            a, b = (2 * x for x in struct.unpack(">HH", d[base + 2 * g:base + 2 * g + 4]))
        return a, b

    def contours(self, g):
        """The glyph's contours as lists of (x, y, on-curve) in font units."""
        a, b = self._loca(g)
        if a == b:
            return []
        d = self.data
        at = self.tables["glyf"] + a
        nc = struct.unpack(">h", d[at:at + 2])[0]
        if nc < 0:
            return self._composite(at + 10)
        ends = struct.unpack(f">{nc}H", d[at + 10:at + 10 + 2 * nc])
        npts = ends[-1] + 1
        p = at + 10 + 2 * nc
        ilen = struct.unpack(">H", d[p:p + 2])[0]
        p += 2 + ilen
        flags = []
        while len(flags) < npts:
            fl = d[p]
            p += 1
            flags.append(fl)
            if fl & 8:
                rep = d[p]
                p += 1
                flags.extend([fl] * rep)
        xs, ys = [], []
        for coords, short, same in ((xs, 2, 16), (ys, 4, 32)):
            v = 0
            for fl in flags:
                if fl & short:
                    dv = d[p]
                    p += 1
                    v += dv if fl & same else -dv
                elif not fl & same:
                    v += struct.unpack(">h", d[p:p + 2])[0]
                    p += 2
                coords.append(v)
        out, start = [], 0
        for e in ends:
            out.append([(xs[i], ys[i], bool(flags[i] & 1)) for i in range(start, e + 1)])
            start = e + 1
        return out

    def _composite(self, p):
        d = self.data
        out = []
        while True:
            fl, gi = struct.unpack(">HH", d[p:p + 4])
            p += 4
            if fl & 1:
                dx, dy = struct.unpack(">hh", d[p:p + 4])
                p += 4
            else:
                dx, dy = struct.unpack(">bb", d[p:p + 2])
                p += 2
            if fl & 8:
                p += 2
            elif fl & 0x40:
                p += 4
            elif fl & 0x80:
                p += 8
            for c in self.contours(gi):
                out.append([(x + dx, y + dy, on) for x, y, on in c])
            if not fl & 0x20:
                return out

    def glyph_path(self, ch):
        """SVG path data of one glyph at 1 unit per em, y down, and its advance."""
        if ch in self.cache:
            return self.cache[ch]
        g = self.cmap.get(ord(ch), 0)
        s = 1.0 / self.upem
        parts = []
        for c in self.contours(g):
            pts = [(x * s, -y * s, on) for x, y, on in c]
            # Start on an on-curve point (or the midpoint of two off-curve ones).
            k = next((i for i, p in enumerate(pts) if p[2]), None)
            if k is None:
                a, b = pts[0], pts[1]
                pts = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, True)] + pts[1:] + pts[:1]
            else:
                pts = pts[k:] + pts[:k]
            seq = []
            parts.append(pts)
        self.cache[ch] = (parts, self.advance(g) / self.upem)
        return self.cache[ch]

    def path(self, text, size, spacing=0.0):
        """Path data of a line of text at `size` pixels per em, baseline at y = 0, and its width."""
        key = (text, size, spacing)
        if key in self.cache:
            return self.cache[key]
        x = 0.0
        d = []
        for i, ch in enumerate(text):
            contours, adv = self.glyph_path(ch)
            for pts in contours:
                n = len(pts)
                sx, sy = pts[0][0] * size + x, pts[0][1] * size
                seg = [f"M{sx:.1f} {sy:.1f}"]
                j = 1
                prev_off = None
                for j in range(1, n + 1):
                    px, py, on = pts[j % n]
                    X, Y = px * size + x, py * size
                    if on:
                        if prev_off:
                            seg.append(f"Q{prev_off[0]:.1f} {prev_off[1]:.1f} {X:.1f} {Y:.1f}")
                            prev_off = None
                        else:
                            seg.append(f"L{X:.1f} {Y:.1f}")
                    else:
                        if prev_off:
                            mx, my = (prev_off[0] + X) / 2, (prev_off[1] + Y) / 2
                            seg.append(f"Q{prev_off[0]:.1f} {prev_off[1]:.1f} {mx:.1f} {my:.1f}")
                        prev_off = (X, Y)
                if prev_off:
                    seg.append(f"Q{prev_off[0]:.1f} {prev_off[1]:.1f} {sx:.1f} {sy:.1f}")
                seg.append("Z")
                d.append("".join(seg))
            x += adv * size + (spacing * size if i + 1 < len(text) else 0)
        self.cache[key] = ("".join(d), x)
        return self.cache[key]


BOLD = None


def load_font(path):
    global BOLD
    BOLD = Font(path)
    return BOLD


def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + 180.0 * i / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts

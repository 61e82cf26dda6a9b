#!/usr/bin/env python3
# Writes every picture of the game as an SVG file into assets/: the places, the people and
# their poses, the food, the HUD and panels, the menu book. Run it from anywhere; the output
# is committed, so the game needs no Python. Only the standard library is used; lettering is
# taken from the game's display font in assets/fonts (pass --font to use another TrueType file),
# the face the game draws its texts in.
#
#   scripts/make_art.py [--out DIR] [--font FILE] [--only NAME...]
import argparse
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no caches beside the tool
sys.path.insert(0, os.path.join(HERE, "art"))

import svg  # noqa: E402


# Flat full-screen tints (fades, the dim behind panels and tutorials) are tiny bitmaps that
# the scene colours: an SVG would cost a full-screen rasterisation for one colour.
# The menu's desk round the book fills a screen of any shape the same way.
SWATCHES = {"fade_black": (0, 0, 0), "panel_backdrop": (0, 0, 0), "tutorial_backdrop": (0, 0, 0),
            "menu_desk": (0x7a, 0x4a, 0x2a)}


def png(rgb, size=4):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + bytes(rgb) * size for _ in range(size))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def write_if_changed(path, data):
    mode = "rb" if isinstance(data, bytes) else "r"
    old = open(path, mode).read() if os.path.exists(path) else None
    if old == data:
        return 0
    with open(path, "wb" if isinstance(data, bytes) else "w") as fh:
        fh.write(data)
    return 1


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(HERE, "..", "assets"))
    ap.add_argument("--font", default=os.path.join(HERE, "..", "assets", "fonts", "DejaVuSans-Bold.ttf"))
    ap.add_argument("--only", nargs="*", help="write only these sprites")
    args = ap.parse_args()
    svg.load_font(args.font)

    import people_art
    import places
    import ui

    sprites = {}
    for module in (people_art, places, ui):
        for name, make in module.sprites().items():
            if name in sprites:
                raise SystemExit(f"{name} is drawn twice")
            sprites[name] = make
    os.makedirs(args.out, exist_ok=True)
    written = 0
    for name in sorted(sprites):
        if args.only and name not in args.only:
            continue
        written += write_if_changed(os.path.join(args.out, name + ".svg"), sprites[name]().render())
    for name, rgb in SWATCHES.items():
        if not args.only or name in args.only:
            written += write_if_changed(os.path.join(args.out, name + ".png"), png(rgb))
    print(f"{len(sprites) + len(SWATCHES)} pictures, {written} written to {os.path.normpath(args.out)}")


if __name__ == "__main__":
    main()

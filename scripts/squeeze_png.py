#!/usr/bin/env python3
# Makes PNG files smaller without changing a pixel: each row re-filtered with the filter that
# compresses best, the whole recompressed at zlib's highest level. Standard library only; used
# on the screenshots in docs/. With --half each side is halved first (each pixel the mean of
# four), for pictures a page shows smaller anyway.   scripts/squeeze_png.py [--half] FILE...
import struct
import sys
import zlib


def chunks(data):
    at = 8
    while at < len(data):
        n = struct.unpack(">I", data[at:at + 4])[0]
        yield data[at + 4:at + 8], data[at + 8:at + 8 + n]
        at += 12 + n


def unfilter(raw, width, bpp, height):
    stride = width * bpp
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        ftype, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 0xFF
            elif ftype == 2:
                line[i] = (line[i] + b) & 0xFF
            elif ftype == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        prev = line
    return rows


def halve(rows, width, bpp):
    """Rows of half the width, half as many: each pixel the rounded mean of a 2 x 2 block."""
    w2 = width // 2
    out = []
    for y in range(0, len(rows) - 1, 2):
        a, b = rows[y], rows[y + 1]
        line = bytearray(w2 * bpp)
        for x in range(w2):
            i = 2 * x * bpp
            for k in range(bpp):
                line[x * bpp + k] = (a[i + k] + a[i + bpp + k] + b[i + k] + b[i + bpp + k] + 2) >> 2
        out.append(bytes(line))
    return out


def refilter(rows, bpp):
    out, prev = bytearray(), bytes(len(rows[0]))
    for line in rows:
        n = len(line)
        left = bytes(bpp) + line[:-bpp]
        upleft = bytes(bpp) + prev[:-bpp]
        cands = [line,
                 bytes((line[i] - left[i]) & 0xFF for i in range(n)),
                 bytes((line[i] - prev[i]) & 0xFF for i in range(n)),
                 bytes((line[i] - ((left[i] + prev[i]) >> 1)) & 0xFF for i in range(n))]
        paeth = bytearray(n)
        for i in range(n):
            a, b, c = left[i], prev[i], upleft[i]
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            paeth[i] = (line[i] - (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        cands.append(bytes(paeth))
        best = min(range(5), key=lambda k: len(zlib.compress(cands[k], 1)))
        out.append(best)
        out += cands[best]
        prev = line
    return bytes(out)


def squeeze(path, half=False):
    data = open(path, "rb").read()
    parts = list(chunks(data))
    ihdr = next(d for k, d in parts if k == b"IHDR")
    width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", ihdr)
    bpp = {2: 3, 6: 4, 0: 1, 4: 2}.get(ctype)
    if depth != 8 or interlace or bpp is None:
        return
    raw = zlib.decompress(b"".join(d for k, d in parts if k == b"IDAT"))
    rows = unfilter(raw, width, bpp, height)
    if half:
        rows = halve(rows, width, bpp)
        ihdr = struct.pack(">II", width // 2, height // 2) + ihdr[8:]
    body = zlib.compress(refilter(rows, bpp), 9)

    def chunk(kind, d):
        return struct.pack(">I", len(d)) + kind + d + struct.pack(">I", zlib.crc32(kind + d) & 0xFFFFFFFF)
    out = data[:8] + chunk(b"IHDR", ihdr) + chunk(b"IDAT", body) + chunk(b"IEND", b"")
    if len(out) < len(data) or half:
        open(path, "wb").write(out)
    print(f"{path}: {len(data) // 1024} KB -> {min(len(out), len(data)) // 1024} KB")


args = sys.argv[1:]
halved = "--half" in args
for p in args:
    if p != "--half":
        squeeze(p, halved)

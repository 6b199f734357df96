#!/usr/bin/env python3
"""Checks a presented battle frame against the trace: the stage background is
drawn, both hit-point bars have the length the hit points give, and each
fighter is drawn where its anchor is.

usage: check_frame.py FRAME.png|FRAME.xwd STAGE.bmp TRACE_LINE_JSON
(an .xwd file is a capture of the window from the X server, by xwd)
Prints what it found; exits 1 on the first check that fails."""
import json
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, kind = 8, b"", 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and kind in (2, 6), "only 8-bit RGB or RGBA"
        elif tag == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 3 if kind == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return rows


def read_xwd(path):
    """A 24- or 32-bit TrueColor window dump, as xwd writes it."""
    data = open(path, "rb").read()
    f = struct.unpack(">25I", data[:100])
    header_size, version, width, height = f[0], f[1], f[4], f[5]
    byte_order, bits_per_pixel, bytes_per_line = f[7], f[11], f[12]
    red_mask, green_mask, blue_mask, ncolors = f[14], f[15], f[16], f[19]
    assert version == 7 and bits_per_pixel == 32, "only 32-bit xwd dumps"
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    rows = []
    for y in range(height):
        line = struct.unpack_from(order + "%dI" % width, data, start + y * bytes_per_line)
        rows.append([((v >> rs) & 255, (v >> gs) & 255, (v >> bs) & 255) for v in line])
    return rows


def read_bmp8(path):
    data = open(path, "rb").read()
    offset = struct.unpack("<I", data[10:14])[0]
    width, height, _, bits, compression = struct.unpack("<iiHHI", data[18:34])
    assert bits == 8 and compression == 0, "only uncompressed 8-bit BMP"
    palette = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(256)]
    stride = (width + 3) & ~3
    rows = []
    for y in range(abs(height)):
        src = y if height < 0 else abs(height) - 1 - y
        start = offset + src * stride
        rows.append([palette[i] for i in data[start:start + width]])
    return rows


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def main():
    frame = read_xwd(sys.argv[1]) if sys.argv[1].endswith(".xwd") else read_png(sys.argv[1])
    stage = read_bmp8(sys.argv[2])
    line = json.loads(sys.argv[3])
    p1, p2 = line["p1"], line["p2"]
    if len(frame) != 480 or len(frame[0]) != 640:
        fail("frame is not 640x480")

    # Background: below the status lines, away from both fighters, the frame
    # is the stage picture.
    lo = int(min(p1["x"], p2["x"])) + 60
    hi = int(max(p1["x"], p2["x"])) - 60
    same = total = 0
    for y in range(60, 480, 3):
        for x in list(range(0, max(0, int(min(p1["x"], p2["x"])) - 60), 3)) + list(range(lo, max(lo, hi), 3)):
            total += 1
            same += frame[y][x] == stage[y][x]
    print(f"background: {same} of {total} sampled pixels are the stage's")
    if total < 1000 or same < total * 0.97:
        fail("the stage background is not drawn")

    # Bars: player 1's blue bar from the left, player 2's red bar from the
    # right, a quarter of the hit points long each.
    def bluish(c):
        return c[2] > 150 and c[0] < 100 and c[1] < 100

    def reddish(c):
        return c[0] > 150 and c[1] < 100 and c[2] < 100

    for name, hp, test, start, step in (("p1", p1["hp"], bluish, 0, 1), ("p2", p2["hp"], reddish, 639, -1)):
        length = 0
        while length < 640 and test(frame[10][start + step * length]):
            length += 1
        print(f"{name} bar: {length} px for {hp} hit points")
        if abs(length - max(0, hp) / 4) > 1.5:
            fail(f"{name}'s bar is {length} px, expected about {hp / 4}")

    # Fighters: near each anchor (the figure stands on it, below the ground
    # line's anchor row) many pixels differ from the stage; in the gap
    # between them almost none do.
    def changed(x0, x1, y0, y1):
        n = 0
        for y in range(max(0, y0), min(480, y1)):
            for x in range(max(0, x0), min(640, x1)):
                n += frame[y][x] != stage[y][x]
        return n

    for name, f in (("p1", p1), ("p2", p2)):
        x, y = int(f["x"]), int(f["y"])
        n = changed(x - 25, x + 25, y, y + 140)
        print(f"{name} at {x},{y}: {n} changed pixels around the anchor")
        if n < 1500:
            fail(f"{name} is not drawn at its anchor {x},{y}")
    if hi - lo > 40:
        y = int(p1["y"])
        n = changed(lo, hi, y, y + 140)
        print(f"between the fighters: {n} changed pixels")
        if n > (hi - lo) * 140 * 0.05:
            fail("something is drawn between the fighters")
    print("frame OK")


main()

#!/usr/bin/env python3
"""Prints "<width> <height> <distinct colours>" of an 8-bit RGB or RGBA PNG (standard library only).

With --near RRGGBB X0 Y0 X1 Y1 it prints instead how many pixels of the box [X0, X1) x [Y0, Y1)
lie within 24 (per channel) of that colour: is a figure of that colour in the picture? --near may
be repeated, for one count a line."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour_type = header[0], header[1], header[2], header[3]
    channels = {2: 3, 6: 4}.get(colour_type)
    if depth != 8 or channels is None:
        raise SystemExit(f"{path}: only 8-bit RGB/RGBA is read here (depth {depth}, type {colour_type})")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def distinct_colours(rows, stride, channels):
    colours = set()
    for line in rows:
        for x in range(0, stride, channels):
            colours.add(line[x:x + 3])
    return len(colours)


def count_near(rows, channels, colour, box):
    x0, y0, x1, y1 = box
    target = bytes.fromhex(colour)
    count = 0
    for line in rows[y0:y1]:
        for x in range(x0, x1):
            px = line[x * channels:x * channels + 3]
            if all(abs(px[i] - target[i]) <= 24 for i in range(3)):
                count += 1
    return count


if __name__ == "__main__":
    w, h, channels, rows = read_png(sys.argv[1])
    if len(sys.argv) >= 8 and sys.argv[2] == "--near":
        # --near may be given several times: one count a line, the picture read once.
        args = sys.argv[2:]
        while len(args) >= 6 and args[0] == "--near":
            print(count_near(rows, channels, args[1], [int(v) for v in args[2:6]]))
            args = args[6:]
    else:
        print(w, h, distinct_colours(rows, w * channels, channels))

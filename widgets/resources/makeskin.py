#!/usr/bin/env python3
"""Draws the flat button's skin: one row of five 18 x 21 cells (normal, pressed, disabled, hover,
highlighted), written as xpcmdskin.png and, for high-density screens, xpcmdskin@2x.png.

Run once from this folder after changing the drawing; the PNGs are committed. Needs only Python."""

import struct
import zlib

CELL_W, CELL_H, CELLS = 18, 21, 5
RADIUS = 2.5
SAMPLES = 4

BLUE_BORDER = (0, 60, 116)
# Per cell: border, face top, face bottom, inner frame top, inner frame bottom (None: no frame).
LOOKS = [
    (BLUE_BORDER, (255, 255, 255), (214, 208, 197), None, None),
    (BLUE_BORDER, (208, 203, 191), (242, 241, 238), None, None),
    ((201, 199, 186), (245, 244, 234), (245, 244, 234), None, None),
    (BLUE_BORDER, (255, 255, 255), (255, 255, 255), (255, 240, 207), (229, 151, 0)),
    (BLUE_BORDER, (255, 255, 255), (255, 255, 255), (206, 231, 255), (105, 130, 238)),
]


def inside_rounded(x, y, inset, radius):
    x0, y0, x1, y1 = inset, inset, CELL_W - inset, CELL_H - inset
    cx = min(max(x, x0 + radius), x1 - radius)
    cy = min(max(y, y0 + radius), y1 - radius)
    return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def mix(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def sample(look, x, y):
    border, face_top, face_bottom, frame_top, frame_bottom = look
    if not inside_rounded(x, y, 0, RADIUS):
        return None
    if not inside_rounded(x, y, 1, RADIUS - 1):
        return border
    t = min(max((y - 1) / (CELL_H - 2), 0.0), 1.0)
    if frame_top and not inside_rounded(x, y, 3, max(RADIUS - 3, 0.5)):
        return mix(frame_top, frame_bottom, t)
    return mix(face_top, face_bottom, t)


def draw(scale):
    width, height = CELL_W * CELLS * scale, CELL_H * scale
    rows = []
    for py in range(height):
        row = bytearray([0])  # PNG filter: none
        for px in range(width):
            look = LOOKS[px // (CELL_W * scale)]
            total, covered = [0.0, 0.0, 0.0], 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px % (CELL_W * scale) + (sx + 0.5) / SAMPLES) / scale
                    y = (py + (sy + 0.5) / SAMPLES) / scale
                    colour = sample(look, x, y)
                    if colour:
                        total = [a + b for a, b in zip(total, colour)]
                        covered += 1
            alpha = covered / SAMPLES ** 2
            rgb = [round(c / covered) if covered else 0 for c in total]
            row += bytes(rgb + [round(alpha * 255)])
        rows.append(bytes(row))
    return width, height, b"".join(rows)


def write_png(path, width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png("xpcmdskin.png", *draw(1))
    write_png("xpcmdskin@2x.png", *draw(2))

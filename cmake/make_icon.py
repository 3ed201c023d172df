#!/usr/bin/env python3
"""Turn a letter grid (resources/icon710.txt) into a 32x32, 4-bit .ico.

Usage: make_icon.py GRID.txt OUT.ico
The palette is the standard 16-colour one, in its usual order; '.' marks a
transparent pixel (colour 0 with the mask bit set).
"""
import struct
import sys

LETTERS = "KMDONPTSGRLYBFAW"
PALETTE = [  # (red, green, blue)
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
SIZE = 32


def read_grid(path):
    rows = []
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if len(line) != SIZE or any(c not in LETTERS + "." for c in line):
                sys.exit(f"{path}:{number}: want {SIZE} letters of '{LETTERS}.'")
            rows.append(line)
    if len(rows) != SIZE:
        sys.exit(f"{path}: want {SIZE} rows, found {len(rows)}")
    return rows


def icon_image(rows):
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    colours = bytearray()
    mask = bytearray()
    for row in reversed(rows):  # DIBs run bottom-up
        indices = [0 if c == "." else LETTERS.index(c) for c in row]
        colours += bytes((indices[i] << 4) | indices[i + 1] for i in range(0, SIZE, 2))
        bits = 0
        for c in row:
            bits = (bits << 1) | (c == ".")
        mask += struct.pack(">I", bits)  # 32 pixels: exactly one padded row
    return header + palette + bytes(colours) + bytes(mask)


def main():
    grid, out = sys.argv[1:3]
    image = icon_image(read_grid(grid))
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    with open(out, "wb") as f:
        f.write(directory + entry + image)


if __name__ == "__main__":
    main()

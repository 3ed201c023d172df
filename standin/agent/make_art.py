#!/usr/bin/env python3
"""Turn the character's letter grid (character.txt) into a C header.

Usage: make_art.py character.txt character_art.h
The header holds the grid's size, its palette as COLORREF values and one
palette index per cell (CHARACTER_TRANSPARENT for '.').
"""
import sys

WIDTH, HEIGHT = 30, 36


def read_art(path):
    palette, rows = {}, []
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("palette "):
                fields = line.split()
                if len(fields) != 5 or len(fields[1]) != 1 or not all(0 <= int(v) <= 255 for v in fields[2:]):
                    sys.exit(f"{path}:{number}: want 'palette LETTER RED GREEN BLUE'")
                palette[fields[1]] = tuple(int(v) for v in fields[2:])
                continue
            if len(line) != WIDTH or any(c != "." and c not in palette for c in line):
                sys.exit(f"{path}:{number}: want {WIDTH} letters of the palette or '.'")
            rows.append(line)
    if len(rows) != HEIGHT:
        sys.exit(f"{path}: want {HEIGHT} rows, found {len(rows)}")
    return palette, rows


def main():
    source, out = sys.argv[1:3]
    palette, rows = read_art(source)
    letters = sorted(palette)
    lines = [
        "/* Made by make_art.py from character.txt: edit that and build the target pictures. */",
        f"#define CHARACTER_ART_WIDTH {WIDTH}",
        f"#define CHARACTER_ART_HEIGHT {HEIGHT}",
        "#define CHARACTER_TRANSPARENT 255",
        "static const unsigned long aCharacterPalette[] = {",
    ]
    for letter in letters:
        r, g, b = palette[letter]
        lines.append(f"    0x{b:02x}{g:02x}{r:02x},  /* {letter} */")
    lines.append("};")
    lines.append(f"static const unsigned char abCharacterArt[{HEIGHT}][{WIDTH}] = {{")
    for row in rows:
        cells = ", ".join("255" if c == "." else str(letters.index(c)) for c in row)
        lines.append(f"    {{ {cells} }},")
    lines.append("};")
    with open(out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes res/morvish.ico, the program's icon: two matching tiles joined by a
link path. Two images, both 16 colours (4 bits per pixel) in the standard
16-colour palette: first 16 x 16, then 32 x 32.

Run from anywhere: python3 scripts/make_icon.py
"""
import pathlib
import struct

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# 16 x 16, top row first; a hex digit is a palette index, "." is transparent.
PICTURE_16 = [
    "................",
    "................",
    "...CCCCCCCCCC...",
    "...C........C...",
    "...C........C...",
    "...C........C...",
    ".888888..888888.",
    ".8FFFF80.8FFFF80",
    ".8FFFF80.8FFFF80",
    ".8F99F80.8F99F80",
    ".8F99F80.8F99F80",
    ".8FFFF80.8FFFF80",
    ".8FFFF80.8FFFF80",
    ".8888880.8888880",
    "..000000..000000",
    "................",
]

# 32 x 32: the same picture drawn finer, a thin link path and rounder dots.
PICTURE_32 = [
    "................................",
    "................................",
    "................................",
    "................................",
    ".......CCCCCCCCCCCCCCCCCCCC.....",
    ".......CCCCCCCCCCCCCCCCCCCC.....",
    ".......CC................CC.....",
    ".......CC................CC.....",
    ".......CC................CC.....",
    ".......CC................CC.....",
    ".......CC................CC.....",
    ".......CC................CC.....",
    "..888888888888.....888888888888.",
    "..8777777777788....8777777777788",
    "..87FFFFFFFFF80....87FFFFFFFFF80",
    "..87FFFFFFFFF80....87FFFFFFFFF80",
    "..87FFFFFFFFF80....87FFFFFFFFF80",
    "..87FFFF99FFF80....87FFFF99FFF80",
    "..87FFF9999FF80....87FFF9999FF80",
    "..87FF999999F80....87FF999999F80",
    "..87FF999999F80....87FF999999F80",
    "..87FFF9999FF80....87FFF9999FF80",
    "..87FFFF99FFF80....87FFFF99FFF80",
    "..87FFFFFFFFF80....87FFFFFFFFF80",
    "..87FFFFFFFFF80....87FFFFFFFFF80",
    "..87FFFFFFFFF80....87FFFFFFFFF80",
    "..87FFFFFFFFF80....87FFFFFFFFF80",
    "..888888888888000..888888888888.",
    "...00000000000000...00000000000.",
    "................................",
    "................................",
    "................................",
]


def image_bytes(picture):
    size = len(picture)
    assert all(len(row) == size for row in picture), "rows must be square"
    colour_stride = (size * 4 + 31) // 32 * 4
    mask_stride = (size + 31) // 32 * 4
    colour_rows, mask_rows = [], []
    for row in reversed(picture):  # DIB rows go bottom-up
        colours = bytearray(colour_stride)
        mask = bytearray(mask_stride)
        for x, cell in enumerate(row):
            index = 0 if cell == "." else int(cell, 16)
            colours[x // 2] |= index << (0 if x % 2 else 4)
            if cell == ".":
                mask[x // 8] |= 0x80 >> (x % 8)
        colour_rows.append(bytes(colours))
        mask_rows.append(bytes(mask))
    bits = b"".join(colour_rows) + b"".join(mask_rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(bits), 0, 0, 0, 0)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    return header + table + bits


def icon_file(pictures):
    images = [image_bytes(p) for p in pictures]
    offset = 6 + 16 * len(images)
    directory = b""
    for picture, image in zip(pictures, images):
        size = len(picture)
        directory += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    return struct.pack("<HHH", 0, 1, len(images)) + directory + b"".join(images)


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    target = root / "res" / "morvish.ico"
    target.parent.mkdir(exist_ok=True)
    target.write_bytes(icon_file([PICTURE_16, PICTURE_32]))
    print(f"wrote {target}")


if __name__ == "__main__":
    main()

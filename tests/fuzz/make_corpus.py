#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into tests/fuzz/corpus/<target>/.

Seeds are small, valid and nearly valid inputs that lead the fuzzer into every
branch quickly. Regression inputs found by fuzzing are added to the same
folders by hand (named regression-*) and are left alone by this script.

    make_corpus.py [REPORT-FOLDER...]

Report folders the replay tests saved (run them with MORVISH_REPLAY_KEEP=DIR)
also give the replay target seeds: the report with its picture cut to a small
window's, and for the first folder that picture alone and the report with the
part of its picture that holds the board, each at 8 bits a pixel.
"""
import pathlib
import struct
import sys

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def stride(width, depth):
    return (width * depth + 31) // 32 * 4


def pixel_rows(width, height, depth, seed=1):
    """Bottom-up rows of a varied pattern, padding bytes zero."""
    row_bytes = (width * depth + 7) // 8
    rows = bytearray()
    for y in range(height):
        row = bytes((seed * 37 + y * 11 + x * 73) & 0xFF for x in range(row_bytes))
        rows += row + bytes(stride(width, depth) - row_bytes)
    return bytes(rows)


def grey_table(entries, entry_size=4):
    table = bytearray()
    for i in range(entries):
        level = i * 255 // max(entries - 1, 1)
        table += bytes((level, level // 2, 255 - level)) + (b"\0" if entry_size == 4 else b"")
    return bytes(table)


def bmp_info(width, height, depth, colours_used=0, table=None, compression=0, header_size=40, rows=None):
    """A BMP file with a BITMAPINFOHEADER (or a longer header of that shape)."""
    if table is None:
        table = grey_table(colours_used or (1 << depth)) if depth <= 8 else b""
    if rows is None:
        rows = pixel_rows(width, abs(height), depth)
    header = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, depth, compression, len(rows), 2835, 2835,
                         colours_used, 0)
    header += bytes(header_size - 40)
    off_bits = 14 + len(header) + len(table)
    body = header + table + rows
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, off_bits) + body


def bmp_core(width, height, depth):
    """A BMP file with the 12-byte BITMAPCOREHEADER and 3-byte colour entries."""
    table = grey_table(1 << depth, entry_size=3) if depth <= 8 else b""
    rows = pixel_rows(width, height, depth, seed=5)
    header = struct.pack("<IHHHH", 12, width, height, 1, depth)
    off_bits = 14 + len(header) + len(table)
    body = header + table + rows
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, off_bits) + body


def bitmap_seeds():
    seeds = {}
    for depth in (1, 4, 8, 16, 24, 32):
        seeds[f"info-{depth}bpp"] = bmp_info(5, 3, depth)
    seeds["info-8bpp-3-colours"] = bmp_info(6, 2, 8, colours_used=3)
    seeds["info-4bpp-2-colours"] = bmp_info(7, 3, 4, colours_used=2)
    seeds["info-1bpp-wide"] = bmp_info(70, 2, 1)
    seeds["info-24bpp-one-pixel"] = bmp_info(1, 1, 24)
    seeds["info-32bpp-tall"] = bmp_info(1, 9, 32)
    for depth in (1, 4, 8, 24):
        seeds[f"core-{depth}bpp"] = bmp_core(4, 3, depth)
    seeds["core-16bpp"] = bmp_core(3, 2, 16)

    # Nearly valid: each breaks one rule that loadBmp checks.
    good = bmp_info(5, 3, 24)
    seeds["bad-signature"] = b"BA" + good[2:]
    seeds["bad-truncated-rows"] = good[:-7]
    seeds["bad-file-size-too-large"] = good[:2] + struct.pack("<I", len(good) + 1) + good[6:]
    seeds["bad-pixel-offset-past-end"] = good[:10] + struct.pack("<I", len(good)) + good[14:]
    seeds["bad-top-down"] = bmp_info(5, -3, 24)
    seeds["bad-width-zero"] = bmp_info(0, 3, 24, rows=b"\0" * 12)
    seeds["bad-depth-2"] = bmp_info(4, 2, 2, table=grey_table(4), rows=b"\0" * 8)
    seeds["bad-rle8"] = bmp_info(4, 2, 8, compression=1)
    seeds["bad-bitfields-16bpp"] = bmp_info(4, 2, 16, compression=3)
    seeds["bad-v3-header"] = bmp_info(3, 2, 24, header_size=56)
    seeds["bad-v5-header"] = bmp_info(3, 2, 24, header_size=124)
    seeds["bad-too-many-colours"] = bmp_info(4, 2, 1, colours_used=3, table=grey_table(3))
    seeds["bad-table-past-end"] = bmp_info(4, 2, 8, colours_used=200, table=grey_table(20), rows=b"")
    seeds["bad-huge-width"] = bmp_info(0x7FFFFFFF, 2, 32, rows=b"\0" * 16)
    seeds["bad-huge-size"] = bmp_info(0x10000, 0x10000, 24, rows=b"\0" * 16)
    seeds["bad-header-only"] = good[:54]
    return seeds


def find_text_seed(fragment, text):
    return bytes((len(fragment),)) + fragment + text


def find_text_seeds():
    title = "连连看角色".encode("gbk")
    return {
        "game-title": find_text_seed(title, "练习 - 连连看角色版 1.0".encode("gbk")),
        "game-title-alone": find_text_seed(title, title),
        "first-three-characters": find_text_seed(title, "连连看".encode("gbk")),
        "straddling-characters": find_text_seed(b"\xAC\xC1", b"\xC1\xAC\xC1\xAC"),
        "upper-and-lower-case": find_text_seed(b"abc", b"ABC"),
        "ascii-inside": find_text_seed(b"abc", b"Xabc"),
        "empty-fragment": find_text_seed(b"", b"text"),
        "empty-both": b"\0",
        "lead-byte-at-end": find_text_seed(b"\xC9", b"ab\xC9"),
        "mixed-widths": find_text_seed("角".encode("gbk"), "a连b角c色".encode("gbk")),
        "fragment-longer": find_text_seed(b"abcdef", b"abc"),
    }


# The tile reader's records (see fuzz_tile_reader.cpp).
RAW, WINDOW, FAILED = 0, 1, 2
PALETTE_DISPLAY, NO_SIZE_IMAGE, GETDIBITS_FAILS, BURST, INSIDE_OUT = 1, 2, 4, 8, 16
# The window's frame: the classic (3, 22), none, (3, 26) or (8, 31); and the practice game's picture.
FRAME_CLASSIC, FRAMELESS, FRAME_3_26, FRAME_8_31 = 0, 32, 64, 96
TWIN = 128
# A window that holds the board in any of the frames: the last sample ends at client (597, 564).
BOARD_W, BOARD_H = 610, 600


def window_record(width, height, flags, background, cells, pokes=()):
    record = struct.pack("<BHHB", WINDOW, width, height, flags) + struct.pack("<I", background)[:3]
    record += bytes(cells) + bytes(209 - len(cells))
    record += bytes((len(pokes),))
    for x, y, colour in pokes:
        record += struct.pack("<HH", x, y) + struct.pack("<I", colour)[:3]
    return record


def raw_record(bmp):
    return struct.pack("<BH", RAW, len(bmp)) + bmp


def failed_record(gone):
    return bytes((FAILED, 1 if gone else 0))


def board_cells(pattern):
    """209 cell bytes: pairs of tiles along the rows with gaps of background."""
    return [pattern[i % len(pattern)] for i in range(209)]


def tile_reader_seeds():
    pairs = board_cells([0, 1, 1, 2, 0, 2, 3, 3, 0, 4, 5, 4, 5])
    plain_first = [0] + board_cells([7, 7, 9, 0, 9])[:208]
    tile_first = board_cells([1, 2, 2, 1, 0])
    panel = 0x704C30  # the practice game's panel as a colour value
    return {
        "board-and-burst": window_record(BOARD_W, BOARD_H, BURST, 0x2F4F6F, pairs),
        "failed-then-board": failed_record(False) + window_record(BOARD_W, BOARD_H, BURST, 0x2F4F6F, plain_first),
        "board-then-gone": window_record(BOARD_W, BOARD_H, 0, 0x2F4F6F, tile_first) + failed_record(True),
        "tile-first-then-plain": window_record(BOARD_W, BOARD_H, BURST, 0x103050, tile_first)
        + window_record(BOARD_W, BOARD_H, BURST, 0x103050, plain_first),
        "background-changes": window_record(BOARD_W, BOARD_H, BURST, 0x2F4F6F, plain_first)
        + window_record(BOARD_W, BOARD_H, BURST, 0x6F4F2F, plain_first),
        "small-window": window_record(120, 240, BURST, 0x204060, pairs, pokes=[(20, 190, 0xFFFFFF)]),
        "palette-display": window_record(BOARD_W, BOARD_H, PALETTE_DISPLAY | NO_SIZE_IMAGE, 0x2F4F6F, pairs),
        "conversion-fails": window_record(BOARD_W, BOARD_H, GETDIBITS_FAILS, 0x2F4F6F, pairs) + window_record(
            BOARD_W, BOARD_H, INSIDE_OUT, 0x2F4F6F, pairs),
        "plain-colours": window_record(BOARD_W, BOARD_H, BURST, 0, board_cells([200, 0, 200, 230, 0, 230])),
        "frameless": window_record(598, 565, FRAMELESS | BURST, 0x2F4F6F, pairs),
        "frame-3-26-exact-and-a-pixel-short": window_record(601, 591, FRAME_3_26, 0x2F4F6F, pairs)
        + window_record(600, 591, FRAME_3_26, 0x2F4F6F, pairs),
        "twin-frameless": window_record(800, 600, TWIN | FRAMELESS | BURST, panel, pairs),
        "twin-resizable-frame": window_record(816, 639, TWIN | FRAME_8_31 | BURST, panel, pairs)
        + window_record(816, 639, TWIN | FRAME_8_31 | BURST, panel, plain_first),
        "twin-new-panel": window_record(BOARD_W, BOARD_H, TWIN | BURST, panel, tile_first)
        + window_record(BOARD_W, BOARD_H, TWIN | BURST, 0x305030, tile_first),
        "raw-1bpp": raw_record(bmp_info(48, 220, 1)),
        "raw-16bpp-small": raw_record(bmp_info(4, 4, 16)) + failed_record(False),
        "raw-24bpp-outside-board": raw_record(bmp_info(8, 6, 24))
        + window_record(BOARD_W, BOARD_H, BURST, 0x2F4F6F, pairs),
        "raw-not-bmp": raw_record(b"BM" + bytes(60)),
    }


# The diagnostic report (src/report/diagnostic_report.h shows the layout).
def report_board(number, ms, outcome, seed):
    lines = [f"board {number}", f"read: {ms} {outcome}"]
    for row in range(11):
        cells = [(row * 19 + column) * seed % 23 for column in range(19)]
        if row == 0:
            cells[0] = -1
        lines.append(" ".join(f"{cell:3d}" for cell in cells))
    return lines


def report_burst(number, end, refusal, pairs):
    lines = [f"burst {number}", "start-ms: 0", "end-ms: 40", f"end: {end}", "tiles-left: 12", f"refusal: {refusal}",
             f"pairs: {len(pairs)}"]
    return lines + ["pair: " + " ".join(map(str, pair)) for pair in pairs]


def report_lines(boards=2, bursts=2):
    lines = ["本程序诊断报告", "这份报告记下了最近一次按 Home 键时本程序看到了什么、做了什么。", "",
             "report: 1", "morvish: 4.6.0", "bits: 32", "windows: 5.1.2600", "service-pack: Service Pack 3",
             "windows-from-system: yes", "dpi-seen: 96", "system-dpi: 0", "composition: unavailable",
             "caption-height: 18", "border-width: 1", "border-height: 1", "fixed-frame-width: 3",
             "fixed-frame-height: 3", "size-frame-width: 4", "size-frame-height: 4", "present: yes",
             "press-time: 2024-05-01 13:45:07.123", "press-tick: 1234567", "game-found: yes",
             "window-handle: 0x1a2b", "title: 连连看角色\\n第二行 C:\\\\games", "class-name: Afx:400000:0",
             "executable: game.exe", "window-rect: 100 50 710 650", "client-rect: 0 0 604 569",
             "client-origin: 103 78", "iconic: no", "template: 424d3e00000000000000ff", "later-read: yes",
             f"reads: {boards}"]
    for number in range(1, boards + 1):
        lines += report_board(number, (number - 1) * 100, "board" if number == 1 else "moving", number + 4)
    lines.append(f"bursts: {bursts}")
    burst_kinds = [("no-pair-left", "none", [(3, 2, 5, 2, 110, 240, 170, 240), (1, 11, 19, 1, 14, 585, 582, 185)]),
                   ("refused", "game-elevated", [(7, 4, 7, 6, 200, 300, 200, 350)])]
    for number in range(1, bursts + 1):
        lines += report_burst(number, *burst_kinds[(number - 1) % 2])
    return lines + ["watch-end: stuck", "answer: 还剩12张牌连不上", "answer-ms: 3400"]


def report_text(lines, bom=True, crlf=True):
    text = ("\r\n" if crlf else "\n").join(lines) + ("\r\n" if crlf else "\n")
    return (b"\xef\xbb\xbf" if bom else b"") + text.encode("utf-8")


def report_seeds():
    full = report_lines()
    cut_in_board = full[:full.index("board 2") + 5]
    cut_in_burst = full[:full.index("burst 1") + 8]
    odd_template = [line + "a" if line.startswith("template: ") else line for line in full]
    return {
        "valid-two-reads-two-bursts": report_text(full),
        "valid-lf-no-bom": report_text(full, bom=False, crlf=False),
        "valid-one-read-no-burst": report_text(report_lines(boards=1, bursts=0)),
        "bad-cut-in-board": report_text(cut_in_board),
        "bad-cut-in-burst": report_text(cut_in_burst),
        "bad-odd-template": report_text(odd_template),
    }


# The replay (see fuzz_replay.cpp): a report's text, the marker line, its first
# picture; without the marker, a bare picture.
PICTURE_MARKER = b"\n--picture--\n"


def replay_seed(report, picture):
    return report + PICTURE_MARKER + picture


def bmp_pixels_24(bmp):
    """Width, height and the rows from the top, as (blue, green, red) triples, of a 24-bit BMP."""
    offset, = struct.unpack_from("<I", bmp, 10)
    width, height, _, depth = struct.unpack_from("<iiHH", bmp, 18)
    assert depth == 24 and height > 0, "the saver writes 24-bit pictures, rows from the bottom"
    rows = []
    for y in range(height):
        at = offset + (height - 1 - y) * stride(width, 24)
        rows.append([bmp[at + 3 * x:at + 3 * x + 3] for x in range(width)])
    return width, height, rows


def bmp_from_rows(rows, colours):
    """The rows at the fewest bits a pixel (1, 4 or 8) whose table holds every colour: the same pixels, smaller."""
    depth = next(d for d in (1, 4, 8) if len(colours) <= 1 << d)
    index = {colour: i for i, colour in enumerate(colours)}
    table = b"".join(colour + b"\0" for colour in colours)
    width, height = len(rows[0]), len(rows)
    data = bytearray()
    for row in reversed(rows):
        bits = 0
        packed = bytearray()
        for x, colour in enumerate(row):
            bits = bits << depth | index[colour]
            if (x + 1) * depth % 8 == 0:
                packed.append(bits)
                bits = 0
        if width * depth % 8:
            packed.append(bits << (8 - width * depth % 8))
        data += packed + bytes(stride(width, depth) - len(packed))
    return bmp_info(width, height, depth, colours_used=len(colours), table=table, rows=bytes(data))


def cut_picture(bmp, width, height):
    """The top-left width x height of a saved 24-bit picture, at fewer bits a pixel where its colours allow."""
    _, _, rows = bmp_pixels_24(bmp)
    rows = [row[:width] for row in rows[:height]]
    colours = sorted({colour for row in rows for colour in row})
    return bmp_from_rows(rows, colours) if len(colours) <= 256 else bmp


# The part of the practice game's 800 x 600 picture that holds the whole board
# panel: the replay still finds the board and agrees with the report.
BOARD_PART = (610, 590)


def saved_report_seeds(folder, first):
    """Seeds from a report folder the replay tests saved (MORVISH_REPLAY_KEEP=DIR, see replay_test.cpp)."""
    folder = pathlib.Path(folder)
    report = (folder / "报告.txt").read_bytes()
    picture = (folder / "第一次读到的画面.bmp").read_bytes()
    name = "saved-" + folder.name
    small = cut_picture(picture, 160, 120)
    seeds = {name + "-small-window": replay_seed(report, small)}
    if first:
        seeds[name + "-small-window-bare"] = small
        seeds[name + "-board"] = replay_seed(report, cut_picture(picture, *BOARD_PART))
    return seeds


def replay_seeds():
    report = report_text(report_lines())
    over_the_limit = bmp_info(16384, 8193, 24, rows=b"")
    return {
        "report-and-small-picture": replay_seed(report, bmp_info(8, 6, 24)),
        "report-and-1bpp-picture": replay_seed(report_text(report_lines(boards=1, bursts=0)), bmp_info(70, 40, 1)),
        "report-and-picture-past-the-limit": replay_seed(report, over_the_limit),
        "report-and-not-a-bmp": replay_seed(report, b"GIF89a not a bitmap"),
        "report-cut-in-board": replay_seed(report_text(report_lines()[:50]), bmp_info(5, 3, 24)),
        "bare-picture": bmp_info(12, 9, 4),
        "bare-picture-past-the-limit": over_the_limit,
        "bare-core-header-past-the-limit": bmp_core(4, 3, 8)[:18] + struct.pack("<HH", 65535, 65535)
        + bmp_core(4, 3, 8)[22:],
    }


def write(target, seeds):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    write("bitmap", bitmap_seeds())
    write("find_text", find_text_seeds())
    write("tile_reader", tile_reader_seeds())
    write("report", report_seeds())
    write("replay", replay_seeds())
    # Report folders the replay tests saved, given on the command line; without
    # them the seeds made from such folders before are left as they are.
    # The first also gives its small picture alone and the board's part of its
    # picture: one seed of that size (360 KB) is enough.
    for number, saved in enumerate(sys.argv[1:]):
        write("replay", saved_report_seeds(saved, first=number == 0))

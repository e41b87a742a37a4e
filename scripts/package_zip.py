#!/usr/bin/env python3
"""Writes one release zip, byte for byte the same whenever the inputs are the same.

    package_zip.py --out ZIP --epoch SECONDS --guide TEXT --version V NAME=FILE...

Each NAME=FILE puts FILE into the zip as NAME; --guide adds the Chinese user guide
as 使用说明.txt, with @VERSION@ replaced, a UTF-8 byte-order mark and CRLF line
ends, so that Notepad on any Windows shows it right.

Why a writer of our own instead of zipfile: entries come in sorted order with one
fixed time and no host-specific attributes, and a Chinese file name is stored the
way Chinese Windows itself stores it (GBK, which Explorer's "Extract all" reads
through the system code page) with its UTF-8 form in the Info-ZIP Unicode Path
field beside it, which 7-Zip, WinRAR, Bandizip and Info-ZIP's unzip prefer.
"""
import argparse
import struct
import sys
import time
import zlib
from pathlib import Path

GUIDE_NAME = "使用说明.txt"
UNICODE_PATH_FIELD = 0x7075
VERSION_NEEDED = 20  # 2.0: deflate
MADE_BY_DOS = 20  # host 0 (MS-DOS), version 2.0: no Unix permissions recorded


def dos_date_time(epoch):
    """The zip's local-time fields for an instant, read in UTC so the result is the same everywhere."""
    t = time.gmtime(max(epoch, 315532800))  # zip dates start in 1980
    dos_time = (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec // 2)
    dos_date = ((t.tm_year - 1980) << 9) | (t.tm_mon << 5) | t.tm_mday
    return dos_time, dos_date


def encoded_name(name):
    """The header name and the extra field: plain ASCII, or GBK with the UTF-8 name beside it."""
    try:
        return name.encode("ascii"), b""
    except UnicodeEncodeError:
        legacy = name.encode("gbk")
        utf8 = name.encode("utf-8")
        body = struct.pack("<BI", 1, zlib.crc32(legacy)) + utf8
        return legacy, struct.pack("<HH", UNICODE_PATH_FIELD, len(body)) + body


def compressed(data):
    """Raw deflate at the highest level, or the bytes as they are when that is not smaller."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    packed = packer.compress(data) + packer.flush()
    return (8, packed) if len(packed) < len(data) else (0, data)


def zip_bytes(entries, epoch):
    """entries: {name: bytes}. Returns the whole archive."""
    dos_time, dos_date = dos_date_time(epoch)
    body, directory = bytearray(), bytearray()
    for name in sorted(entries, key=lambda n: n.encode("utf-8")):
        data = entries[name]
        raw_name, extra = encoded_name(name)
        method, stored = compressed(data)
        fields = struct.pack("<HHHHHIII", VERSION_NEEDED, 0, method, dos_time, dos_date,
                             zlib.crc32(data), len(stored), len(data))
        offset = len(body)
        body += b"PK\x03\x04" + fields + struct.pack("<HH", len(raw_name), len(extra)) + raw_name + extra + stored
        directory += (b"PK\x01\x02" + struct.pack("<H", MADE_BY_DOS) + fields +
                      struct.pack("<HHHHHII", len(raw_name), len(extra), 0, 0, 0, 0, offset) + raw_name + extra)
    end = b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, len(entries), len(entries), len(directory), len(body), 0)
    return bytes(body + directory + end)


def guide_bytes(template, version):
    text = template.read_text(encoding="utf-8").replace("@VERSION@", version)
    lines = text.replace("\r\n", "\n").split("\n")
    return b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--epoch", type=int, required=True, help="time of every entry, seconds since 1970")
    parser.add_argument("--guide", type=Path, required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("files", nargs="+", metavar="NAME=FILE")
    args = parser.parse_args(argv)

    entries = {GUIDE_NAME: guide_bytes(args.guide, args.version)}
    for item in args.files:
        name, _, source = item.partition("=")
        if not name or not source or name in entries:
            parser.error(f"bad or repeated entry: {item}")
        entries[name] = Path(source).read_bytes()
    args.out.write_bytes(zip_bytes(entries, args.epoch))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

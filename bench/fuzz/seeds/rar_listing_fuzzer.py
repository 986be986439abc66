# SPDX-License-Identifier: GPL-3.0-or-later
import os
import struct
import sys
import zlib


def block(rest):
    return struct.pack("<H", zlib.crc32(rest) & 0xFFFF) + rest


def main_header(flags):
    return block(struct.pack("<BHHHI", 0x73, flags, 13, 0, 0))


def file_header(name, data, attr=0x20, directory=False, unicode=False, flags=0):
    flags |= 0x8000 | (0xE0 if directory else 0)
    raw = name.replace("/", "\\").encode("ascii", "replace")
    if unicode:
        flags |= 0x200
        units = name.replace("/", "\\").encode("utf-16-le")
        enc = b"\0\0"
        for i in range(0, len(units), 8):
            group = units[i:i + 8]
            bits = 0
            for j in range(len(group) // 2):
                bits |= 2 << (6 - 2 * j)
            enc += bytes([bits]) + group
        raw += enc
    rest = struct.pack("<BHHIIBIIBBHI", 0x74, flags, 32 + len(raw), len(data), len(data), 2,
                       zlib.crc32(data), 0x52A4_6000, 29, 0x30, len(raw), attr | (0x10 if directory else 0))
    return block(rest + raw) + data


def end_block(flags=0x4000):
    return block(struct.pack("<BHH", 0x7B, flags, 7))


def archive(entries, main_flags=0, end=0x4000):
    return b"Rar!\x1a\x07\x00" + main_header(main_flags) + b"".join(entries) + end_block(end)


def main():
    out = sys.argv[1]
    seeds = {
        "built_tree.rar": archive([
            file_header("Set", b"", directory=True),
            file_header("Set/Best.of", b"", directory=True),
            file_header("Set/Best.of/1.jpg", b"\xff\xd8jpeg"),
            file_header("Set/.hidden.jpg", b"x"),
            file_header("Thumbs.db", b"thumb", attr=0x22),
            file_header("Secret", b"", attr=0x12, directory=True),
        ]),
        "built_unicode.rar": archive([file_header("Fotos/Stra\u00dfe.jpg", b"photo", unicode=True)]),
        "built_encrypted.rar": archive([file_header("a.jpg", b"0123456789", flags=0x04)]),
        "built_solid.rar": archive([file_header("a.jpg", b"a"), file_header("b.jpg", b"b", flags=0x10)],
                                   main_flags=0x08),
        "built_volume.rar": archive([file_header("a.jpg", b"a" * 100)], main_flags=0x111, end=0x4001),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


main()

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a few small ZIP archives that reach the listing's less common paths:
DOS attributes, Unix modes, extra-field times, Zip64 records, both separators."""
import struct
import sys
import zipfile
from pathlib import Path


def info(name, system=3, attributes=0, extra=b""):
    entry = zipfile.ZipInfo(name, date_time=(2021, 3, 15, 14, 5, 8))
    entry.create_system = system
    entry.external_attr = attributes
    entry.extra = extra
    return entry


def extended_times(modified, created):
    return struct.pack("<HHBii", 0x5455, 9, 5, modified, created)


def ntfs_times(modified, created):
    ticks = lambda s: (s + 11644473600) * 10000000
    body = struct.pack("<IHHQQQ", 0, 1, 24, ticks(modified), ticks(modified), ticks(created))
    return struct.pack("<HH", 0x000A, len(body)) + body


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    with zipfile.ZipFile(out / "seed_folders.zip", "w", zipfile.ZIP_DEFLATED) as zf:
        zf.writestr(info("A/", 0, 0x10), b"")
        zf.writestr(info("A/1.jpg", 0, 0x22), b"x" * 40)
        zf.writestr(info("B\\C\\3.jpg", 0, 0x20), b"y" * 40)
        zf.writestr(info("__MACOSX/._1.jpg"), b"")
        zf.writestr(info("A/.DS_Store"), b"")
        zf.writestr(info("dir", 3, 0o40755 << 16), b"")
    with zipfile.ZipFile(out / "seed_times.zip", "w", zipfile.ZIP_STORED) as zf:
        zf.writestr(info("t.jpg", 3, 0o100644 << 16, extended_times(1615817108, 1600000000)), b"data")
        zf.writestr(info("n.png", 10, 0x20, ntfs_times(1615817108, 1600000000)), b"data")
        zf.writestr(info("hidden.txt", 0, 0x02), b"text")
    with zipfile.ZipFile(out / "seed_zip64.zip", "w", zipfile.ZIP_DEFLATED, allowZip64=True) as zf:
        with zf.open(info("big/photo.jpg"), "w", force_zip64=True) as entry:
            entry.write(b"z" * 1000)
        zf.writestr(info("Set/IMG_0001.JPG"), b"a")
        zf.writestr(info("set/img_0001.jpg"), b"b")


if __name__ == "__main__":
    main(sys.argv[1])

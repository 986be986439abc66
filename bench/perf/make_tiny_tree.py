#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes a tree of COUNT tiny photo ZIPs for the scan benchmarks, with Python's
zipfile: 50 archives a folder ("Folder NNNN/Album NNNNNN.zip"), each holding two
small JPEGs. The same COUNT always gives the same names, layout and bytes.

    make_tiny_tree.py ROOT COUNT

Writes ROOT/COUNT/ and marks it complete with ROOT/COUNT/.complete; a complete
tree is kept, an incomplete one is made again. Prints the tree's folder.
"""
import base64
import os
import shutil
import sys
import zipfile

PER_FOLDER = 50
FIXED_DATE = (2021, 6, 5, 12, 30, 0)
# A 16x16 baseline JPEG, 673 bytes.
PHOTO = base64.b64decode(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDABALDA4MChAODQ4SERATGCgaGBYWGDEjJR0oOjM9PDkzODdA"
    "SFxOQERXRTc4UG1RV19iZ2hnPk1xeXBkeFxlZ2P/2wBDARESEhgVGC8aGi9jQjhCY2NjY2NjY2NjY2Nj"
    "Y2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2NjY2P/wAARCAAQABADASIAAhEBAxEB/8QA"
    "HwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIh"
    "MUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVW"
    "V1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXG"
    "x8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQF"
    "BgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAV"
    "YnLRChYkNOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOE"
    "hYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq"
    "8vP09fb3+Pn6/9oADAMBAAIRAxEAPwBn/Ht/1w/9F/8A2P8AL6dJ6Kg/49v+uH/ov/7H+X06eX/E/wAX"
    "5/8AB/P139T4fQ//2Q==")


def write_archive(path, number):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for letter in "ab":
            info = zipfile.ZipInfo(f"IMG_{number:06d}_{letter}.jpg", FIXED_DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, PHOTO)


def make_tree(root, count):
    tree = os.path.join(root, str(count))
    marker = os.path.join(tree, ".complete")
    if os.path.exists(marker):
        return tree
    shutil.rmtree(tree, ignore_errors=True)
    for number in range(count):
        folder = os.path.join(tree, f"Folder {number // PER_FOLDER:04d}")
        if number % PER_FOLDER == 0:
            os.makedirs(folder)
        write_archive(os.path.join(folder, f"Album {number:06d}.zip"), number)
    open(marker, "w").close()
    return tree


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    print(make_tree(sys.argv[1], int(sys.argv[2])))

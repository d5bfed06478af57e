#!/usr/bin/env python3
"""Checks the drawn pictures: every GIF decodes whole with a plain LZW decoder, and every picture the
data names is there (a scene picture per top-level scene in both icon folders, each dish picture).

Usage: check_pictures.py <pictures folder> <data/phrases folder>
"""
import os
import struct
import sys


def decode_gif(path):
    """(width, height) after decoding the first image whole; raises on anything malformed."""
    data = open(path, "rb").read()
    if data[:6] != b"GIF89a":
        raise ValueError("not a GIF89a file")
    width, height, flags = struct.unpack("<HHB", data[6:11])
    pos = 13 + (3 * (2 << (flags & 7)) if flags & 0x80 else 0)
    while data[pos] == 0x21:  # extensions
        pos += 2
        while data[pos]:
            pos += data[pos] + 1
        pos += 1
    if data[pos] != 0x2C:
        raise ValueError("no image descriptor")
    pos += 10
    min_size = data[pos]
    pos += 1
    stream = bytearray()
    while data[pos]:
        stream += data[pos + 1:pos + 1 + data[pos]]
        pos += data[pos] + 1
    if data[pos + 1] != 0x3B:
        raise ValueError("no trailer")
    clear, end = 1 << min_size, (1 << min_size) + 1
    size, table, prev, bit, pixels = min_size + 1, None, None, 0, 0
    while True:
        if bit + size > len(stream) * 8:
            raise ValueError("stream ends before its end code")
        code = sum(((stream[(bit + i) >> 3] >> ((bit + i) & 7)) & 1) << i for i in range(size))
        bit += size
        if code == clear:
            size, table, prev = min_size + 1, [bytes([i]) for i in range(clear)] + [b"", b""], None
            continue
        if code == end:
            break
        if table is None:
            raise ValueError("no clear code first")
        if code < len(table):
            entry = table[code]
        elif code == len(table) and prev is not None:
            entry = prev + prev[:1]
        else:
            raise ValueError("bad code")
        pixels += len(entry)
        if prev is not None and len(table) < 4096:
            table.append(prev + entry[:1])
            if len(table) == 1 << size and size < 12:
                size += 1
        prev = entry
    if pixels != width * height:
        raise ValueError(f"{pixels} pixels for {width} x {height}")
    return width, height


def main():
    pictures, data = sys.argv[1], sys.argv[2]
    errors = []
    for folder, _, names in os.walk(pictures):
        for name in sorted(names):
            try:
                decode_gif(os.path.join(folder, name))
            except (ValueError, IndexError) as error:
                errors.append(f"{os.path.join(folder, name)}: {error}")
    scenes = []
    for line in open(os.path.join(data, "phrases.txt"), encoding="utf-8"):
        if line.startswith("@"):
            scene = line[1:].split(">")[0].strip()
            if scene not in scenes:
                scenes.append(scene)
    needed = [os.path.join(f, f"y{n}.gif") for f in ("img_low", "img_high") for n in range(1, len(scenes) + 1)]
    for line in open(os.path.join(data, "dishes.txt"), encoding="utf-8"):
        fields = [f.strip() for f in line.split("|")]
        if not line.startswith(("#", "@")) and len(fields) > 5 and fields[5]:
            needed.append(os.path.join("img", fields[5]))
    errors += [f"{name}: missing" for name in needed if not os.path.exists(os.path.join(pictures, name))]
    for error in errors:
        print(error)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())

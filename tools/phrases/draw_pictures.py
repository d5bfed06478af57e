#!/usr/bin/env python3
"""Draws the phrase book's icons, scene pictures and dish pictures as GIF files.

Usage: draw_pictures.py <output folder>
Writes <output>/img_low/*.gif and <output>/img_high/*.gif (the same pictures at twice the size)
and <output>/img/*.gif (the dish pictures). Everything is drawn from simple shapes here; the output
depends on nothing else, so every build makes the same bytes.
"""
import math
import os
import struct
import sys

PALETTE = {
    "clear": (255, 255, 255), "white": (255, 255, 255), "black": (0, 0, 0), "grey": (128, 128, 128),
    "light": (220, 220, 220), "dark": (60, 60, 70), "red": (214, 40, 40), "darkred": (150, 20, 20),
    "orange": (245, 150, 40), "yellow": (250, 215, 50), "cream": (250, 240, 210), "brown": (140, 85, 40),
    "darkbrown": (95, 55, 25), "wood": (205, 160, 110), "green": (60, 160, 70), "darkgreen": (30, 110, 45),
    "sky": (150, 205, 245), "blue": (40, 90, 200), "navy": (25, 45, 110), "teal": (30, 150, 150),
    "pink": (235, 120, 150), "tofu": (250, 248, 235), "sauce": (190, 45, 25), "rice": (245, 220, 120),
    "noodle": (240, 215, 140), "broth": (215, 130, 60), "steam": (235, 235, 245), "bamboo": (200, 165, 90),
    "duck": (170, 80, 30), "skin": (230, 180, 120), "glass": (200, 230, 240), "carrot": (240, 130, 40),
}
NAMES = list(PALETTE)


class Canvas:
    def __init__(self, width, height, background="clear", scale=1):
        self.width, self.height, self.scale = width * scale, height * scale, scale
        self.pixels = [NAMES.index(background)] * (self.width * self.height)

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = NAMES.index(colour)

    # Shapes take coordinates in unscaled units; the canvas scales them.
    def rect(self, x0, y0, x1, y1, colour):
        s = self.scale
        for y in range(round(y0 * s), round(y1 * s)):
            for x in range(round(x0 * s), round(x1 * s)):
                self.put(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour, inner=0.0):
        """A filled ellipse; with inner > 0 only the ring outside inner * radius."""
        s = self.scale
        for y in range(math.floor((cy - ry) * s), math.ceil((cy + ry) * s) + 1):
            for x in range(math.floor((cx - rx) * s), math.ceil((cx + rx) * s) + 1):
                d = ((x + 0.5) / s - cx) ** 2 / rx ** 2 + ((y + 0.5) / s - cy) ** 2 / ry ** 2
                if d <= 1 and d >= inner ** 2:
                    self.put(x, y, colour)

    def polygon(self, points, colour):
        s = self.scale
        ys = [p[1] for p in points]
        for y in range(math.floor(min(ys) * s), math.ceil(max(ys) * s) + 1):
            fy = (y + 0.5) / s
            crossings = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= fy < y1) or (y1 <= fy < y0):
                    crossings.append(x0 + (fy - y0) * (x1 - x0) / (y1 - y0))
            crossings.sort()
            for a, b in zip(crossings[::2], crossings[1::2]):
                for x in range(math.ceil(a * s - 0.5), math.floor(b * s - 0.5) + 1):
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        steps = max(1, int(math.hypot(x1 - x0, y1 - y0) * self.scale * 2))
        for i in range(steps + 1):
            t = i / steps
            self.ellipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, width / 2, colour)

    def rounded(self, x0, y0, x1, y1, r, colour):
        self.rect(x0 + r, y0, x1 - r, y1, colour)
        self.rect(x0, y0 + r, x1, y1 - r, colour)
        for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
            self.ellipse(cx, cy, r, r, colour)

    def text(self, x, y, text, size, colour):
        for i, char in enumerate(text):
            for row, bits in enumerate(FONT[char]):
                for col in range(5):
                    if bits >> (4 - col) & 1:
                        self.rect(x + (i * 6 + col) * size, y + row * size,
                                  x + (i * 6 + col + 1) * size, y + (row + 1) * size, colour)

    def star(self, cx, cy, r, colour, turn=0.0):
        points = []
        for k in range(10):
            radius = r if k % 2 == 0 else r * 0.4
            angle = -math.pi / 2 + k * math.pi / 5 + turn
            points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
        self.polygon(points, colour)


FONT = {  # 5x7 capitals and a few more
    "P": [0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10], "y": [0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E],
    "H": [0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11], "+": [0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00],
}


def write_gif(canvas, path):
    """GIF89a with the palette, index 0 transparent, the image data as literal LZW codes."""
    palette = b"".join(bytes(PALETTE[name]) for name in NAMES)
    palette += bytes(3 * (256 - len(NAMES)))
    data = bytearray(b"GIF89a")
    data += struct.pack("<HHBBB", canvas.width, canvas.height, 0xF7, 0, 0)
    data += palette
    data += b"\x21\xF9\x04\x01\x00\x00\x00\x00"  # graphic control: colour 0 transparent
    data += b"\x2C" + struct.pack("<HHHHB", 0, 0, canvas.width, canvas.height, 0)
    data += bytes([8]) + sub_blocks(literal_lzw(canvas.pixels)) + b"\x00\x3B"
    with open(path, "wb") as out:
        out.write(data)


def literal_lzw(indices):
    """Every pixel as its own 9-bit code, with a clear code before the decoder's table would need
    10 bits, so the stream never depends on a dictionary."""
    clear, end = 256, 257
    bits, count, out = 0, 0, bytearray()

    def emit(code):
        nonlocal bits, count
        bits |= code << count
        count += 9
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8

    for i, index in enumerate(indices):
        if i % 250 == 0:
            emit(clear)
        emit(index)
    emit(end)
    if count:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    return b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))


# ---- icons (sizes as the pages' image tags give them) ----

def bubble(c, colour):
    c.rounded(1, 2, 15, 11, 3, colour)
    c.polygon([(4, 10), (8, 10), (3, 15)], colour)
    for x in (5, 8, 11):
        c.ellipse(x, 6.5, 1, 1, "white")


def icon_wendrick_a(c): bubble(c, "orange")
def icon_wendrick_b(c): bubble(c, "blue")


def icon_chop(c):
    c.line(3, 1, 11, 15, 1.6, "brown")
    c.line(7, 1, 14, 15, 1.6, "darkbrown")


def icon_spoon(c):
    c.ellipse(6, 5, 4, 3.5, "grey")
    c.ellipse(6, 5, 2.8, 2.3, "light")
    c.line(8, 8, 14, 15, 1.8, "grey")


def camera(c):
    c.rounded(1, 3, 26, 13, 2, "dark")
    c.rect(4, 1, 9, 3, "dark")
    c.ellipse(13.5, 8, 4, 4, "light")
    c.ellipse(13.5, 8, 2.5, 2.5, "navy")
    c.rect(21, 5, 24, 7, "yellow")


def icon_jap(c):
    c.rounded(0, 3, 26, 23, 3, "grey")
    c.rounded(1, 4, 25, 22, 3, "white")
    c.ellipse(13, 13, 5.5, 5.5, "red")


def icon_chn(c):
    c.rounded(0, 3, 26, 23, 3, "red")
    c.star(7.5, 9, 4.5, "yellow")
    for k, (x, y) in enumerate(((14, 5.5), (16.5, 8.5), (16.5, 12), (14, 15))):
        c.star(x, y, 1.5, "yellow", turn=k * 0.3)


def icon_pyn(c):
    c.rounded(0, 3, 26, 23, 3, "blue")
    c.text(2, 6, "Py", 2, "white")


def icon_sp(c):
    c.rect(3, 9, 8, 17, "dark")
    c.polygon([(8, 9), (14, 4), (14, 22), (8, 17)], "dark")
    for r in (5, 8):
        c.ellipse(14, 13, r, r + 2, "dark", inner=0.8)
        c.rect(8, 2, 14, 24, "clear")
    c.rect(3, 9, 8, 17, "dark")
    c.polygon([(8, 9), (14, 4), (14, 22), (8, 17)], "dark")


def icon_pda(c):
    c.rounded(6, 1, 20, 25, 2, "dark")
    c.rect(8, 3, 18, 17, "sky")
    c.line(9, 7, 16, 7, 1, "white")
    c.line(9, 10, 14, 10, 1, "white")
    c.ellipse(13, 21, 2, 2, "grey")


def icon_input(c):
    c.rounded(0, 1, 62, 25, 5, "teal")
    c.rounded(6, 6, 40, 21, 2, "white")
    for row, y in enumerate((8, 12, 16)):
        for x in range(8 + row, 37, 5):
            c.rect(x, y, x + 3, y + 2.5, "teal")
    c.line(45, 20, 55, 6, 3, "yellow")
    c.polygon([(43, 23), (44, 18), (47, 21)], "dark")


def icon_reg(c):
    c.rounded(0, 1, 62, 25, 5, "pink")
    c.star(22, 13, 9, "yellow")
    c.text(36, 6, "+", 2, "white")


ICONS = {
    "icon_wendrick-a.gif": (16, 16, icon_wendrick_a), "icon_wendrick-b.gif": (16, 16, icon_wendrick_b),
    "icon_chop.gif": (16, 16, icon_chop), "icon_spoon.gif": (16, 16, icon_spoon),
    "camera.gif": (27, 14, camera), "icon_jap.gif": (26, 26, icon_jap), "icon_chn.gif": (26, 26, icon_chn),
    "icon_pyn.gif": (26, 26, icon_pyn), "icon_sp.gif": (26, 26, icon_sp), "icon_pda.gif": (26, 26, icon_pda),
    "icon_input.gif": (62, 26, icon_input), "icon_reg.gif": (62, 26, icon_reg),
}


# ---- scene pictures, 68 x 68, one per top-level scene in file order ----

def tile(c, colour):
    c.rounded(1, 1, 67, 67, 10, colour)


def scene_airport(c):
    tile(c, "sky")
    c.ellipse(34, 34, 24, 4.5, "white")
    c.polygon([(30, 33), (40, 33), (26, 14), (22, 14)], "white")
    c.polygon([(30, 35), (40, 35), (26, 54), (22, 54)], "white")
    c.polygon([(12, 33), (16, 33), (9, 24), (6, 24)], "white")
    c.polygon([(12, 35), (16, 35), (9, 44), (6, 44)], "white")


def scene_hotel(c):
    tile(c, "cream")
    c.rect(16, 14, 52, 60, "brown")
    for y in (18, 28, 38):
        for x in (20, 30, 40):
            c.rect(x, y, x + 7, y + 6, "yellow")
    c.rect(29, 48, 39, 60, "darkbrown")
    c.text(27, 4, "H", 2, "darkred")


def scene_transport(c):
    tile(c, "light")
    c.rounded(14, 10, 54, 54, 8, "blue")
    c.rect(19, 16, 49, 32, "sky")
    c.ellipse(22, 43, 3.5, 3.5, "yellow")
    c.ellipse(46, 43, 3.5, 3.5, "yellow")
    c.line(20, 54, 14, 62, 2.5, "dark")
    c.line(48, 54, 54, 62, 2.5, "dark")


def scene_meal(c):
    tile(c, "wood")
    for x in (24, 34, 44):
        c.line(x, 22, x + 3, 10, 2, "steam")
    c.ellipse(34, 36, 22, 6, "noodle")
    c.polygon([(12, 36), (56, 36), (48, 54), (20, 54)], "red")
    c.rect(24, 54, 44, 57, "darkred")
    c.line(38, 40, 60, 14, 2.2, "darkbrown")
    c.line(42, 41, 63, 18, 2.2, "darkbrown")


def scene_shopping(c):
    tile(c, "pink")
    c.ellipse(34, 22, 10, 10, "dark", inner=0.75)
    c.polygon([(16, 24), (52, 24), (56, 60), (12, 60)], "white")
    c.ellipse(26, 32, 2, 2, "dark")
    c.ellipse(42, 32, 2, 2, "dark")


def scene_sightseeing(c):
    tile(c, "green")
    c.polygon([(34, 8), (48, 20), (20, 20)], "darkred")
    c.rect(24, 20, 44, 30, "cream")
    c.polygon([(34, 26), (52, 38), (16, 38)], "darkred")
    c.rect(22, 38, 46, 50, "cream")
    c.polygon([(34, 44), (56, 58), (12, 58)], "darkred")
    c.rect(30, 50, 38, 60, "darkbrown")


def scene_trouble(c):
    tile(c, "white")
    c.ellipse(34, 34, 26, 26, "red", inner=0.85)
    c.rect(28, 16, 40, 52, "red")
    c.rect(16, 28, 52, 40, "red")


def scene_basics(c):
    tile(c, "yellow")
    c.rounded(6, 10, 40, 34, 8, "white")
    c.polygon([(12, 32), (22, 32), (10, 42)], "white")
    c.rounded(28, 30, 62, 54, 8, "blue")
    c.polygon([(46, 52), (56, 52), (58, 62)], "blue")
    for x in (16, 23, 30):
        c.ellipse(x, 22, 2, 2, "dark")


SCENES = [scene_airport, scene_hotel, scene_transport, scene_meal, scene_shopping, scene_sightseeing,
          scene_trouble, scene_basics]


# ---- dish pictures, 160 x 120 ----

def table_and_plate(c):
    c.rect(0, 0, 160, 120, "wood")
    c.ellipse(80, 66, 70, 44, "light")
    c.ellipse(80, 64, 66, 41, "white")


def dish_jiaozi(c):
    table_and_plate(c)
    for x, y in ((45, 52), (80, 46), (115, 52), (60, 80), (100, 80)):
        c.ellipse(x, y, 18, 12, "cream")
        c.rect(x - 19, y, x + 19, y + 13, "white")
        c.ellipse(x, y, 18, 12, "cream", inner=0.92)
        for k in range(-2, 3):
            c.line(x + 6 * k, y - 10 + abs(k) * 2, x + 6 * k, y - 6 + abs(k) * 2, 1.2, "light")


def dish_xiaolongbao(c):
    c.rect(0, 0, 160, 120, "wood")
    c.ellipse(80, 64, 72, 48, "bamboo")
    c.ellipse(80, 64, 64, 41, "darkbrown", inner=0.93)
    c.ellipse(80, 62, 60, 38, "cream")
    for x, y in ((52, 48), (96, 44), (60, 80), (104, 78)):
        c.ellipse(x, y, 17, 15, "white")
        for k in range(8):
            a = k * math.pi / 4
            c.line(x, y, x + 8 * math.cos(a), y + 7 * math.sin(a), 1, "light")
        c.ellipse(x, y, 2.5, 2.5, "light")


def dish_niuroumian(c):
    c.rect(0, 0, 160, 120, "wood")
    c.polygon([(12, 44), (148, 44), (124, 106), (36, 106)], "white")
    for x in range(30, 140, 16):
        c.line(x, 56, x + 6, 96, 2, "red")
    c.ellipse(80, 44, 68, 20, "light")
    c.ellipse(80, 44, 63, 17, "broth")
    for k in range(7):
        y = 36 + k * 3
        c.line(30 + k * 4, y, 130 - k * 4, y + 2, 1.6, "noodle")
    for x, y in ((60, 40), (82, 46), (104, 40)):
        c.ellipse(x, y, 10, 5, "darkbrown")
    for x, y in ((48, 48), (70, 36), (95, 50), (115, 46)):
        c.ellipse(x, y, 2.5, 2, "green")
    for x in (50, 80, 110):
        c.line(x, 20, x + 4, 6, 2, "steam")


def dish_kaoya(c):
    table_and_plate(c)
    c.ellipse(72, 58, 40, 24, "duck")
    c.ellipse(72, 52, 34, 14, "brown")
    c.ellipse(112, 46, 10, 8, "duck")
    c.polygon([(120, 44), (132, 46), (120, 50)], "orange")
    for k in range(4):
        c.ellipse(58 + k * 20, 92, 9, 5, "skin")
        c.ellipse(58 + k * 20, 90, 9, 3, "duck")


def dish_mapo(c):
    table_and_plate(c)
    c.ellipse(80, 62, 54, 32, "sauce")
    c.ellipse(80, 62, 54, 32, "darkred", inner=0.95)
    for x, y in ((56, 50), (80, 46), (104, 52), (62, 72), (88, 70), (110, 76), (74, 86)):
        c.rect(x - 7, y - 6, x + 7, y + 7, "tofu")
        c.rect(x - 7, y + 4, x + 7, y + 7, "cream")
    for x, y in ((66, 58), (96, 60), (84, 80), (50, 66), (112, 62)):
        c.ellipse(x, y, 2, 2, "green")


def dish_chaofan(c):
    table_and_plate(c)
    c.ellipse(80, 60, 48, 30, "rice")
    c.ellipse(80, 56, 36, 20, "yellow")
    for k in range(22):
        x = 44 + (k * 37) % 72
        y = 42 + (k * 23) % 36
        c.ellipse(x, y, 2.2, 2.2, ("green", "carrot", "cream")[k % 3])


def dish_xingren(c):
    c.rect(0, 0, 160, 120, "wood")
    c.ellipse(80, 50, 62, 20, "glass")
    c.polygon([(18, 50), (142, 50), (118, 98), (42, 98)], "glass")
    c.ellipse(80, 50, 56, 16, "white")
    for x, y in ((58, 48), (78, 44), (98, 48), (68, 56), (90, 56)):
        c.rect(x - 6, y - 5, x + 6, y + 5, "tofu")
    for x, y in ((64, 44), (100, 54), (82, 52)):
        c.ellipse(x, y, 2.5, 2, "red")


DISHES = {
    "Cu_jiaozi.gif": dish_jiaozi, "Cu_xiaolongbao.gif": dish_xiaolongbao, "Cu_niuroumian.gif": dish_niuroumian,
    "Cu_kaoya.gif": dish_kaoya, "Cu_mapo.gif": dish_mapo, "Cu_chaofan.gif": dish_chaofan,
    "Cu_xingren.gif": dish_xingren,
}


def main():
    out = sys.argv[1]
    for folder, scale in (("img_low", 1), ("img_high", 2)):
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        for name, (width, height, draw) in ICONS.items():
            canvas = Canvas(width, height, scale=scale)
            draw(canvas)
            write_gif(canvas, os.path.join(out, folder, name))
        for n, draw in enumerate(SCENES, 1):
            canvas = Canvas(68, 68, scale=scale)
            draw(canvas)
            write_gif(canvas, os.path.join(out, folder, f"y{n}.gif"))
    os.makedirs(os.path.join(out, "img"), exist_ok=True)
    for name, draw in DISHES.items():
        canvas = Canvas(160, 120)
        draw(canvas)
        write_gif(canvas, os.path.join(out, "img", name))


if __name__ == "__main__":
    main()

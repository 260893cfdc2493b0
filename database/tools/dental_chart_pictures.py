#!/usr/bin/env python3
"""Writes database/reference/65_dental_chart.sql: the chart configuration that ships with the program.

The pictures are drawn here, pixel by pixel, as the chart expects them: 45 x 100 for the lower jaw (the crown on top,
facing the middle of the chart, the boundary of crown and root at y 57), olive where nothing is drawn, black where an
attribute puts its colour. The chart mirrors them for the upper jaw. A clinic may replace any of them through the
chart dictionaries.

Each crown is a box of its five surfaces: mesial and distal at the sides (mesial towards the middle of the arch),
lingual or palatal towards the middle of the chart, buccal or labial away from it, and the occlusal surface inside,
which the front teeth have as a narrow incisal edge. Its mask gives each surface its own colour, without the lines
between them, so that a filling leaves the lines drawn and a click finds the surface under it. The roots show their
number: one, two, or three for the upper molars, each with its canal.
"""
import base64
import struct
import sys

OLIVE = (128, 128, 0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (96, 96, 96)
LIGHT = (160, 160, 160)
W, H = 45, 100

# Mask colours of the surfaces (internal codes); none of them is black, olive, white or the selection blue.
SURFACES = {"M": (255, 0, 0), "D": (0, 200, 0), "O": (255, 255, 0), "B": (0, 255, 255), "L": (255, 0, 255)}
SURFACE_NAMES = {"M": "Mezjalna", "D": "Dystalna", "O": "Żująca", "B": "Przedsionkowa", "L": "Językowa"}


def blank(w=W, h=H, colour=OLIVE):
    return [[colour] * w for _ in range(h)]


def bmp(pixels):
    h, w = len(pixels), len(pixels[0])
    stride = (w * 3 + 3) & ~3
    rows = b""
    for y in range(h - 1, -1, -1):
        line = b"".join(bytes((b, g, r)) for (r, g, b) in pixels[y])
        rows += line + b"\0" * (stride - w * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return base64.b64encode(header + info + rows).decode()


def line_points(x0, y0, x1, y1):
    """Bresenham's line, both ends included."""
    points = []
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        points.append((x0, y0))
        if (x0, y0) == (x1, y1):
            return points
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def border(inside, x, y):
    if not inside(x, y):
        return False
    return any(not inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))


# --- Crowns

# The box of a crown, with a rounded corner of one pixel.
CX0, CY0, CX1, CY1 = 4, 18, 40, 54
# The occlusal surface of a premolar or molar, and the incisal edge of a front tooth.
OCCLUSAL = (14, 28, 30, 44)
INCISAL = (11, 34, 33, 38)


class Crown:
    def __init__(self, inner, mesial_right):
        self.inner = inner
        self.mesial_right = mesial_right
        ix0, iy0, ix1, iy1 = inner
        self.lines = set()
        for x0, y0, x1, y1 in ((CX0, CY0, ix0, iy0), (CX1, CY0, ix1, iy0), (CX0, CY1, ix0, iy1),
                               (CX1, CY1, ix1, iy1)):
            self.lines.update(line_points(x0, y0, x1, y1))
        for x in range(ix0, ix1 + 1):
            self.lines.update(((x, iy0), (x, iy1)))
        for y in range(iy0, iy1 + 1):
            self.lines.update(((ix0, y), (ix1, y)))

    @staticmethod
    def inside(x, y):
        if not (CX0 <= x <= CX1 and CY0 <= y <= CY1):
            return False
        return (x, y) not in ((CX0, CY0), (CX1, CY0), (CX0, CY1), (CX1, CY1))

    def surface(self, x, y):
        """The surface of a pixel inside the crown that lies on no line."""
        ix0, iy0, ix1, iy1 = self.inner
        if ix0 < x < ix1 and iy0 < y < iy1:
            return "O"
        # Which of the four trapezoids: the side whose corner lines enclose the point.
        if y < iy0 and (x - CX0) * (iy0 - CY0) >= (y - CY0) * (ix0 - CX0) \
                and (CX1 - x) * (iy0 - CY0) >= (y - CY0) * (CX1 - ix1):
            return "L"
        if y > iy1 and (x - CX0) * (CY1 - iy1) >= (CY1 - y) * (ix0 - CX0) \
                and (CX1 - x) * (CY1 - iy1) >= (CY1 - y) * (CX1 - ix1):
            return "B"
        right = x > (CX0 + CX1) / 2
        return "M" if right == self.mesial_right else "D"

    def pictures(self):
        """The drawing, whose black border the chart also takes for the crown's outline, and the mask."""
        main, mask = blank(), blank()
        for y in range(H):
            for x in range(W):
                if not self.inside(x, y):
                    continue
                edge = border(self.inside, x, y)
                if edge:
                    main[y][x] = BLACK
                elif (x, y) in self.lines:
                    main[y][x] = GREY
                else:
                    main[y][x] = WHITE
                    mask[y][x] = SURFACES[self.surface(x, y)]
        return main, mask


# --- Roots: each a narrowing prong from the neck of the tooth to its apex, with its canal.

NECK = 54


def prong(neck_left, neck_right, apex_x, apex_y):
    """Inside test of a root that narrows from its neck to a rounded apex."""
    def inside(x, y):
        if not (NECK <= y <= apex_y):
            return False
        t = (y - NECK) / (apex_y - NECK)
        left = neck_left + (apex_x - 1.5 - neck_left) * t
        right = neck_right + (apex_x + 1.5 - neck_right) * t
        return left - 0.5 <= x <= right + 0.5
    return inside


ROOTS = {
    # The prongs of each kind, each with its canal from the neck to near the apex. One prong of every kind runs down
    # the middle, where the filled canal of the chart's symbol lies.
    "1": [(14, 30, 22, 96)],
    "2": [(15, 29, 22, 96), (30, 37, 37, 88)],
    "3": [(7, 15, 7, 88), (16, 28, 22, 96), (29, 37, 37, 88)],
    "1m": [(15, 29, 22, 88)],
    "2m": [(15, 29, 22, 88), (30, 37, 39, 82)],
    "3m": [(7, 15, 4, 82), (16, 28, 22, 88), (29, 37, 40, 82)],
}


def root_pictures(kind):
    prongs = [prong(*p) for p in ROOTS[kind]]
    # A trunk joins the prongs of a tooth with more than one root under its crown.
    left, right = min(p[0] for p in ROOTS[kind]), max(p[1] for p in ROOTS[kind])
    trunk = lambda x, y: len(prongs) > 1 and NECK <= y <= NECK + 5 and left <= x <= right
    inside = lambda x, y: trunk(x, y) or any(p(x, y) for p in prongs)
    main, grid = blank(), blank()
    for y in range(H):
        for x in range(W):
            if inside(x, y):
                main[y][x] = BLACK if border(inside, x, y) else WHITE
    for neck_left, neck_right, apex_x, apex_y in ROOTS[kind]:
        middle = (neck_left + neck_right) // 2
        for x, y in line_points(middle, NECK + 3, apex_x, apex_y - 4):
            grid[y][x] = LIGHT
    return main, grid


# --- Symbols, lower jaw: black where the attribute's colour goes.

def picture(w, h, paint):
    pixels = blank(w, h)
    for y in range(h):
        for x in range(w):
            colour = paint(x, y)
            if colour:
                pixels[y][x] = BLACK if colour is True else colour
    return pixels


def extracted(x, y):
    # A cross over crown and root.
    return 12 <= y <= 96 and (abs((x - 2) * 84 / 40 - (y - 12)) <= 3 or abs((42 - x) * 84 / 40 - (y - 12)) <= 3)


def prosthetic_crown(x, y):
    # A cap over the whole crown, three pixels thick, down to its neck.
    out = CX0 - 3 <= x <= CX1 + 3 and CY0 - 3 <= y <= 56
    inner = CX0 <= x <= CX1 and CY0 <= y <= 56
    return out and not inner


def canal(x, y):
    # The filled canal, narrowing to the apex.
    return abs(x - 3) <= (2 if y < 24 else 1)


def caries(x, y):
    # A dark spot with a ragged edge.
    d = (x - 5) ** 2 + (y - 5) ** 2
    return d <= 16 or (d <= 25 and (x + y) % 3 != 0)


def bridge(x, y):
    # The connector over the crowns, with the cap of each tooth it spans.
    return 1 <= y <= 4 or ((x <= 2 or x >= 42) and y <= 14)


def note(x, y):
    # A warning triangle with an exclamation mark left clear.
    if not (y >= 13 - (14 - abs(2 * x - 14)) and y <= 13):
        return False
    return not (x == 7 and (4 <= y <= 8 or y == 11))


def denture(x, y):
    # The arch of the teeth, as seen from below, with the teeth marked on it.
    d = ((x - 19.5) / 19.5) ** 2 + ((y - 13) / 12.5) ** 2
    return 0.55 <= d <= 1.0 and y <= 12


# --- Icons of the palette, 32 x 32: grey for the tooth they are drawn on, black for what the symbol means.

def icon(paint_meaning, tooth="crown"):
    pixels = blank(32, 32)
    crown = lambda x, y: 6 <= x <= 25 and 3 <= y <= 18
    root = lambda x, y: 18 <= y <= 29 and abs(x - 15.5) <= 7 - (y - 18) * 0.5
    parts = []
    if tooth in ("crown", "tooth"):
        parts.append(crown)
    if tooth == "tooth":
        parts.append(root)
    for part in parts:
        for y in range(32):
            for x in range(32):
                if part(x, y):
                    pixels[y][x] = GREY if border(part, x, y) else WHITE
    if tooth in ("crown", "tooth"):
        # The occlusal surface and the corner lines of the box.
        for x0, y0, x1, y1 in ((6, 3, 11, 7), (25, 3, 20, 7), (6, 18, 11, 14), (25, 18, 20, 14)):
            for x, y in line_points(x0, y0, x1, y1):
                pixels[y][x] = LIGHT
        for x in range(11, 21):
            pixels[7][x] = pixels[14][x] = LIGHT
        for y in range(7, 15):
            pixels[y][11] = pixels[y][20] = LIGHT
    for y in range(32):
        for x in range(32):
            if paint_meaning(x, y):
                pixels[y][x] = BLACK
    return pixels


ICONS = {
    "WYP": ("Ikona: wypełnienie", icon(lambda x, y: 12 <= x <= 19 and 8 <= y <= 13)),
    "PRO": ("Ikona: próchnica", icon(lambda x, y: (x - 15.5) ** 2 + (y - 10.5) ** 2 <= 9)),
    "END": ("Ikona: leczenie kanałowe", icon(lambda x, y: 14 <= x <= 17 and 12 <= y <= 28, "tooth")),
    "KOR": ("Ikona: korona protetyczna", icon(lambda x, y: 3 <= x <= 28 and 0 <= y <= 20
                                                 and not (6 <= x <= 25 and 3 <= y <= 20))),
    "EKS": ("Ikona: ząb usunięty", icon(lambda x, y: 2 <= y <= 29 and
                                          (abs((x - 3) - (y - 2) * 25 / 27) <= 1.5 or
                                           abs((28 - x) - (y - 2) * 25 / 27) <= 1.5), "tooth")),
    "MOST": ("Ikona: most", icon(lambda x, y: (8 <= y <= 11 and 1 <= x <= 30) or
                                 (12 <= y <= 22 and (x - 1) % 10 in (0, 1, 8, 9) and 1 <= x <= 30) or
                                 (y == 22 and 1 <= x <= 30), "none")),
    "UWA": ("Ikona: uwaga", icon(lambda x, y: 27 >= y >= 27 - (26 - abs(2 * x - 31)) and
                                 not (14 <= x <= 17 and (8 <= y <= 19 or 22 <= y <= 24)), "none")),
    "PROT": ("Ikona: proteza", icon(lambda x, y: 0.5 <= ((x - 15.5) / 14.5) ** 2 + ((y - 24) / 20) ** 2 <= 1.0
                                    and y <= 24, "none")),
}

IMAGES = []


def image(name, pixels, kind="E"):
    """Kind as the graphics dictionary offers it: E a picture of an element, S of a symbol, D a pattern."""
    IMAGES.append((len(IMAGES) + 1, name, kind, bmp(pixels)))
    return len(IMAGES)


def stored_colour(r, g, b):
    return r | (g << 8) | (b << 16)


PERMANENT = [str(q * 10 + t) for q in (1, 2, 3, 4) for t in range(1, 9)]
MILK = [str(q * 10 + t) for q in (5, 6, 7, 8) for t in range(1, 6)]


def right_side(code):
    return code[0] in "1458"


def upper(code):
    return code[0] in "1256"


def front(code):
    return int(code[1]) <= 3


def roots_of(code):
    """How many roots a tooth has: the upper molars three, the lower molars and the upper first premolars two."""
    milk = code in MILK
    number = int(code[1])
    if milk:
        return "1m" if number <= 3 else ("3m" if upper(code) else "2m")
    if number >= 6:
        return "3" if upper(code) else "2"
    return "2" if number == 4 and upper(code) else "1"


def main():
    crowns = {}
    for shape, inner in (("front", INCISAL), ("back", OCCLUSAL)):
        for side, mesial_right in (("P", True), ("L", False)):
            name = ("Korona przednia" if shape == "front" else "Korona boczna") + (", prawa" if side == "P" else ", lewa")
            crowns[shape, side] = [image(f"{name} - {n}", p)
                                   for n, p in zip(("rysunek", "maska"), Crown(inner, mesial_right).pictures())]
    roots = {}
    for kind, name in (("1", "Korzeń pojedynczy"), ("2", "Korzenie dwa"), ("3", "Korzenie trzy"),
                       ("1m", "Korzeń mleczny"), ("2m", "Korzenie mleczne dwa"), ("3m", "Korzenie mleczne trzy")):
        roots[kind] = [image(f"{name} - {n}", p) for n, p in zip(("rysunek", "kanały"), root_pictures(kind))]
    sym_images = {
        "EKS": image("Ząb usunięty", picture(45, 100, extracted), "S"),
        "KOR": image("Korona protetyczna", picture(45, 57, prosthetic_crown), "S"),
        "END": image("Leczenie kanałowe", picture(7, 34, canal), "S"),
        "PRO": image("Próchnica", picture(11, 11, caries), "S"),
        "MOST": image("Most", picture(45, 15, bridge), "S"),
        "UWA": image("Uwaga", picture(15, 14, note), "S"),
        "PROT": image("Proteza", picture(40, 12, denture), "S"),
    }
    icons = {code: image(name, pixels, "S") for code, (name, pixels) in ICONS.items()}
    # A temporary filling is hatched.
    hatch = image("Deseń: kreskowanie", picture(8, 8, lambda x, y: (230, 160, 0) if (x + y) % 4 < 2 else WHITE), "D")

    out = ["-- The dental chart configuration that ships with the program: our own simple pictures, which a clinic may",
           "-- replace through the chart dictionaries. Written by database/tools/dental_chart_pictures.py.", ""]
    out.append("INSERT INTO diag3_obraz (id_obrazu, nazwa, rodzaj, obraz) VALUES")
    out.append(",\n".join(f"    ({i}, '{n}', '{k}', '{d}')" for i, n, k, d in IMAGES) + ";")
    out.append("")

    out.append("INSERT INTO diag3_pow_msk (pow, nazwa, kolor) VALUES")
    out.append(",\n".join(f"    ('{c}', '{SURFACE_NAMES[c]}', {stored_colour(*rgb)})" for c, rgb in SURFACES.items()) + ";")
    out.append("")

    # How each surface is shown and settled at each tooth: front teeth have an incisal edge and a labial side,
    # upper teeth a palatal one.
    rows = []
    for code in PERMANENT + MILK:
        shown = {"M": "M", "D": "D", "O": "I" if front(code) else "O", "B": "W" if front(code) else "B",
                 "L": "P" if upper(code) else "L"}
        for surface in SURFACES:
            rows.append(f"    ('{surface}', '{code}', '{shown[surface]}', '{shown[surface]}')")
    out.append("INSERT INTO diag3_def_pow (pow, umiejscowienie, kodwysw, kodrozl) VALUES")
    out.append(",\n".join(rows) + ";")
    out.append("")

    def teeth(codes, shape, side):
        return [c for c in codes if (front(c) == (shape == "front")) and right_side(c) == (side == "P")]

    def crown(id_def, kod, nazwa, milk, shape, side):
        main_, mask = crowns[shape, side]
        return (id_def, kod, nazwa, "Z", "0", milk, main_, None, mask,
                teeth(MILK if milk else PERMANENT, shape, side), True)

    def root(id_def, kod, nazwa, milk, kind):
        main_, grid = roots[kind]
        return (id_def, kod, nazwa, "K", "0", milk, main_, grid, None,
                [c for c in (MILK if milk else PERMANENT) if roots_of(c) == kind], False)

    definitions = [
        # id, kod, nazwa, rodzaj, rodzaj_umsc, czy_mleczny, glowny, siatka, maska, placements, surfaces
        crown(101, "KS_L", "Korona zęba stałego bocznego, strona lewa", 0, "back", "L"),
        crown(102, "KS_P", "Korona zęba stałego bocznego, strona prawa", 0, "back", "P"),
        crown(103, "KM_L", "Korona zęba mlecznego bocznego, strona lewa", 1, "back", "L"),
        crown(104, "KM_P", "Korona zęba mlecznego bocznego, strona prawa", 1, "back", "P"),
        root(105, "RS", "Korzeń pojedynczy zęba stałego", 0, "1"),
        root(106, "RM", "Korzeń pojedynczy zęba mlecznego", 1, "1m"),
        (107, "MOST", "Element wielozębowy", "M", "0", 0, None, None, None, PERMANENT, False),
        (108, "WOLNY", "Element wolny", "F", "0", 0, None, None, None, PERMANENT, False),
        (109, "JAMA", "Jama ustna", "M", "5", 0, None, None, None, ["00"], False),
        crown(110, "KSP_L", "Korona zęba stałego przedniego, strona lewa", 0, "front", "L"),
        crown(111, "KSP_P", "Korona zęba stałego przedniego, strona prawa", 0, "front", "P"),
        crown(112, "KMP_L", "Korona zęba mlecznego przedniego, strona lewa", 1, "front", "L"),
        crown(113, "KMP_P", "Korona zęba mlecznego przedniego, strona prawa", 1, "front", "P"),
        root(114, "RS2", "Korzenie dwa zęba stałego", 0, "2"),
        root(115, "RS3", "Korzenie trzy zęba stałego", 0, "3"),
        root(116, "RM2", "Korzenie dwa zęba mlecznego", 1, "2m"),
        root(117, "RM3", "Korzenie trzy zęba mlecznego", 1, "3m"),
    ]
    null = lambda v: "NULL" if v is None else str(v)
    out.append("INSERT INTO diag3_def (id_def, kod, nazwa, rodzaj, rodzaj_umsc, typ_umsc, czy_mleczny, glowny, siatka, "
               "maska) VALUES")
    out.append(",\n".join(f"    ({d[0]}, '{d[1]}', '{d[2]}', '{d[3]}', '{d[4]}', '0', {d[5]}, {null(d[6])}, "
                          f"{null(d[7])}, {null(d[8])})" for d in definitions) + ";")
    out.append("")
    out.append("INSERT INTO diag3_def_umsc (id_def, umiejscowienie) VALUES")
    out.append(",\n".join(f"    ({d[0]}, '{c}')" for d in definitions for c in d[9]) + ";")
    out.append("")
    out.append("INSERT INTO diag3_def_powlist (id_def, pow) VALUES")
    out.append(",\n".join(f"    ({d[0]}, '{s}')" for d in definitions if d[10] for s in SURFACES) + ";")
    out.append("")

    out.append("INSERT INTO diag3_warstwa (kod, nazwa, priorytet, tryb_podst, tryb_spec) VALUES")
    out.append("    ('LECZ', 'Leczenie', 20, 1, 1),\n    ('STAN', 'Stan uzębienia', 10, 1, 1);")
    out.append("")
    out.append("INSERT INTO diag3_widok (kod, nazwa) VALUES ('WSZ', 'Wszystkie warstwy'), ('LECZ', 'Leczenie');")
    out.append("INSERT INTO diag3_widok_skl (kod_widoku, kod_warstwy) VALUES ('WSZ', 'LECZ'), ('WSZ', 'STAN'), "
               "('LECZ', 'LECZ');")
    out.append("")

    symbols = [
        # id, kod, nazwa, lp, rodzaj, warstwa, valign, halign, id_def, picture, multi, brak_z, brak_k, wym_korona,
        # wym_korzen, blok_korona, blok_korzen, algorytm, autokrotnosc
        (201, "WYP", "Wypełnienie", 1, "W", "LECZ", "", "", None, None, None, 0, 0, 1, 0, 0, 0, 0, 0),
        (202, "PRO", "Próchnica", 2, "P", "LECZ", "ZS", "C", None, sym_images["PRO"], None, 0, 0, 1, 0, 0, 0, 0, 0),
        (203, "END", "Leczenie kanałowe", 3, "Z", "LECZ", "KG", "C", None, sym_images["END"], None,
         0, 0, 0, 1, 0, 0, 0, 0),
        (204, "KOR", "Korona protetyczna", 4, "Z", "STAN", "ZG", "C", None, sym_images["KOR"], None,
         0, 0, 0, 1, 0, 0, 0, 0),
        (205, "EKS", "Ząb usunięty", 5, "Z", "STAN", "", "C", None, sym_images["EKS"], None, 1, 1, 0, 0, 0, 0, 0, 0),
        (206, "MOST", "Most", 6, "M", "STAN", "ZG", "", 107, sym_images["MOST"], sym_images["MOST"],
         0, 0, 0, 0, 0, 0, 2, 1),
        (207, "UWA", "Uwaga", 7, "F", "LECZ", "", "", 108, sym_images["UWA"], None, 0, 0, 0, 0, 0, 0, 0, 0),
        (208, "PROT", "Proteza całkowita", 8, "S", "STAN", "G", "", 109, sym_images["PROT"], None,
         0, 0, 0, 0, 0, 0, 0, 0),
    ]
    out.append("INSERT INTO diag3_symbol (id_symbol, kod, nazwa, lp, rodzaj, kod_warstwy, valign, halign, id_def, ikona, "
               "obraz_poj_id, obraz_wiel_id, czy_brak_z, czy_brak_k, wym_korona, wym_korzen, blok_korona, blok_korzen, "
               "algorytm, autokrotnosc) VALUES")
    out.append(",\n".join(
        f"    ({s[0]}, '{s[1]}', '{s[2]}', {s[3]}, '{s[4]}', '{s[5]}', {repr(s[6]) if s[6] else 'NULL'}, "
        f"{repr(s[7]) if s[7] else 'NULL'}, {null(s[8])}, {icons[s[1]]}, {null(s[9])}, {null(s[10])}, "
        + ", ".join(str(v) for v in s[11:]) + ")" for s in symbols) + ";")
    out.append("")
    attributes = [
        (301, 201, 1, "KOM", "Kompozytowe", (208, 32, 32), None),
        (302, 201, 2, "AMA", "Amalgamatowe", (70, 70, 90), None),
        (303, 201, 3, "TYM", "Tymczasowe", (230, 160, 0), hatch),
        (304, 202, 1, "PRO", "Próchnica", (110, 60, 20), None),
        (305, 203, 1, "END", "Wypełnienie kanału", (208, 32, 32), None),
        (306, 204, 1, "MET", "Metalowa", (90, 90, 110), None),
        (307, 204, 2, "CER", "Ceramiczna", (200, 150, 20), None),
        (308, 205, 1, "EKS", "Usunięty", (40, 40, 40), None),
        (309, 206, 1, "MOS", "Metalowo-ceramiczny", (20, 60, 160), None),
        (310, 207, 1, "UWA", "Uwaga", (230, 120, 0), None),
        (311, 208, 1, "GOR", "Górna", (20, 60, 160), None),
    ]
    out.append("INSERT INTO diag3_atr (id_atrybut, id_symbol, lp, kod_atrybut, nazwa, kolor, id_obrazu) VALUES")
    out.append(",\n".join(f"    ({a[0]}, {a[1]}, {a[2]}, '{a[3]}', '{a[4]}', {stored_colour(*a[5])}, {null(a[6])})"
                          for a in attributes) + ";")
    out.append("-- An extracted tooth carries nothing else.")
    out.append("INSERT INTO diag3_symb_wykl (id_symbol, id_wykl) VALUES (205, 201), (205, 202), (205, 203), (205, 204);")
    sys.stdout.write("\n".join(out) + "\n")


main()

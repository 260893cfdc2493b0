#!/usr/bin/env python3
"""Writes database/reference/65_dental_chart.sql: the chart configuration that ships with the program.

The pictures are drawn here, pixel by pixel, as the chart expects them: 45 x 100 for the lower jaw (the crown on top,
the boundary of crown and root at y 57), olive where nothing is drawn, black where an attribute puts its colour.
A clinic may replace any of them through the chart dictionaries.
"""
import base64
import struct
import sys

OLIVE = (128, 128, 0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (96, 96, 96)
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


# The crown: a square of surfaces, the occlusal one in its middle.
CX0, CY0, CX1, CY1 = 4, 8, 40, 52
IX0, IY0, IX1, IY1 = 15, 21, 29, 39


def crown_surface(x, y, mesial_right):
    if not (CX0 <= x <= CX1 and CY0 <= y <= CY1):
        return None
    if IX0 <= x <= IX1 and IY0 <= y <= IY1:
        return "O"
    cx, cy = (CX0 + CX1) / 2, (CY0 + CY1) / 2
    nx, ny = (x - cx) / ((CX1 - CX0) / 2), (y - cy) / ((CY1 - CY0) / 2)
    if abs(nx) >= abs(ny):
        right = nx > 0
        return "M" if right == mesial_right else "D"
    return "L" if ny < 0 else "B"


def on_crown_grid(x, y, mesial_right):
    here = crown_surface(x, y, mesial_right)
    if here is None:
        return False
    for dx, dy in ((1, 0), (0, 1)):
        there = crown_surface(x + dx, y + dy, mesial_right)
        if there is not None and there != here:
            return True
    return False


def in_root(x, y):
    # Narrowing from the neck of the tooth to the apex.
    if not (57 <= y <= 95):
        return False
    half = 12 - (y - 57) * 10 / 38
    return abs(x - 22) <= half


def border(inside, x, y):
    if not inside(x, y):
        return False
    return any(not inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def crown_pictures(mesial_right):
    inside = lambda x, y: crown_surface(x, y, mesial_right) is not None
    main, grid, mask = blank(), blank(), blank()
    for y in range(H):
        for x in range(W):
            if inside(x, y):
                main[y][x] = BLACK if border(inside, x, y) else WHITE
                mask[y][x] = SURFACES[crown_surface(x, y, mesial_right)]
                if on_crown_grid(x, y, mesial_right) and not border(inside, x, y):
                    grid[y][x] = GREY
    return main, grid, mask


def root_pictures():
    main, grid = blank(), blank()
    for y in range(H):
        for x in range(W):
            if in_root(x, y):
                main[y][x] = BLACK if border(in_root, x, y) else WHITE
                # The canal.
                if x == 22 and 62 <= y <= 90:
                    grid[y][x] = GREY
    return main, grid


def picture(w, h, paint):
    pixels = blank(w, h)
    for y in range(h):
        for x in range(w):
            if paint(x, y):
                pixels[y][x] = BLACK
    return pixels


# Symbol pictures, lower jaw.
def cross(x, y):
    return abs(x * 96 / 44 - y) <= 3 or abs((44 - x) * 96 / 44 - y) <= 3


def cap(x, y):
    # Hugs the crown, three pixels thick.
    out = 1 <= x <= 43 and 5 <= y <= 55
    inner = 4 <= x <= 40 and 8 <= y <= 55
    return out and not inner


def canal(x, y):
    return 2 <= x <= 4


def ring(x, y):
    d = (x - 5) ** 2 + (y - 5) ** 2
    return 9 <= d <= 25


def bridge_piece(x, y):
    return 1 <= y <= 5


def note(x, y):
    # A triangle with room for the mark inside.
    return y >= 13 - (14 - abs(2 * x - 14)) and y <= 13


def denture(x, y):
    # The arch of the teeth, as seen from below.
    d = ((x - 19.5) / 19.5) ** 2 + ((y - 13) / 12.5) ** 2
    return 0.62 <= d <= 1.0 and y <= 12


def square(x, y):
    return 2 <= x <= 13 and 2 <= y <= 13


IMAGES = []


def image(name, pixels, kind="E"):
    """Kind as the graphics dictionary offers it: E a picture of an element, S of a symbol."""
    IMAGES.append((len(IMAGES) + 1, name, kind, bmp(pixels)))
    return len(IMAGES)


def stored_colour(r, g, b):
    return r | (g << 8) | (b << 16)


PERMANENT = [str(q * 10 + t) for q in (1, 2, 3, 4) for t in range(1, 9)]
MILK = [str(q * 10 + t) for q in (5, 6, 7, 8) for t in range(1, 6)]


def right_side(code):
    return code[0] in "1458"


def main():
    crown_r, crown_l, root = crown_pictures(True), crown_pictures(False), root_pictures()
    imgs = {
        "crown_r": [image("Korona, strona prawa - " + n, p) for n, p in zip(("rysunek", "siatka", "maska"), crown_r)],
        "crown_l": [image("Korona, strona lewa - " + n, p) for n, p in zip(("rysunek", "siatka", "maska"), crown_l)],
        "root": [image("Korzeń - " + n, p) for n, p in zip(("rysunek", "siatka"), root)],
    }
    out = ["-- The dental chart configuration that ships with the program: our own simple pictures, which a clinic may",
           "-- replace through the chart dictionaries. Written by database/tools/dental_chart_pictures.py.", ""]
    out.append("INSERT INTO diag3_obraz (id_obrazu, nazwa, rodzaj, obraz) VALUES")
    sym_images = {
        "EKS": image("Ząb usunięty", picture(45, 100, cross), "S"),
        "KOR": image("Korona protetyczna", picture(45, 57, cap), "S"),
        "END": image("Leczenie kanałowe", picture(7, 34, canal), "S"),
        "PRO": image("Próchnica", picture(11, 11, ring), "S"),
        "MOST": image("Most", picture(45, 7, bridge_piece), "S"),
        "UWA": image("Uwaga", picture(15, 14, note), "S"),
        "PROT": image("Proteza", picture(40, 12, denture), "S"),
        "ICON": image("Ikona", picture(16, 16, square), "S"),
    }
    out.append(",\n".join(f"    ({i}, '{n}', '{k}', '{d}')" for i, n, k, d in IMAGES) + ";")
    out.append("")

    out.append("INSERT INTO diag3_pow_msk (pow, nazwa, kolor) VALUES")
    out.append(",\n".join(f"    ('{c}', '{SURFACE_NAMES[c]}', {stored_colour(*rgb)})" for c, rgb in SURFACES.items()) + ";")
    out.append("")

    # How each surface is shown and settled at each tooth: front teeth have an incisal edge and a labial side,
    # upper teeth a palatal one.
    rows = []
    for code in PERMANENT + MILK:
        front = int(code[1]) <= 3
        upper = code[0] in "1256"
        shown = {"M": "M", "D": "D", "O": "I" if front else "O", "B": "W" if front else "B",
                 "L": "P" if upper else "L"}
        for surface in SURFACES:
            rows.append(f"    ('{surface}', '{code}', '{shown[surface]}', '{shown[surface]}')")
    out.append("INSERT INTO diag3_def_pow (pow, umiejscowienie, kodwysw, kodrozl) VALUES")
    out.append(",\n".join(rows) + ";")
    out.append("")

    cr, cl, rt = imgs["crown_r"], imgs["crown_l"], imgs["root"]
    definitions = [
        # id, kod, nazwa, rodzaj, rodzaj_umsc, czy_mleczny, glowny, siatka, maska, placements, surfaces
        (101, "KS_L", "Korona zęba stałego, strona lewa", "Z", "0", 0, cl[0], cl[1], cl[2],
         [c for c in PERMANENT if not right_side(c)], True),
        (102, "KS_P", "Korona zęba stałego, strona prawa", "Z", "0", 0, cr[0], cr[1], cr[2],
         [c for c in PERMANENT if right_side(c)], True),
        (103, "KM_L", "Korona zęba mlecznego, strona lewa", "Z", "0", 1, cl[0], cl[1], cl[2],
         [c for c in MILK if not right_side(c)], True),
        (104, "KM_P", "Korona zęba mlecznego, strona prawa", "Z", "0", 1, cr[0], cr[1], cr[2],
         [c for c in MILK if right_side(c)], True),
        (105, "RS", "Korzeń zęba stałego", "K", "0", 0, rt[0], rt[1], None, PERMANENT, False),
        (106, "RM", "Korzeń zęba mlecznego", "K", "0", 1, rt[0], rt[1], None, MILK, False),
        (107, "MOST", "Element wielozębowy", "M", "0", 0, None, None, None, PERMANENT, False),
        (108, "WOLNY", "Element wolny", "F", "0", 0, None, None, None, PERMANENT, False),
        (109, "JAMA", "Jama ustna", "M", "5", 0, None, None, None, ["00"], False),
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

    icon = sym_images["ICON"]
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
        f"{repr(s[7]) if s[7] else 'NULL'}, {null(s[8])}, {icon}, {null(s[9])}, {null(s[10])}, "
        + ", ".join(str(v) for v in s[11:]) + ")" for s in symbols) + ";")
    out.append("")
    attributes = [
        (301, 201, 1, "KOM", "Kompozytowe", (208, 32, 32)),
        (302, 201, 2, "AMA", "Amalgamatowe", (70, 70, 90)),
        (303, 201, 3, "TYM", "Tymczasowe", (230, 160, 0)),
        (304, 202, 1, "PRO", "Próchnica", (110, 60, 20)),
        (305, 203, 1, "END", "Wypełnienie kanału", (208, 32, 32)),
        (306, 204, 1, "MET", "Metalowa", (90, 90, 110)),
        (307, 204, 2, "CER", "Ceramiczna", (200, 150, 20)),
        (308, 205, 1, "EKS", "Usunięty", (40, 40, 40)),
        (309, 206, 1, "MOS", "Metalowo-ceramiczny", (20, 60, 160)),
        (310, 207, 1, "UWA", "Uwaga", (230, 120, 0)),
        (311, 208, 1, "GOR", "Górna", (20, 60, 160)),
    ]
    out.append("INSERT INTO diag3_atr (id_atrybut, id_symbol, lp, kod_atrybut, nazwa, kolor) VALUES")
    out.append(",\n".join(f"    ({a[0]}, {a[1]}, {a[2]}, '{a[3]}', '{a[4]}', {stored_colour(*a[5])})"
                          for a in attributes) + ";")
    out.append("-- An extracted tooth carries nothing else.")
    out.append("INSERT INTO diag3_symb_wykl (id_symbol, id_wykl) VALUES (205, 201), (205, 202), (205, 203), (205, 204);")
    sys.stdout.write("\n".join(out) + "\n")


main()

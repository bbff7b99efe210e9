#!/usr/bin/python3
"""Draws Quenmark's artwork and writes it into res/.

    /usr/bin/python3 tools/make_artwork.py        (from the repository root)

Debian packages: python3, python3-pil, fonts-lxgw-wenkai (the brush-script
button texts), fonts-arphic-uming (the Song-style title).

Writes, always byte for byte the same:
    res/background.bmp        256 x 256 window background, 24-bit bottom-up BMP
    res/program.ico           one 32 x 32 24-bit image, no transparency
    res/buttons/*.png         the fifteen button images, 8-bit RGBA
    res/button_images.h/.cpp  those PNGs as byte arrays compiled into the program

The generated files are committed, so building the program needs neither
Python nor the fonts. Run the script again after changing it.
"""

import io
import math
import os
import random
import struct
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageMath

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
RES = os.path.join(ROOT, 'res')

BRUSH_FONT = '/usr/share/fonts/truetype/lxgw-wenkai/LXGWWenKai-Bold.ttf'
SONG_FONT = '/usr/share/fonts/truetype/arphic/uming.ttc'

VIOLET = (124, 36, 193)
BLACK = (0, 0, 0)


# ---------------------------------------------------------------------------
# Button images
# ---------------------------------------------------------------------------

# Each character is drawn large, made heavier, and then squeezed into its own
# box so that its first and last inked column and row are exactly the box's.
# Columns are per character, rows shared by all characters of a button; both
# are (first, last), inclusive.
TEXT_BUTTONS = [
    # name, text, columns, rows, mouse-over colour, pressed shift (dx, dy)
    ('exit', '退出工具',
     [(1, 21), (28, 40), (50, 64), (74, 86)], (6, 22), (255, 0, 0), (-2, 2)),
    ('load', '载入地图',
     [(1, 15), (24, 38), (45, 63), (71, 83)], (8, 25), (246, 18, 18), (1, 0)),
    ('delete', '删除地图',
     [(0, 17), (22, 40), (45, 63), (71, 83)], (8, 26), (252, 0, 6), (1, 0)),
    ('help', '帮助',
     [(19, 30), (55, 71)], (7, 26), (252, 0, 6), (1, 0)),
]
TEXT_SIZE = (88, 32)

GLYPH_RENDER_SIZE = 320   # pixel size of the large drawing of one character
GLYPH_THRESHOLD = 112     # coverage (0..255) from which a small pixel is ink
# Dilation of the large drawing (odd, in large-drawing pixels): simple
# characters take a heavy brush, busy ones less so they stay legible.
GLYPH_THICKEN = 11
GLYPH_THICKEN_BUSY = {'退': 3, '载': 5, '删': 5, '除': 9, '图': 5, '帮': 3, '具': 5}


def glyph_coverage(char, width, height):
    """Coverage (mode L) of one heavy character squeezed to width x height."""
    font = ImageFont.truetype(BRUSH_FONT, GLYPH_RENDER_SIZE)
    big = Image.new('L', (GLYPH_RENDER_SIZE * 2, GLYPH_RENDER_SIZE * 2), 0)
    ImageDraw.Draw(big).text((GLYPH_RENDER_SIZE // 2, GLYPH_RENDER_SIZE // 2),
                             char, font=font, fill=255)
    big = big.filter(ImageFilter.MaxFilter(GLYPH_THICKEN_BUSY.get(char, GLYPH_THICKEN)))
    big = big.crop(big.getbbox())
    return big.resize((width, height), Image.BOX)


def glyph_ink(char, width, height):
    """Hard-edged ink (set of (x, y)) of one character, touching all four
    sides of its width x height box."""
    cover = glyph_coverage(char, width, height)
    px = cover.load()
    ink = {(x, y) for y in range(height) for x in range(width)
           if px[x, y] >= GLYPH_THRESHOLD}
    # A thin stroke end may fall below the threshold at a box edge; its most
    # covered pixel becomes ink, so the extent is always the full box.
    edges = ([[(0, y) for y in range(height)], [(width - 1, y) for y in range(height)],
              [(x, 0) for x in range(width)], [(x, height - 1) for x in range(width)]])
    for line in edges:
        if not any(p in ink for p in line):
            ink.add(max(line, key=lambda p: (px[p], -p[0], -p[1])))
    return ink


def text_shape(text, columns, rows):
    """The normal shape of a text image: a set of inked (x, y)."""
    shape = set()
    top, bottom = rows
    for char, (left, right) in zip(text, columns):
        for x, y in glyph_ink(char, right - left + 1, bottom - top + 1):
            shape.add((left + x, top + y))
    return shape


def moved(shape, dx, dy, size):
    w, h = size
    return {(x + dx, y + dy) for x, y in shape
            if 0 <= x + dx < w and 0 <= y + dy < h}


def shape_image(shape, size, colour, alpha=None):
    """RGBA image: colour where shape, transparent black elsewhere. alpha
    maps a pixel to its opacity (default fully opaque)."""
    img = Image.new('RGBA', size, (0, 0, 0, 0))
    px = img.load()
    for x, y in sorted(shape):
        px[x, y] = colour + ((alpha(x, y) if alpha else 255),)
    return img


# The plus sign: a 19 x 19 cross in a 20 x 20 image, last row and column empty.
PLUS_SIZE = (20, 20)
PLUS_SHAPE = ({(x, y) for x in range(6, 13) for y in range(19)} |
              {(x, y) for x in range(19) for y in range(6, 13)})


def plus_soft_alpha(x, y):
    """The violet plus is slightly soft along the underside of the crossbar
    and around the lower arm, as if lit from above."""
    lower_arm_side = y >= 12 and x in (6, 12)
    bar_underside = y == 12
    arm_foot = y == 18
    if lower_arm_side and arm_foot:
        return 236
    if lower_arm_side or arm_foot:
        return 242
    if bar_underside:
        return 248
    return 255


def button_images():
    """[(resource name, file name, RGBA image)] in the program's order."""
    out = []
    for name, text, columns, rows, over, shift in TEXT_BUTTONS:
        shape = text_shape(text, columns, rows)
        out.append((name + 'NormalImage', name + '_normal', shape_image(shape, TEXT_SIZE, VIOLET)))
        out.append((name + 'OverImage', name + '_over', shape_image(shape, TEXT_SIZE, over)))
        down = moved(shape, shift[0], shift[1], TEXT_SIZE)
        out.append((name + 'DownImage', name + '_down', shape_image(down, TEXT_SIZE, BLACK)))
    out.append(('plusNormalImage', 'plus_normal',
                shape_image(PLUS_SHAPE, PLUS_SIZE, VIOLET, plus_soft_alpha)))
    out.append(('plusOverImage', 'plus_over', shape_image(PLUS_SHAPE, PLUS_SIZE, (255, 0, 0))))
    out.append(('plusDownImage', 'plus_down', shape_image(PLUS_SHAPE, PLUS_SIZE, BLACK)))
    return out


def png_bytes(img):
    buf = io.BytesIO()
    img.save(buf, 'PNG', optimize=True)
    return buf.getvalue()


# ---------------------------------------------------------------------------
# Drawing helpers
# ---------------------------------------------------------------------------

def closed_spline(points, steps=24):
    """Points along a closed Catmull-Rom curve through the given points."""
    out = []
    n = len(points)
    for i in range(n):
        p0, p1, p2, p3 = (points[(i + k - 1) % n] for k in range(4))
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[c] + (-p0[c] + p2[c]) * t +
                       (2 * p0[c] - 5 * p1[c] + 4 * p2[c] - p3[c]) * t2 +
                       (-p0[c] + 3 * p1[c] - 3 * p2[c] + p3[c]) * t3)
                for c in range(2)))
    return out


def quad_curve(a, control, b, steps=24):
    """Points along a quadratic Bezier curve."""
    return [tuple((1 - t) ** 2 * a[c] + 2 * (1 - t) * t * control[c] + t * t * b[c]
                  for c in range(2))
            for t in (s / steps for s in range(steps + 1))]


def gray(size, value=0):
    return Image.new('L', size, value)


def scale_image(img, factor):
    """Multiplies an L image by factor (clamped)."""
    return img.point(lambda v: min(255, int(v * factor + 0.5)))


def add(*images):
    out = images[0]
    for img in images[1:]:
        out = ImageChops.add(out, img)
    return out


def blur(img, radius):
    return img.filter(ImageFilter.GaussianBlur(radius))


def tint(img, colour, strength=1.0):
    """An RGB image: colour scaled by the L image's value."""
    return Image.merge('RGB', [scale_image(img, c / 255.0 * strength) for c in colour])


# ---------------------------------------------------------------------------
# The butterfly (shared by the background and, smaller, the icon)
# ---------------------------------------------------------------------------

# Right-hand wings in butterfly units: the thorax at (0, 0), x to the right,
# y downwards; the left wings mirror them. The upper wing spans about 78
# units to the side and 66 up, the lower wing 80 down.
UPPER_WING = [(2, -3), (14, -30), (30, -52), (50, -65), (70, -69), (79, -62),
              (77, -46), (70, -30), (56, -14), (34, -3), (10, 3)]
LOWER_WING = [(3, 2), (26, 4), (48, 12), (61, 27), (63, 44), (56, 58),
              (44, 67), (35, 72), (30, 82), (22, 78), (12, 56), (4, 32)]
# Veins run from the wing root towards the margin.
UPPER_VEINS = [((4, -2), (40, -30), (70, -64)), ((4, -2), (40, -22), (78, -48)),
               ((4, -1), (44, -14), (72, -30)), ((4, 0), (36, -6), (58, -14)),
               ((4, -3), (22, -34), (42, -60))]
LOWER_VEINS = [((4, 3), (34, 10), (60, 32)), ((4, 4), (30, 22), (58, 52)),
               ((4, 5), (24, 36), (42, 70)), ((4, 5), (14, 42), (24, 76))]
# Eye spots on the wings: centre and radius.
UPPER_SPOTS = [((56, -46), 7.0), ((38, -22), 4.0)]
LOWER_SPOTS = [((44, 44), 6.0)]


def butterfly_layers(size, origin, scale, vein_width):
    """The butterfly's parts as L masks of the given size: wings, margin dots
    and veins (bright pattern), spots, body. origin is where the thorax sits,
    scale converts butterfly units to pixels."""
    ox, oy = origin

    def at(p, side=1):
        return (ox + side * p[0] * scale, oy + p[1] * scale)

    wings = gray(size)
    veins = gray(size)
    spots = gray(size)
    body = gray(size)
    dw, dv, ds, db = (ImageDraw.Draw(i) for i in (wings, veins, spots, body))
    for side in (1, -1):
        for outline in (UPPER_WING, LOWER_WING):
            dw.polygon([at(p, side) for p in closed_spline(outline)], fill=255)
        for a, c, b in UPPER_VEINS + LOWER_VEINS:
            dv.line([at(p, side) for p in quad_curve(a, c, b)], fill=255,
                    width=max(1, int(round(vein_width))), joint='curve')
        for (cx, cy), r in UPPER_SPOTS + LOWER_SPOTS:
            x, y = at((cx, cy), side)
            rr = r * scale
            ds.ellipse([x - rr, y - rr, x + rr, y + rr], fill=255)
            ri = rr * 0.55
            ds.ellipse([x - ri, y - ri, x + ri, y + ri], fill=90)
    # Thorax, abdomen, head and antennae with clubbed tips.
    db.ellipse([ox - 4.5 * scale, oy - 12 * scale, ox + 4.5 * scale, oy + 8 * scale], fill=255)
    db.ellipse([ox - 3.2 * scale, oy + 2 * scale, ox + 3.2 * scale, oy + 46 * scale], fill=255)
    db.ellipse([ox - 4 * scale, oy - 19 * scale, ox + 4 * scale, oy - 11 * scale], fill=255)
    for side in (1, -1):
        tip = at((20, -46), side)
        db.line([at(p, side) for p in quad_curve((1.5, -17), (6, -38), (20, -46))],
                fill=255, width=max(1, int(round(vein_width))), joint='curve')
        r = 2.4 * scale
        db.ellipse([tip[0] - r, tip[1] - r, tip[0] + r, tip[1] + r], fill=255)
    veins = ImageChops.multiply(veins, wings)
    return wings, veins, spots, body


def margin_dots(origin, scale, radius):
    """Small round dots just inside the outer margin of every wing."""
    ox, oy = origin
    dots = []
    for outline, centre in ((UPPER_WING, (48, -40)), (LOWER_WING, (36, 40))):
        curve = closed_spline(outline, steps=8)
        for i, (x, y) in enumerate(curve):
            if i % 3 or math.hypot(x, y) < 40:
                continue  # only the outer margin, evenly spaced
            mx, my = x + (centre[0] - x) * 0.12, y + (centre[1] - y) * 0.12
            for side in (1, -1):
                dots.append((ox + side * mx * scale, oy + my * scale, radius))
    return dots


def rim_light(mask, radius):
    """Brightness that rises towards the inside edge of a mask, as a glowing
    outline."""
    inner = blur(mask, radius)
    return ImageMath.eval("convert(min((m * (255 - b)) / 90, 255), 'L')",
                          m=mask, b=inner)


def brightness_to_colour(core, peak):
    """Dim parts of the butterfly are violet, the brightest pale lavender."""
    r, g, b = peak
    return Image.merge('RGB', [
        core.point(lambda v: int(r * (v / 255.0) ** 1.25 + 0.5)),
        core.point(lambda v: int(g * (v / 255.0) ** 1.9 + 0.5)),
        core.point(lambda v: int(b * (v / 255.0) ** 0.85 + 0.5)),
    ])


# ---------------------------------------------------------------------------
# Background picture
# ---------------------------------------------------------------------------

BG_SIZE = 256
SUPER = 4                          # drawing is done 4x larger, then reduced
BUTTERFLY_ORIGIN = (137.5, 141.0)  # thorax, in picture pixels
BUTTERFLY_SCALE = 0.98             # picture pixels per butterfly unit
BRIGHTEST = (243, 223, 255)
HAZE = (118, 52, 205)
TITLE_BOX = (12, 9, 149, 20)       # first/last column and row of the title
TITLE_COLOUR = (46, 101, 158)
# The two labels of the window sit on the picture's left; stretched to the
# window they cover about x 8..35, y 35..90 of the picture. The ground there
# stays pure black, with room to spare for the stretching filter.
LABEL_CLEAR = (0, 28, 42, 98)


def reduce(img):
    return img.resize((img.width // SUPER, img.height // SUPER), Image.BOX)


def butterfly_picture():
    big = (BG_SIZE * SUPER,) * 2
    origin = (BUTTERFLY_ORIGIN[0] * SUPER, BUTTERFLY_ORIGIN[1] * SUPER)
    scale = BUTTERFLY_SCALE * SUPER
    wings, veins, spots, body = butterfly_layers(big, origin, scale, vein_width=3)
    dots = gray(big)
    dd = ImageDraw.Draw(dots)
    for x, y, r in margin_dots(origin, scale, 1.7 * SUPER):
        dd.ellipse([x - r, y - r, x + r, y + r], fill=255)
    wings, veins, spots, body, dots = (reduce(i) for i in (wings, veins, spots, body, dots))

    rim = rim_light(wings, 3.5)
    # The wings shine most near the body and along their margins and are
    # translucent in between.
    root = ImageChops.multiply(wings, radial_glow(BUTTERFLY_ORIGIN, 62 * BUTTERFLY_SCALE))
    core = add(scale_image(wings, 0.14), scale_image(root, 0.45), scale_image(rim, 0.8),
               scale_image(veins, 0.55), scale_image(spots, 0.55), scale_image(dots, 0.7),
               body)
    core = blur(core, 0.45)
    picture = brightness_to_colour(core, BRIGHTEST)
    outside = ImageChops.invert(scale_image(wings, 0.7))
    haze = ImageChops.multiply(add(scale_image(blur(wings, 14), 0.6),
                                   scale_image(blur(wings, 30), 0.4)), outside)
    bloom = add(tint(blur(core, 1.6), (215, 170, 255), 0.5),
                tint(blur(core, 4.5), (170, 100, 250), 0.45),
                tint(haze, HAZE))
    return ImageChops.add(picture, bloom)


def radial_glow(centre, radius):
    """255 at centre, falling smoothly to 0 at radius (picture pixels)."""
    cx, cy = centre
    img = gray((BG_SIZE, BG_SIZE))
    px = img.load()
    for y in range(BG_SIZE):
        for x in range(BG_SIZE):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
            px[x, y] = int(255 * max(0.0, 1.0 - d) ** 1.6 + 0.5)
    return img


def sparkle_picture():
    """Four-pointed star sparkles, most at the upper right, at the left and
    along the bottom, clear of the butterfly, the title and the labels."""
    rng = random.Random(20261213)
    regions = [  # (x0, y0, x1, y1, count)
        (160, 6, 250, 70, 14),
        (4, 104, 52, 250, 9),
        (20, 226, 250, 252, 12),
        (214, 80, 252, 220, 6),
        (150, 24, 200, 56, 3),
    ]
    big = (BG_SIZE * SUPER,) * 2
    white = gray(big)
    violet = gray(big)
    for x0, y0, x1, y1, count in regions:
        for _ in range(count):
            x = rng.uniform(x0, x1) * SUPER
            y = rng.uniform(y0, y1) * SUPER
            arm = rng.choice((1.5, 2.0, 2.5, 3.0, 4.0, 5.5)) * SUPER
            layer = white if rng.random() < 0.45 else violet
            d = ImageDraw.Draw(layer)
            w = max(1.0, arm * 0.16)
            level = rng.randint(150, 255)
            d.polygon([(x - arm, y), (x, y - w), (x + arm, y), (x, y + w)], fill=level)
            d.polygon([(x, y - arm), (x - w, y), (x, y + arm), (x + w, y)], fill=level)
            c = w * 1.6
            d.ellipse([x - c, y - c, x + c, y + c], fill=255)
    white, violet = reduce(white), reduce(violet)
    return add(tint(white, (240, 232, 255)), tint(violet, (178, 112, 255)),
               tint(blur(white, 2.5), (150, 120, 255), 0.7),
               tint(blur(violet, 2.5), (130, 60, 240), 0.8))


def title_picture():
    """'Quenmark' in a Song-style face, letters spread over the title box."""
    x0, y0, x1, y1 = TITLE_BOX
    text = 'Quenmark'
    font = ImageFont.truetype(SONG_FONT, 16 * SUPER)
    glyphs = []
    for ch in text:
        g = gray((24 * SUPER, 24 * SUPER))
        ImageDraw.Draw(g).text((4 * SUPER, 0), ch, font=font, fill=255)
        glyphs.append(g)
    # One vertical band for all letters keeps their baseline.
    top = min(g.getbbox()[1] for g in glyphs)
    bottom = max(g.getbbox()[3] for g in glyphs)
    height = (y1 - y0 + 1) * SUPER
    factor = height / (bottom - top)
    letters = []
    for g in glyphs:
        l, _, r, _ = g.getbbox()
        cut = g.crop((l, top, r, bottom))
        letters.append(cut.resize((max(1, round(cut.width * factor)), height), Image.LANCZOS))
    width = (x1 - x0 + 1) * SUPER
    gap = (width - sum(l.width for l in letters)) / (len(letters) - 1)
    canvas = gray((BG_SIZE * SUPER,) * 2)
    x = x0 * SUPER
    for l in letters:
        canvas.paste(l, (round(x), y0 * SUPER))
        x += l.width + gap
    ink = reduce(canvas)
    ink = ink.point(lambda v: min(255, int(v * 1.25)))
    return add(tint(ink, TITLE_COLOUR), tint(blur(ink, 1.5), TITLE_COLOUR, 0.35))


def label_clearance():
    """255 everywhere except the black ground behind the labels."""
    x0, y0, x1, y1 = LABEL_CLEAR
    hard = gray((BG_SIZE, BG_SIZE), 255)
    ImageDraw.Draw(hard).rectangle([x0 - 20, y0, x1, y1], fill=0)
    # The fade starts well outside the black area, so it shows no seam.
    soft = gray((BG_SIZE, BG_SIZE), 255)
    ImageDraw.Draw(soft).rectangle([x0 - 30, y0 - 10, x1 + 10, y1 + 10], fill=0)
    return ImageChops.darker(hard, blur(soft, 6))


# The buttons whose texts cross the glowing wings, with their places in the
# window's client area (the picture is stretched to the window). The others
# stand on dark ground and need no help.
WINDOW_SIZE = (311, 274)
SHADED_BUTTONS = [('load', 16, 119), ('delete', 89, 171)]


def text_shade(shapes):
    """255 everywhere except a soft dark halo under the buttons' texts, so
    that they stay legible where they cross the glowing wings. shapes maps a
    button image name to its set of inked pixels."""
    sx, sy = BG_SIZE / WINDOW_SIZE[0], BG_SIZE / WINDOW_SIZE[1]
    halo = gray((BG_SIZE * SUPER,) * 2)
    d = ImageDraw.Draw(halo)
    r = 1.6 * SUPER
    for name, left, top in SHADED_BUTTONS:
        for x, y in shapes[name]:
            cx, cy = (left + x + 0.5) * sx * SUPER, (top + y + 0.5) * sy * SUPER
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=255)
    halo = blur(reduce(halo), 1.8)
    return ImageChops.invert(scale_image(halo, 0.8))


def background(shapes):
    picture = add(butterfly_picture(), sparkle_picture())
    clear = label_clearance()
    picture = ImageChops.multiply(picture, Image.merge('RGB', [clear] * 3))
    # The shade keeps the violet hue: green fades fastest, blue slowest.
    shade = text_shade(shapes)
    picture = ImageChops.multiply(picture, Image.merge('RGB', [
        shade.point(lambda v: int(255 * (v / 255.0) ** e + 0.5)) for e in (1.0, 1.5, 0.75)]))
    picture = ImageChops.add(picture, title_picture())
    return ImageChops.darker(picture, Image.new('RGB', picture.size, BRIGHTEST))


def bmp_bytes(img):
    """24-bit bottom-up BMP with a BITMAPINFOHEADER and no compression."""
    w, h = img.size
    stride = (w * 3 + 3) & ~3
    rows = []
    px = img.load()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b = px[x, y]
            row += bytes((b, g, r))
        row += b'\0' * (stride - w * 3)
        rows.append(bytes(row))
    pixels = b''.join(rows)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


# ---------------------------------------------------------------------------
# Program icon
# ---------------------------------------------------------------------------

ICON_SIZE = 32
ICON_SUPER = 8


def icon_picture():
    """A violet and pink butterfly on white, 32 x 32."""
    size = (ICON_SIZE * ICON_SUPER,) * 2
    scale = 0.178 * ICON_SUPER
    origin = (16 * ICON_SUPER, 14.2 * ICON_SUPER)
    wings, veins, spots, body = butterfly_layers(size, origin, scale, vein_width=ICON_SUPER * 0.9)
    lower = gray(size)
    d = ImageDraw.Draw(lower)
    for side in (1, -1):
        d.polygon([(origin[0] + side * x * scale, origin[1] + y * scale)
                   for x, y in closed_spline(LOWER_WING)], fill=255)
    body = body.filter(ImageFilter.MaxFilter(5))
    wings, veins, spots, body, lower = (
        i.resize((ICON_SIZE, ICON_SIZE), Image.BOX) for i in (wings, veins, spots, body, lower))
    upper = ImageChops.subtract(wings, lower)
    img = Image.new('RGB', (ICON_SIZE, ICON_SIZE), (255, 255, 255))
    # Violet upper wings, pink lower wings, a dark violet outline and body.
    img = Image.composite(Image.new('RGB', img.size, (150, 70, 215)), img, upper)
    img = Image.composite(Image.new('RGB', img.size, (240, 110, 190)), img, lower)
    outline = ImageChops.subtract(wings, wings.filter(ImageFilter.MinFilter(3)))
    img = Image.composite(Image.new('RGB', img.size, (92, 28, 150)), img, outline)
    img = Image.composite(Image.new('RGB', img.size, (255, 214, 240)), img,
                          scale_image(spots, 0.8))
    img = Image.composite(Image.new('RGB', img.size, (70, 20, 110)), img, body)
    return img


def ico_bytes(img):
    """An icon group of one 24-bit image with an all-zero AND mask, so that
    every pixel is opaque."""
    w, h = img.size
    xor_stride = (w * 3 + 3) & ~3
    and_stride = ((w + 31) // 32) * 4
    px = img.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b = px[x, y]
            xor += bytes((b, g, r))
        xor += b'\0' * (xor_stride - w * 3)
    mask = b'\0' * (and_stride * h)
    info = struct.pack('<IiiHHIIiiII', 40, w, h * 2, 1, 24, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + bytes(xor) + mask
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', w, h, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------

def cpp_sources(images):
    """(header text, source text) for the PNG byte arrays."""
    header = [
        '// The fifteen button images as PNG bytes compiled into the program',
        '// (8-bit RGBA, transparent background). The arrays live as long as the',
        '// process; nothing here owns or frees anything.',
        '// Made by tools/make_artwork.py together with res/button_images.cpp.',
        '#pragma once',
        '',
        '#include "common/byte_span.h"',
        '',
        'namespace res {',
        '',
    ]
    source = [
        '// GENERATED by tools/make_artwork.py from res/buttons/*.png - do not edit;',
        '// change the script and run it again.',
        '#include "res/button_images.h"',
        '',
        'namespace res {',
        'namespace {',
        '',
    ]
    spans = []
    for name, file_name, data in images:
        array = 'k' + name[0].upper() + name[1:]
        header.append('extern const ByteSpan %s;' % name)
        source.append('// res/buttons/%s.png' % file_name)
        source.append('const unsigned char %s[] = {' % array)
        for i in range(0, len(data), 16):
            source.append('    ' + ' '.join('0x%02x,' % b for b in data[i:i + 16]))
        source.append('};')
        source.append('')
        spans.append('const ByteSpan %s{%s, sizeof %s};' % (name, array, array))
    source.append('}  // namespace')
    source.append('')
    source.extend(spans)
    source.append('')
    source.append('}  // namespace res')
    header.append('')
    header.append('}  // namespace res')
    return '\n'.join(header) + '\n', '\n'.join(source) + '\n'


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    mode = 'w' if isinstance(data, str) else 'wb'
    with open(full, mode, **({'encoding': 'utf-8', 'newline': '\n'} if mode == 'w' else {})) as f:
        f.write(data)


def main():
    shapes = {name: text_shape(text, columns, rows)
              for name, text, columns, rows, _, _ in TEXT_BUTTONS}
    write('res/background.bmp', bmp_bytes(background(shapes)))
    write('res/program.ico', ico_bytes(icon_picture()))
    images = []
    for name, file_name, img in button_images():
        data = png_bytes(img)
        write('res/buttons/%s.png' % file_name, data)
        images.append((name, file_name, data))
    header, source = cpp_sources(images)
    write('res/button_images.h', header)
    write('res/button_images.cpp', source)
    return 0


if __name__ == '__main__':
    sys.exit(main())

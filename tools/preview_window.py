#!/usr/bin/python3
"""Shows how the committed artwork looks in the window: the background
stretched to the window's 311 x 274 with the buttons' normal images drawn at
their places. A look at the art, not part of the build.

    /usr/bin/python3 tools/preview_window.py [out.png] [zoom]

Debian packages: python3, python3-pil.
"""

import os
import sys

from PIL import Image, ImageDraw

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
WINDOW = (311, 274)
BUTTONS = [  # image, x, y
    ('plus_normal', 168, 73), ('plus_normal', 168, 39), ('exit_normal', 220, 0),
    ('help_normal', 16, 224), ('delete_normal', 89, 171), ('load_normal', 16, 119),
]
WHITE_BOXES = [(47, 39, 120, 20), (47, 73, 120, 20), (193, 33, 104, 227)]  # edits, list
LABELS = [(10, 38, 32, 24), (10, 72, 32, 24)]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else '/tmp/preview.png'
    zoom = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    background = Image.open(os.path.join(ROOT, 'res', 'background.bmp')).convert('RGB')
    window = background.resize(WINDOW, Image.BICUBIC).convert('RGBA')
    draw = ImageDraw.Draw(window)
    for x, y, w, h in WHITE_BOXES:
        draw.rectangle([x, y, x + w - 1, y + h - 1], fill=(255, 255, 255, 255),
                       outline=(128, 128, 128, 255))
    for x, y, w, h in LABELS:
        draw.rectangle([x, y, x + w - 1, y + h - 1], fill=(0, 0, 0, 255))
    for name, x, y in BUTTONS:
        img = Image.open(os.path.join(ROOT, 'res', 'buttons', name + '.png')).convert('RGBA')
        window.alpha_composite(img, (x, y))
    window = window.convert('RGB')
    window.resize((WINDOW[0] * zoom, WINDOW[1] * zoom), Image.NEAREST).save(out)
    return 0


if __name__ == '__main__':
    sys.exit(main())

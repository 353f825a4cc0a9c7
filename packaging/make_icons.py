#!/usr/bin/python3
"""Makes the desktop icons of the package from the program's 32 x 32 logo.

The logo is pixel art: sizes above 32 repeat its pixels (nearest neighbour),
sizes below are averaged, and the scalable icon draws each run of equal
pixels of a row as one rectangle, so it stays sharp at any size.
Run it again when data/about/logo.png changes.
"""
import pathlib
from PIL import Image

HERE = pathlib.Path(__file__).resolve().parent
LOGO = HERE.parent / "data" / "about" / "logo.png"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def scaled(logo, size):
    if size == logo.width:
        return logo.copy()
    method = Image.NEAREST if size > logo.width else Image.LANCZOS
    return logo.resize((size, size), method)


def svg_of(logo):
    rects = []
    for y in range(logo.height):
        x = 0
        while x < logo.width:
            pixel = logo.getpixel((x, y))
            end = x + 1
            while end < logo.width and logo.getpixel((end, y)) == pixel:
                end += 1
            r, g, b, a = pixel
            if a:
                opacity = "" if a == 255 else f' fill-opacity="{a / 255:.3f}"'
                rects.append(f'<rect x="{x}" y="{y}" width="{end - x}" height="1" '
                             f'fill="#{r:02x}{g:02x}{b:02x}"{opacity}/>')
            x = end
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}" '
            'shape-rendering="crispEdges">\n{2}\n</svg>\n').format(logo.width, logo.height, "\n".join(rects))


def main():
    logo = Image.open(LOGO).convert("RGBA")
    for size in SIZES:
        scaled(logo, size).save(HERE / "icons" / f"{size}x{size}.png", optimize=True)
    (HERE / "icons" / "scalable.svg").write_text(svg_of(logo))


if __name__ == "__main__":
    main()

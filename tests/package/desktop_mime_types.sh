#!/usr/bin/env bash
# Every MIME type the desktop entry names is a type the program opens: a
# sample of each, made by another program, is converted to PNG by
# "glyphwork --convert". A type without a maker here fails the test, so a
# type cannot join the entry untested.
# Usage: desktop_mime_types.sh PROGRAM DESKTOP_FILE
set -u
program=${1:?usage: $0 PROGRAM DESKTOP_FILE}
desktop=${2:?usage: $0 PROGRAM DESKTOP_FILE}
program=$(realpath "$program")
desktop=$(realpath "$desktop")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache" HOME="$scratch"
unset DISPLAY WAYLAND_DISPLAY
cd "$scratch" || exit 1

/usr/bin/python3 - <<'PY' || { echo "FAILED: PIL could not make the base picture"; exit 1; }
from PIL import Image
picture = Image.new("RGBA", (24, 16), (0, 0, 0, 0))
for y in range(16):
    for x in range(24):
        picture.putpixel((x, y), (x * 10, y * 15, 200, 255 if x > 2 else 0))
picture.save("base.png")
PY

# Makes sample.EXT of a MIME type from base.png; prints its name.
make_sample() {
  case $1 in
    image/png) cp base.png sample.png && echo sample.png ;;
    image/bmp | image/x-bmp) convert base.png sample.bmp && echo sample.bmp ;;
    image/gif) convert base.png sample.gif && echo sample.gif ;;
    image/jpeg) convert base.png -background white -flatten sample.jpg && echo sample.jpg ;;
    image/tiff) convert base.png sample.tif && echo sample.tif ;;
    image/x-tga) convert base.png sample.tga && echo sample.tga ;;
    image/webp) cwebp -quiet -lossless base.png -o sample.webp && echo sample.webp ;;
    image/x-pcx) convert base.png sample.pcx && echo sample.pcx ;;
    image/vnd.adobe.photoshop) convert base.png sample.psd && echo sample.psd ;;
    image/x-sun-raster) convert base.png sample.ras && echo sample.ras ;;
    image/x-pict) convert base.png -background white -flatten sample.pct && echo sample.pct ;;
    image/vnd.microsoft.icon | image/x-icon) convert base.png sample.ico && echo sample.ico ;;
    image/x-icns) "$program" --make-icon base.png sample.icns --sizes 16,32 >/dev/null && echo sample.icns ;;
    image/x-portable-pixmap) convert base.png sample.ppm && echo sample.ppm ;;
    image/x-portable-graymap) convert base.png sample.pgm && echo sample.pgm ;;
    image/x-portable-bitmap) convert base.png sample.pbm && echo sample.pbm ;;
    image/jp2) convert base.png sample.jp2 && echo sample.jp2 ;;
    image/x-xpixmap) convert base.png sample.xpm && echo sample.xpm ;;
    image/x-xbitmap) convert base.png sample.xbm && echo sample.xbm ;;
    image/x-sgi) convert base.png sgi:sample.rgb && echo sample.rgb ;;
    image/svg+xml)
      printf '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16"><rect width="24" height="16" fill="#3366cc"/></svg>\n' >sample.svg &&
        echo sample.svg ;;
    image/svg+xml-compressed)
      printf '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="16"><rect width="24" height="16" fill="#3366cc"/></svg>\n' |
        gzip -9 >sample.svgz && echo sample.svgz ;;
    image/avif) heif-enc -A base.png -o sample.avif >/dev/null 2>&1 && echo sample.avif ;;
    image/heif | image/heic) heif-enc base.png -o sample.heic >/dev/null 2>&1 && echo sample.heic ;;
    *) return 1 ;;
  esac
}

# The size the picture converts at: an icon file gives its 32 x 32 picture.
expected_size() {
  case $1 in
    image/vnd.microsoft.icon | image/x-icon | image/x-icns) echo 32x32 ;;
    *) echo 24x16 ;;
  esac
}

types=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' ' ')
[ -n "$types" ] || { echo "FAILED: $desktop names no MimeType"; exit 1; }
failures=0
for type in $types; do
  if ! sample=$(make_sample "$type") || [ ! -s "$sample" ]; then
    echo "FAILED: no sample of $type could be made"; failures=$((failures + 1)); continue
  fi
  rm -f back.png
  if ! message=$(timeout 60 "$program" --convert "$sample" back.png --entry 14 --bits 24 2>&1) || [ ! -s back.png ]; then
    echo "FAILED: $type ($sample) was not read: $message"; failures=$((failures + 1))
  elif ! line=$("$program" --info back.png 2>&1) || [[ $line != "($(expected_size "$type")x"* ]]; then
    echo "FAILED: $type ($sample) came back as '$line', not $(expected_size "$type")"; failures=$((failures + 1))
  fi
done
if ((failures)); then exit 1; fi
echo "PASSED"

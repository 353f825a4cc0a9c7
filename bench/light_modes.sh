#!/usr/bin/env bash
# Start-up of the script options beside the tools that do the same job:
# `glyphwork --info` on a small icon and on a 3840 x 2160 PNG and JPEG photo
# beside ImageMagick's `identify`, and `glyphwork --count-icons` on a small
# library beside `wrestool -l` (warm runs, wall time).
# Usage: bench/light_modes.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
program="$build/glyphwork"
for tool in hyperfine identify wrestool convert x86_64-w64-mingw32-windres x86_64-w64-mingw32-ld; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A 32 x 32 star icon and a PE library holding it twice.
convert -size 32x32 xc:none -fill gold \
  -draw "polygon 16,1 20,12 31,12 22,19 26,31 16,24 6,31 10,19 1,12 12,12" star.png
convert star.png star.ico
printf '1 ICON "star.ico"\n2 ICON "star.ico"\n' > icons.rc
x86_64-w64-mingw32-windres --preprocessor=cpp icons.rc -O coff -o icons.o
x86_64-w64-mingw32-ld --dll -e 0 -o icons.dll icons.o
# A 3840 x 2160 picture with detail, as PNG and as JPEG.
convert -size 3840x2160 gradient:navy-gold -swirl 180 -attenuate 0.3 +noise Gaussian photo.png
convert photo.png -quality 90 photo.jpg

echo "Shared libraries the executable loads for --info: $(env -u DISPLAY LD_DEBUG=libs "$program" --info star.ico 2>&1 | grep -c 'calling init:')"
unset DISPLAY WAYLAND_DISPLAY
hyperfine -N --warmup 10 --runs 100 --export-markdown "$work/light_modes.md" \
  "$program --info star.ico" "identify star.ico" \
  "$program --count-icons icons.dll" "wrestool -l icons.dll"
hyperfine -N --warmup 5 --runs 30 --export-markdown "$work/light_photos.md" \
  "$program --info photo.png" "identify photo.png" \
  "$program --info photo.jpg" "identify photo.jpg"
cat "$work/light_modes.md" "$work/light_photos.md"

#!/usr/bin/env bash
# Reading a 4000 x 3000 AVIF photo: `glyphwork --convert` to an
# uncompressed bitmap beside `avifdec` to raw Y4M and to PNG (each decodes
# the whole picture and writes it out), and the program's own start
# (`--info` on a small icon) for the part that is not decoding. One
# hyperfine run, warm, wall time.
# Usage: bench/avif_read.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
program="$build/glyphwork"
for tool in hyperfine avifenc avifdec convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A photo-like picture: smooth gradients with noise, so that the coder has
# real work to do.
convert -size 4000x3000 plasma:fractal -seed 7 -attenuate 0.3 +noise Gaussian photo.png
avifenc --min 20 --max 30 -s 6 photo.png photo.avif >/dev/null
convert photo.png -type TrueColor BMP3:photo.bmp
convert -size 4x4 xc:gold tiny.png
ls -l photo.avif
unset DISPLAY WAYLAND_DISPLAY
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
hyperfine -N --warmup 2 --runs 10 --export-markdown "$work/avif_read.md" \
  "avifdec photo.avif out.y4m" \
  "avifdec photo.avif out.png" \
  "$program --convert photo.avif out.bmp --entry 19 --bits 24" \
  "$program --convert photo.bmp copy.bmp --entry 19 --bits 24" \
  "$program --convert tiny.png tiny.bmp --entry 19 --bits 24"
cat "$work/avif_read.md"

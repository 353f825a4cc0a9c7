#!/usr/bin/env bash
# WebP lossy quality 75 of a 2000-pixel photo-like picture: the program's
# --convert beside cwebp, checked to write the same bytes, and the
# program's own start (the same conversion of a 1 x 1 picture), all in one
# hyperfine run (warm runs, wall time). The goal: the program at most
# cwebp's time plus its own start.
# Usage: bench/webp_encode.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
program="$build/glyphwork"
for tool in hyperfine cwebp convert cmp; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/setup installs it)"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Fractal colour fields with a little grain, 8 bits a channel as a camera's
# picture is: it compresses about as a photograph does.
convert -seed 7 -size 2000x1333 plasma:fractal -blur 0x0.7 -attenuate 0.15 +noise Gaussian \
  -depth 8 -define png:color-type=2 photo.png
convert -size 1x1 xc:gray -depth 8 -define png:color-type=2 tiny.png
# The dialog's quality factor 65 is quality 75; flavour 1 is lossy.
ours=(--quality 65 --flavor 1)
unset DISPLAY WAYLAND_DISPLAY
cwebp -quiet -q 75 photo.png -o theirs.webp
"$program" --convert photo.png ours.webp "${ours[@]}"
if cmp -s theirs.webp ours.webp; then
  echo "bytes: identical to cwebp's ($(stat -c %s ours.webp) bytes)"
else
  echo "bytes: DIFFERENT from cwebp's"
fi
hyperfine -N --warmup 3 --runs 30 --export-markdown "$work/webp.md" \
  "cwebp -quiet -q 75 photo.png -o $work/c.webp" \
  "$program --convert photo.png $work/g.webp ${ours[*]}" \
  "$program --convert tiny.png $work/t.webp ${ours[*]}"
cat "$work/webp.md"

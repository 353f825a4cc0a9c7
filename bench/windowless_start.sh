#!/usr/bin/env bash
# Start of the processes that run without a window, each under its GUI
# application on the offscreen platform: a thumbnail helper from its start
# to its end on a closed input (what the album pays for each helper it
# starts), the conversion of a 1 x 1 PNG (what a script pays for each
# file), and the conversion of a 32 x 32 SVG with a text label (the same
# with fontconfig loaded to draw the text). Warm runs, wall time, no
# display. With a second build folder, the same commands of that build run
# beside them.
# Usage: bench/windowless_start.sh [BUILD_DIR] [OTHER_BUILD_DIR]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
other=${2:+$(cd "$2" && pwd)}
command -v hyperfine >/dev/null || { echo "hyperfine is missing (scripts/setup installs it)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
convert -size 1x1 xc:gray -depth 8 -define png:color-type=2 tiny.png
cat > label.svg <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32"><rect width="32" height="32" fill="#fff"/><text x="1" y="26" font-family="DejaVu Sans" font-weight="bold" font-size="26">Hi</text></svg>
SVG
unset DISPLAY WAYLAND_DISPLAY
commands=()
for folder in "$build" ${other:+"$other"}; do
  commands+=("$folder/glyphwork --thumbnail-helper"
             "$folder/glyphwork --convert tiny.png $work/t.bmp"
             "$folder/glyphwork --convert label.svg $work/l.png")
done
hyperfine -N --warmup 5 --runs 30 --export-markdown "$work/start.md" "${commands[@]}"
cat "$work/start.md"

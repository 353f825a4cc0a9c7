#!/usr/bin/env bash
# The album's cold fill of 60 photos beside six parallel vipsthumbnail
# processes, on 60 photo-like 3840 x 2160 pictures (PNG and JPEG in turn,
# made once in DIR): album_fill runs the peer between its cold fills and
# prints both, with the slowest cold fill, the helpers each fill replaced,
# and both peaks of memory (each the processes' peaks added up). The goals:
# a cold fill at most 0.4 x the peer's time, a peak no larger than the
# peer's, no helper replaced.
# Usage: bench/album_fill_peer.sh [BUILD_DIR] [DIR] [RUNS]
#        (defaults: build, /tmp/glyphwork-wallpapers, 7)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
folder=${2:-/tmp/glyphwork-wallpapers}
runs=${3:-7}
command -v vipsthumbnail >/dev/null || { echo "vipsthumbnail is missing (scripts/setup installs libvips-tools)"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY
"$build/bench/album_fill" "$folder" --make-wallpapers 60 --runs "$runs" 2>/dev/null |
  grep -E 'cold fill|slowest|vipsthumbnail|ratio|helpers:|peak memory'

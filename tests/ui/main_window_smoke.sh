#!/usr/bin/env bash
# Smoke test: the real program starts on a real X server (Xvfb), its main
# window "Image Browser" appears at its fixed size.
# Usage: main_window_smoke.sh PATH_TO_GLYPHWORK
set -u
program=${1:?usage: $0 PATH_TO_GLYPHWORK}

for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
mkdir -p "$HOME"
# The tests run on the offscreen platform; this one needs the X server.
export QT_QPA_PLATFORM=xcb
unset GLYPHWORK_SCREEN_DEPTH

inner=$(cat <<'SCRIPT'
program=$1
"$program" &
pid=$!
window=
for _ in $(seq 1 150); do
  window=$(xdotool search --onlyvisible --name '^Image Browser$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAILED: the program ended before its window appeared"
    exit 1
  fi
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "FAILED: no window named \"Image Browser\" within 30 seconds"
  kill "$pid" 2>/dev/null
  exit 1
fi
echo "found window $window: $(xdotool getwindowname "$window")"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "size ${WIDTH}x${HEIGHT}"
if [ "$WIDTH" -ne 515 ] || [ "$HEIGHT" -le 426 ]; then
  echo "FAILED: expected a window 515 pixels wide holding the 515 x 426 client area"
  kill "$pid" 2>/dev/null
  exit 1
fi
kill -TERM "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
SCRIPT
)

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$inner" smoke "$program"
status=$?
if [ $status -eq 0 ]; then echo "PASSED: main window found"; fi
exit $status

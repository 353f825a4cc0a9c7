#!/usr/bin/env bash
# Smoke test: the real program starts on a real desktop (openbox under
# Xvfb), its main window "Image Browser" appears at its fixed size.
# Usage: main_window_smoke.sh PATH_TO_GLYPHWORK
set -u
program=$(readlink -f "${1:?usage: $0 PATH_TO_GLYPHWORK}")
source "$(dirname "$0")/ui_session.sh"
ui_session

start_program
find_window "Image Browser"
window=$found
echo "found window $window: $(xdotool getwindowname "$window")"
read_geometry "$window"
echo "size ${WIDTH}x${HEIGHT}"
if [ "$WIDTH" -ne 515 ] || [ "$HEIGHT" -le 426 ]; then
  fail "expected a window 515 pixels wide holding the 515 x 426 client area"
fi
stop_program
echo "PASSED: main window found"

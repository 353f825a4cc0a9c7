#!/usr/bin/env bash
# The real program on an X server with no window manager at all: the main
# window opens at the top-left corner, its caption moves it (the bar moves
# the window itself), its close button ends the program, and it reopens
# exactly where it was closed over three restarts.
# Usage: bare_x_windows.sh PATH_TO_GLYPHWORK
set -u
program=$(readlink -f "${1:?usage: $0 PATH_TO_GLYPHWORK}")
source "$(dirname "$0")/ui_session.sh"
ui_session --no-window-manager

open_album
at_position "$album" 0 0 || fail "the main window opened at $X,$Y on fresh settings, not at 0,0"
expect_on_screen "$album" "the main window at first start"
drag_caption "$album" 150 8 310 220 || { read_geometry "$album"; fail "a drag on the caption left the window at $X,$Y"; }
close_album
expect_same_place_over_restarts 310 220
echo "PASSED: dragged without a window manager and reopened at 310,220 three times"

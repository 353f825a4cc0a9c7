#!/usr/bin/env bash
# The real program on an X server with no window manager at all: the main
# window opens at the top-left corner, its caption moves it (the bar moves
# the window itself), its close button ends the program, it reopens
# exactly where it was closed over three restarts, and Alt+F4 closes it.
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

# Alt+F4 closes the window with no window manager to do it.
open_album
xdotool windowfocus --sync "$album" 2>/dev/null
xdotool key alt+F4
wait_until 20 program_ended || fail "Alt+F4 did not close the main window"
program_pid=
echo "PASSED: dragged without a window manager, reopened at 310,220 three times, closed by Alt+F4"

#!/usr/bin/env bash
# The real program on a real desktop (openbox under Xvfb): the main window
# opens wholly on the screen with one title bar (its own caption, no frame
# of the window manager's), moves when its caption is dragged, closes from
# its caption's close button, and reopens exactly where it was closed, three
# restarts in a row without its stored place creeping. The picture viewer
# fits each picture: a small one after one larger than the screen, and Esc
# closes it. A dialog the window manager frames keeps its place too.
# Usage: desktop_windows.sh PATH_TO_GLYPHWORK
set -u
program=$(readlink -f "${1:?usage: $0 PATH_TO_GLYPHWORK}")
source "$(dirname "$0")/ui_session.sh"
ui_session "$@"

command -v convert >/dev/null 2>&1 || { echo "SKIPPED: convert (imagemagick) is not installed"; exit 77; }
mkdir -p "$ui_work/album"
convert -size 3840x2160 xc:teal "$ui_work/album/a_large.png"
convert -size 300x225 xc:orange "$ui_work/album/b_small.png"
cat > "$settings_file" <<INI
[Directories]
ThumbNailsDir=$ui_work/album/
INI

album=
open_album() {
  start_program
  find_window "Image Browser"
  album=$found
}

# The caption's close button sits at its right end, the bar at the top.
close_from_caption() {
  read_geometry "$1"
  xdotool mousemove $((X + WIDTH - 10)) $((Y + 9)) click 1
}

close_album() {
  close_from_caption "$album"
  wait_until 20 program_ended || fail "the program still runs after its close button"
  wait "$program_pid"
  local status=$?
  program_pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# First start: the top-left corner of the screen, the whole frame shown.
open_album
expect_no_decoration "$album" "the main window"
expect_on_screen "$album" "the main window at first start"
at_position "$album" 0 0 || fail "the main window opened at $X,$Y on fresh settings, not at 0,0"

# A drag on the caption moves the window by as much as the pointer.
drag_caption "$album" 150 8 200 150 || { read_geometry "$album"; fail "a drag on the caption left the window at $X,$Y"; }
close_album
left=$(stored Album Left)
top=$(stored Album Top)
[ "$left" = 3000 ] && [ "$top" = 2250 ] || fail "closing at 200,150 stored Left=$left Top=$top, not 3000 and 2250 twips"

for restart in 1 2 3; do
  open_album
  wait_until 5 at_position "$album" 200 150 || fail "restart $restart opened the main window at $X,$Y, not at 200,150"
  expect_no_decoration "$album" "the main window"
  close_album
  [ "$(stored Album Left)" = "$left" ] && [ "$(stored Album Top)" = "$top" ] ||
    fail "restart $restart stored Left=$(stored Album Left) Top=$(stored Album Top), not $left and $top"
done
echo "main window: one title bar, dragged and reopened at 200,150 three times"

# The viewer, from a double-click on a thumbnail (slot 0 is 36 pixels
# square at 25,70 of the 515 x 426 client area at the window's bottom).
viewer=
open_viewer() {
  local slot_x=$1 name=$2
  read_geometry "$album"
  local client_top=$((Y + HEIGHT - 426))
  for _ in 1 2 3 4 5; do
    xdotool mousemove $((X + slot_x + 18)) $((client_top + 88)) click --repeat 2 --delay 80 1
    wait_until 4 window_shown "^$name  " && break
  done
  viewer=$(visible_window "^$name  ")
  [ -n "$viewer" ] || fail "no viewer for $name after double-clicks on its thumbnail"
}

close_viewer_with_escape() {
  xdotool windowactivate --sync "$viewer" 2>/dev/null
  xdotool key Escape
  wait_until 10 window_gone "^$1  " || fail "Esc did not close the viewer of $1"
}

open_album
open_viewer 25 a_large.png
expect_no_decoration "$viewer" "the viewer"
read_geometry "$viewer"
large_height=$HEIGHT
[ "$WIDTH" -eq 3840 ] || fail "the viewer of a 3840 x 2160 picture is $WIDTH pixels wide"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] || fail "the viewer's caption starts off the screen, at $X,$Y"
close_viewer_with_escape a_large.png

open_viewer 65 b_small.png
read_geometry "$viewer"
expected_height=$((large_height - 2160 + 225))
[ "$WIDTH" -eq 300 ] && [ "$HEIGHT" -eq "$expected_height" ] ||
  fail "after a larger picture the viewer of a 300 x 225 picture is ${WIDTH}x${HEIGHT}, not 300x$expected_height"
close_viewer_with_escape b_small.png
echo "viewer: 3840 wide for the large picture, 300x$expected_height for the small one after it"

# A dialog framed by the window manager ("Show Only...": "Image File
# Format") opens with its whole frame on the screen and keeps the same
# place over three openings.
for opening in 1 2 3; do
  xdotool windowactivate --sync "$album" 2>/dev/null
  # Two entries of the menu share the O: the first press picks the first.
  xdotool key alt+o
  xdotool key o Return
  find_window "Image File Format"
  dialog=$found
  frame_extents "$dialog"
  read -r left_edge right_edge top_edge bottom_edge <<<"$extents"
  wait_until 5 at_position "$dialog" "$left_edge" "$top_edge" ||
    fail "opening $opening put the dialog's client area at $X,$Y: its frame is not at the top-left corner"
  xdotool windowactivate --sync "$dialog" 2>/dev/null
  xdotool key Escape
  wait_until 10 window_gone "^Image File Format\$" || fail "Esc did not close the dialog"
  [ "$(stored 'Files Parameters' Left)" = 0 ] && [ "$(stored 'Files Parameters' Top)" = 0 ] ||
    fail "opening $opening stored Left=$(stored 'Files Parameters' Left) Top=$(stored 'Files Parameters' Top)"
done
echo "dialog: frame $left_edge $right_edge $top_edge $bottom_edge at the top-left corner three times"
close_album
echo "PASSED"

#!/usr/bin/env bash
# The real program on a real desktop (openbox under Xvfb): the main window
# opens wholly on the screen with one title bar (its own caption, no frame
# of the window manager's), minimises from its caption, moves when its
# caption is dragged, closes from its caption's close button, and reopens
# exactly where it was closed, three restarts in a row without its stored
# place creeping. The picture viewer fits each picture: a small one after
# one larger than the screen, and Esc closes it. A dialog the window manager frames keeps its place too. The
# editor and the print preview show one title bar; screen capture takes a
# black screen; the scanner button without a scanner says so and goes.
# Usage: desktop_windows.sh PATH_TO_GLYPHWORK
set -u
program=$(readlink -f "${1:?usage: $0 PATH_TO_GLYPHWORK}")
source "$(dirname "$0")/ui_session.sh"
ui_session

command -v convert >/dev/null 2>&1 || { echo "SKIPPED: convert (imagemagick) is not installed"; exit 77; }
mkdir -p "$ui_work/album"
convert -size 3840x2160 xc:teal "$ui_work/album/a_large.png"
convert -size 300x225 xc:orange "$ui_work/album/b_small.png"
mkdir -p "$ui_work/sane"
: > "$ui_work/sane/dll.conf"
export SANE_CONFIG_DIR="$ui_work/sane"
cat > "$settings_file" <<INI
[Directories]
ThumbNailsDir=$ui_work/album/
INI

# First start: the top-left corner of the screen, the whole frame shown.
open_album
expect_no_decoration "$album" "the main window"
expect_on_screen "$album" "the main window at first start"
at_position "$album" 0 0 || fail "the main window opened at $X,$Y on fresh settings, not at 0,0"

# The caption's minimise button (left of the close button) hides the
# window; the window manager brings it back.
read_geometry "$album"
xdotool mousemove $((X + WIDTH - 27)) $((Y + 9)) click 1
wait_until 10 window_gone '^Image Browser$' || fail "the caption's minimise button left the window shown"
xdotool windowactivate --sync "$album" 2>/dev/null
wait_until 10 window_shown '^Image Browser$' || fail "the minimised window did not come back"
at_position "$album" 0 0 || fail "the window came back from being minimised at $X,$Y"

# A drag on the caption moves the window by as much as the pointer.
drag_caption "$album" 150 8 200 150 || { read_geometry "$album"; fail "a drag on the caption left the window at $X,$Y"; }
close_album
expect_same_place_over_restarts 200 150
echo "main window: one title bar, dragged and reopened at 200,150 three times"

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
# A click on the picture opens its print preview, a window of one title
# bar too, closed from its caption. This desktop has no printer: the
# preview says so first.
read_geometry "$viewer"
xdotool mousemove $((X + 150)) $((Y + HEIGHT - 100)) click 1
preview_or_message() { window_shown '^Print Preview$' || window_shown '^PRINT ERROR$'; }
wait_until 30 preview_or_message || fail "a click on the picture opened no print preview"
if window_shown '^PRINT ERROR$'; then
  xdotool windowactivate --sync "$(visible_window '^PRINT ERROR$')" 2>/dev/null
  xdotool key Return
  wait_until 10 window_gone '^PRINT ERROR$' || fail "the print preview's printer message did not close on Return"
fi
find_window "Print Preview"
preview=$found
expect_no_decoration "$preview" "the print preview"
close_from_caption "$preview"
wait_until 10 window_gone '^Print Preview$' || fail "the print preview's close button left it open"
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

click_toolbar 1
find_window "Image Editor"
editor=$found
expect_no_decoration "$editor" "the icon editor"
expect_on_screen "$editor" "the icon editor"
close_from_caption "$editor"
wait_until 10 window_gone '^Image Editor$' || fail "the editor's close button left it open"
echo "editor and print preview: one title bar each, closed from their captions"

# The desktop is all black while the main window is away: still a screen
# that can be read, so the capture window comes, not a refusal; Esc leaves
# it and the main window comes back.
click_toolbar 5
find_window "Screen Capture"
if window_shown '^FYI$'; then fail "screen capture refused a black screen"; fi
xdotool windowactivate --sync "$found" 2>/dev/null
xdotool key Escape
wait_until 10 window_gone '^Screen Capture$' || fail "Esc did not leave the capture window"
wait_until 10 window_shown '^Image Browser$' || fail "the main window did not come back after the capture"
echo "screen capture: a black screen is captured"

# No scanner at all (SANE with no backends): the failure shows on its own,
# the progress box gone, its OK closes it, and no empty "Scanner Input"
# window follows: the main window still ends from its close button.
click_toolbar 6
wait_until 30 window_shown '^UNEXPECTED ERROR! \(GLYPHW10: Scanner' || fail "no scanner failure message without a scanner"
error=$(visible_window '^UNEXPECTED ERROR! \(GLYPHW10: Scanner')
if window_shown '^Scanner Input$'; then fail "the scanner failure shows with the progress box still open"; fi
xdotool windowactivate --sync "$error" 2>/dev/null
xdotool key Return
wait_until 10 window_gone '^UNEXPECTED ERROR!' || fail "OK did not close the scanner failure message"
echo "scanner: the failure answered with OK, no empty window"
close_album
echo "PASSED"

#!/usr/bin/env bash
# The real program under one window manager (openbox, icewm or twm, which
# decorates every window): each window's frame opens exactly at its stored
# place and closing it stores the same place again, over restarts and
# reopenings without creeping: the main window, the file-type dialog and
# the folder chooser (dialogs the window manager frames), the trash can
# window (first opened with no place stored), the icon editor and the
# picture viewer, which drops its
# caption's height where the window manager draws the title and keeps the
# place it was moved to while its picture decoded. The help
# window's first opening has its whole title bar on the screen; opened
# from the icon editor it belongs to the editor and can be activated.
# Usage: window_places.sh PATH_TO_GLYPHWORK openbox|icewm|twm
set -u
program=$(readlink -f "${1:?usage: $0 PATH_TO_GLYPHWORK WINDOW_MANAGER}")
manager=${2:?usage: $0 PATH_TO_GLYPHWORK WINDOW_MANAGER}
source "$(dirname "$0")/ui_session.sh"
ui_session --no-window-manager
command -v "$manager" >/dev/null 2>&1 || { echo "SKIPPED: $manager is not installed (scripts/setup installs it)"; exit 77; }
command -v convert >/dev/null 2>&1 || { echo "SKIPPED: convert (imagemagick) is not installed"; exit 77; }

case $manager in
  openbox) openbox --sm-disable >"$ui_work/wm.log" 2>&1 & ;;
  icewm) icewm >"$ui_work/wm.log" 2>&1 & ;;
  twm)
    printf 'NoGrabServer\nRandomPlacement\nShowIconManager\n' > "$ui_work/twmrc"
    for font in TitleFont ResizeFont MenuFont IconFont IconManagerFont; do printf '%s "fixed"\n' "$font" >> "$ui_work/twmrc"; done
    twm -f "$ui_work/twmrc" >"$ui_work/wm.log" 2>&1 &
    ;;
  *) echo "FAILED: unknown window manager $manager"; exit 1 ;;
esac
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; ui_cleanup' EXIT
# twm sets no property that says it runs: its icon manager window shows it.
manages_windows() { window_manager_runs || xdotool search --name '^TWM Icon Manager$' >/dev/null 2>&1; }
wait_until 10 manages_windows || fail "$manager did not start"

mkdir -p "$ui_work/album"
convert -size 300x225 xc:orange "$ui_work/album/b_small.png"
cat > "$settings_file" <<INI
[Directories]
ThumbNailsDir=$ui_work/album/
[Album]
Left=3000
Top=3000
[Files Parameters]
Left=1350
Top=900
[FullView]
Left=9000
Top=2250
[DriveAssignment]
Left=4500
Top=1500
[Editing Grid]
Left=6000
Top=1500
INI

root_window=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
# The window manager's frame: the window's ancestor just under the root
# (the window itself where nothing frames it).
frame_of() {
  local window=$1 parent
  while parent=$(xwininfo -id "$window" -tree 2>/dev/null | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
    [ -n "$parent" ] && [ "$parent" != "$root_window" ]; do
    window=$parent
  done
  echo "$window"
}
frame_at() {
  local info
  info=$(xwininfo -id "$(frame_of "$1")") || return 1
  FX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  FY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  [ "$FX" -eq "$2" ] && [ "$FY" -eq "$3" ]
}
expect_stored() {
  [ "$(stored "$1" Left)" = "$2" ] && [ "$(stored "$1" Top)" = "$3" ] ||
    fail "$4 stored Left=$(stored "$1" Left) Top=$(stored "$1" Top), not $2 and $3"
}
close_window() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool key "$2"
}

for start in 1 2 3 4 5; do
  open_album
  wait_until 10 frame_at "$album" 200 200 || fail "start $start put the main window's frame at $FX,$FY, not 200,200"
  close_window "$album" alt+F4
  wait_until 20 program_ended || fail "Alt+F4 did not close the main window"
  program_pid=
  expect_stored Album 3000 3000 "start $start"
done
echo "main window: frame at 200,200 over five starts"

open_album
wait_until 10 frame_at "$album" 200 200 || fail "the main window's frame is at $FX,$FY"
for opening in 1 2 3 4 5; do
  close_window "$album" alt+o
  xdotool key o Return
  find_window "Image File Format"
  dialog=$found
  wait_until 10 frame_at "$dialog" 90 60 || fail "opening $opening put the file-type dialog's frame at $FX,$FY, not 90,60"
  close_window "$dialog" Escape
  wait_until 10 window_gone '^Image File Format$' || fail "Esc did not close the file-type dialog"
  expect_stored 'Files Parameters' 1350 900 "closing the file-type dialog ($opening)"
done
echo "file-type dialog: frame at 90,60 over five openings"

# After a modal window the toolbar takes a click only once the album
# itself had one: a click on its bottom-left corner comes first.
click_toolbar_after_modal() {
  read_geometry "$album"
  xdotool mousemove $((X + 5)) $((Y + HEIGHT - 5)) click 1
  click_toolbar "$1"
}

# The folder chooser (toolbar button 0) keeps its place.
for opening in 1 2 3; do
  click_toolbar_after_modal 0
  find_window "Image Folder"
  chooser=$found
  wait_until 10 frame_at "$chooser" 300 100 || fail "opening $opening put the folder chooser's frame at $FX,$FY, not 300,100"
  close_window "$chooser" Escape
  wait_until 10 window_gone '^Image Folder$' || fail "Esc did not close the folder chooser"
  expect_stored DriveAssignment 4500 1500 "closing the folder chooser ($opening)"

done
echo "folder chooser: frame at 300,100 over three openings"

# The viewer keeps its place over reopenings; where the window manager
# draws the title bar the caption's height goes with the caption.
for opening in 1 2 3 4 5; do
  open_viewer 25 b_small.png
  wait_until 10 frame_at "$viewer" 600 150 || fail "opening $opening put the viewer's frame at $FX,$FY, not 600,150"
  # The title may change before the window manager has carried out the
  # resize that came first.
  fitted() { read_geometry "$viewer" && [ "$WIDTH" -eq 300 ]; }
  wait_until 10 fitted || fail "the viewer of a 300 x 225 picture is $WIDTH wide"
  # The menu bar is about 20 pixels high, the caption as much again.
  if [ "$manager" = twm ]; then
    caption_gone() { read_geometry "$viewer" && [ $((HEIGHT - 225)) -lt 30 ]; }
    wait_until 10 caption_gone || fail "under twm's title bar the viewer keeps its caption's height ($HEIGHT for 225)"
  fi
  close_window "$viewer" Escape
  wait_until 10 window_gone '^b_small.png  ' || fail "Esc did not close the viewer"
  expect_stored FullView 9000 2250 "closing the viewer ($opening)"
done
echo "viewer: frame at 600,150 over five openings"

# Moved while its picture decodes, the viewer fits the picture where it was
# moved to and stores that place. The decoding helper (a child of the
# program) is held back from the moment it starts until the move is done;
# a helper that answered before it could be held is tried again.
hold_decode_helper() {
  local children=/proc/$program_pid/task/$program_pid/children kids kid name first
  while kill -0 "$program_pid" 2>/dev/null; do
    # Read with the shell's own builtins, to see the helper soon after its
    # start; pgrep where the kernel lists no children.
    if [ -r "$children" ]; then read -r -a kids <"$children"; else read -r -a kids <<<"$(pgrep -P "$program_pid")"; fi
    for kid in "${kids[@]}"; do
      { IFS= read -r -d '' name && IFS= read -r -d '' first; } <"/proc/$kid/cmdline" 2>/dev/null || continue
      if [ "$first" = --decode-helper ] && kill -STOP "$kid" 2>/dev/null; then
        echo "$kid" >"$ui_work/held"
        return
      fi
    done
  done
}
busy_viewer_shown() { window_shown '^Full Picture$' && [ -s "$ui_work/held" ]; }
held=
for attempt in 1 2 3 4 5; do
  rm -f "$ui_work/held"
  hold_decode_helper &
  holder=$!
  read_geometry "$album"
  xdotool mousemove $((X + 25 + 18)) $((Y + HEIGHT - 426 + 88)) click --repeat 2 --delay 80 1
  wait_until 10 busy_viewer_shown && held=$(cat "$ui_work/held")
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  [ -n "$held" ] && break
  echo "opening $attempt: the decoding helper was not held back while the viewer was busy"
  # Held with no busy viewer to show for it: let it go on.
  [ -s "$ui_work/held" ] && kill -CONT "$(cat "$ui_work/held")" 2>/dev/null
  # Answered first: the viewer shows the picture already (or never opened).
  if window_shown '^b_small.png  '; then
    close_window "$(visible_window '^b_small.png  ')" Escape
    wait_until 10 window_gone '^b_small.png  ' || fail "Esc did not close the viewer"
  fi
done
[ -n "$held" ] || fail "the decoding helper could not be held back in five openings"
viewer=$(visible_window '^Full Picture$')
wait_until 10 frame_at "$viewer" 600 150 || fail "the busy viewer's frame is at $FX,$FY, not 600,150"
xdotool windowmove "$viewer" 420 260
moved_away() { ! frame_at "$viewer" 600 150; }
wait_until 10 moved_away || fail "the busy viewer did not move"
moved_x=$FX moved_y=$FY
kill -CONT "$held"
wait_until 30 window_shown '^b_small.png  ' || fail "the viewer did not show the picture after its decode went on"
wait_until 10 fitted || fail "the viewer moved during its decode is $WIDTH wide for a 300 x 225 picture"
frame_at "$viewer" "$moved_x" "$moved_y" || fail "the viewer moved to $moved_x,$moved_y during its decode went to $FX,$FY"
close_window "$viewer" Escape
wait_until 10 window_gone '^b_small.png  ' || fail "Esc did not close the viewer"
expect_stored FullView $((moved_x * 15)) $((moved_y * 15)) "closing the viewer moved during its decode"
echo "viewer: moved during its decode to $moved_x,$moved_y and kept there"

# Help (F1) opens with its whole title bar on the screen.
close_window "$album" F1
find_window "Glyphwork 95 Help"
help=$found
wait_until 10 frame_at "$help" -1 -1 && :
[ "$FX" -ge 0 ] && [ "$FY" -ge 0 ] || fail "the help window's first opening put its frame at $FX,$FY"
close_window "$help" Escape
wait_until 10 window_gone '^Glyphwork 95 Help$' || fail "Esc did not close the help window"
echo "help: first opening's frame at $FX,$FY"

# The icon editor (toolbar button 1) keeps its place; help opened from it
# belongs to it: above it, usable.
for opening in 1 2 3; do
  click_toolbar_after_modal 1
  find_window "Image Editor"
  editor=$found
  wait_until 10 frame_at "$editor" 400 100 || fail "opening $opening put the editor's frame at $FX,$FY, not 400,100"
  [ "$opening" -eq 3 ] && break
  close_window "$editor" alt+F4
  wait_until 10 window_gone '^Image Editor$' || fail "Alt+F4 did not close the editor"
  expect_stored 'Editing Grid' 6000 1500 "closing the editor ($opening)"
done
echo "editor: frame at 400,100 over three openings"
close_window "$editor" F1
find_window "Glyphwork 95 Help"
help=$found
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n "s/.*window id # *//p"; }
[ "$(printf '%d' "$(transient_for "$help")")" = "$editor" ] ||
  fail "help opened from the editor is transient for $(transient_for "$help"), not the editor ($editor)"
# twm knows no activation request: there the help window takes the focus.
help_active() {
  xdotool windowactivate "$help" 2>/dev/null || xdotool windowfocus "$help" 2>/dev/null
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$help" ]
}
wait_until 10 help_active || fail "help opened from the editor cannot be activated"
close_window "$help" Escape
wait_until 10 window_gone '^Glyphwork 95 Help$' || fail "Esc did not close the help window over the editor"
close_window "$editor" alt+F4
wait_until 10 window_gone '^Image Editor$' || fail "Alt+F4 did not close the editor"
expect_stored 'Editing Grid' 6000 1500 "closing the editor after its help"
echo "help from the editor: transient for it and active"

# The trash can window, with no place stored, opens with its frame at the
# top-left corner of the screen and keeps it. It opens from the delete
# button (8) on a thumbnail already in the trash can (slot 0 selected).
select_first_slot() {
  read_geometry "$album"
  xdotool mousemove $((X + 25 + 18)) $((Y + HEIGHT - 426 + 88)) click 1
}
select_first_slot
click_toolbar 8
for opening in 1 2 3; do
  select_first_slot
  click_toolbar 8
  find_window " 1 item"
  trash=$found
  wait_until 10 frame_at "$trash" 0 0 || fail "opening $opening put the trash can's frame at $FX,$FY, not 0,0"
  close_window "$trash" Escape
  wait_until 10 window_gone '^ 1 item$' || fail "Esc did not close the trash can window"
  expect_stored 'Trash Can' 0 0 "closing the trash can window ($opening)"
done
echo "trash can: frame at 0,0 over three openings"

close_window "$album" alt+F4
# The trash can holds the picture: closing asks whether to empty it.
find_window "WARNING!"
close_window "$found" n
wait_until 20 program_ended || fail "Alt+F4 did not close the main window"
program_pid=
expect_stored Album 3000 3000 "closing after the dialogs"
echo "PASSED"

#!/usr/bin/env bash
# The real program under a window manager that ignores the request for no
# decoration (twm draws its own title bar on every window): the program's
# caption then stands aside, so the main window still shows one title bar,
# and the window manager's frame opens exactly where the window was closed
# over three restarts.
# Usage: ignoring_window_manager.sh PATH_TO_GLYPHWORK
set -u
program=$(readlink -f "${1:?usage: $0 PATH_TO_GLYPHWORK}")
source "$(dirname "$0")/ui_session.sh"
ui_session --no-window-manager
command -v twm >/dev/null 2>&1 || { echo "SKIPPED: twm is not installed (scripts/setup installs it)"; exit 77; }

cat > "$settings_file" <<INI
[Album]
Left=3000
Top=2250
INI

# Without a window manager: the caption is there, and counts in the height.
open_album
read_geometry "$album"
own_caption_height=$HEIGHT
close_album

# twm with the fonts every X server has built in; its icon manager window
# shows that it runs.
printf 'NoGrabServer\nRandomPlacement\nShowIconManager\n' > "$ui_work/twmrc"
for font in TitleFont ResizeFont MenuFont IconFont IconManagerFont; do
  printf '%s "fixed"\n' "$font" >> "$ui_work/twmrc"
done
twm -f "$ui_work/twmrc" >"$ui_work/twm.log" 2>&1 &
twm_pid=$!
trap 'kill "$twm_pid" 2>/dev/null; ui_cleanup' EXIT
twm_runs() { xdotool search --name '^TWM Icon Manager$' >/dev/null 2>&1; }
wait_until 10 twm_runs || fail "twm did not start"

# The frame twm puts around a window: its own window, the client's parent.
frame_of() { xwininfo -id "$1" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p'; }
framed() { [ "$(frame_of "$1")" != "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ]; }
caption_gone() {
  read_geometry "$album"
  [ "$HEIGHT" -lt "$own_caption_height" ]
}
frame_at() {
  read_geometry "$(frame_of "$album")"
  [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ]
}

for restart in 1 2 3; do
  open_album
  wait_until 10 framed "$album" || fail "twm did not frame the main window"
  wait_until 10 caption_gone || fail "the main window shows its caption under twm's title bar (height $HEIGHT)"
  wait_until 10 frame_at 200 150 || fail "start $restart put twm's frame at $X,$Y, not at 200,150"
  # twm binds no keys: Alt+F4 is the program's own.
  xdotool windowfocus --sync "$album" 2>/dev/null
  xdotool key alt+F4
  wait_until 20 program_ended || fail "Alt+F4 did not close the main window under twm"
  program_pid=
  [ "$(stored Album Left)" = 3000 ] && [ "$(stored Album Top)" = 2250 ] ||
    fail "start $restart stored Left=$(stored Album Left) Top=$(stored Album Top), not 3000 and 2250"
done
echo "PASSED: one title bar (twm's) and the frame at 200,150 over three starts"

# Shared by the window tests: sourced by a test script, it starts a fresh X
# server (Xvfb, 1280 x 1024 x 24, a plain black desktop) with openbox as its
# window manager, on fresh settings, and gives the helpers below.
# Every wait polls for what it needs with a time limit, never a fixed pause.
#
#   ui_session [--no-window-manager]
#                              first line of a test: starts the desktop
#                              (the bare X server without openbox)
#   wait_until SECONDS CMD...  runs CMD until it succeeds; fails after SECONDS
#   start_program ARGS...      starts the program (pid in $program_pid)
#   find_window NAME           waits for a visible window titled NAME exactly
#                              and sets $found to its id
#   read_geometry WINDOW       sets X, Y, WIDTH, HEIGHT of its client area
#   frame_extents WINDOW       sets $extents to openbox's frame around it,
#                              "left right top bottom"
#   stored SECTION KEY         prints a value from the program's settings
#   expect_program_end SECONDS MESSAGE
#                              the program ends by itself with status 0
#   open_album, close_album    start the program and find its main window
#                              ($album); end it from its caption's close
#                              button
#   open_viewer SLOT_X NAME    double-clicks the thumbnail of NAME at SLOT_X
#                              of the first row and finds its viewer
#                              ($viewer)
#   click_toolbar INDEX        clicks a button of the main window's toolbar
#   fail MESSAGE               ends the test as failed (program stopped)

ui_session() {
  for tool in Xvfb xdotool openbox xprop xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIPPED: $tool is not installed (scripts/setup installs it)"
      exit 77
    fi
  done
  ui_work=$(mktemp -d)
  trap 'ui_cleanup' EXIT
  # The server picks a free display itself and names it (-displayfd), so
  # tests running side by side never take the same one.
  # -noreset: the server would otherwise reset whenever its last client
  # disconnects, and a client connecting during the reset fails.
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -br -nolisten tcp 3>"$ui_work/display" 2>"$ui_work/xvfb.log" &
  xvfb_pid=$!
  display_named() { [ -s "$ui_work/display" ]; }
  wait_until 20 display_named || { echo "FAILED: Xvfb did not start"; exit 1; }
  export DISPLAY=":$(head -n 1 "$ui_work/display")"
  export XDG_CONFIG_HOME="$ui_work/config" XDG_DATA_HOME="$ui_work/data" XDG_CACHE_HOME="$ui_work/cache" HOME="$ui_work/home"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME/Glyphwork 95"
  settings_file="$XDG_CONFIG_HOME/Glyphwork 95/settings.ini"
  # The tests run on the offscreen platform; these need the X server.
  export QT_QPA_PLATFORM=xcb
  unset GLYPHWORK_SCREEN_DEPTH
  [ "${1:-}" = --no-window-manager ] && return
  openbox --sm-disable >"$ui_work/openbox.log" 2>&1 &
  openbox_pid=$!
  wait_until 10 window_manager_runs || { echo "FAILED: openbox did not start"; exit 1; }
}

ui_cleanup() {
  stop_program
  [ -n "${openbox_pid:-}" ] && kill "$openbox_pid" 2>/dev/null
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$ui_work"
}

window_manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

wait_until() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

start_program() {
  "$program" "$@" &
  program_pid=$!
}

program_runs() { [ -n "${program_pid:-}" ] && kill -0 "$program_pid" 2>/dev/null; }
program_ended() { ! program_runs; }

stop_program() {
  if program_runs; then
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
  fi
  program_pid=
}

fail() {
  echo "FAILED: $1"
  stop_program
  exit 1
}

visible_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
window_shown() { [ -n "$(visible_window "$1")" ]; }
window_gone() { ! window_shown "$1"; }

find_window() {
  wait_until 30 window_shown "^$1\$" || fail "no window \"$1\" within 30 seconds"
  found=$(visible_window "^$1\$")
}

read_geometry() {
  local info
  info=$(xwininfo -id "$1") || fail "window $1 is gone"
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# openbox sets the extents when it takes the window on.
has_frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
frame_extents() {
  wait_until 10 has_frame_extents "$1" || fail "openbox gave window $1 no frame extents"
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,//g')
}

# One title bar: the window manager draws nothing around the window.
expect_no_decoration() {
  frame_extents "$1"
  [ "$extents" = "0 0 0 0" ] || fail "$2 has a window-manager frame ($extents) over its own title bar"
}

stored() {
  awk -v section="[$1]" -v key="$2" -F= '
    $0 == section { inside = 1; next }
    /^\[/ { inside = 0 }
    inside && $1 == key { print $2; exit }' "$settings_file"
}

# Frame fully inside the 1280 x 1024 screen.
expect_on_screen() {
  read_geometry "$1"
  if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt 1280 ] || [ $((Y + HEIGHT)) -gt 1024 ]; then
    fail "$2 is not wholly on the screen: ${WIDTH}x${HEIGHT} at $X,$Y"
  fi
}

at_position() {
  read_geometry "$1"
  [ "$X" -eq "$2" ] && [ "$Y" -eq "$3" ]
}

# Drags the window by its caption from (x, y) on the screen by (dx, dy),
# moving the pointer until the window has followed. A press that came while
# the window manager could not yet take the pointer starts no move: then
# the drag is tried again, as a user would.
drag_caption() {
  local window=$1 x=$2 y=$3 dx=$4 dy=$5
  read_geometry "$window"
  local expect_x=$((X + dx)) expect_y=$((Y + dy)) moved=1
  nudge() {
    xdotool mousemove $((x + dx + 1)) $((y + dy)) mousemove $((x + dx)) $((y + dy))
    at_position "$window" "$expect_x" "$expect_y"
  }
  for attempt in 1 2 3; do
    xdotool mousemove "$x" "$y" mousedown 1
    wait_until 4 nudge && moved=0
    xdotool mouseup 1
    [ $moved -eq 0 ] && break
    echo "drag attempt $attempt did not move the window"
  done
  return $moved
}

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

# The program ends by itself within SECONDS, with status 0; else the test
# fails with MESSAGE.
expect_program_end() {
  wait_until "$1" program_ended || fail "$2"
  wait "$program_pid"
  local status=$?
  program_pid=
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

close_album() {
  close_from_caption "$album"
  expect_program_end 20 "the program still runs after its close button"
}

# Toolbar buttons (34 pixels square, 45 apart from x = 15, y = 10 of the
# client area): 1 "Create new icon", 5 "Screen capture", 6 "Scanner input".
click_toolbar() {
  read_geometry "$album"
  xdotool mousemove $((X + 15 + 45 * $1 + 17)) $((Y + HEIGHT - 426 + 27)) click 1
}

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

# The main window reopens where it was closed, restart after restart, and
# stores the same place each time.
expect_same_place_over_restarts() {
  local x=$1 y=$2 left top
  left=$(stored Album Left)
  top=$(stored Album Top)
  [ "$left" = $((x * 15)) ] && [ "$top" = $((y * 15)) ] ||
    fail "closing at $x,$y stored Left=$left Top=$top, not $((x * 15)) and $((y * 15)) twips"
  for restart in 1 2 3; do
    open_album
    wait_until 5 at_position "$album" "$x" "$y" || fail "restart $restart opened the main window at $X,$Y, not at $x,$y"
    close_album
    [ "$(stored Album Left)" = "$left" ] && [ "$(stored Album Top)" = "$top" ] ||
      fail "restart $restart stored Left=$(stored Album Left) Top=$(stored Album Top), not $left and $top"
  done
}

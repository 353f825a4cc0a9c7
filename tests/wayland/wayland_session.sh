#!/usr/bin/env bash
# Runs a test program in a headless Wayland session of its own:
#   wayland_session.sh QT_PLATFORM PROGRAM [ARGUMENTS...]
# sway (headless, no input devices, a solid #336699 background, XWayland),
# a private session bus with xdg-desktop-portal, -wlr and -gtk (the portal
# offers Screenshot only with an Access backend such as -gtk), pipewire,
# grim's picture of the screen for reference, wtype for keys and the test
# pointer (GLYPHWORK_VIRTUAL_POINTER, the virtual_pointer tool) if given. sway
# refuses root, so as root the session runs as nobody. The program runs with
# QT_QPA_PLATFORM=QT_PLATFORM and GLYPHWORK_WAYLAND_SESSION=1; it fails when
# it fails or when it printed a warning about grabs, the pointer or window
# activation. Exit 77 when the session cannot be had here.
set -uo pipefail

skip() {
  echo "SKIP: $*"
  exit 77
}

if [ "${1:-}" != --inside ]; then
  [ $# -ge 2 ] || { echo "usage: $0 QT_PLATFORM PROGRAM [ARGUMENTS...]" >&2; exit 2; }
  for tool in sway Xwayland swaymsg dbus-run-session dbus-update-activation-environment pipewire grim wtype; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
  for service in xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk; do
    [ -x "/usr/libexec/$service" ] || skip "$service is not installed"
  done
  [ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
    ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 || skip "qt6-wayland is not installed"

  platform=$1
  program=$2
  shift 2
  work=$(mktemp -d "${TMPDIR:-/tmp}/glyphwork-wayland.XXXXXX") || skip "no temporary folder"
  # The document portal may still hold its mount in the folder for a moment
  # after the session ended.
  remove_work() {
    local deadline=$((SECONDS + 10))
    until rm -rf "$work" 2>/dev/null; do
      [ $SECONDS -lt $deadline ] || { echo "cannot remove $work" >&2; return; }
      sleep 0.1
    done
  }
  trap remove_work EXIT
  chmod 755 "$work"
  # The program is copied where the session's user can run it (the build
  # tree may lie in a folder only root can enter).
  cp "$program" "$work/program"
  cp "$0" "$work/session.sh"
  pointer=()
  if [ -n "${GLYPHWORK_VIRTUAL_POINTER:-}" ] && [ -x "$GLYPHWORK_VIRTUAL_POINTER" ]; then
    cp "$GLYPHWORK_VIRTUAL_POINTER" "$work/virtual_pointer"
    pointer=(GLYPHWORK_VIRTUAL_POINTER="$work/virtual_pointer")
  fi
  if [ "$(id -u)" = 0 ]; then
    command -v setpriv >/dev/null || skip "setpriv is not installed"
    chown -R nobody:nogroup "$work"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  else
    as_user=()
  fi
  "${as_user[@]}" env -i PATH="$PATH" HOME="$work" LANG=C.UTF-8 "${pointer[@]}" \
    dbus-run-session -- "$work/session.sh" --inside "$work" "$platform" "$work/program" "$@"
  exit $?
fi

# Inside the private session bus, as the session's user.
work=$2
platform=$3
shift 3
export XDG_RUNTIME_DIR="$work/runtime" XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland
mkdir -m 0700 "$XDG_RUNTIME_DIR"
log=$work/log
mkdir "$log"

pids=()
cleanup() {
  # The document portal's mount goes first, so that it ends with the bus.
  if mountpoint -q "$XDG_RUNTIME_DIR/doc" 2>/dev/null; then
    fusermount3 -u "$XDG_RUNTIME_DIR/doc" 2>/dev/null || fusermount -u "$XDG_RUNTIME_DIR/doc" 2>/dev/null
  fi
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap cleanup EXIT

# Waits up to $1 seconds for the command that follows to succeed.
wait_until() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

cat >"$work/sway.conf" <<CONF
output * bg #336699 solid_color
output * resolution 1024x768
xwayland enable
default_border none
for_window [title="^Glyphwork test main window$"] floating enable
exec echo "\$DISPLAY" > $work/display
CONF

WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$work/sway.conf" >"$log/sway.log" 2>&1 &
pids+=($!)
sway_pid=$!
sway_up() { kill -0 "$sway_pid" 2>/dev/null && ls "$XDG_RUNTIME_DIR"/wayland-* >/dev/null 2>&1 && [ -s "$work/display" ]; }
if ! wait_until 20 sway_up; then
  tail -5 "$log/sway.log"
  skip "sway cannot start a headless session here"
fi
socket=$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-? | head -1)")
export WAYLAND_DISPLAY=$socket
export DISPLAY
DISPLAY=$(cat "$work/display")
export SWAYSOCK
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock | head -1)
dbus-update-activation-environment WAYLAND_DISPLAY DISPLAY XDG_RUNTIME_DIR XDG_CURRENT_DESKTOP XDG_SESSION_TYPE HOME

pipewire >"$log/pipewire.log" 2>&1 &
pids+=($!)

# A keyboard that stays, as a desktop has one: a client binds its keyboard
# only once the seat has one, so the first keys of a short-lived wtype would
# be lost. This wtype only waits; the tests type with wtype of their own.
wtype -s 3600000 &
pids+=($!)
has_keyboard() { swaymsg -t get_inputs 2>/dev/null | grep -q '"type": "keyboard"'; }
wait_until 10 has_keyboard || skip "the virtual keyboard (wtype) does not reach sway"

# xdg-desktop-portal-wlr writes its picture to /tmp/out.png.
if [ -e /tmp/out.png ] && [ ! -O /tmp/out.png ]; then
  skip "/tmp/out.png belongs to another user, so xdg-desktop-portal-wlr cannot write its picture"
fi
wait_until 10 grim "$work/grim.png" || skip "grim cannot read the compositor"
# The portal starts on demand and takes its time the first time: the
# program's own wait is for a portal that runs already, as on a desktop.
dbus-send --session --print-reply --reply-timeout=90000 --dest=org.freedesktop.portal.Desktop \
  /org/freedesktop/portal/desktop org.freedesktop.DBus.Properties.Get \
  string:org.freedesktop.portal.Screenshot string:version >"$log/portal" 2>&1 ||
  skip "the desktop portal offers no Screenshot here: $(cat "$log/portal")"

GLYPHWORK_WAYLAND_SESSION=1 GLYPHWORK_GRIM_PICTURE="$work/grim.png" QT_QPA_PLATFORM=$platform \
  "$@" 2>"$log/stderr"
status=$?
cat "$log/stderr" >&2
rm -f /tmp/out.png
if grep -Ei "grab|cursor position|requestActivate" "$log/stderr"; then
  echo "FAIL: the program printed warnings about grabs, the pointer or activation" >&2
  exit 1
fi
exit $status

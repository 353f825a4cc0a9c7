#!/usr/bin/env bash
# Smoke test: the real program on a real X server (Xvfb) opens on a folder of
# a few icons named in its settings, takes real input ("Show ICO only" from
# its "Options" menu, a click on the toolbar's "Edit icon" and its message),
# stays running, and ends on Ctrl+X.
# Usage: album_filter_smoke.sh PATH_TO_GLYPHWORK [SAMPLE_ICON_FOLDER]
# (the sample icons default to the program's own folder)
set -u
program=${1:?usage: $0 PATH_TO_GLYPHWORK [SAMPLE_ICON_FOLDER]}

for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Glyphwork 95" "$work/album"
export QT_QPA_PLATFORM=xcb
unset GLYPHWORK_SCREEN_DEPTH

# The album folder: a few of the program's sample icons and one file that
# is no icon (left out by "Show ICO only").
samples=${2:-$(dirname "$program")}
copied=0
for name in star.ico house.ico folder.ico heart.ico; do
  if [ -f "$samples/$name" ]; then cp "$samples/$name" "$work/album/" && copied=$((copied + 1)); fi
done
if [ "$copied" -eq 0 ]; then
  echo "FAILED: no sample icons in $samples"
  exit 1
fi
printf 'not a picture\n' > "$work/album/notes.txt"
cat > "$XDG_CONFIG_HOME/Glyphwork 95/settings.ini" <<INI
[Directories]
ThumbNailsDir=$work/album/
INI

inner=$(cat <<'SCRIPT'
program=$1
"$program" &
pid=$!
fail() {
  echo "FAILED: $1"
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exit 1
}
alive() { kill -0 "$pid" 2>/dev/null; }

window=
for _ in $(seq 1 150); do
  window=$(xdotool search --onlyvisible --name '^Image Browser$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  alive || { echo "FAILED: the program ended before its window appeared"; exit 1; }
  sleep 0.2
done
[ -n "$window" ] || fail "no window named \"Image Browser\" within 30 seconds"
echo "found window $window"
# No window manager runs: keys go to the focused window through XTEST
# (Qt ignores synthetic key events sent to a window).
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || true; }
focus "$window"
sleep 0.5

# "Options" menu by its mnemonic, then "Show ICO only" by its own.
xdotool key alt+o
sleep 0.5
xdotool key i
sleep 1
alive || fail "the program ended after \"Show ICO only\""
# The filter command stores its mode ("FileExtension" 1 is icons only).
settings="$XDG_CONFIG_HOME/Glyphwork 95/settings.ini"
grep -qx 'FileExtension=1' "$settings" || fail "\"Show ICO only\" did not run (FileExtension in $settings is not 1)"

# The toolbar's "Edit icon" (the third button, 34 x 34 at x = 105, y = 10
# of the 515 x 426 client area at the bottom of the window) with nothing
# selected: its "FYI" message comes up and Return closes it.
eval "$(xdotool getwindowgeometry --shell "$window")"
top=$((HEIGHT - 426))
xdotool mousemove --window "$window" 122 $((top + 27)) click 1
message=
for _ in $(seq 1 50); do
  message=$(xdotool search --onlyvisible --name '^FYI$' 2>/dev/null | head -n 1)
  [ -n "$message" ] && break
  alive || fail "the program ended after the \"Edit icon\" click"
  sleep 0.2
done
[ -n "$message" ] || fail "no \"FYI\" message after \"Edit icon\" with nothing selected"
focus "$message"
xdotool key Return
for _ in $(seq 1 25); do
  xdotool search --onlyvisible --name '^FYI$' >/dev/null 2>&1 || break
  sleep 0.2
done
if xdotool search --onlyvisible --name '^FYI$' >/dev/null 2>&1; then fail "the \"FYI\" message did not close on Return"; fi
alive || fail "the program ended after closing the message"

# Ctrl+X is "Exit": the program must end by itself.
focus "$window"
xdotool key ctrl+x
for _ in $(seq 1 50); do
  alive || break
  sleep 0.2
done
if alive; then fail "the program still runs 10 seconds after Ctrl+X"; fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { echo "FAILED: the program ended with status $status"; exit 1; }
exit 0
SCRIPT
)

xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$inner" smoke "$program"
status=$?
if [ $status -eq 0 ]; then echo "PASSED: filter command and exit through real input"; fi
exit $status

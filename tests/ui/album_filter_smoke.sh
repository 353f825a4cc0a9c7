#!/usr/bin/env bash
# Smoke test: the real program on a real desktop (openbox under Xvfb) opens
# on a folder of a few icons named in its settings, takes real input ("Show
# ICO only" from its "Options" menu, a click on the toolbar's "Edit icon"
# and its message), stays running, and ends on Ctrl+X.
# Usage: album_filter_smoke.sh PATH_TO_GLYPHWORK [SAMPLE_ICON_FOLDER]
# (the sample icons default to the program's own folder)
set -u
program=$(readlink -f "${1:?usage: $0 PATH_TO_GLYPHWORK [SAMPLE_ICON_FOLDER]}")
samples=${2:-$(dirname "$program")}
source "$(dirname "$0")/ui_session.sh"
ui_session

# The album folder: a few of the program's sample icons and one file that
# is no icon (left out by "Show ICO only").
mkdir -p "$ui_work/album"
copied=0
for name in star.ico house.ico folder.ico heart.ico; do
  if [ -f "$samples/$name" ]; then cp "$samples/$name" "$ui_work/album/" && copied=$((copied + 1)); fi
done
[ "$copied" -gt 0 ] || fail "no sample icons in $samples"
printf 'not a picture\n' > "$ui_work/album/notes.txt"
cat > "$settings_file" <<INI
[Directories]
ThumbNailsDir=$ui_work/album/
INI

start_program
find_window "Image Browser"
window=$found
echo "found window $window"
activate() { xdotool windowactivate --sync "$1" 2>/dev/null || true; }
activate "$window"

# "Options" menu by its mnemonic, then "Show ICO only" by its own; the
# filter command stores its mode ("FileExtension" 1 is icons only). On a
# loaded machine the "i" can arrive before the menu is open: then the menu
# is closed and both keys are sent again.
icons_only() { grep -qx 'FileExtension=1' "$settings_file" 2>/dev/null; }
for attempt in 1 2 3; do
  activate "$window"
  xdotool key alt+o
  xdotool key i
  wait_until 5 icons_only && break
  xdotool key Escape
done
icons_only || fail "\"Show ICO only\" did not run (FileExtension in $settings_file is not 1)"
program_runs || fail "the program ended after \"Show ICO only\""

# The toolbar's "Edit icon" (the third button, 34 x 34 at x = 105, y = 10
# of the 515 x 426 client area at the bottom of the window) with nothing
# selected: its "FYI" message comes up and Return closes it.
read_geometry "$window"
xdotool mousemove $((X + 122)) $((Y + HEIGHT - 426 + 27)) click 1
wait_until 10 window_shown '^FYI$' || fail "no \"FYI\" message after \"Edit icon\" with nothing selected"
activate "$(visible_window '^FYI$')"
xdotool key Return
wait_until 10 window_gone '^FYI$' || fail "the \"FYI\" message did not close on Return"
program_runs || fail "the program ended after closing the message"

# Ctrl+X is "Exit": the program must end by itself.
activate "$window"
xdotool key ctrl+x
wait_until 10 program_ended || fail "the program still runs 10 seconds after Ctrl+X"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "PASSED: filter command and exit through real input"

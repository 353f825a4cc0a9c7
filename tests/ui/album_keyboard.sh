#!/usr/bin/env bash
# The album from the keyboard alone, through real X key events (openbox
# under Xvfb): an arrow selects the first icon and Enter opens it in the
# icon editor, where the arrows and Space choose a tool; Escape closes the
# editor; Tab goes on from the book to the toolbar's buttons, and Space on
# the last of them, "Exit Glyphwork", ends the program.
# Usage: album_keyboard.sh PATH_TO_GLYPHWORK SAMPLE_ICON_FOLDER
set -u
program=$(readlink -f "${1:?usage: $0 PATH_TO_GLYPHWORK SAMPLE_ICON_FOLDER}")
samples=${2:?usage: $0 PATH_TO_GLYPHWORK SAMPLE_ICON_FOLDER}
source "$(dirname "$0")/ui_session.sh"
ui_session

mkdir -p "$ui_work/album"
for name in heart.ico house.ico star.ico; do
  cp "$samples/$name" "$ui_work/album/" || fail "no sample icon $name in $samples"
done
cat > "$settings_file" <<INI
[Directories]
ThumbNailsDir=$ui_work/album/
[Files Parameters]
FileExtension=1
INI

open_album
activate() { xdotool windowactivate --sync "$1" 2>/dev/null || true; }

# The first arrow selects slot 0, Return opens it. Keys that come before
# the window has the keyboard, or before the start-up's fill has shown the
# slots, do nothing: the keys are sent again until the editor shows.
editor_shown() { window_shown '^Image Editor$'; }
for attempt in 1 2 3 4 5 6; do
  activate "$album"
  xdotool key Right Return
  wait_until 3 editor_shown && break
done
editor_shown || fail "Right and Return in the album opened no \"Image Editor\""
# In the editor the keyboard starts on the first tool: two Rights and Space
# choose the third ("Box outline"), which the editor stores as ToolBarItem.
editor=$(visible_window '^Image Editor$')
third_tool() { [ "$(stored 'Tool bar' ToolBarItem)" = 2 ]; }
activate "$editor"
xdotool key Right Right space
wait_until 10 third_tool || fail "Right, Right and Space in the editor chose no third tool (ToolBarItem $(stored 'Tool bar' ToolBarItem))"
xdotool key Escape
wait_until 10 window_gone '^Image Editor$' || fail "Escape did not close the editor"
program_runs || fail "the program ended with the editor"

# Eleven Tabs from the book: the toolbar's eleventh button, "Exit Glyphwork".
activate "$album"
xdotool key --delay 20 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab space
expect_program_end 10 "Space on the toolbar's last button did not end the program"
echo "PASSED: the album's selection, opening and toolbar through real keys"

#!/usr/bin/env bash
# The album's thumbnail helpers end with the program: the real program on
# a desktop (openbox under Xvfb) starts its helpers with its window, ends
# on Ctrl+X, and leaves no helper process behind, neither one it started
# nor any other carrying its environment.
# Usage: helpers_end_with_program.sh PATH_TO_GLYPHWORK [SAMPLE_ICON_FOLDER]
set -u
program=$(readlink -f "${1:?usage: $0 PATH_TO_GLYPHWORK [SAMPLE_ICON_FOLDER]}")
samples=${2:-$(dirname "$program")}
source "$(dirname "$0")/ui_session.sh"
ui_session

mkdir -p "$ui_work/album"
for name in star.ico house.ico folder.ico heart.ico; do
  [ -f "$samples/$name" ] && cp "$samples/$name" "$ui_work/album/"
done
cat > "$settings_file" <<INI
[Directories]
ThumbNailsDir=$ui_work/album/
INI

marked_processes() {
  local environ
  for environ in /proc/[0-9]*/environ; do
    { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "GLYPHWORK_TEST_MARK=$ui_work" && echo "${environ//[^0-9]/}"
  done
}
helpers_of_program() { pgrep -P "$program_pid" -f -- '--thumbnail-helper'; }
helpers_started() { [ -n "$(helpers_of_program)" ]; }

# The program and every process it starts carry this mark (this script
# does not).
GLYPHWORK_TEST_MARK="$ui_work" "$program" &
program_pid=$!
find_window "Image Browser"
window=$found
wait_until 20 helpers_started || fail "the program started no thumbnail helper"
helpers=$(helpers_of_program | tr '\n' ' ')
echo "helpers: $helpers"

xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key ctrl+x
expect_program_end 20 "the program still runs 20 seconds after Ctrl+X"

for pid in $helpers; do
  [ -d "/proc/$pid" ] && fail "helper $pid outlived the program: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
done
left=$(marked_processes | tr '\n' ' ')
[ -z "${left// /}" ] || fail "processes of the program left after it ended: $left"
echo "PASSED: $(wc -w <<<"$helpers") helpers, none left after the program ended"

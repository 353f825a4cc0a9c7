#!/usr/bin/env bash
# The installed program finds its executables and its module: installs the
# build tree into a scratch prefix, then runs the installed launcher on a
# format read by Magick++ (the options executable in lib/glyphwork95 opens
# the module beside it), and checks the window executable is installed
# there too.
# Usage: installed_program_smoke.sh BUILD_DIR SAMPLE_ICON
set -u
build=${1:?usage: $0 BUILD_DIR SAMPLE_ICON}
icon=${2:?usage: $0 BUILD_DIR SAMPLE_ICON}

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1; then
  echo "FAILED: cmake --install"; cat "$prefix/install.log"; exit 1
fi
program="$prefix/bin/glyphwork"
modules=$(find "$prefix" -type d -name glyphwork95 -path '*/lib*')
for file in glyphwork-window glyphwork-options glyphwork-magick.so glyphwork-heif.so; do
  if [ ! -f "$modules/$file" ]; then echo "FAILED: $file is not installed under lib*/glyphwork95"; exit 1; fi
done
for executable in glyphwork-window glyphwork-options; do
  if [ ! -x "$modules/$executable" ]; then echo "FAILED: $executable is not executable"; exit 1; fi
done

export XDG_CONFIG_HOME="$prefix/config" XDG_DATA_HOME="$prefix/data" HOME="$prefix/home"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# A Sun raster file: written by the program's own writer; only Magick++
# decodes it again.
"$program" --convert "$icon" "$prefix/sample.ras" --bits 24 >/dev/null || { echo "FAILED: --convert to .ras"; exit 1; }
if ! message=$("$program" --convert "$prefix/sample.ras" "$prefix/back.bmp" 2>&1); then
  echo "FAILED: the Sun raster file was not decoded: $message"; exit 1
fi
# An AVIF picture: only the HEIF family's module decodes it.
if command -v avifenc >/dev/null; then
  "$program" --convert "$icon" "$prefix/sample.png" --bits 24 >/dev/null || { echo "FAILED: --convert to .png"; exit 1; }
  avifenc -l "$prefix/sample.png" "$prefix/sample.avif" >/dev/null || { echo "FAILED: avifenc"; exit 1; }
  if ! message=$("$program" --convert "$prefix/sample.avif" "$prefix/avif.bmp" 2>&1); then
    echo "FAILED: the AVIF file was not decoded: $message"; exit 1
  fi
fi
line=$("$program" --info "$prefix/back.bmp" 2>&1)
case "$line" in
  "(32x32x"*) ;;
  *) echo "FAILED: --info on the decoded copy said: $line"; exit 1 ;;
esac

# Without its window executable the program says so and ends with a failure.
rm "$modules/glyphwork-window"
if message=$(timeout 30 "$program" 2>&1); then echo "FAILED: started without its window executable"; exit 1; fi
case "$message" in
  *"the program's windows cannot be started"*) ;;
  *) echo "FAILED: without the window executable it said: $message"; exit 1 ;;
esac
echo "PASSED"

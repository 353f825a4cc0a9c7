#!/usr/bin/env bash
# The Debian package as a user meets it: made from the build by CPack,
# checked by lintian (no error), installed with apt, used from /usr/bin with
# no build tree in sight, its manual, desktop entry and AppStream metadata
# read and validated, then removed without a trace. It installs into the
# machine's /usr, so it runs only as root (CI) and only where no package of
# that name is installed yet.
# Usage: debian_package.sh BUILD_DIR VERSION
set -u
build=${1:?usage: $0 BUILD_DIR VERSION}
version=${2:?usage: $0 BUILD_DIR VERSION}
package=glyphwork95

[ "$(id -u)" -eq 0 ] || { echo "SKIPPED: installing a package needs root"; exit 77; }
for tool in cpack apt-get dpkg lintian appstreamcli desktop-file-validate man; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is not installed"; exit 77; }
done
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
  echo "SKIPPED: $package is installed on this machine already; this test does not replace it"; exit 77
fi

scratch=$(mktemp -d)
chmod 755 "$scratch"
installed=0
cleanup() {
  if ((installed)); then apt-get remove --purge -y -o DPkg::Lock::Timeout=300 "$package" >/dev/null 2>&1; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

# Made from the build as the README says, into a folder of its own.
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"; fail "cpack"
fi
deb=$(ls "$scratch"/out/${package}_"$version"_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no ${package}_${version}_ARCH.deb was made: $(ls "$scratch/out")"

lintian --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1
if grep -q '^E: ' "$scratch/lintian.log"; then cat "$scratch/lintian.log"; fail "lintian reports errors"; fi

depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
  *libqt6gui6*) ;;
  *) fail "the dependencies were not worked out from the binaries: Depends: $depends" ;;
esac

cp "$deb" "$scratch/$package.deb"
if ! apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=300 "$scratch/$package.deb" >"$scratch/apt.log" 2>&1; then
  cat "$scratch/apt.log"; fail "apt-get install"
fi
installed=1
files=$(dpkg -L "$package")

# Used from /usr/bin, in a bare environment, away from the build tree.
home="$scratch/home"
mkdir -p "$home"
run() { (cd "$home" && env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/config" \
  XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" LD_DEBUG_OUTPUT="$scratch/ld" "$@"); }
[ "$(command -v glyphwork)" = /usr/bin/glyphwork ] || fail "glyphwork is not /usr/bin/glyphwork: $(command -v glyphwork)"
got=$(run glyphwork --version) || fail "--version failed"
[ "$got" = "Glyphwork 95 $version" ] || fail "--version said '$got'"

icon=$(echo "$files" | grep -m1 '^/usr/share/glyphwork95/.*\.ico$')
[ -n "$icon" ] || fail "no sample icon under /usr/share/glyphwork95"
got=$(run glyphwork --info "$icon") || fail "--info on $icon failed: $got"
case "$got" in "(32x32x"* | *"Icon"* | *"icon"*) ;; *) fail "--info on $icon said '$got'" ;; esac
# A picture the options program decodes, its libraries opened from /usr only.
/usr/bin/python3 -c "from PIL import Image; Image.new('RGB', (40, 30), (200, 30, 30)).save('$home/red.png')" ||
  fail "PIL could not make a picture"
got=$(run env LD_DEBUG=libs glyphwork --info "$home/red.png" 2>/dev/null) || fail "--info on a PNG failed"
case "$got" in *40*30*) ;; *) fail "--info on a 40 x 30 PNG said '$got'" ;; esac
ls "$scratch"/ld.* >/dev/null 2>&1 || fail "LD_DEBUG wrote no record of the libraries opened"
if cat "$scratch"/ld.* | grep -F "$build" | head -3 | grep -q .; then
  fail "the installed program opened files of the build tree"
fi
run glyphwork --convert "$home/red.png" "$home/red.bmp" >/dev/null || fail "--convert from /usr/bin failed"

# The manual, compressed, naming every option --help lists.
man_path=$(man -w glyphwork 2>/dev/null)
[ "$man_path" = /usr/share/man/man1/glyphwork.1.gz ] || fail "man -w glyphwork gave '$man_path'"
manual=$(MANWIDTH=200 man glyphwork 2>/dev/null | col -b)
for option in $(run glyphwork --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$option" <<<"$manual" || fail "the manual does not describe $option"
done
grep -q "EXIT STATUS" <<<"$manual" || fail "the manual has no EXIT STATUS"

desktop=$(echo "$files" | grep -m1 '^/usr/share/applications/.*\.desktop$')
[ -n "$desktop" ] || fail "no desktop entry installed"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
metainfo=$(echo "$files" | grep -m1 '^/usr/share/metainfo/.*\.xml$')
[ -n "$metainfo" ] || fail "no AppStream metainfo installed"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
for size in 16x16 22x22 24x24 32x32 48x48 64x64 128x128 256x256; do
  [ -f "/usr/share/icons/hicolor/$size/apps/glyphwork95.png" ] || fail "no $size icon"
done
[ -f /usr/share/icons/hicolor/scalable/apps/glyphwork95.svg ] || fail "no scalable icon"
[ -f /usr/share/bash-completion/completions/glyphwork ] || fail "no bash completion"

# Removed, nothing of it is left.
apt-get remove --purge -y -o DPkg::Lock::Timeout=300 "$package" >"$scratch/remove.log" 2>&1 || {
  cat "$scratch/remove.log"; fail "apt-get remove"; }
installed=0
left=$(while read -r path; do [ -f "$path" ] || [ -L "$path" ] && echo "$path"; done <<<"$files")
[ -z "$left" ] || fail "left after removal: $left"
[ ! -e /usr/lib/glyphwork95 ] && [ ! -e /usr/share/glyphwork95 ] || fail "the program's folders were left"
echo "lintian warnings left: $(grep -c '^W: ' "$scratch/lintian.log")"
grep '^W: ' "$scratch/lintian.log"
echo "PASSED"

#!/usr/bin/env bash
# The completion's answers for a table of command lines.
# Usage: bash_completion.sh COMPLETION_FILE
set -u
completion=${1:?usage: $0 COMPLETION_FILE}
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "SKIPPED: bash-completion is not installed"; exit 77; }
# shellcheck disable=SC1090
source "$framework"
# shellcheck disable=SC1090
source "$completion"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
touch photo.png prog.exe lib.dll notes.txt out.ico

# Completes the words of LINE (the last one is the word being typed).
complete_line() {
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$1
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _glyphwork glyphwork "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
check() {
  local line=$1 expected=$2 got
  got=$(complete_line "$line")
  if [ "$got" != "$expected" ]; then
    echo "FAILED: '$line' completed to '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

check "glyphwork --co" "--convert --count-icons"
check "glyphwork --ver" "--version"
check "glyphwork --extract-icon " "lib.dll prog.exe"
check "glyphwork --count-icons p" "prog.exe"
check "glyphwork --extract-icon prog.exe 0 " "lib.dll notes.txt out.ico photo.png prog.exe"
check "glyphwork --extract-icon prog.exe 0 out.ico --d" "--depth"
check "glyphwork --extract-icon prog.exe 0 out.ico --depth " "16 24 4 8"
check "glyphwork --make-icon photo.png " "out.ico"
check "glyphwork --make-icon photo.png out.ico --sizes 16,3" "16,32"
check "glyphwork --make-icon photo.png out.ico --sizes 1" "128 16"
check "glyphwork --convert photo.png out.bmp --entry 2" "2 20 21 22 23 24 25 26 27 28"
check "glyphwork --convert photo.png out.bmp --" "--bits --entry --flavor --quality"
check "glyphwork --info ph" "photo.png"
if ((failures)); then exit 1; fi
echo "PASSED"

#!/usr/bin/env bash
# pictures.sh ROOT BUILD PART...: draws the guides' pictures of the parts anew with
# scripts/draw-pictures and compares them with those of ROOT/docs. Without an X server (xvfb and
# xauth), xdotool or ImageMagick's import the window's screenshots are left out, saying so.
set -euo pipefail
root=$1 build=$2
shift 2
parts=()
for part in "$@"; do
  if [ "$part" = window ]; then
    for tool in xvfb-run xauth xdotool import; do
      command -v "$tool" >/dev/null || { echo "the window's screenshots are left out: they need $tool"; continue 2; }
    done
  fi
  parts+=("$part")
done
[ ${#parts[@]} -gt 0 ] || exit 77
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
MINEBOTS_BUILD=$build "$root/scripts/draw-pictures" "$out" "${parts[@]}"
/usr/bin/python3 "$root/tests/docs/compare_pictures.py" "$root/docs" "$out" "${parts[@]}"

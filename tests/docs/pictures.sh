#!/usr/bin/env bash
# pictures.sh ROOT BUILD PART...: draws the guides' pictures of the parts anew with
# scripts/draw-pictures and compares them with those of ROOT/docs. Without an X server (xvfb),
# xdotool or ImageMagick's import the window's screenshots are left out, saying so.
set -euo pipefail
root=$1 build=$2
shift 2
parts=()
for part in "$@"; do
  if [ "$part" = window ] && ! command -v xvfb-run xdotool import >/dev/null; then
    echo "the window's screenshots are left out: they need xvfb, xdotool and imagemagick"
    continue
  fi
  parts+=("$part")
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
MINEBOTS_BUILD=$build "$root/scripts/draw-pictures" "$out" "${parts[@]}"
/usr/bin/python3 "$root/tests/docs/compare_pictures.py" "$root/docs" "$out" "${parts[@]}"

#!/usr/bin/env bash
# Turns the SVG sources in assets/art/svg/ into the game's PNGs:
#   sprites at 1x, 2x, 4x -> assets/sprites/png/1x/, 2x/, 4x/ (sharp on dense screens)
#   backdrops (bg_*)      -> assets/backdrops/
#   the icon              -> assets/icons/carom.png (256 x 256)
# The SVGs are written by tools/art/make_svg.py. Needs rsvg-convert (librsvg2-bin).
#   assets/art/rasterise.sh [NAME ...]   # all, or only the named pictures
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
assets="$(dirname "$here")"
command -v rsvg-convert >/dev/null || { echo "rasterise.sh: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2; exit 1; }
mkdir -p "$assets/sprites/png/1x" "$assets/sprites/png/2x" "$assets/sprites/png/4x" "$assets/backdrops" "$assets/icons"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$here"/svg/*.svg; do names+=("$(basename "$f" .svg)"); done
fi

for name in "${names[@]}"; do
  src="$here/svg/$name.svg"
  [ -f "$src" ] || { echo "rasterise.sh: no $src" >&2; exit 1; }
  case "$name" in
    icon)
      rsvg-convert -w 256 -h 256 "$src" -o "$assets/icons/carom.png" ;;
    bg_*)
      rsvg-convert -z 1 "$src" -o "$assets/backdrops/$name.png" ;;
    *)
      rsvg-convert -z 1 "$src" -o "$assets/sprites/png/1x/$name.png"
      rsvg-convert -z 2 "$src" -o "$assets/sprites/png/2x/$name.png"
      rsvg-convert -z 4 "$src" -o "$assets/sprites/png/4x/$name.png" ;;
  esac
done

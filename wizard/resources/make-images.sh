#!/usr/bin/env bash
# Draws the wizard's pictures from their SVG sources: the header logo (249 x 69), the small
# logo of the welcome and result pages (150 x 36), each at 1x and 2x on a transparent ground so
# that they sit on any palette's colour and stay sharp on a high-density screen, and the
# program icon in every size the desktop's icon theme and the window ask for (icons/N.png).
# Rerun after a change; the results are committed beside this script.
set -euo pipefail
cd "$(dirname "$0")"

for logo in logo logo-small; do
    rsvg-convert "$logo.svg" > "$logo.png"
    rsvg-convert --zoom 2 "$logo.svg" > "$logo@2x.png"
done

mkdir -p icons
for size in 16 22 24 32 48 64 128 256 512; do
    rsvg-convert --width "$size" --height "$size" icon.svg > "icons/$size.png"
done

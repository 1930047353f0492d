#!/usr/bin/env bash
# Draws the wizard's pictures: the header logo (249 x 69 JPEG), the small logo of the
# welcome and result pages (150 x 36 GIF) and the program icon in every size the desktop's
# icon theme and the window ask for (icons/N.png, from icon.svg). Rerun after a change;
# the results are committed beside this script.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
blue='#2f6db5'
sky='#8fc3ee'
sun='#f5c542'
hill='#3f9b4f'

# The mark: a framed picture with a sun over a hill, drawn in a box of SIZE at X,Y.
mark() {  # x y size
    local x=$1 y=$2 s=$3
    local r=$((s / 8)) b=$((s / 12 > 1 ? s / 12 : 1))
    echo "fill $blue roundrectangle $x,$y $((x + s - 1)),$((y + s - 1)) $r,$r"
    echo "fill $sky rectangle $((x + b)),$((y + b)) $((x + s - 1 - b)),$((y + s - 1 - b))"
    echo "fill $sun circle $((x + s * 2 / 3)),$((y + s / 3)) $((x + s * 2 / 3 + s / 9)),$((y + s / 3))"
    echo "fill $hill polygon $((x + b)),$((y + s - 1 - b)) $((x + s * 2 / 5)),$((y + s / 2)) $((x + s * 3 / 5)),$((y + s * 3 / 4)) $((x + s * 3 / 4)),$((y + s * 5 / 8)) $((x + s - 1 - b)),$((y + s - 1 - b))"
}

gm convert -size 249x69 xc:white \
    -draw "$(mark 8 8 53)" \
    -font "$font" -pointsize 34 -fill "$blue" -draw "text 72,47 'Pictavo'" \
    -quality 92 logo.jpg

# Drawn on white, which then becomes transparent so that the logo sits on the page's colour.
gm convert -size 150x36 xc:white \
    -draw "$(mark 3 3 30)" \
    -font "$font" -pointsize 19 -fill "$blue" -draw "text 40,25 'Pictavo'" \
    -fuzz 25% -transparent white +dither -colors 32 logo-small.gif

mkdir -p icons
for size in 16 22 24 32 48 64 128 256 512; do
    rsvg-convert --width "$size" --height "$size" icon.svg > "icons/$size.png"
done

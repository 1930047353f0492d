#!/usr/bin/env bash
# Builds the worker benchmark's corpus in bench/corpus/ from the photographs among Debian's
# plasma-workspace-wallpapers: one picture per kind, made with GraphicsMagick. Files that are
# already there are kept, so a second run does nothing.
set -euo pipefail
corpus=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$corpus"

wallpapers=/usr/share/wallpapers
# Photographs (the other wallpapers are drawn), sharpest and largest first.
photos=(Volna EveningGlow FallenLeaf ColorfulCups BytheWater Path)

# The largest JPEG or PNG of a wallpaper, by pixel count in its file name (WIDTHxHEIGHT.ext).
largest_image() {
  local image
  for image in "$wallpapers/$1"/contents/images*/*.jpg "$wallpapers/$1"/contents/images*/*.png; do
    if [ -f "$image" ]; then echo "$image"; fi
  done | awk -F/ '{ split($NF, s, /[x.]/); print s[1] * s[2], $0 }' | sort -n | tail -n 1 | cut -d' ' -f2-
}

source_photo=
for name in "${photos[@]}"; do
  source_photo=$(largest_image "$name")
  [ -n "$source_photo" ] && break
done
if [ -z "$source_photo" ]; then
  echo "make-corpus: no photographs in $wallpapers (package plasma-workspace-wallpapers)" >&2
  exit 1
fi

# make_picture NAME SIZE OPTIONS...: scales the photograph to cover SIZE, crops it to exactly SIZE and
# writes it with the options; written under a temporary name first so that an interrupted
# run leaves no half file behind.
make_picture() {
  local name=$1 size=$2
  shift 2
  [ -s "$corpus/$name" ] && return 0
  local partial="$corpus/.partial-$name"
  gm convert "$source_photo" -resize "$size^" -gravity center -extent "$size" +profile '*' "$@" "$partial"
  mv "$partial" "$corpus/$name"
  echo "make-corpus: $name"
}

make_picture baseline-3mp.jpg 2048x1536 -quality 90 -sampling-factor 2x2 -interlace None
make_picture baseline-12mp.jpg 4000x3000 -quality 90 -sampling-factor 2x2 -interlace None
make_picture baseline-24mp.jpg 6000x4000 -quality 90 -sampling-factor 2x2 -interlace None
make_picture progressive-12mp.jpg 4000x3000 -quality 90 -sampling-factor 2x2 -interlace Line
make_picture photo-12mp.png 4000x3000
make_picture photo-12mp.gif 4000x3000
make_picture photo-12mp.bmp 4000x3000 -type TrueColor
make_picture photo-12mp.tif 4000x3000 -compress LZW

# encode NAME COMMAND...: the 12 MP PNG through a format's own Debian encoder, whose command
# line gets the input and output paths in place of IN and OUT.
encode() {
  local name=$1
  shift
  [ -s "$corpus/$name" ] && return 0
  local partial="$corpus/.partial-$name" args=()
  for arg in "$@"; do
    case "$arg" in IN) args+=("$corpus/photo-12mp.png") ;; OUT) args+=("$partial") ;; *) args+=("$arg") ;; esac
  done
  "${args[@]}" >/dev/null 2>&1
  mv "$partial" "$corpus/$name"
  echo "make-corpus: $name"
}

# The HEIC with a 320-pixel thumbnail, as phones write them.
encode photo-12mp.heic heif-enc -q 90 -t 320 IN -o OUT
encode photo-12mp.avif avifenc -s 6 -j all IN OUT
encode photo-12mp.jxl cjxl IN OUT -d 1 -e 4
make_picture progressive-108mp.jpg 12000x9000 -quality 90 -sampling-factor 2x2 -interlace Line

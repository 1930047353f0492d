#!/usr/bin/env bash
# Makes the fuzz targets' seed corpus: a few small pictures of each format in the variants its
# decoder tells apart (progressive, interlaced, palette, grey, alpha, 16-bit, RLE, animation,
# lossless, EXIF orientation, strips and tiles, CMYK, a recompressed JPEG), DNG files from the
# tests' writer, metafiles from the tests' record writer (bench/metafile-scenes.cpp), and job
# lines in each form. Usage: make-seeds.sh FOLDER
set -euo pipefail
out=$1
mkdir -p "$out"/{jpeg,png,gif,webp,bmp,heif,avif,tiff,jxl,emf,wmf,jobline}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A 19 x 13 picture with colour, edges and a transparent corner.
gm convert -size 19x13 gradient:'#e03020-#2040d0' -fill '#20c040' -draw 'circle 6,6 9,9' \
  -fill none -draw 'matte 0,0 floodfill' "$work/colour.png"
gm convert "$work/colour.png" -matte -fill '#00000000' -draw 'rectangle 12,0 18,4' "$work/alpha.png"

make() { gm convert "$@"; }
make "$work/colour.png" -quality 60 "$out/jpeg/baseline.jpg"
make "$work/colour.png" -quality 60 -interlace Line "$out/jpeg/progressive.jpg"
make "$work/colour.png" -colorspace GRAY -quality 60 "$out/jpeg/grey.jpg"
make "$work/colour.png" -colorspace CMYK -quality 60 "$out/jpeg/cmyk.jpg"
make "$work/colour.png" -sampling-factor 1x1 -quality 90 "$out/jpeg/444.jpg"
cp "$out/jpeg/baseline.jpg" "$out/jpeg/oriented.jpg"
exiftool -q -overwrite_original -n -Orientation=6 "$out/jpeg/oriented.jpg"

make "$work/colour.png" "PNG24:$out/png/rgb.png"
make "$work/alpha.png" "PNG32:$out/png/rgba.png"
make "$work/colour.png" +matte -colors 8 "PNG8:$out/png/palette.png"
make "$work/colour.png" -colorspace GRAY "$out/png/grey.png"
make "$work/alpha.png" -depth 16 "PNG64:$out/png/rgba16.png"
make "$work/colour.png" -interlace Line "PNG24:$out/png/interlaced.png"

make "$work/colour.png" "$out/gif/plain.gif"
make "$work/alpha.png" -interlace Line "$out/gif/transparent-interlaced.gif"
make -delay 10 "$work/colour.png" "$work/alpha.png" -page 9x7+4+3 "$out/gif/animated.gif"

make "$work/colour.png" -quality 60 "$out/webp/lossy.webp"
make "$work/alpha.png" -quality 60 "$out/webp/lossy-alpha.webp"
make "$work/alpha.png" -define webp:lossless=true "$out/webp/lossless.webp"

make "$work/colour.png" "BMP3:$out/bmp/rgb24.bmp"
make "$work/colour.png" +matte -colors 16 -type Palette "BMP3:$out/bmp/palette4.bmp"
make "$work/colour.png" +matte -colors 64 -type Palette -compress RLE "BMP3:$out/bmp/rle8.bmp"
make "$work/colour.png" "BMP2:$out/bmp/os2.bmp"
make "$work/alpha.png" "BMP:$out/bmp/rgba32.bmp"

# HEVC and AV1: a thumbnail, alpha, a turn, 4:2:0 at 10 bits, and a grid of tiles (64 pixels at the least).
heif-enc -q 60 "$work/colour.png" -o "$out/heif/plain.heic" >/dev/null
heif-enc -q 60 -t 8 "$work/colour.png" -o "$out/heif/thumbnail.heic" >/dev/null
heif-enc -q 60 "$work/alpha.png" -o "$out/heif/alpha.heic" >/dev/null
avifenc -s 10 "$work/colour.png" "$out/avif/plain.avif" >/dev/null
avifenc -s 10 "$work/alpha.png" "$out/avif/alpha.avif" >/dev/null
avifenc -s 10 -y 420 -d 10 --irot 1 "$work/colour.png" "$out/avif/turned-10bit.avif" >/dev/null
gm convert "$work/colour.png" -resize '128x64!' "$work/wide.png"
avifenc -s 10 --grid 2x1 "$work/wide.png" "$out/avif/grid.avif" >/dev/null

make "$work/colour.png" +matte -depth 8 -compress None "TIFF:$work/plain.tif"
cp "$work/plain.tif" "$out/tiff/plain.tif"
tiffcp -c lzw -r 4 "$work/plain.tif" "$out/tiff/lzw-strips.tif"
tiffcp -c zip -t -w 16 -l 16 "$work/plain.tif" "$out/tiff/deflate-tiles.tif"
tiffcp -c jpeg -r 16 "$work/plain.tif" "$out/tiff/jpeg.tif"
make "$work/alpha.png" -depth 8 -compress LZW "TIFF:$out/tiff/alpha.tif"
make "$work/colour.png" +matte -depth 8 -colorspace CMYK "TIFF:$out/tiff/cmyk.tif"
make "$work/colour.png" +matte -colorspace GRAY -depth 16 "TIFF:$out/tiff/grey16.tif"
make "$work/colour.png" +matte -colors 8 -type Palette "TIFF:$out/tiff/palette.tif"

jxl() { cjxl "$@" >/dev/null 2>&1; }
jxl "$work/colour.png" "$out/jxl/lossless.jxl" -d 0
jxl "$work/alpha.png" "$out/jxl/lossy-alpha.jxl" -d 1
jxl "$out/jpeg/baseline.jpg" "$out/jxl/recompressed.jxl" --lossless_jpeg=1

root=$(cd "$(dirname "$0")/../.." && pwd)
g++ -std=c++20 -O1 -I"$root" "$root/tests/fuzz/dng_seeds.cpp" "$root/tests/worker/imaging/support/fixture_dng.cpp" \
  -ltiff -o "$work/dng-seeds"
# DNG is TIFF-structured: the tiff target reaches the raw codec through it.
"$work/dng-seeds" "$out/tiff"
g++ -std=c++20 -O1 -I"$root" "$root/bench/metafile-scenes.cpp" \
  "$root/tests/worker/imaging/support/fixture_metafile.cpp" -o "$work/metafile-seeds"
"$work/metafile-seeds" "$out"

lines=(
  "-i in.jpg -o out.jpg -a 100 100 74"
  "-i in.jpg -o out.jpg -m 70 500 330"
  "-i in.jpg -o out.jpg -n 70"
  "/opt/my programs/process -i my pictures/a b.jpg -o web-albums/thumb_a b.jpg -a 100 40 30"
)
for i in "${!lines[@]}"; do printf '%s' "${lines[$i]}" >"$out/jobline/line-$i"; done
# The wizard's shape as an argument vector, elements split at NUL bytes.
printf -- '-i\0in.jpg\0-o\0my-output -o x/org-m-n_photo-old.jpg\0-n\0070' >"$out/jobline/arguments"

#!/usr/bin/env bash
# The album in the browser, against its targets: albums made by pictavo-cli from Debian's
# wallpaper photographs (every style of every set with the default sizes, two with
# --large 1920x1200, and one of 1000 pictures), opened in headless Chromium from a local web
# server; bench/album-web.js prints each figure beside its target.
#
#   bench/album-web.sh [BUILD]     BUILD defaults to build; albums go to bench/results/album-web/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=$build/bin/pictavo-cli
work=$root/bench/results/album-web
[ -x "$cli" ] || { echo "album-web.sh: $cli is missing; run make build first" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work/pictures/default" "$work/pictures/many" "$work/albums" "$work/config"
export XDG_CONFIG_HOME=$work/config PICTAVO_SYSTEM_CONFIG_DIR=$work/config

# A dozen photographs at 2400 x 1600 (larger than a sharp laptop screen), and one of them
# small, a thousand times over.
n=0
for image in /usr/share/wallpapers/*/contents/images/*.jpg; do
  n=$((n + 1))
  gm convert "$image" -resize '2400x1600^' -gravity center -extent 2400x1600 -quality 90 \
    "$work/pictures/default/photo $(printf %02d $n).jpg"
  [ $n -lt 12 ] || break
done
gm convert "$work/pictures/default/photo 01.jpg" -resize 640x427 "$work/pictures/small.jpg"
for i in $(seq -w 1 1000); do ln "$work/pictures/small.jpg" "$work/pictures/many/picture $i.jpg"; done

albums=()
make_album() {  # kind template style pictures [options]
  local kind=$1 template=$2 style=$3 pictures=$4
  shift 4
  local folder="$template-${style// /-}-$kind"
  mkdir -p "$work/albums/$folder"
  "$cli" -q --simple --clear --source "$work/pictures/$pictures" --target "$work/albums/$folder" \
    --title "Album benchmark" --template "$template" --style "$style" "$@"
  albums+=("{\"folder\": \"$folder\", \"template\": \"$template\", \"style\": \"$style\", \"kind\": \"$kind\"}")
}
for template in $("$cli" --list-templates); do
  for style in "Web-album" "Single page 4 cols" "Single page 5 cols" "Single page 6 cols"; do
    make_album default "$template" "$style" default
  done
done
first=$("$cli" --list-templates | head -n 1)
make_album large "$first" "Web-album" default --large 1920x1200
make_album large "$first" "Single page 4 cols" default --large 1920x1200
make_album many "$first" "Web-album" many
make_album many "$first" "Single page 6 cols" many
(IFS=,; echo "[${albums[*]}]") >"$work/albums.json"

node "$root/bench/album-web.js" "$work"

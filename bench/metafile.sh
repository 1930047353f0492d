#!/usr/bin/env bash
# Metafile rendering: the worker against the Debian pipelines it could have been built on, on
# the scene the metafile tests write (a rectangle, a polygon, a 4-pixel line, text, a stretched
# bitmap; EMF from GDI records and from EMF+ records only, placeable WMF and WMF without that
# header), drawn three times enlarged (600 x 450) where sharpness shows. Fidelity: PSNR against the same drawing written as SVG
# (bench/metafile-scene.svg) drawn by librsvg, all on black, which is what the worker gives
# undrawn parts (the black text then counts for nothing; the tests check it is drawn). Speed:
# hyperfine medians and their ratio to the worker's.
# Usage: bench/metafile.sh [BUILD]   (runs per command: BENCH_RUNS, 15)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
runs=${BENCH_RUNS:-15}
process=$build/bin/process
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

g++ -std=c++20 -O1 -I"$here/.." "$here/metafile-scenes.cpp" "$here/../tests/worker/imaging/support/fixture_metafile.cpp" \
  -o "$work/scenes"
"$work/scenes" "$work"
rsvg-convert -w 600 -h 450 -b black "$here/metafile-scene.svg" | pngtopnm >"$work/reference.ppm"

# Each candidate: name, the formats it reads, and the command that draws $in into $work/$name.ppm.
candidates=(
  "process emf,wmf $process -i \$in -o $work/out.jpg -a 100 600 450 && djpeg -outfile $work/process.ppm $work/out.jpg"
  "emf2svg+rsvg emf emf2svg-conv -i \$in -o $work/out.svg && rsvg-convert -w 600 -h 450 -b black $work/out.svg | pngtopnm >$work/emf2svg+rsvg.ppm"
  "wmf2gd wmf wmf2gd --maxwidth=600 --maxheight=450 --maxsize -t png -o $work/out.png \$in && pngtopnm $work/out.png >$work/wmf2gd.ppm"
  "wmf2svg+rsvg wmf wmf2svg --maxwidth=600 --maxheight=450 --maxsize -o $work/out.svg \$in && rsvg-convert -w 600 -h 450 -b black $work/out.svg | pngtopnm >$work/wmf2svg+rsvg.ppm"
)

psnr() {
  # Debian's interpreter, which has python3-numpy.
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys, numpy as np
def ppm(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace(): pos += 1
        end = pos
        while not data[end:end + 1].isspace(): end += 1
        fields.append(data[pos:end]); pos = end
    w, h = int(fields[1]), int(fields[2])
    return np.frombuffer(data[pos + 1:pos + 1 + w * h * 3], np.uint8).reshape(h, w, 3).astype(float)
a, b = ppm(sys.argv[1]), ppm(sys.argv[2])
if a.shape != b.shape: print('size'); sys.exit()
mse = ((a - b) ** 2).mean()
print('%.1f' % (10 * np.log10(255 ** 2 / mse)) if mse else 'inf')
PY
}

printf '%-22s %-14s %8s %10s %8s\n' metafile renderer 'PSNR dB' 'median ms' '/process'
for file in emf/scene.emf emf/scene-plus.emf wmf/scene.wmf wmf/scene-window.wmf; do
  in=$work/$file
  declare -A median=()
  for candidate in "${candidates[@]}"; do
    read -r name formats command <<<"$candidate"
    [[ ",$formats," == *",${file##*.},"* ]] || continue
    command=${command//\$in/$in}
    score=failed
    if bash -c "$command" >/dev/null 2>&1; then score=$(psnr "$work/$name.ppm" "$work/reference.ppm"); fi
    hyperfine -N -r "$runs" -w 3 -i --export-json "$work/t.json" "bash -c '$command'" >/dev/null 2>&1
    median[$name]=$(jq -r '.results[0].median * 1000' "$work/t.json")
    printf '%-22s %-14s %8s %10.1f %8s\n' "$file" "$name" "$score" "${median[$name]}" \
      "$(awk -v a="${median[$name]}" -v b="${median[process]}" 'BEGIN { printf "%.2f", a / b }')"
  done
  unset median
done

#!/usr/bin/env bash
# Times the worker `process` on the corpus (bench/make-corpus.sh) for the wizard's two jobs,
# against the floor of decoding (djpeg at the DCT scale the job decodes at, bmptopnm for BMP,
# the format's own decoder at full size for HEIC, AVIF and JPEG XL),
# vipsthumbnail and GraphicsMagick making the same size at the same quality, and measures its
# peak memory on a 24 MP baseline and a 108 MP progressive JPEG, and on the HEIC, AVIF, JPEG XL
# and TIFF pictures against the job's memory budget.
# Usage: bench/worker.sh [BUILD]   (runs per command: BENCH_RUNS, 15)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
runs=${BENCH_RUNS:-15}
corpus=$here/corpus
. "$here/worker-setup.sh"

# The wizard's jobs: name, conversion option, quality, width, height.
jobs=("thumbnail -a 100 100 74" "display -m 70 500 330")

. "$here/scales.sh"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b == "" || b == 0) print "-"; else printf "%.2f", a / b }'; }
median_ms() { jq -r --arg name "$2" '.results[] | select(.command == $name) | .median * 1000' "$1"; }
# The mean processor time (user + system) in ms: steadier than wall-clock on a shared machine.
cpu_ms() { jq -r --arg name "$2" '.results[] | select(.command == $name) | (.user + .system) * 1000' "$1"; }

printf '%-10s %-22s %10s %10s %10s %10s %9s %9s %9s %9s\n' job picture process floor vips gm 'p/floor' 'p/vips' 'p/gm' \
  'cpu p/fl'
declare -A medians
for job in "${jobs[@]}"; do
  read -r name option quality width height <<<"$job"
  for picture in "$corpus"/*; do
    kind=$(basename "$picture")
    # The large picture is for the memory measurement only.
    [ "$kind" = progressive-108mp.jpg ] && continue
    read -r pw ph < <(gm identify -format '%w %h\n' "$picture" | head -n 1)
    read -r tw th < <(target_size "$option" "$pw" "$ph" "$width" "$height")
    force=; [ "$option" = -a ] && force='!'
    # The floor runs right after the worker, so that the machine's load changes least between them.
    commands=(-n process "$process -i $picture -o $work/process.jpg $option $quality $width $height")
    case "$kind" in
      *.jpg) commands+=(-n floor "djpeg -scale $(djpeg_scale "$pw" "$ph" "$tw" "$th") -outfile /dev/null $picture") ;;
      *.bmp) commands+=(-n floor "bmptopnm $picture") ;;
      *.heic) commands+=(-n floor "heif-convert $picture $work/floor.y4m") ;;
      *.avif) commands+=(-n floor "avifdec $picture $work/floor.y4m") ;;
      *.jxl) commands+=(-n floor "djxl $picture") ;;
    esac
    commands+=(
      -n vips "vipsthumbnail $picture -s ${width}x${height}$force -o $work/vips.jpg[Q=$quality]"
      -n gm "gm convert -size ${width}x${height} $picture -thumbnail ${width}x${height}$force -quality $quality $work/gm.jpg"
    )
    json=$work/$name-$kind.json
    # Its outlier warnings would cut through the table; its errors are shown.
    if ! hyperfine -N --style none --warmup 2 --runs "$runs" --export-json "$json" "${commands[@]}" \
        >/dev/null 2>"$work/hyperfine.log"; then
      cat "$work/hyperfine.log" >&2
      exit 1
    fi
    p=$(median_ms "$json" process); d=$(median_ms "$json" floor); v=$(median_ms "$json" vips); g=$(median_ms "$json" gm)
    medians[$name-$kind]="$p $d $v"
    printf '%-10s %-22s %10.1f %10s %10.1f %10.1f %9s %9s %9s %9s\n' "$name" "$kind" "$p" \
      "$( [ -n "$d" ] && printf '%.1f' "$d" || echo -)" "$v" "$g" \
      "$(ratio "$p" "$d")" "$(ratio "$p" "$v")" "$(ratio "$p" "$g")" \
      "$(ratio "$(cpu_ms "$json" process)" "$(cpu_ms "$json" floor)")"
  done
done
echo "(medians in ms over $runs runs; the floor is djpeg for JPEG pictures, bmptopnm for BMP, and"
echo " heif-convert, avifdec and djxl decoding the whole HEIC, AVIF and JPEG XL picture;"
echo " cpu p/fl: mean processor time, user + system, of process over the floor's)"

echo
# peak PICTURE LIMIT_MIB [JOB...]: the worker's peak memory and time on each job (the wizard's
# two by default) of the picture, against a limit.
peak() {
  local picture=$1 limit_kb=$(($2 * 1024)) limit=$2 name conversion kb seconds verdict status
  shift 2
  local list=("${jobs[@]}")
  [ $# -eq 0 ] || list=("$@")
  echo "Peak memory of process on $picture (GNU time, maximum resident set):"
  for job in "${list[@]}"; do
    read -r name conversion <<<"$job"
    status=0
    # shellcheck disable=SC2086  # the conversion's parts are arguments of their own
    /usr/bin/time -f '%M %e' -o "$work/peak" "$process" -i "$corpus/$picture" -o "$work/process.jpg" $conversion ||
      status=$?
    read -r kb seconds < <(tail -n 1 "$work/peak")
    verdict=met; [ "$kb" -le "$limit_kb" ] || verdict="MISSED by $((kb - limit_kb)) KiB"
    [ "$status" -eq 0 ] || verdict="refused (exit status $status)"
    printf '  %-10s %8.1f MiB %6.2f s   target <= %s MiB: %s\n' "$name" "$(awk -v k="$kb" 'BEGIN { print k / 1024 }')" \
      "$seconds" "$limit" "$verdict"
  done
}
peak baseline-24mp.jpg 24
peak progressive-108mp.jpg 96
# The codecs of the other formats hold buffers of their own beside the budget's rasters.
for picture in photo-12mp.heic photo-12mp.avif photo-12mp.jxl photo-12mp.tif; do
  peak "$picture" 512
done
# Kept at its size, within the job's memory budget.
peak progressive-108mp.jpg 512 "keep -n 80"

echo
echo "Targets on baseline-12mp.jpg (median of process <= 1.3 x djpeg floor and <= 0.5 x vipsthumbnail)"
echo "and baseline-3mp.jpg (<= 1.3 x djpeg floor):"
for job in "${jobs[@]}"; do
  read -r name _ <<<"$job"
  read -r p d v <<<"${medians[$name-baseline-12mp.jpg]}"
  read -r p3 d3 _ <<<"${medians[$name-baseline-3mp.jpg]}"
  awk -v n="$name" -v p="$p" -v d="$d" -v v="$v" -v p3="$p3" -v d3="$d3" 'BEGIN {
    printf "  %-10s floor: %.2f x (%s)   vipsthumbnail: %.2f x (%s)   3 MP floor: %.2f x (%s)\n", n,
      p / d, p <= 1.3 * d ? "met" : sprintf("MISSED by %.1f ms", p - 1.3 * d),
      p / v, p <= 0.5 * v ? "met" : sprintf("MISSED by %.1f ms", p - 0.5 * v),
      p3 / d3, p3 <= 1.3 * d3 ? "met" : sprintf("MISSED by %.1f ms", p3 - 1.3 * d3) }'
done

echo
echo "Targets on progressive-12mp.jpg (median of process <= 0.5 x djpeg floor) and photo-12mp.bmp (<= 1.1 x bmptopnm):"
for job in "${jobs[@]}"; do
  read -r name _ <<<"$job"
  for target in "progressive-12mp.jpg 0.5" "photo-12mp.bmp 1.1"; do
    read -r kind limit <<<"$target"
    read -r p d _ <<<"${medians[$name-$kind]}"
    awk -v n="$name" -v k="$kind" -v p="$p" -v d="$d" -v l="$limit" 'BEGIN {
      printf "  %-10s %-22s floor: %.2f x (%s)\n", n, k, p / d, p <= l * d ? "met" : sprintf("MISSED by %.1f ms", p - l * d) }'
  done
done

echo
echo "Targets on photo-12mp.heic and photo-12mp.avif (median of process <= 1.25 x the format's decoder"
echo "at full size, and below vipsthumbnail):"
for job in "${jobs[@]}"; do
  read -r name _ <<<"$job"
  for kind in photo-12mp.heic photo-12mp.avif; do
    read -r p d v <<<"${medians[$name-$kind]}"
    awk -v n="$name" -v k="$kind" -v p="$p" -v d="$d" -v v="$v" 'BEGIN {
      printf "  %-10s %-22s decoder: %.2f x (%s)   vipsthumbnail: %.2f x (%s)\n", n, k,
        p / d, p <= 1.25 * d ? "met" : sprintf("MISSED by %.1f ms", p - 1.25 * d),
        p / v, p < v ? "met" : sprintf("MISSED by %.1f ms", p - v) }'
  done
done

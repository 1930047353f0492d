#!/usr/bin/env bash
# The album benchmark: the whole album (thumbnails 100 x 74, display copies within 500 x 330)
# made from the worker benchmark's corpus by pictavo-cli -j 1 and -j <cores>, and by the
# album generators that do the same job here, each set as close to those sizes as its options
# allow. Wall-clock from hyperfine; CPU seconds are its user + system time, which counts every
# process the command waited for.
#
#   bench/album.sh [BUILD]      BUILD defaults to build; results go to bench/results/album/
#
# ALBUM_RUNS (default 3) sets the timed runs per command, ALBUM_COPIES (default 8) how many
# times each corpus photograph stands in the album, under names of its own. The floor is djpeg
# decoding every picture twice, at the DCT scale of each of the wizard's two jobs.
#
# Then rebuilds: an album of REBUILD_PICTURES (default 1000) made whole, rebuilt unchanged, and
# rebuilt with one picture rewritten, and that last compared with a clean build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=$build/bin/pictavo-cli
runs=${ALBUM_RUNS:-3}
copies=${ALBUM_COPIES:-8}
cores=$(nproc)
work=$root/bench/results/album
peers=$root/bench/peers
thumbsup_version=2.18.0

[ -x "$cli" ] || { echo "album.sh: $cli is missing; run make build first" >&2; exit 1; }
"$root/bench/make-corpus.sh" >/dev/null

# The photographs every generator reads: the corpus's JPEG files (the one format all of them
# take), each linked in several times so the album is album-sized.
rm -rf "$work"
mkdir -p "$work/pictures" "$work/config"
# The 108 MP picture is the worker benchmark's memory test, not an album's photograph.
photos=()
for photo in "$root"/bench/corpus/*.jpg; do
  [ "$(basename "$photo")" = progressive-108mp.jpg ] || photos+=("$photo")
done
for photo in "${photos[@]}"; do
  for i in $(seq -w 1 "$copies"); do ln "$photo" "$work/pictures/$i-$(basename "$photo")"; done
done
pictures=$(find "$work/pictures" -type f | wc -l)

# The floor: each picture decoded by djpeg at the scale of the thumbnail job, then at the
# display copy's (the simple mode's sizes).
. "$root/bench/scales.sh"
declare -A floor_scales
for photo in "${photos[@]}"; do
  read -r pw ph < <(gm identify -format '%w %h\n' "$photo" | head -n 1)
  read -r dw dh < <(target_size -m "$pw" "$ph" 500 330)
  floor_scales[$(basename "$photo")]="$(djpeg_scale "$pw" "$ph" 100 74) $(djpeg_scale "$pw" "$ph" "$dw" "$dh")"
done
for picture in "$work"/pictures/*; do
  name=$(basename "$picture")
  read -r thumb display <<<"${floor_scales[${name#*-}]}"
  echo "djpeg -scale $thumb -outfile /dev/null $picture; djpeg -scale $display -outfile /dev/null $picture"
done >"$work/floor.sh"

# thumbsup comes from npm; its image work is GraphicsMagick and exiftool.
if [ ! -x "$peers/node_modules/.bin/thumbsup" ]; then
  mkdir -p "$peers"
  npm install --prefix "$peers" --no-audit --no-fund --loglevel=error "thumbsup@$thumbsup_version" >/dev/null 2>&1 ||
    echo "album.sh: thumbsup could not be installed from npm" >&2
fi

# pictavo-cli reads and writes no settings of the user's.
export XDG_CONFIG_HOME=$work/config PICTAVO_SYSTEM_CONFIG_DIR=$work/config
template=$("$cli" --list-templates | head -n 1)
pictavo() {
  echo "$cli --source $work/pictures --target $work/out-$1 --title Benchmark --template '$template'" \
    "--style Web-album --simple --clear --quiet -j $2"
}

# name | what differs from pictavo's job | prepare | command
commands=(
  "two-decode floor|djpeg only: no resampling, no encoding, no pages|:|bash $work/floor.sh"
  "pictavo-cli -j 1|the reference job|rm -rf $work/out-j1; mkdir $work/out-j1|$(pictavo j1 1)"
  "pictavo-cli -j $cores|the reference job|rm -rf $work/out-jn; mkdir $work/out-jn|$(pictavo jn "$cores")"
  "thumbsup|square 100 x 100 thumbnails; display copies 330 high with no width bound; also a 74-high small copy|rm -rf $work/out-thumbsup $work/thumbsup.db|$peers/node_modules/.bin/thumbsup --input $work/pictures --output $work/out-thumbsup --database-file $work/thumbsup.db --log-file $work/thumbsup.log --include-videos false --thumb-size 100 --small-size 74 --large-size 330 --photo-quality 70 --photo-download link --concurrency $cores"
  "lazygal|thumbnails fit within 100 x 74 rather than filled to it; one process|rm -rf $work/out-lazygal|lazygal --quiet -o $work/out-lazygal -T 100x74 -s medium=500x330 -q 70 $work/pictures"
  "fgallery|also a blurred 300 x 222 backdrop per picture; no sRGB step (the corpus has no profiles, and its tificc is not installed)|rm -rf $work/out-fgallery|fgallery -s -d -k -c none --no-sRGB -j $cores --max-thumb 100x74 --min-thumb 100x74 --max-full 500x330 --quality 70 $work/pictures $work/out-fgallery Benchmark"
  "llgal|thumbnails fit within 100 x 74; writes into the picture folder (a linked copy); one process|rm -rf $work/out-llgal; mkdir $work/out-llgal; ln $work/pictures/* $work/out-llgal/|llgal -d $work/out-llgal --tx 100 --ty 74 --sx 500 --sy 330 --option 'thumbnail_create_command = \"convert -scale <MAXW>x<MAXH> -quality 100 <IN> <OUT>\"' --option 'scaled_create_command = \"convert -scale <MAXW>x<MAXH> -quality 70 <IN> <OUT>\"'"
)

echo "Album of $pictures pictures ($copies x the corpus's JPEG photographs), $runs runs each, $cores cores"
results=$work/results.tsv
: >"$results"
for entry in "${commands[@]}"; do
  IFS='|' read -r name differs prepare command <<<"$entry"
  slug=$(echo "$name" | tr -c 'a-zA-Z0-9\n' '-')
  # A trial run shows at once whether the command works here, and why not.
  bash -c "$prepare"
  if ! bash -c "$command" >"$work/$slug.trial" 2>&1; then
    echo "$name: cannot run here: $(tail -n 3 "$work/$slug.trial" | tr '\n' ' ')"
    continue
  fi
  hyperfine --style none --runs "$runs" --prepare "$prepare" --command-name "$name" \
    --export-json "$work/$slug.json" "$command" >"$work/$slug.log" 2>&1 || {
    echo "$name: failed while timed, see $work/$slug.log"
    continue
  }
  python3 - "$work/$slug.json" "$name" "$differs" >>"$results" <<'EOF'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print("\t".join([sys.argv[2], "%.3f" % r["mean"], "%.3f" % r["stddev"], "%.3f" % (r["user"] + r["system"]), sys.argv[3]]))
EOF
done

python3 - "$results" "$pictures" "$cores" <<'EOF'
import sys
rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1]) if line.strip()]
pictures, cores = int(sys.argv[2]), sys.argv[3]
print("\n%-18s %10s %8s %10s %14s  %s" % ("command", "wall s", "+/-", "CPU s", "CPU s/picture", "differs from pictavo's job"))
for name, wall, sd, cpu, differs in rows:
    print("%-18s %10s %8s %10s %14.4f  %s" % (name, wall, sd, cpu, float(cpu) / pictures, differs))
by = {r[0]: (float(r[1]), float(r[3])) for r in rows}
peers = {n: v for n, v in by.items() if not n.startswith("pictavo-cli") and n != "two-decode floor"}
one, many = by.get("pictavo-cli -j 1"), by.get("pictavo-cli -j " + cores)
if not peers or not one or not many:
    sys.exit("\nNo ratios: pictavo-cli or every peer is missing.")
cpu_peer = min(peers, key=lambda n: peers[n][1])
wall_peer = min(peers, key=lambda n: peers[n][0])
cpu_ratio = one[1] / peers[cpu_peer][1]
wall_ratio = many[0] / peers[wall_peer][0]
print("\nCPU seconds, pictavo-cli -j 1 / best peer (%s): %.3f (target at most 0.333): %s"
      % (cpu_peer, cpu_ratio, "met" if cpu_ratio <= 1 / 3 else "NOT met"))
print("Wall-clock, pictavo-cli -j %s / best peer (%s): %.3f (target at most 0.5): %s"
      % (cores, wall_peer, wall_ratio, "met" if wall_ratio <= 0.5 else "NOT met"))
for name, (wall, cpu) in sorted(peers.items()):
    print("  vs %-10s wall %.3f, CPU %.3f" % (name, many[0] / wall, one[1] / cpu))
floor = by.get("two-decode floor")
if floor:
    print("CPU seconds, pictavo-cli -j 1 / two-decode floor: %.3f (target at most 0.6): %s"
          % (one[1] / floor[1], "met" if one[1] <= 0.6 * floor[1] else "NOT met"))
EOF

# Rebuilds of one album: whole, unchanged, one picture rewritten (with bytes that differ from
# the last run's, taken in turn from two photographs).
rebuild_pictures=${REBUILD_PICTURES:-1000}
rm -rf "$work/rebuild"
mkdir -p "$work/rebuild/pictures"
for ((i = 0; i < rebuild_pictures; i++)); do
  photo=${photos[i % ${#photos[@]}]}
  ln "$photo" "$work/rebuild/pictures/$(printf %04d "$i")-$(basename "$photo")"
done
rebuild_files=("$work"/rebuild/pictures/*)
changed=${rebuild_files[0]}
cat >"$work/rebuild/change.sh" <<EOF
if cmp -s "${photos[0]}" "$changed"; then cp --remove-destination "${photos[1]}" "$changed"
else cp --remove-destination "${photos[0]}" "$changed"; fi
EOF
rebuild() {
  echo "$cli --source $work/rebuild/pictures --target $work/rebuild/$1 --title Benchmark --template '$template'" \
    "--style Web-album --simple --quiet -j $cores"
}
hyperfine --style none --runs "$runs" --export-json "$work/rebuild.json" \
  --prepare "rm -rf $work/rebuild/album; mkdir $work/rebuild/album" --command-name "first build" "$(rebuild album)" \
  --prepare ":" --command-name "unchanged" "$(rebuild album)" \
  --prepare "bash $work/rebuild/change.sh" --command-name "one rewritten" "$(rebuild album)" \
  >"$work/rebuild.log" 2>&1 || { echo "rebuilds: failed while timed, see $work/rebuild.log"; exit 1; }
mkdir -p "$work/rebuild/clean"
bash -c "$(rebuild clean)"
identical=no
diff -r -x .pictavo-album "$work/rebuild/album" "$work/rebuild/clean" >/dev/null && identical=yes
python3 - "$work/rebuild.json" "$rebuild_pictures" "$identical" <<'EOF'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
n, identical = int(sys.argv[2]), sys.argv[3]
names = ("first build", "unchanged", "one rewritten")
wall = {k: r[k]["median"] for k in names}
cpu = {k: r[k]["user"] + r[k]["system"] for k in names}
print("\nRebuilds of a %d-picture album: wall s (median) / CPU s (mean)" % n)
for k in names:
    print("  %-14s %8.3f / %8.3f" % (k, wall[k], cpu[k]))
# The machine is shared: CPU seconds are steadier than wall-clock for the small runs.
for what, t in (("wall", wall), ("CPU", cpu)):
    print("%-4s unchanged / first build: %.4f (target at most 0.02): %s"
          % (what, t["unchanged"] / t["first build"], "met" if t["unchanged"] <= 0.02 * t["first build"] else "NOT met"))
    limit = t["unchanged"] + 2 * cpu["first build"] / n
    print("%-4s one rewritten %.3f s, unchanged + 2 x one picture's CPU (%.4f s) = %.3f s: %s"
          % (what, t["one rewritten"], cpu["first build"] / n, limit, "met" if t["one rewritten"] <= limit else "NOT met"))
print("The rebuilt album is the clean build's, byte for byte: %s" % identical)
EOF

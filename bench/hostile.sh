#!/usr/bin/env bash
# The worker on hostile and damaged files as a user's folder may hold them: for each, the exit
# status, the median processor time (user + system) and the peak memory of a thumbnail job,
# for one build or two side by side (an older one first, to compare).
# Usage: bench/hostile.sh [BUILD] [OTHER_BUILD]   (runs per file: BENCH_RUNS, 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
builds=("$(realpath "${1:-$here/../build}")")
[ $# -ge 2 ] && builds+=("$(realpath "$2")")
runs=${BENCH_RUNS:-5}
for build in "${builds[@]}"; do
  [ -x "$build/bin/process" ] || { echo "hostile.sh: no worker at $build/bin/process; build first" >&2; exit 1; }
done
"$here/make-corpus.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"

python3 - "$work/in" <<'EOF'
import struct, sys, zlib
out = sys.argv[1] + "/"
le = lambda v, n: v.to_bytes(n, "little")

def write(name, data):
    with open(out + name, "wb") as f:
        f.write(data)

def bmp(width, height, data):
    info = le(40, 4) + struct.pack("<ii", width, height) + le(1, 2) + le(24, 2) + bytes(24)
    return b"BM" + le(14 + len(info) + len(data), 4) + le(0, 4) + le(54, 4) + info + data

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

def png(side, extra=b"", interlaced=False):
    z = zlib.compressobj(1)
    if interlaced:  # the seven passes, each a picture of its own rows, empty ones left out
        passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
        rows = [(max(0, -(-(side - x) // dx)), max(0, -(-(side - y) // dy))) for x, y, dx, dy in passes]
        rows = [(c, r) for c, r in rows if c > 0 for _ in range(r)]
    else:
        rows = [(side, 1)] * side
    data = b"".join(z.compress(bytes(c + 1)) for c, _ in rows) + z.flush()
    header = chunk(b"IHDR", struct.pack(">II", side, side) + b"\x08\0\0\0" + bytes([interlaced]))
    return b"\x89PNG\r\n\x1a\n" + header + extra + chunk(b"IDAT", data) + chunk(b"IEND", b"")

write("bmp-118-bytes-178956970x1.bmp", bmp(178956970, 1, bytes(64)))
write("bmp-57-bytes-13000x13000.bmp", bmp(13000, 13000, bytes(3)))
write("bmp-one-row-claiming-5832717.bmp", bmp(19, 5832717, b"\x40" * 60))
frame = bytes.fromhex("5002009d012a") + le(13000, 2) + le(13000, 2) + bytes(20)
vp8 = b"VP8 " + le(len(frame), 4) + frame
write("webp-50-bytes-13000x13000.webp", b"RIFF" + le(4 + len(vp8), 4) + b"WEBP" + vp8)
write("png-zeros-13000x13000.png", png(13000))
write("png-zeros-13000x13000-interlaced.png", png(13000, interlaced=True))
text = zlib.compress(b"a" * ((16 << 20) - 64), 9)  # just under libpng's limit for a chunk
write("png-40-text-chunks-of-16-MiB.png",
      png(64, b"".join(chunk(b"zTXt", b"key%d\0\0" % i + text) for i in range(40))))
write("gif-35-bytes-13000-screen.gif", b"GIF89a" + le(13000, 2) + le(13000, 2) +
      b"\x80\0\0\0\0\0\xff\xff\xff," + bytes(4) + le(1, 2) + le(1, 2) + b"\0\x02\x02\x44\x01\0;")
EOF
truncate -s 1G "$work/in/zeros-1-GB.jpg"
# Cut copies of real pictures: the corpus's photograph with restart markers, and lossless WebP.
photo=$here/corpus/baseline-12mp.jpg
djpeg "$photo" >"$work/photo.ppm"
cjpeg -quality 90 -restart 1 "$work/photo.ppm" >"$work/restarts.jpg"
gm convert "$work/photo.ppm" -define webp:lossless=true "$work/lossless.webp"
cut_copy() { head -c $(($(stat -c %s "$1") * $2 / 100)) "$1" >"$work/in/$3"; }
cut_copy "$work/restarts.jpg" 50 "jpeg-12mp-restart-markers-cut-at-50%.jpg"
cut_copy "$work/lossless.webp" 30 "webp-12mp-lossless-cut-at-30%.webp"

# run BUILD FILE: "exit cpu_ms peak_mib", medians of the runs (peak: the largest).
run() {
  local status cpu=() peak=0
  for _ in $(seq "$runs"); do
    status=0
    /usr/bin/time -f '%U %S %M' -o "$work/time" "$1/bin/process" -i "$2" -o "$work/out.jpg" -a 100 100 74 \
      2>/dev/null || status=$?
    read -r user system kb < <(tail -n 1 "$work/time")
    cpu+=("$(awk -v u="$user" -v s="$system" 'BEGIN { print (u + s) * 1000 }')")
    [ "$kb" -gt "$peak" ] && peak=$kb
    rm -f "$work/out.jpg"
  done
  printf '%s %s %s\n' "$status" "$(printf '%s\n' "${cpu[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')" \
    "$(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }')"
}

printf '%-44s' input
for build in "${builds[@]}"; do printf ' | %-28s' "$(basename "$(dirname "$build")")/$(basename "$build")"; done
echo
for file in "$work"/in/*; do
  printf '%-44s' "$(basename "$file")"
  for build in "${builds[@]}"; do
    read -r status cpu peak < <(run "$build" "$file")
    printf ' | exit %s %8s ms %8s MiB' "$status" "$cpu" "$peak"
  done
  echo
done
echo "(thumbnail job -a 100 100 74; median processor time over $runs runs, largest peak resident set)"

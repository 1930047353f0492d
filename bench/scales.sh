# Sourced by the benchmark scripts: the sizes the worker makes and the DCT scale it decodes at.

# target_size OPTION W H BOXW BOXH: the size the job makes of a W by H picture.
target_size() {
  if [ "$1" = -a ]; then
    echo "$4 $5"
  else
    awk -v w="$2" -v h="$3" -v mw="$4" -v mh="$5" 'BEGIN {
      s = mw / w; if (mh / h < s) s = mh / h; if (s > 1) s = 1
      printf "%d %d\n", int(w * s + 0.5), int(h * s + 0.5) }'
  fi
}

# djpeg_scale W H TW TH: the scale M/8 the worker decodes at: the smallest whose output still
# covers twice TW by TH (its margin for the resampler).
djpeg_scale() {
  local m
  for m in 1 2 3 4 5 6 7 8; do
    if [ $(( ($1 * m + 7) / 8 )) -ge $(( 2 * $3 )) ] && [ $(( ($2 * m + 7) / 8 )) -ge $(( 2 * $4 )) ]; then
      echo "$m/8"
      return
    fi
  done
  echo "8/8"
}

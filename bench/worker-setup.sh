# Sourced by the worker benchmarks (worker.sh, quality.sh) after they set `here` and `build`:
# checks that the worker is built, makes the corpus, and gives a scratch folder `work` that
# goes when the script ends.
process=$build/bin/process
if [ ! -x "$process" ]; then
  echo "$(basename "$0"): no worker at $process; build first (make build)" >&2
  exit 1
fi
"$here/make-corpus.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

#!/usr/bin/env bash
# Compares the pictures the worker `process` makes with vipsthumbnail's, GraphicsMagick's and
# ImageMagick's at the same sizes and qualities: PSNR and SSIM against one Lanczos-3 reference
# made from the full decode of each input, and the output bytes, for the wizard's two jobs and
# a thumbnail/display pair at q90/q85. The inputs are photographs among Debian's wallpapers,
# some cropped to other sizes, the 24 MP picture of bench/make-corpus.sh and a zone plate and
# gratings drawn here.
# Usage: bench/quality.sh [BUILD]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-$here/../build}")
. "$here/worker-setup.sh"

# Debian's interpreter, which has python3-numpy, python3-scipy and python3-skimage. The crops
# and drawn pictures are kept apart from the corpus, which bench/worker.sh times whole.
/usr/bin/python3 "$here/quality.py" "$process" "$here/corpus" "$here/corpus-quality" "$work"

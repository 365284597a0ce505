#!/usr/bin/env bash
# The complete document against the archive tools, side by side in one run: 100 generated
# 4000x3000 JPEGs (BENCH_PICTURES to change the count) saved as a complete document (the list
# file, the copies and the pack) against cp of the files into a folder plus tar -cf of it, and
# the document's unpack against tar -xf. R = our wall time / theirs (lower is better, goal
# <= 1.3); peak = the largest resident size of our two runs.
# Usage: bench/documents.sh [BUILD_DIR]
# Last line: documents: save R1x, unpack R2x, peak N MB
set -euo pipefail

build=${1:-build}
bin="$build/tools/documents-bench/documents-bench"
if [[ ! -x $bin ]]; then
    echo "documents.sh: $bin not built" >&2
    exit 1
fi
count=${BENCH_PICTURES:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
now_ms() { date +%s%3N; }
peak_kb() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }

echo "making $count 4000x3000 JPEGs..."
mkdir -p "$work/pictures"
ffmpeg -hide_banner -loglevel error -nostdin -y -f lavfi \
    -i "testsrc2=s=4000x3000:r=1:d=$count" -q:v 3 "$work/pictures/p%03d.jpg"
sync

start=$(now_ms)
mkdir -p "$work/copy"
cp "$work"/pictures/*.jpg "$work/copy/"
tar -cf "$work/copy.tar" -C "$work" copy
sync
theirs_save=$(($(now_ms) - start))

start=$(now_ms)
/usr/bin/time -v "$bin" save "$work/pictures" "$work/assemble" "$work/show.padx" 2>"$work/save.time"
sync
ours_save=$(($(now_ms) - start))

mkdir -p "$work/untar"
start=$(now_ms)
tar -xf "$work/copy.tar" -C "$work/untar"
sync
theirs_unpack=$(($(now_ms) - start))

start=$(now_ms)
/usr/bin/time -v "$bin" unpack "$work/show.padx" "$work/unpacked" 2>"$work/unpack.time"
sync
ours_unpack=$(($(now_ms) - start))

peak=$(( $(peak_kb "$work/save.time") > $(peak_kb "$work/unpack.time") ?
         $(peak_kb "$work/save.time") : $(peak_kb "$work/unpack.time") ))
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }'; }
echo "save: ours ${ours_save} ms, cp + tar ${theirs_save} ms"
echo "unpack: ours ${ours_unpack} ms, tar -xf ${theirs_unpack} ms"
echo "documents: save $(ratio "$ours_save" "$theirs_save")x, unpack $(ratio "$ours_unpack" "$theirs_unpack")x, peak $((peak / 1024)) MB"

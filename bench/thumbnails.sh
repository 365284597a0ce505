#!/usr/bin/env bash
# The thumbnail board's loaders on 500 generated 4000 x 3000 JPEGs, added as the add-pictures
# command adds them (tests/slideshow/storyboard/bench_thumbnails): seconds until the last
# thumbnail arrived, the longest stall of the main thread's event loop, and peak resident
# memory (the board keeps only 96 x 96 thumbnails). The peer: the ffmpeg command line making
# the same 96 x 96 centred-square thumbnails of the same files (one process, its own threads).
# Usage: bench/thumbnails.sh [BUILD_DIR]   (BENCH_COUNT changes the number of files)
# Last line: thumbnails: T s to the last thumbnail, longest stall S ms, peak N MB (ffmpeg P s, Rx)
set -euo pipefail

build=${1:-build}
bin="$build/tests/slideshow/storyboard/bench_thumbnails"
if [[ ! -x $bin ]]; then
    echo "thumbnails.sh: $bin not built (cmake --build $build --target bench_thumbnails)" >&2
    exit 1
fi
count=${BENCH_COUNT:-500}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
now_ms() { date +%s%3N; }

echo "making $count 4000x3000 JPEGs..."
mkdir -p "$work/in" "$work/peer"
"${ff[@]}" -f lavfi -i "testsrc2=s=4000x3000:r=25" -frames:v "$count" -q:v 4 \
    "$work/in/p%04d.jpg"

echo "ours..."
read -r _ ours_s _ stall_ms _ peak_mb _ < <(QT_QPA_PLATFORM=offscreen "$bin" "$work/in")

echo "ffmpeg..."
start=$(now_ms)
"${ff[@]}" -i "$work/in/p%04d.jpg" \
    -vf "scale=192:144,crop=144:144,scale=96:96:flags=bicubic" "$work/peer/t%04d.png"
peer_ms=$(( $(now_ms) - start ))
peer_s=$(awk -v ms="$peer_ms" 'BEGIN { printf "%.2f", ms / 1000 }')
ratio=$(awk -v a="$ours_s" -v b="$peer_s" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
echo "thumbnails: $ours_s s to the last thumbnail, longest stall $stall_ms ms, peak $peak_mb MB (ffmpeg $peer_s s, ${ratio}x)"

#!/usr/bin/env bash
# Pan-and-zoom frames against FFmpeg's zoompan filter, both pinned to one CPU.
# Input: one generated 4000 x 3000 JPEG. Ours: the slide prepared once per fill mode, then
# 1920 x 1080 frames of zoom in, zoom out and the eight pans, fill on and off, timed one by
# one (tests/slideshow/render/slide/bench_panzoom). The peer: ffmpeg zoompan producing 200
# frames of 1920 x 1080 from the same picture with one thread, wall time per frame (one
# decode and start-up included, so the figure flatters us slightly).
# Usage: bench/panzoom.sh [BUILD_DIR]   (BENCH_CPU picks the CPU, default 0)
# Last line: panzoom: M ms per frame, max X ms, prepare P ms per slide; zoompan Z ms per frame (Rx)
set -euo pipefail

build=${1:-build}
bin="$build/tests/slideshow/render/slide/bench_panzoom"
if [[ ! -x $bin ]]; then
    echo "panzoom.sh: $bin not built (cmake --build $build --target bench_panzoom)" >&2
    exit 1
fi
cpu=${BENCH_CPU:-0}
pin=(taskset -c "$cpu")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
now_ms() { date +%s%3N; }

"${ff[@]}" -f lavfi -i "testsrc2=s=4000x3000" -frames:v 1 -q:v 2 "$work/photo.jpg"

ours=$(QT_QPA_PLATFORM=offscreen "${pin[@]}" "$bin" "$work/photo.jpg" 40 2>/dev/null | tail -n 1)
echo "ours: $ours"

frames=200
t0=$(now_ms)
"${pin[@]}" "${ff[@]}" -threads 1 -filter_threads 1 -i "$work/photo.jpg" \
    -vf "zoompan=z='min(zoom+0.0005,1.1)':d=$frames:s=1920x1080" -frames:v "$frames" \
    -f null -
t1=$(now_ms)
peer=$(awk -v ms=$((t1 - t0)) -v n=$frames 'BEGIN { printf "%.2f", ms / n }')
echo "ffmpeg zoompan: $peer ms per frame"

mean=$(sed -E 's/^panzoom: ([0-9.]+) ms per frame.*/\1/' <<<"$ours")
ratio=$(awk -v a="$peer" -v b="$mean" 'BEGIN { printf "%.1f", a / b }')
echo "$ours; zoompan $peer ms per frame (${ratio}x)"

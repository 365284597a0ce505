#!/usr/bin/env bash
# The slide editor's copy to all slides with a caption, a sticker and a border ticked, over
# generated 4000 x 3000 JPEG slides (tests/slideshow/app/bench_apply_all drives the main
# window): seconds from the copy's start to its done handler with the pool of
# K = min(processors, 4) workers, the longest gap between ticks of a 10 ms main-thread timer,
# peak resident memory; then the same copy with one worker, in the same run.
# The peer is Debian's ImageMagick (/usr/bin/convert): the same work per file through
# xargs -P K with MAGICK_THREAD_LIMIT=1 (decode, border stretched over the picture, sticker,
# caption, quality-100 JPEG, a 96 x 96 thumbnail); without it the script stops and says so.
# Usage: bench/apply-all.sh [BUILD_DIR]   (BENCH_COUNT: slides, 100; BENCH_SIZE: WxH, 4000x3000)
# Last line: apply-all: R x imagemagick, longest gap S ms, peak N MB (pool T s, imagemagick M s, serial U s, OK handler O ms)
set -euo pipefail

build=${1:-build}
bin="$build/tests/slideshow/app/bench_apply_all"
program="$build/dist"
if [[ ! -x $bin ]]; then
    echo "apply-all.sh: $bin not built (cmake --build $build --target bench_apply_all)" >&2
    exit 1
fi
if [[ ! -x /usr/bin/convert ]]; then
    echo "apply-all.sh: /usr/bin/convert missing (package imagemagick): no peer to compare with" >&2
    exit 1
fi
count=${BENCH_COUNT:-100}
size=${BENCH_SIZE:-4000x3000}
workers=$(nproc)
(( workers > 4 )) && workers=4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
now_ms() { date +%s%3N; }

echo "making $count $size JPEGs..."
mkdir -p "$work/in" "$work/peer"
"${ff[@]}" -f lavfi -i "testsrc2=s=$size:r=25" -frames:v "$count" -q:v 4 \
    "$work/in/p%04d.jpg"

echo "ours, $workers workers..."
read -r _ pool_s _ gap_ms _ peak_mb _ _ _ ok_ms _ < <(QT_QPA_PLATFORM=offscreen "$bin" "$program" "$work/in" "$workers")
echo "ours, 1 worker..."
read -r _ serial_s _ _ _ _ _ < <(QT_QPA_PLATFORM=offscreen "$bin" "$program" "$work/in" 1)

echo "imagemagick, $workers processes..."
rim="$program/pictures/rim/01-white.png"
sticker="$program/pictures/adorn/01-star.png"
start=$(now_ms)
ls "$work"/in/*.jpg | MAGICK_THREAD_LIMIT=1 xargs -P "$workers" -I{} sh -c '
    out="$0/peer/$(basename "$1")"
    /usr/bin/convert "$1" \( "$2" -resize "$4"! \) -composite \
        \( "$3" -resize 200% \) -geometry +200+200 -composite \
        -font DejaVu-Sans -pointsize 60 -fill white -annotate +40+100 Fotavia \
        -quality 100 -write "$out" -thumbnail 96x96^ -gravity center -extent 96x96 "$out.png"
    ' "$work" {} "$rim" "$sticker" "$size"
peer_s=$(awk -v ms="$(( $(now_ms) - start ))" 'BEGIN { printf "%.2f", ms / 1000 }')
ratio=$(awk -v a="$pool_s" -v b="$peer_s" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
echo "apply-all: $ratio x imagemagick, longest gap $gap_ms ms, peak $peak_mb MB (pool $pool_s s, imagemagick $peer_s s, serial $serial_s s, OK handler $ok_ms ms)"

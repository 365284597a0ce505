#!/usr/bin/env bash
# The media engine against the ffmpeg command line, with the same settings, in one run:
#  convert:     a 60 s 1920x1080 30 fps H.264/AAC file to 1280x720 H.264 (veryfast, CRF 23)
#               + AAC 128k; R1 = our wall time / ffmpeg's (lower is better, goal <= 1.05);
#  frame-input: 300 frames of 1920x1080 BGRA to H.264 with the render job's option text, ours
#               from a frame source, ffmpeg's from a raw BGRA pipe fed by the same driver;
#               R2 = our throughput / ffmpeg's (higher is better, goal >= 0.95);
#  memory:      peak resident memory of a 10-minute frame-source job (with PCM) over that of
#               a 1-minute one, as growth in percent (goal <= 10).
# Usage: bench/media.sh [BUILD_DIR]   (BENCH_SECONDS shortens the convert input, default 60)
# Last line: media: convert R1x ffmpeg, frame-input R2x ffmpeg, memory growth P%
set -euo pipefail

build=${1:-build}
bin="$build/tests/platform/media/media-bench"
if [[ ! -x $bin ]]; then
    echo "media.sh: $bin not built" >&2
    exit 1
fi
seconds=${BENCH_SECONDS:-60}
threads=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
now_ms() { date +%s%3N; }

echo "making a ${seconds} s 1920x1080 30 fps H.264/AAC input..."
"${ff[@]}" -f lavfi -i "testsrc2=s=1920x1080:r=30:d=$seconds" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:d=$seconds" \
    -c:v libx264 -preset ultrafast -crf 20 -pix_fmt yuv420p -c:a aac -b:a 192k "$work/in.mp4"

# convert: best of two runs each, interleaved.
convert_opts="-s 1280x720 -c:v libx264 -preset veryfast -crf 23 -c:a aac -b:a 128k"
best_ff=""; best_ours=""
for round in 1 2; do
    t0=$(now_ms)
    # shellcheck disable=SC2086
    "${ff[@]}" -i "$work/in.mp4" -vf scale=1280:720 -c:v libx264 -preset veryfast -crf 23 \
        -c:a aac -b:a 128k "$work/ff.mp4"
    t1=$(now_ms)
    "$bin" convert "$work/in.mp4" "$work/ours.mp4" "$convert_opts" >/dev/null
    t2=$(now_ms)
    ff_ms=$((t1 - t0)); ours_ms=$((t2 - t1))
    echo "convert round $round: ffmpeg ${ff_ms} ms, ours ${ours_ms} ms"
    [[ -z $best_ff || $ff_ms -lt $best_ff ]] && best_ff=$ff_ms
    [[ -z $best_ours || $ours_ms -lt $best_ours ]] && best_ours=$ours_ms
done
r1=$(echo "scale=3; $best_ours / $best_ff" | bc)

# frame-input: the render job's option texts.
frame_in="-f frameinput -input_type canvas -pix_fmt bgra -r 25.000000/1 -s 1920*1080 -re"
render_out=" -q:v 0 -c:v libx264 -profile:v high -pix_fmt yuv420p -r 25/1 -vf \"scale=1920:1080\" -aspect 16:9 -threads $threads -crf 23"
best_ff=""; best_ours=""
for round in 1 2; do
    t0=$(now_ms)
    "$bin" raw 300 1920 1080 | "${ff[@]}" -f rawvideo -pix_fmt bgra -s 1920x1080 -r 25 -i - \
        -c:v libx264 -profile:v high -pix_fmt yuv420p -r 25/1 -vf scale=1920:1080 \
        -aspect 16:9 -threads "$threads" -crf 23 "$work/ff_frames.mp4"
    t1=$(now_ms)
    "$bin" frames 300 1920 1080 "$work/ours_frames.mp4" "$frame_in" "$render_out" >/dev/null
    t2=$(now_ms)
    ff_ms=$((t1 - t0)); ours_ms=$((t2 - t1))
    echo "frame-input round $round: ffmpeg ${ff_ms} ms, ours ${ours_ms} ms"
    [[ -z $best_ff || $ff_ms -lt $best_ff ]] && best_ff=$ff_ms
    [[ -z $best_ours || $ours_ms -lt $best_ours ]] && best_ours=$ours_ms
done
r2=$(echo "scale=3; $best_ff / $best_ours" | bc)

# memory: a 1-minute and a 10-minute job of the same kind.
small_in="-f frameinput -input_type canvas -pix_fmt bgra -r 25.000000/1 -s 640*360 -re"
small_out=" -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 128k -ac 2 -ar 44100"
one=$("$bin" frames 1500 640 360 "$work/one.mp4" "$small_in" "$small_out" pcm | sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p')
ten=$("$bin" frames 15000 640 360 "$work/ten.mp4" "$small_in" "$small_out" pcm | sed -n 's/.*peak_kb=\([0-9]*\).*/\1/p')
echo "peak memory: 1 min ${one} kB, 10 min ${ten} kB"
growth=$(echo "scale=1; ($ten - $one) * 100 / $one" | bc)

echo "media: convert ${r1}x ffmpeg, frame-input ${r2}x ffmpeg, memory growth ${growth}%"

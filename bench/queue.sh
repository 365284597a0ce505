#!/usr/bin/env bash
# The converter's queue run against the ffmpeg command line, side by side in one run. The
# queue is four 1920x1080 30 fps H.264/AAC files of BENCH_SECONDS (default 60) each:
#  mpeg4: converted to 1280x720 MPEG-4 + AAC by the conversion runner with 2 encoders, against
#         ffmpeg doing the same four conversions two at a time;
#  h264:  converted to 1280x720 H.264 (veryfast) + AAC with 1 encoder (one H.264 task at a
#         time), against four ffmpeg runs one after another.
# Each ffmpeg run gets the option text our option builder made for that file (yadif, -threads
# and all); preview is off. R = our wall time / ffmpeg's (lower is better, goal <= 1.0), the
# best of BENCH_ROUNDS (default 2) rounds, ours and ffmpeg's interleaved, taking turns to go
# first.
# Usage: bench/queue.sh [BUILD_DIR]
# Last line: queue: R2x ffmpeg with 2 encoders, R1x with 1
set -euo pipefail

build=${1:-build}
bin="$build/tools/queue-bench/queue-bench"
if [[ ! -x $bin ]]; then
    echo "queue.sh: $bin not built" >&2
    exit 1
fi
seconds=${BENCH_SECONDS:-60}
rounds=${BENCH_ROUNDS:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
now_ms() { date +%s%3N; }

echo "making four ${seconds} s 1920x1080 30 fps H.264/AAC inputs..."
inputs=()
for i in 1 2 3 4; do
    "${ff[@]}" -f lavfi -i "testsrc2=s=1920x1080:r=30:d=$seconds" \
        -f lavfi -i "sine=frequency=$((220 * i)):sample_rate=48000:d=$seconds" \
        -c:v libx264 -preset ultrafast -crf 20 -pix_fmt yuv420p -c:a aac -b:a 192k \
        "$work/in$i.mp4" &
    inputs+=("$work/in$i.mp4")
done
wait

# The output options our builder makes for each input and kind, worked out before any timing
# (unit-separated texts, split again when ffmpeg starts).
declare -A option_text
for kind in mpeg4 h264; do
    for file in "${inputs[@]}"; do
        option_text[$kind:$file]=$("$bin" options "$kind" "$work/ours" "$file" 2>/dev/null |
            sed -n 2p)
        if [[ -z ${option_text[$kind:$file]} ]]; then
            echo "queue.sh: no $kind options for $file" >&2
            exit 1
        fi
    done
    echo "$kind options: $(tr '\037' ' ' <<<"${option_text[$kind:${inputs[0]}]}")"
done
mkdir -p "$work/ours" "$work/ff"

# ffmpeg over the four inputs with at most $2 running at a time.
ffmpeg_queue() {
    local kind=$1 parallel=$2 i=0 file
    local -a opts
    for file in "${inputs[@]}"; do
        i=$((i + 1))
        IFS=$'\x1f' read -r -a opts <<<"${option_text[$kind:$file]}"
        "${ff[@]}" -i "$file" "${opts[@]}" "$work/ff/out$i.mp4" &
        while (($(jobs -rp | wc -l) >= parallel)); do
            wait -n
        done
    done
    wait
}

ours_queue() {
    local kind=$1 encoders=$2
    rm -f "$work/ours"/*
    "$bin" run "$kind" "$encoders" "$work/ours" "${inputs[@]}" >/dev/null \
        2> >(grep -v XDG_RUNTIME_DIR >&2)
}

# Both outputs hold the whole length: video frames counted by ffprobe. Whether our video
# streams are ffmpeg's byte for byte is said too (same options, threads and inputs).
check_outputs() {
    local kind=$1 f n want=$((seconds * 30)) i same=0
    for f in "$work/ours"/*.mp4 "$work/ff"/*.mp4; do
        n=$(ffprobe -v error -select_streams v:0 -show_entries stream=nb_frames -of csv=p=0 "$f")
        if ((n < want - 2)); then
            echo "queue.sh: $f has $n frames, $want expected" >&2
            exit 1
        fi
    done
    packets() { ffmpeg -v error -i "$1" -map 0:v -c copy -f md5 -; }
    for i in 1 2 3 4; do
        [[ $(packets "$work/ours/in$i.mp4") == $(packets "$work/ff/out$i.mp4") ]] && same=$((same + 1))
    done
    echo "$kind: $same of 4 video streams the same bytes as ffmpeg's" >&2
}

measure() {
    local kind=$1 encoders=$2 best_ff="" best_ours="" round t0 t1 t2 ff_ms ours_ms
    for ((round = 1; round <= rounds; round++)); do
        # Who goes first alternates, so a neighbour's load falls on both alike.
        if ((round % 2)); then
            t0=$(now_ms)
            ffmpeg_queue "$kind" "$encoders"
            t1=$(now_ms)
            ours_queue "$kind" "$encoders"
            t2=$(now_ms)
            ff_ms=$((t1 - t0))
            ours_ms=$((t2 - t1))
        else
            t0=$(now_ms)
            ours_queue "$kind" "$encoders"
            t1=$(now_ms)
            ffmpeg_queue "$kind" "$encoders"
            t2=$(now_ms)
            ours_ms=$((t1 - t0))
            ff_ms=$((t2 - t1))
        fi
        echo "$kind, $encoders at a time, round $round: ffmpeg ${ff_ms} ms, ours ${ours_ms} ms" >&2
        [[ -z $best_ff || $ff_ms -lt $best_ff ]] && best_ff=$ff_ms
        [[ -z $best_ours || $ours_ms -lt $best_ours ]] && best_ours=$ours_ms
    done
    check_outputs "$kind"
    rm -f "$work/ours"/* "$work/ff"/*
    echo "scale=3; $best_ours / $best_ff" | bc
}

r2=$(measure mpeg4 2)
r1=$(measure h264 1)
echo "queue: ${r2}x ffmpeg with 2 encoders, ${r1}x with 1"

#!/usr/bin/env bash
# The converter's encoder scripts against the ffmpeg command line, side by side in one run, all
# to 1280x720 H.264 (veryfast, 2500 kbit/s) + AAC 128 kbit/s in MP4:
#  subtitles: BENCH_SECONDS (default 60) of 1920x1080 30 fps with an SRT burnt in, through the
#             script the run writes (indexing included), against ffmpeg's subtitles filter;
#  merge:     720p 25 fps, 1080p 29.97 fps and 480p 25 fps clips of BENCH_SECONDS / 3 each,
#             the first trimmed to half (so the group goes through its merge script), against
#             ffmpeg's trim, scale (lanczos), fps and concat filters;
#  memory:    the peak resident size of a merge of ten 5 s members against one of three
#             (sources open only while their part plays: the growth should stay under 10 %).
# The converter's options give every task "-filter:v yadif", so ffmpeg deinterlaces too, at the
# same point of the chain (after the subtitles, after the join), as bench/queue.sh's ffmpeg runs
# get our option text.
# R = our wall time / ffmpeg's (lower is better, goal <= 1.10), the best of BENCH_ROUNDS
# (default 2) rounds, taking turns to go first.
# Usage: bench/scripts.sh [BUILD_DIR]
# Last line: scripts: subtitles R1x, merge R2x, memory growth P%
set -euo pipefail
shopt -s inherit_errexit

build=${1:-build}
bin="$build/tools/queue-bench/queue-bench"
if [[ ! -x $bin ]]; then
    echo "scripts.sh: $bin not built" >&2
    exit 1
fi
seconds=${BENCH_SECONDS:-60}
rounds=${BENCH_ROUNDS:-2}
part=$((seconds / 3))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
enc=(-c:v libx264 -preset veryfast -b:v 2500k -pix_fmt yuv420p -c:a aac -b:a 128k -ac 2)
now_ms() { date +%s%3N; }

clip() { # file size rate seconds
    "${ff[@]}" -f lavfi -i "testsrc2=s=$2:r=$3:d=$4" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000:d=$4" \
        -c:v libx264 -preset ultrafast -crf 20 -pix_fmt yuv420p -c:a aac -b:a 192k "$1"
}

echo "making the inputs..."
clip "$work/hd.mp4" 1920x1080 30 "$seconds" &
clip "$work/a.mp4" 1280x720 25 "$part" &
clip "$work/b.mp4" 1920x1080 30000/1001 "$part" &
clip "$work/c.mp4" 854x480 25 "$part" &
clip "$work/short.mp4" 640x360 25 5 &
wait
{
    for ((i = 0; i < seconds / 2; i++)); do
        printf '%d\r\n00:%02d:%02d,000 --> 00:%02d:%02d,500\r\nLine %d of the subtitles\r\n\r\n' \
            $((i + 1)) $((i * 2 / 60)) $((i * 2 % 60)) $((i * 2 / 60)) $((i * 2 % 60)) $i
    done
} >"$work/subs.srt"
mkdir -p "$work/ours" "$work/ff"
trim_us=$((part * 500000))

ours_subtitles() {
    rm -rf "$work/ours"/*
    "$bin" subtitles h264 "$work/ours" "$work/hd.mp4" "$work/subs.srt" >/dev/null
}
ff_subtitles() {
    "${ff[@]}" -i "$work/hd.mp4" -vf "subtitles=$work/subs.srt,yadif,scale=1280:720:flags=lanczos" \
        "${enc[@]}" "$work/ff/subs.mp4"
}
ours_merge() {
    rm -rf "$work/ours"/*
    "$bin" merge h264 "$work/ours" "$trim_us" "$work/a.mp4" "$work/b.mp4" "$work/c.mp4" \
        >/dev/null 2> >(grep -v XDG_RUNTIME_DIR >&2)
}
ff_merge() {
    local half
    half=$(echo "scale=3; $part / 2" | bc)
    "${ff[@]}" -i "$work/a.mp4" -i "$work/b.mp4" -i "$work/c.mp4" -filter_complex \
        "[0:v]trim=0:$half,setpts=PTS-STARTPTS,scale=1280:720:flags=lanczos,setsar=1,fps=25[v0];
         [0:a]atrim=0:$half,asetpts=PTS-STARTPTS,aresample=48000[a0];
         [1:v]scale=1280:720:flags=lanczos,setsar=1,fps=25[v1];[1:a]aresample=48000[a1];
         [2:v]scale=1280:720:flags=lanczos,setsar=1,fps=25[v2];[2:a]aresample=48000[a2];
         [v0][a0][v1][a1][v2][a2]concat=n=3:v=1:a=1[vc][a];[vc]yadif[v]" \
        -map "[v]" -map "[a]" "${enc[@]}" "$work/ff/merge.mp4" || {
        echo "scripts.sh: ffmpeg's merge failed" >&2
        exit 1
    }
}

measure() {
    local name=$1 best_ff="" best_ours="" round t0 t1 t2 ff_ms ours_ms
    for ((round = 1; round <= rounds; round++)); do
        if ((round % 2)); then
            t0=$(now_ms)
            "ff_$name"
            t1=$(now_ms)
            "ours_$name"
            t2=$(now_ms)
            ff_ms=$((t1 - t0))
            ours_ms=$((t2 - t1))
        else
            t0=$(now_ms)
            "ours_$name"
            t1=$(now_ms)
            "ff_$name"
            t2=$(now_ms)
            ours_ms=$((t1 - t0))
            ff_ms=$((t2 - t1))
        fi
        echo "$name, round $round: ffmpeg ${ff_ms} ms, ours ${ours_ms} ms" >&2
        [[ -z $best_ff || $ff_ms -lt $best_ff ]] && best_ff=$ff_ms
        [[ -z $best_ours || $ours_ms -lt $best_ours ]] && best_ours=$ours_ms
    done
    echo "scale=3; $best_ours / $best_ff" | bc
}

# Peak resident kB of a merge of n copies of the short clip.
peak_of_merge() {
    local n=$1 i files=()
    for ((i = 1; i <= n; i++)); do
        ln -sf "$work/short.mp4" "$work/m$i.mp4"
        files+=("$work/m$i.mp4")
    done
    rm -rf "$work/ours"/*
    /usr/bin/time -f %M -o "$work/peak" "$bin" merge h264 "$work/ours" 2500000 "${files[@]}" \
        >/dev/null
    cat "$work/peak"
}

r1=$(measure subtitles)
r2=$(measure merge)
p3=$(peak_of_merge 3)
p10=$(peak_of_merge 10)
echo "memory: three members ${p3} kB, ten ${p10} kB" >&2
growth=$(echo "scale=1; ($p10 - $p3) * 100 / $p3" | bc)
echo "scripts: subtitles ${r1}x, merge ${r2}x, memory growth ${growth}%"

#!/usr/bin/env bash
# A DVD title through the converter against the ffmpeg command line, in one run: a 2-minute
# NTSC title (made here like the test fixture, 16:9, one AC3 track) converted from its ISO image
# by tools/queue-bench (adding the source, probing, the option builder and the runner) to
# 1280x720 H.264 "veryfast" 2500 kbit/s + AAC 128 kbit/s, deinterlaced as a new title is; and
# ffmpeg converting the same title's VOB files with the same settings.
# R1 = our wall time / ffmpeg's (lower is better, goal <= 1.05).
# Usage: bench/dvd.sh [BUILD_DIR]   (BENCH_SECONDS changes the title's length, default 120)
# Last line: dvd: R1x ffmpeg
set -euo pipefail

build=${1:-build}
bin="$build/tools/queue-bench/queue-bench"
if [[ ! -x $bin ]]; then
    echo "dvd.sh: $bin not built" >&2
    exit 1
fi
seconds=${BENCH_SECONDS:-120}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
now_ms() { date +%s%3N; }

echo "making a ${seconds} s NTSC DVD title..."
"${ff[@]}" -f lavfi -i "testsrc2=size=720x480:rate=30000/1001:duration=$seconds" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" \
    -target ntsc-dvd -aspect 16:9 "$work/t.mpg"
cat > "$work/dvd.xml" <<XML
<dvdauthor dest="$work/disc"><vmgm /><titleset><titles>
 <video format="ntsc" aspect="16:9" widescreen="nopanscan"/><audio lang="en"/>
 <pgc><vob file="$work/t.mpg"/></pgc></titles></titleset></dvdauthor>
XML
VIDEO_FORMAT=NTSC dvdauthor -x "$work/dvd.xml" >/dev/null 2>&1
genisoimage -quiet -dvd-video -V BENCH -o "$work/disc.iso" "$work/disc"
vobs=$(ls "$work"/disc/VIDEO_TS/VTS_01_[1-9].VOB | paste -sd'|')
mkdir -p "$work/out"

best_ff=""; best_ours=""
for round in 1 2; do
    t0=$(now_ms)
    "${ff[@]}" -i "concat:$vobs" -map 0:v:0 -map 0:a:0 -vf yadif,scale=1280:720 \
        -c:v libx264 -preset veryfast -b:v 2500k -c:a aac -b:a 128k -ac 2 -ar 48000 \
        "$work/ff.mp4"
    t1=$(now_ms)
    rm -f "$work"/out/*
    "$bin" dvd h264 "$work/out" "$work/disc.iso" 1 >/dev/null
    t2=$(now_ms)
    ff_ms=$((t1 - t0)); ours_ms=$((t2 - t1))
    echo "round $round: ffmpeg ${ff_ms} ms, ours ${ours_ms} ms"
    [[ -z $best_ff || $ff_ms -lt $best_ff ]] && best_ff=$ff_ms
    [[ -z $best_ours || $ours_ms -lt $best_ours ]] && best_ours=$ours_ms
done
ffprobe -v error -show_entries format=duration:stream=codec_name,width,height \
    -of compact "$work"/out/*.mp4
r1=$(echo "scale=3; $best_ours / $best_ff" | bc)
echo "dvd: ${r1}x ffmpeg"

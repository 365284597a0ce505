#!/usr/bin/env bash
# Fotavia's render against the ffmpeg command line, side by side in one run.
#  show:    PHOTOS photos of 4000x3000 (default 20), 3 s each with a 1 s fade and pan-and-zoom
#           on every slide, a 60 s music file, rendered to 1920x1080 at 30 fps with the render
#           job's own options for a 1080p H.264 + AAC MP4 profile.
#  floor:   the ffmpeg command line encoding the same number of 1080p frames (and the music)
#           with the same encoder options from a pre-rendered photo-like raw source;
#           R1 = our wall time / the floor's (goal <= 1.3).
#  peer:    the ffmpeg command line making the equivalent show with zoompan and xfade;
#           R2 = the peer's wall time / ours (goal >= 3).
#  memory:  our peak resident memory (goal <= 1 GB), and the growth of a 10x longer list
#           (200 photos against 20, both at 0.3 s + 0.1 s per slide so the run stays short)
#           in percent (goal <= 10).
# Usage: bench/render.sh [BUILD_DIR]   (PHOTOS=n shrinks the show, SKIP_PEER=1 skips the peer)
# Last line: render: R1x floor, R2x faster than ffmpeg, peak N MB, growth P%
set -euo pipefail

build=${1:-build}
bin="$build/tests/slideshow/render/job/render-bench"
if [[ ! -x $bin ]]; then
    echo "render.sh: $bin not built" >&2
    exit 1
fi
photos=${PHOTOS:-20}
threads=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)
now_ms() { date +%s%3N; }
frames=$((photos * 4 * 30))
seconds=$((photos * 4))

echo "making $photos photo-like pictures of 4000x3000 and 60 s of music..."
for ((i = 0; i < photos; i++)); do
    "${ff[@]}" -f lavfi -i "gradients=s=4000x3000:seed=$((i + 1)):nb_colors=4" \
        -vf "noise=alls=12:allf=u" -frames:v 1 -q:v 3 "$work/p$i.jpg"
done
"${ff[@]}" -f lavfi -i "sine=frequency=330:sample_rate=44100:d=60" -ac 2 "$work/music.wav"
list=()
for ((i = 0; i < photos; i++)); do list+=("$work/p$i.jpg"); done

# The encoder options the job writes for this profile, for the floor and the peer.
opts=$("$bin" --options --out "$work/x.mp4" --music "$work/music.wav" --threads "$threads" \
    "${list[@]}" | sed -n 's/^options://p')
echo "job options:$opts"
# Shared encoder settings in the command line's spelling (-astrict is the job's name of
# -strict:a; the scale filter is a no-op at the same size).
enc=(-q:v 0 -c:v libx264 -profile:v high -pix_fmt yuv420p -r 30 -c:a aac -strict:a experimental
    -b:a 128k -ac 2 -ar 44100 -t "$seconds" -aspect 16:9 -threads "$threads" -crf 23)

echo "pre-rendering the floor's source (2 s of photo-like 1080p, looped)..."
"${ff[@]}" -loop 1 -i "$work/p0.jpg" -vf "scale=1920:1080,zoompan=z='1+0.002*on':d=60:s=1920x1080:fps=30" \
    -frames:v 60 -f rawvideo -pix_fmt yuv420p "$work/floor.yuv"

echo "ours: $frames frames..."
ours_line=$("$bin" --out "$work/ours.mp4" --music "$work/music.wav" --threads "$threads" \
    "${list[@]}")
echo "  $ours_line"
ours_ms=$(echo "$ours_line" | awk '{printf "%d", $4 * 1000}')
peak_kb=$(echo "$ours_line" | awk '{print $6}')

echo "floor: ffmpeg encoding $frames frames with the same settings..."
t0=$(now_ms)
# The floor's own peak memory is printed for comparison: most of ours is the encoder's.
/usr/bin/time -f "%M" -o "$work/floor.rss" \
    "${ff[@]}" -stream_loop -1 -f rawvideo -s 1920x1080 -pix_fmt yuv420p -r 30 -i "$work/floor.yuv" \
    -stream_loop -1 -i "$work/music.wav" -frames:v "$frames" "${enc[@]}" "$work/floor.mp4"
floor_ms=$(($(now_ms) - t0))
echo "  ${floor_ms} ms, peak $(($(cat "$work/floor.rss") / 1024)) MB"

peer_ms=0
if [[ -z ${SKIP_PEER:-} ]]; then
    echo "peer: ffmpeg zoompan + xfade show..."
    inputs=(); graph=""
    for ((i = 0; i < photos; i++)); do
        d=150; [[ $i -eq $((photos - 1)) ]] && d=120
        inputs+=(-i "$work/p$i.jpg")
        graph+="[$i:v]zoompan=z='1+0.1*on/$d':x='iw/2-(iw/zoom/2)':y='ih/2-(ih/zoom/2)':d=$d:s=1920x1080:fps=30,format=yuv420p,settb=AVTB[z$i];"
    done
    prev="z0"
    for ((i = 1; i < photos; i++)); do
        graph+="[$prev][z$i]xfade=transition=fade:duration=1:offset=$((4 * i))[x$i];"
        prev="x$i"
    done
    graph=${graph%;}
    t0=$(now_ms)
    "${ff[@]}" "${inputs[@]}" -stream_loop -1 -i "$work/music.wav" -filter_complex "$graph" \
        -map "[$prev]" -map "$photos:a" "${enc[@]}" "$work/peer.mp4"
    peer_ms=$(($(now_ms) - t0))
    echo "  ${peer_ms} ms"
fi

echo "memory: 20 against 200 photos at 0.3 s + 0.1 s..."
short=(); long=()
for ((i = 0; i < 20; i++)); do short+=("$work/p$((i % photos)).jpg"); done
for ((i = 0; i < 200; i++)); do long+=("$work/p$((i % photos)).jpg"); done
m20=$("$bin" --out "$work/m20.mp4" --picture-ms 300 --transition-ms 100 --threads "$threads" \
    "${short[@]}" | awk '{print $6}')
m200=$("$bin" --out "$work/m200.mp4" --picture-ms 300 --transition-ms 100 --threads "$threads" \
    "${long[@]}" | awk '{print $6}')
echo "  peak ${m20} kB (20) and ${m200} kB (200)"

probe=$(ffprobe -v error -count_packets -select_streams v:0 -show_entries stream=nb_read_packets \
    -of csv=p=0 "$work/ours.mp4")
echo "ours wrote $probe video frames (expected $frames)"
r1=$(echo "scale=2; $ours_ms / $floor_ms" | bc)
r2=$(if [[ $peer_ms -gt 0 ]]; then echo "scale=2; $peer_ms / $ours_ms" | bc; else echo 0; fi)
peak_mb=$((peak_kb / 1024))
growth=$(echo "scale=1; ($m200 - $m20) * 100 / $m20" | bc)
echo "render: ${r1}x floor, ${r2}x faster than ffmpeg, peak ${peak_mb} MB, growth ${growth}%"

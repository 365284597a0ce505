#!/usr/bin/env bash
# Fotavia's render against the ffmpeg command line, side by side in one run.
#  show:    PHOTOS photos of 4000x3000 (default 20), 3 s each with a 1 s fade and pan-and-zoom
#           on every slide, a 60 s music file, rendered to 1920x1080 at 30 fps with the render
#           job's own options for a 1080p H.264 + AAC MP4 profile.
#  floor:   the ffmpeg command line encoding the very frames the render job draws (written
#           before the timing as raw YUV 4:2:0 by render-bench --raw, through the encoder's own
#           conversion) and the music, with the job's option text and threads;
#           R1 = our wall time / the floor's (goal <= 1.10). The raw file must fit in the page
#           cache: the run stops unless MemAvailable is at least 1.5 x its size.
#  old floor: the same encoding of a looped two-second zoom of one photo (R0, for continuity
#           with earlier figures; x264's speed depends on the content, so this one flatters).
#  peer:    the ffmpeg command line making the equivalent show with zoompan and xfade;
#           R2 = the peer's wall time / ours.
#  memory:  our peak resident memory against the floor's own (x264 with the same options and
#           threads; goal: at most 150 MB more), and the growth of a 10x longer list (200
#           photos against 20, both at 0.3 s + 0.1 s per slide so the run stays short) in
#           percent (goal <= 10).
# Usage: bench/render.sh [BUILD_DIR]   (PHOTOS=n shrinks the show, SKIP_PEER=1 skips the peer)
# Last line: render: R1x floor, R0x old floor, R2x faster than ffmpeg, peak N MB (floor M MB),
#            growth P%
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
# Qt's own folder for the run, so that it does not warn about a missing one.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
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
# The job's option text in the command line's spelling: -astrict is the job's name of
# -strict:a, and the scale filter (a no-op at the same size) loses the quotes a shell would
# have taken away.
read -r -a enc <<<"$(sed 's/-astrict /-strict:a /; s/"//g' <<<"$opts")"
# The peer draws at the output size in its own graph, which takes no second filter.
peer_enc=()
for ((i = 0; i < ${#enc[@]}; i++)); do
    if [[ ${enc[i]} == -vf ]]; then i=$((i + 1)); else peer_enc+=("${enc[i]}"); fi
done

size=$("$bin" --options --out "$work/x.mp4" "$work/p0.jpg" | sed -n 's/.*scale=\([0-9]*:[0-9]*\).*/\1/p')
width=${size%:*}
height=${size#*:}
raw_bytes=$((width * height * 3 / 2 * frames))
avail_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo)
if ((avail_kb * 1024 < raw_bytes * 3 / 2)); then
    echo "render.sh: the raw frames take $((raw_bytes >> 20)) MB and must fit in the page cache" \
        "1.5 times over, but only $((avail_kb >> 10)) MB are available (PHOTOS shrinks the show)" >&2
    exit 1
fi
echo "writing the frames the job draws as raw ${width}x${height} YUV 4:2:0 ($((raw_bytes >> 20)) MB)..."
"$bin" --raw --out "$work/frames.yuv" --music "$work/music.wav" --threads "$threads" \
    "${list[@]}" >/dev/null
got=$(stat -c %s "$work/frames.yuv")
if ((got != raw_bytes)); then
    echo "render.sh: the raw frames hold $got bytes, $raw_bytes expected" >&2
    exit 1
fi

echo "pre-rendering the old floor's source (2 s of photo-like 1080p, looped)..."
"${ff[@]}" -loop 1 -i "$work/p0.jpg" -vf "scale=1920:1080,zoompan=z='1+0.002*on':d=60:s=1920x1080:fps=30" \
    -frames:v 60 -f rawvideo -pix_fmt yuv420p "$work/old.yuv"

echo "ours: $frames frames..."
ours_line=$("$bin" --out "$work/ours.mp4" --music "$work/music.wav" --threads "$threads" \
    "${list[@]}")
echo "  $ours_line"
ours_ms=$(echo "$ours_line" | awk '{printf "%d", $4 * 1000}')
peak_kb=$(echo "$ours_line" | awk '{print $6}')

# The floors' own peak memory is printed for comparison: most of ours is the encoder's.
echo "floor: ffmpeg encoding the job's $frames frames with the job's options..."
t0=$(now_ms)
/usr/bin/time -f "%M" -o "$work/floor.rss" \
    "${ff[@]}" -f rawvideo -s "${width}x${height}" -pix_fmt yuv420p -r 30 -i "$work/frames.yuv" \
    -stream_loop -1 -i "$work/music.wav" -frames:v "$frames" "${enc[@]}" "$work/floor.mp4"
floor_ms=$(($(now_ms) - t0))
floor_mb=$(($(cat "$work/floor.rss") / 1024))
echo "  ${floor_ms} ms, peak ${floor_mb} MB"

echo "old floor: ffmpeg encoding $frames frames of a looped zoom with the same options..."
t0=$(now_ms)
/usr/bin/time -f "%M" -o "$work/old.rss" \
    "${ff[@]}" -stream_loop -1 -f rawvideo -s "${width}x${height}" -pix_fmt yuv420p -r 30 \
    -i "$work/old.yuv" -stream_loop -1 -i "$work/music.wav" -frames:v "$frames" "${enc[@]}" \
    "$work/old.mp4"
old_ms=$(($(now_ms) - t0))
echo "  ${old_ms} ms, peak $(($(cat "$work/old.rss") / 1024)) MB"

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
        -map "[$prev]" -map "$photos:a" "${peer_enc[@]}" "$work/peer.mp4"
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
r0=$(echo "scale=2; $ours_ms / $old_ms" | bc)
r2=$(if [[ $peer_ms -gt 0 ]]; then echo "scale=2; $peer_ms / $ours_ms" | bc; else echo 0; fi)
peak_mb=$((peak_kb / 1024))
growth=$(echo "scale=1; ($m200 - $m20) * 100 / $m20" | bc)
echo "render: ${r1}x floor, ${r0}x old floor, ${r2}x faster than ffmpeg, peak ${peak_mb} MB" \
    "(floor ${floor_mb} MB), growth ${growth}%"

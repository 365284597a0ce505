#!/usr/bin/env bash
# The media player against the ffmpeg command line, side by side in one run: a generated 20 s
# 1080p30 H.264/AAC clip played into a 667 x 300 sink (offscreen, SDL's dummy sound driver)
# with brightness and saturation moved every second and each frame mirrored by the video hook
# (tests/platform/media/player_bench), and `ffmpeg -re` reading the same clip at its pace
# through eq, hue, format=bgra, hflip and scale=667:300 into the null muxer.
# Late: pictures handed over more than 40 ms after their time. CPU: user + system seconds.
# Usage: bench/player.sh [BUILD_DIR]
# Last line: player: L% late, R x ffmpeg CPU
set -euo pipefail

build=${1:-build}
bin="$build/tests/platform/media/player-bench"
if [[ ! -x $bin ]]; then
    echo "player.sh: $bin not built (cmake --build $build --target player-bench)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff=(ffmpeg -hide_banner -loglevel error -nostdin -y)

echo "making a 20 s 1080p30 clip..."
"${ff[@]}" -f lavfi -i "testsrc2=s=1920x1080:r=30:d=20" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:d=20" \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -shortest "$work/clip.mp4"

echo "ours..."
read -r frames_kv late_kv cpu_kv < <(QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$bin" \
    "$work/clip.mp4")
frames=${frames_kv#frames=}
late=${late_kv#late=}
ours_ms=${cpu_kv#cpu_ms=}

echo "ffmpeg -re..."
TIMEFORMAT='%U %S'
peer=$( { time "${ff[@]}" -re -i "$work/clip.mp4" \
    -vf "eq=brightness=0.1:saturation=1.2,hue=s=1.1,format=bgra,hflip,scale=667:300" \
    -f null - ; } 2>&1 | tail -n 1)
read -r peer_user peer_sys <<<"$peer"

awk -v f="$frames" -v l="$late" -v o="$ours_ms" -v u="$peer_user" -v s="$peer_sys" 'BEGIN {
    peer_ms = (u + s) * 1000
    printf "ours: %d frames, %d late, %.2f s CPU; ffmpeg -re: %.2f s CPU\n", f, l, o / 1000, peer_ms / 1000
    printf "player: %.1f%% late, %.2f x ffmpeg CPU\n", (f > 0 ? 100 * l / f : 100), (peer_ms > 0 ? o / peer_ms : 0)
}'

#!/usr/bin/env bash
# Transition effects at 1920x1080 against FFmpeg's xfade filter, both pinned to one CPU.
# Our figure per entry: the mean time of one effect call over progress 1..99 (the reset of the
# frame to the outgoing picture is not timed), from tools/transition-bench. The peer's: the
# user CPU time of an ffmpeg run with 100 frames of xfade (gbrap, one thread) minus that of
# the same run without xfade, per frame. Usage: bench/transitions.sh [BUILD_DIR]
# Last line: transitions: mean A ms, median M ms, slowest S ms, slower than xfade: N
set -euo pipefail

build=${1:-build}
bench_bin="$build/tools/transition-bench/transition-bench"
if [[ ! -x $bench_bin ]]; then
    echo "transitions.sh: $bench_bin not built" >&2
    exit 1
fi
cpu=${BENCH_CPU:-0}
pin=(taskset -c "$cpu")
command -v taskset >/dev/null || pin=()
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Our side: every entry.
QT_QPA_PLATFORM=offscreen "${pin[@]}" "$bench_bin" --size 1920x1080 >"$work/ours.txt"

# The peer: xfade twins of seven entries.
frames=100
# One frame of each source, converted once and repeated from memory, so that the runs time
# xfade and little else.
inputs=(-f lavfi -i "testsrc2=s=1920x1080:r=25:d=0.04" -f lavfi -i "smptehdbars=s=1920x1080:r=25:d=0.04")
prep="[0:v]format=gbrap,loop=loop=$((frames - 1)):size=1:start=0[a];[1:v]format=gbrap,loop=loop=$((frames - 1)):size=1:start=0"
# Least user CPU time of three runs of one filter graph, in seconds.
user_time() {
    local TIMEFORMAT=%U best=""
    for _ in 1 2 3; do
        local t
        t=$( { time "${pin[@]}" ffmpeg -hide_banner -loglevel error -nostdin "${inputs[@]}" \
            -threads 1 -filter_threads 1 -filter_complex_threads 1 \
            -filter_complex "$1" -f null - >/dev/null 2>&1; } 2>&1 | tail -n 1)
        if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then
            best=$t
        fi
    done
    echo "$best"
}
base=$(user_time "$prep,nullsink;[a]null")

printf '%-28s %10s %10s\n' "pair (xfade - entry)" "ours ms" "xfade ms"
slower=0
for pair in fade:119 wipeleft:6 slideleft:130 circleopen:84 dissolve:169 pixelize:168 radial:144; do
    name=${pair%%:*}
    entry=${pair##*:}
    t=$(user_time "$prep[b];[a][b]xfade=transition=$name:duration=4:offset=0")
    peer=$(awk -v t="$t" -v b="$base" -v n=$frames 'BEGIN { printf "%.3f", (t - b) * 1000 / n }')
    ours=$(awk -v e="$entry" '$1 == "entry" && $2 == e { print $3 }' "$work/ours.txt")
    printf '%-28s %10s %10s\n' "$name - $entry" "$ours" "$peer"
    if awk -v a="$ours" -v b="$peer" 'BEGIN { exit !(a > b) }'; then
        slower=$((slower + 1))
    fi
done

echo "slowest entries:"
grep '^entry' "$work/ours.txt" | sort -k3 -g -r | head -5 | sed 's/^/  /'
read -r _ _ mean _ median _ slowest < <(grep '^summary' "$work/ours.txt")
echo "transitions: mean $mean ms, median $median ms, slowest $slowest ms, slower than xfade: $slower"

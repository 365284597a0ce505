#!/usr/bin/env bash
# Starts Portello in a real X server and checks that its home window is there with its title
# and a 786 x 456 client area. Usage: xvfb_home_window.sh PROGRAM_FOLDER [SCREENSHOT.png]
set -euo pipefail
dist=$1
shot=${2:-}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" SUITE_DATA_DIR="$work/data"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
"$dist/portello" &
for _ in $(seq 1 100); do
    id=$(xdotool search --name 'Zelvaマルチメディア変換' 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
done
[ -n "${id:-}" ] || { echo "no window titled Zelvaマルチメディア変換"; exit 1; }
sleep 0.5
geometry=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
echo "window $id geometry $geometry"
if [ -n "$shot" ] && command -v import >/dev/null 2>&1; then import -window root "$shot" || true; fi
[ "$geometry" = "786x456" ]

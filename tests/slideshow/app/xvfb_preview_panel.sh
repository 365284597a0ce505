#!/usr/bin/env bash
# Opens a complete document of three pictures in Fotavia in a real X server, clicks the second
# cell with the pointer and checks that the slide preview shows that picture; then turns it
# with the preview's first button and checks that the preview shows it turned (taller than
# wide). Usage: xvfb_preview_panel.sh PROGRAM_FOLDER DOCUMENTS_BENCH [SCREENSHOT.png]
set -euo pipefail
dist=$1
bench=$2
shot=${3:-}
. "$(dirname "$0")/xvfb_common.sh"
export SDL_AUDIODRIVER=dummy
for colour in red green blue; do
    ffmpeg -loglevel error -f lavfi -i "color=$colour:s=640x480" -frames:v 1 \
        "$work/pictures/$([ $colour = red ] && echo 1 || ([ $colour = green ] && echo 2 || echo 3))_$colour.png"
done
QT_QPA_PLATFORM=offscreen "$bench" save "$work/pictures" "$work/pack" "$work/show.padx" >/dev/null

# Whether "R G B" is the pictures' green (scaling may move it by a step).
green() {
    read -r r g b <<<"$1"
    [ "$r" -lt 30 ] && [ "$g" -gt 100 ] && [ "$b" -lt 30 ]
}

"$dist/fotavia" "$work/show.padx" &
for _ in $(seq 1 100); do
    id=$(xdotool search --name 'スライドショー作成' 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && break
    sleep 0.1
done
[ -n "${id:-}" ] || { echo "no Fotavia window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$id")"
# Polls until the pixel at x, y is green (or is not, with "not"), for up to ten seconds.
until_green() {
    for _ in $(seq 1 100); do
        if [ "${3:-}" = not ]; then ! green "$(pixel "$1" "$2")" && return 0
        else green "$(pixel "$1" "$2")" && return 0; fi
        sleep 0.1
    done
    return 1
}
# The document is read once the second cell shows its green thumbnail.
until_green $((X + 150)) $((Y + 160)) || { echo "no thumbnails"; exit 1; }
sleep 0.5
# The second cell of the board, then away from the board.
xdotool mousemove $((X + 150)) $((Y + 160)) sleep 0.3 click 1 sleep 0.3 mousemove $((X + 400)) $((Y + 300))
# The preview's picture: the strip at the board's right, under the header band.
until_green $((X + 686)) $((Y + 140)) ||
    { echo "the preview does not show the green picture: $(pixel $((X + 686)) $((Y + 140)))"; exit 1; }
# Turned right: the 4:3 picture stands taller than wide, so the preview's sides go dark.
xdotool mousemove $((X + 655)) $((Y + 197)) sleep 0.3 click 1 sleep 0.3 mousemove $((X + 400)) $((Y + 300))
until_green $((X + 645)) $((Y + 140)) not || { echo "the preview did not turn"; exit 1; }
green "$(pixel $((X + 686)) $((Y + 140)))" || { echo "the turned preview lost its picture"; exit 1; }
if [ -n "$shot" ]; then
    ffmpeg -loglevel error -y -f x11grab -video_size "${WIDTH}x${HEIGHT}" -i "$DISPLAY+$X,$Y" \
        -frames:v 1 "$shot" || true
fi

#!/usr/bin/env bash
# Opens a document of two plain pictures in Fotavia in a real X server, double-clicks the second
# slide to open the slide editor, adds a caption on its caption page and drags it with the pointer
# towards the middle, presses OK, then makes the video through the start button and the output
# dialog. A frame of the video during that slide must differ from the plain picture only inside
# one small box, where the caption was dropped.
# Usage: xvfb_slide_caption_render.sh PROGRAM_FOLDER DOCUMENTS_BENCH [SCREENSHOT_FOLDER]
set -euo pipefail
dist=$1
bench=$2
shots=${3:-}
source "$(dirname "$0")/xvfb_common.sh"
# The second picture's green, at the output's size.
plain=0x30a050
make_show 1920x1080 3 "$bench"

shot() {
    [ -n "$shots" ] || return 0
    ffmpeg -loglevel error -y -f x11grab -video_size 1280x800 -i "$DISPLAY" -frames:v 1 \
        "$shots/$1.png" || true
}

"$dist/fotavia" "$work/show.padx" &
main=$(window 'スライドショー作成$') || { echo "no Fotavia window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X my=$Y
# The document is read once the second cell shows its green thumbnail.
for _ in $(seq 1 100); do
    read -r r g b <<<"$(pixel $((mx + 150)) $((my + 160)))"
    [ "$g" -gt 120 ] && [ "$r" -lt 80 ] && break
    sleep 0.1
done
sleep 0.5
xdotool mousemove $((mx + 150)) $((my + 160)) sleep 0.2 click --repeat 2 --delay 80 1
editor=$(window '^画像編集$') || { echo "the double click opened no slide editor"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$editor")"
ex=$X ey=$Y
# The caption page is the one shown: its text field, then its add button.
xdotool mousemove $((ex + 380)) $((ey + 304)) click 1 sleep 0.2 key ctrl+a type --delay 30 'HELLO'
xdotool mousemove $((ex + 610)) $((ey + 305)) click 1
sleep 0.8
shot editor-added
# The new caption sits near the picture's top left corner in the preview: drag it by
# (150, 100) screen pixels.
xdotool mousemove $((ex + 230)) $((ey + 33)) sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove $((ex + 280)) $((ey + 65)) sleep 0.2 mousemove $((ex + 330)) $((ey + 105)) \
    sleep 0.2 mousemove $((ex + 380)) $((ey + 133)) sleep 0.3 mouseup 1
sleep 0.8
shot editor-dragged
xdotool mousemove $((ex + 636)) $((ey + 616)) click 1
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^画像編集$' >/dev/null 2>&1 || break
    sleep 0.1
done
sleep 0.5
# The start button, then the output dialog: the first mode and its own start button.
xdotool mousemove $((mx + 697)) $((my + 510)) click 1
dialog=$(window ' - 出力設定$') || { echo "no output dialog"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$dialog")"
shot output-dialog
xdotool mousemove $((X + 21)) $((Y + 18)) click 1 sleep 0.3 mousemove $((X + 429)) $((Y + 328)) click 1
# The run ends with the completion box, a second window under the program's title. The
# pictures are as large as the output, the edited one too (its baked picture keeps the
# picture's size): the start never asks how to show smaller pictures.
done=
for _ in $(seq 1 1200); do
    if xdotool search --onlyvisible --name '^画像処理方式を選択$' >/dev/null 2>&1; then
        echo "the start asked how to show pictures smaller than the output"
        exit 1
    fi
    n=$(xdotool search --onlyvisible --name 'スライドショー作成$' 2>/dev/null | wc -l || true)
    [ "$n" -ge 2 ] && { done=1; break; }
    sleep 0.1
done
[ -n "$done" ] || { echo "the run did not end"; exit 1; }
video=$(find "$HOME" -name 'show.mp4' | head -n1)
[ -n "$video" ] || { echo "no video was made"; exit 1; }
sleep 1
shot finished
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$video")
size=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 \
    "$video")
[ "$size" = 1920x1080 ] || { echo "video of $size"; exit 1; }
# A frame while the last slide is shown: its difference from the plain picture, thresholded;
# cropdetect reports the box that holds every pixel that changed.
at=$(awk -v d="$duration" 'BEGIN { printf "%.2f", d - 0.8 }')
ffmpeg -loglevel error -ss "$at" -i "$video" -frames:v 1 "$work/frame.png"
[ -n "$shots" ] && cp "$work/frame.png" "$shots/video-frame.png"
box=$(ffmpeg -hide_banner -loop 1 -i "$work/frame.png" -f lavfi -i "color=$plain:s=1920x1080" \
    -filter_complex "[0]format=rgb24[a];[1]format=rgb24[b];[a][b]blend=all_mode=difference,\
format=gray,lut=y='if(gt(val,40),255,0)',cropdetect=limit=16:round=1:reset=0:skip=0" \
    -frames:v 1 -f null - 2>&1 | grep -o 'crop=[0-9:]*' | tail -n1)
[ -n "$box" ] || { echo "no caption in the video's frame"; exit 1; }
IFS=: read -r w h x y <<<"${box#crop=}"
echo "changed pixels lie in ${w}x${h} at $x,$y"
# Nothing changed outside one caption-sized box, and the box lies where the caption was dropped
# (well right of and below the spot it was added at, in the picture's top left).
[ "$w" -gt 20 ] && [ "$w" -lt 600 ] && [ "$h" -gt 10 ] && [ "$h" -lt 200 ] ||
    { echo "the frame changed beyond the caption's box"; exit 1; }
[ "$x" -gt 500 ] && [ "$x" -lt 1000 ] && [ "$y" -gt 300 ] && [ "$y" -lt 700 ] ||
    { echo "the caption is not where it was dragged"; exit 1; }

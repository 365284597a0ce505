#!/usr/bin/env bash
# A person's run of Transvia in a real X server. A 4-s 320 x 240 grey clip with a white square
# is dragged from another program's window (the drag source) and dropped onto the queue, the
# only way files join it. The toolbar's Edit button opens the options window: two clips on the
# trim page merged into one file, the brightness raised on the filter page, 40 rows cropped off
# the top on the crop page without black bars, then Finish. The main window's preview plays the
# task and a snapshot is taken; the Start button converts it. The converted file must last the
# two clips' sum, be brighter than the clip and show the crop, and the snapshot must decode at
# the frame's size. The profile ("MP4 動画 (H.264)", size "Original") encodes at the input's
# size whatever the crop leaves, so the crop shows as the square's rows, not as a smaller frame.
# Each step waits for what the screen shows (a window by its title, the preview's picture).
# Layout assumed: the options window's pages and buttons as its own layouts place them at its
# fixed 723 x 614 size, and the main window's fixed geometry (clicks are offsets from their
# top-left corners, read off their pictures).
# Usage: xvfb_edit_convert_snapshot.sh PROGRAM_FOLDER DRAG_SOURCE [SCREENSHOT_FOLDER]
set -euo pipefail
dist=$1
drag=$2
shots=${3:-}
source "$(dirname "$0")/../../support/xvfb_session.sh"

[ -z "$shots" ] || mkdir -p "$shots"
shot() {
    [ -n "$shots" ] || return 0
    ffmpeg -loglevel error -y -f x11grab -video_size 1280x800 -i "$DISPLAY" -frames:v 1 \
        "$shots/$1.png" || true
}
# Waits up to ten seconds until the screen pixel at x, y has a red level from $3 to $4 (the
# pictures here are grey).
level_between() {
    local r
    for _ in $(seq 1 100); do
        read -r r _ <<<"$(pixel "$1" "$2")"
        [ "${r:-0}" -ge "$3" ] && [ "${r:-0}" -le "$4" ] && return 0
        sleep 0.1
    done
    return 1
}
# The mean luma of the frame at $2 s of file $1 (0 … 255).
luma() {
    ffmpeg -hide_banner -ss "$2" -i "$1" -frames:v 1 -vf signalstats,metadata=print:file=- \
        -f null - 2>/dev/null | sed -n 's/.*YAVG=\([0-9.]*\).*/\1/p' | head -n1
}
# The first and last rows of file $1's frame at 1 s where column 160 is near white.
squareRows() {
    ffmpeg -loglevel error -ss 1.0 -i "$1" -frames:v 1 -vf format=gray -f rawvideo - |
        od -An -v -tu1 -w320 | awk '{ if ($161 > 240) { if (!f) f = NR - 1; l = NR - 1 } }
            END { print f + 0, l + 0 }'
}
size() {
    ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 "$1"
}

clip="$work/clip.mp4"
ffmpeg -loglevel error -f lavfi \
    -i "color=c=0x606060:s=320x240:d=4:r=25,drawbox=x=140:y=100:w=40:h=40:c=white:t=fill" \
    -c:v libx264 -pix_fmt yuv420p "$clip"

"$dist/transvia" &
main=$(window 'DVDリッピング$') || { echo "no Transvia window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X my=$Y
# Places in the main window (its client area starts under the 23-px menu bar).
click_main() { xdotool mousemove $((mx + $1)) $((my + $2)) click 1; }

# The clip is pressed in the drag source, carried onto the queue and released there.
"$drag" --at 1000,600 "$clip" >"$work/drag.txt" &
source_window=$(window '^drag source$') || { echo "no drag source"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$source_window")"
sx=$((X + WIDTH / 2)) sy=$((Y + HEIGHT / 2))
qx=$((mx + 300)) qy=$((my + 200))
xdotool mousemove "$sx" "$sy" sleep 0.2 mousedown 1 sleep 0.2
for i in $(seq 1 10); do
    xdotool mousemove $((sx + (qx - sx) * i / 10)) $((sy + (qy - sy) * i / 10)) sleep 0.05
done
xdotool sleep 0.2 mouseup 1
# The queue's first row is drawn (selected) once the clip has joined.
row() { [ "$(pixel $((mx + 300)) $((my + 113)))" != "255 255 255" ]; }
for _ in $(seq 1 100); do row && break; sleep 0.1; done
row || { echo "the dropped clip did not join the queue (drag: $(cat "$work/drag.txt"))"; exit 1; }
shot main-queued

# The toolbar's Edit button opens the options window, whose preview plays the clip at once.
click_main 282 51
options=$(window '^出力設定') || { echo "Edit opened no options window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$options")"
ox=$X oy=$Y
at() {
    xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
    sleep 0.3
}
# A point of the preview's picture inside the crop, and one in the 40 rows the crop takes off.
inside() { level_between $((ox + 200)) $((oy + 100)) "$@"; }
band() { level_between $((ox + 200)) $((oy + 45)) "$@"; }
inside 80 110 || { echo "the options window's preview shows no clip"; exit 1; }
shot options-opened

# Trim page: a clip of 0.5 … 1.5 s and one of 2 … 3 s (the end first: a start typed past the
# end moves back to one second before it), then "Merge all clips".
clipTimes() {
    at 213 469
    xdotool key ctrl+a type --delay 20 "$2"
    at 213 429
    xdotool key ctrl+a type --delay 20 "$1"
    at 213 469
    at 660 429
}
clipTimes 00:00:00.500 00:00:01.500
clipTimes 00:00:02.000 00:00:03.000
at 356 548
shot options-trim

# Filter page: the brightness slider, focused by a click on its handle, up by four page steps;
# the preview's picture brightens.
at 251 387
at 355 429
xdotool key Prior Prior Prior Prior
inside 180 240 || { echo "the preview did not brighten"; exit 1; }
shot options-brightness

# Crop page: crop on, 40 rows off the top, no black bars to keep the aspect; the preview
# lightens the rows the crop takes off.
at 414 387
at 47 418
at 270 449
xdotool key ctrl+a type --delay 20 40
xdotool key Tab
at 58 507
band 250 255 || { echo "the preview does not show the crop"; exit 1; }
inside 180 240 || { echo "the crop view covered the picture"; exit 1; }
shot options-crop
xdotool key alt+f
gone '^出力設定' || { echo "Finish did not close the options window"; exit 1; }
shot main-merged

# The main preview plays the focused task into its panel; a snapshot while it plays, then stop.
click_main 631 325
level_between $((mx + 640)) $((my + 130)) 80 110 || { echo "the main preview plays nothing"; exit 1; }
shot main-preview
click_main 711 325
snapshot=
for _ in $(seq 1 50); do
    snapshot=$(find "$HOME" -type f -path '*スナップショット*' | head -n1)
    [ -n "$snapshot" ] && [ -n "$(size "$snapshot" 2>/dev/null)" ] && break
    sleep 0.1
done
[ -n "$snapshot" ] || { echo "no snapshot was written"; exit 1; }
echo "snapshot $snapshot: $(size "$snapshot"), mean luma $(luma "$snapshot" 0)"
[ "$(size "$snapshot")" = 320x240 ] || { echo "the snapshot is not at the frame's size"; exit 1; }
awk -v a="$(luma "$snapshot" 0)" 'BEGIN { exit !(a > 50) }' ||
    { echo "the snapshot holds no picture"; exit 1; }
click_main 671 325

# The Start button. The profile asks more than the clip gives, so the run asks whether to
# lower it: No, keep it. The run ends with a box of the same title.
click_main 736 395
question=$(window '^Zelvaマルチメディア変換$') || { echo "the run asked nothing"; exit 1; }
shot optimize-question
xdotool windowfocus "$question" 2>/dev/null || true
xdotool key alt+n
finished=
for _ in $(seq 1 1200); do
    finished=$(xdotool search --onlyvisible --name '^Zelvaマルチメディア変換$' 2>/dev/null |
        grep -vx "$question" | head -n1 || true)
    [ -n "$finished" ] && break
    sleep 0.1
done
[ -n "$finished" ] || { echo "the run did not end"; exit 1; }
shot main-converted
out=$(find "$HOME" -type f -name '*.mp4' | head -n1)
[ -n "$out" ] || { echo "no converted file"; exit 1; }
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$out")
echo "converted $out: $(size "$out"), $(stat -c %s "$out") bytes, $duration s," \
    "mean luma $(luma "$out" 1.0) against the clip's $(luma "$clip" 1.0)"
read -r top bottom <<<"$(squareRows "$out")"
echo "square rows: clip $(squareRows "$clip"), converted $top $bottom"
# Two 1-s clips, within one frame.
awk -v d="$duration" 'BEGIN { exit !(d > 1.95 && d < 2.05) }' ||
    { echo "the merged clips last $duration s"; exit 1; }
# Brighter by far than the clip at the same time.
awk -v a="$(luma "$out" 1.0)" -v b="$(luma "$clip" 1.0)" 'BEGIN { exit !(a > b + 30) }' ||
    { echo "the converted file is not brighter"; exit 1; }
# Encoded at the input's size: 40 rows off the top show as the square (rows 100 … 139 of the
# clip) moved up and stretched by 240 / 200 to rows 72 … 119.
[ "$(size "$out")" = 320x240 ] || { echo "converted at $(size "$out")"; exit 1; }
[ "$top" -ge 70 ] && [ "$top" -le 74 ] && [ "$bottom" -ge 117 ] && [ "$bottom" -le 121 ] ||
    { echo "the crop does not show in the converted frame"; exit 1; }

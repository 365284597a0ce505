#!/usr/bin/env bash
# A person's run of Transvia in a real X server: a 4-s 320 x 240 grey clip with a white square,
# named on the command line, is edited through Edit > Edit (the options window): two clips on the
# trim page merged into one file, the brightness raised on the filter page, 40 rows cropped off
# the top on the crop page without black bars, then Finish. The main window's preview plays the
# merged task and a snapshot is taken; Actions > Start converts it. The converted file must last
# the two clips' sum, be brighter than the clip and show the crop (the profile scales the
# cropped picture back to 320 x 240, so the crop shows as the square's rows), and the snapshot
# must decode at the frame's size.
# Layout assumed: the options window's pages and buttons as laid out by its own layouts at its
# fixed 723 x 614 size (clicks are offsets from its top-left corner, read off its pictures), the
# main window's fixed geometry for the preview buttons; menus and Finish by keyboard.
# Usage: xvfb_edit_convert_snapshot.sh PROGRAM_FOLDER [SCREENSHOT_FOLDER]
set -euo pipefail
dist=$1
shots=${2:-}
source "$(dirname "$0")/../../support/xvfb_session.sh"

shot() {
    [ -n "$shots" ] || return 0
    ffmpeg -loglevel error -y -f x11grab -video_size 1280x800 -i "$DISPLAY" -frames:v 1 \
        "$shots/$1.png" || true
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
# The red, green and blue of the screen's pixel at ($1, $2).
pixel() {
    ffmpeg -loglevel error -f x11grab -video_size 1x1 -i "$DISPLAY+$1,$2" -frames:v 1 \
        -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | tr -s ' ' | sed 's/^ //;s/ $//'
}
size() {
    ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=s=x:p=0 "$1"
}

clip="$work/clip.mp4"
ffmpeg -loglevel error -f lavfi \
    -i "color=c=0x606060:s=320x240:d=4:r=25,drawbox=x=140:y=100:w=40:h=40:c=white:t=fill" \
    -c:v libx264 -pix_fmt yuv420p "$clip"

"$dist/transvia" "$clip" &
main=$(window 'DVDリッピング$') || { echo "no Transvia window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X my=$Y
# The clip is queued (and selected) once its row shows in the list.
sleep 2
shot main-queued
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key --window "$main" alt+e sleep 0.4 key Return
options=$(window '^出力設定') || { echo "Edit opened no options window"; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$options")"
ox=$X oy=$Y
at() {
    xdotool mousemove $((ox + $1)) $((oy + $2)) click 1
    sleep 0.3
}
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
    sleep 0.3
}
clipTimes 00:00:00.500 00:00:01.500
clipTimes 00:00:02.000 00:00:03.000
at 356 548
shot options-trim

# Filter page: the brightness slider, focused by a click on its handle, up by four page steps.
at 251 387
at 355 429
xdotool key Prior Prior Prior Prior
sleep 1
shot options-brightness
# The preview stands paused (typing the times paused it) and shows the clip's grey brighter.
read -r red _ _ <<<"$(pixel $((ox + 230)) $((oy + 100)))"
[ "$red" -gt 150 ] || { echo "the paused preview does not show the brightness ($red)"; exit 1; }

# Crop page: crop on, 40 rows off the top, no black bars to keep the aspect.
at 414 387
at 47 418
at 270 449
xdotool key ctrl+a type --delay 20 40
xdotool key Tab
at 58 507
sleep 1
shot options-crop
# The paused preview shows the crop view: the cut band lightened, the kept picture as it was.
read -r cut _ _ <<<"$(pixel $((ox + 230)) $((oy + 40)))"
read -r kept _ _ <<<"$(pixel $((ox + 230)) $((oy + 250)))"
[ "$cut" -gt "$kept" ] || { echo "no crop view in the paused preview ($cut, $kept)"; exit 1; }
xdotool key alt+f
gone '^出力設定' || { echo "Finish did not close the options window"; exit 1; }
sleep 1
shot main-merged

# The main preview plays the focused task; a snapshot while it plays.
pv() { xdotool mousemove $((mx + $1)) $((my + $2 + 23)) click 1; }
pv 631 302
sleep 2
shot main-preview
pv 711 302
sleep 1
snapshot=$(find "$HOME" -type f \( -name '*.png' -o -name '*.jpg' -o -name '*.bmp' \) | head -n1)
[ -n "$snapshot" ] || { echo "no snapshot was written"; exit 1; }
echo "snapshot $snapshot is $(size "$snapshot")"
[ "$(size "$snapshot")" = 320x240 ] || { echo "the snapshot is not at the frame's size"; exit 1; }
pv 671 302

# Actions > Start, then wait for the converted file to be complete.
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key --window "$main" alt+a sleep 0.4 key Return
# The profile asks more than the clip gives, so the run asks whether to lower it: No, keep it.
sleep 2
shot optimize-question
xdotool key alt+n
out=
for _ in $(seq 1 600); do
    out=$(find "$HOME" -type f -name '*.mp4' | head -n1)
    if [ -n "$out" ] && ffprobe -v error -show_entries format=duration -of csv=p=0 "$out" \
        >/dev/null 2>&1 && true; then
        break
    fi
    out=
    sleep 0.2
done
sleep 2
shot main-converted
[ -n "$out" ] || { echo "no converted file"; exit 1; }
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$out")
echo "converted $out: $(size "$out"), $duration s, mean luma $(luma "$out" 1.0)" \
    "against the clip's $(luma "$clip" 1.0)"
read -r top bottom <<<"$(squareRows "$out")"
echo "square rows: clip $(squareRows "$clip"), converted $top $bottom"
# Two 1-s clips, within one frame.
awk -v d="$duration" 'BEGIN { exit !(d > 1.95 && d < 2.05) }' ||
    { echo "the merged clips last $duration s"; exit 1; }
# Brighter by far than the clip at the same time.
awk -v a="$(luma "$out" 1.0)" -v b="$(luma "$clip" 1.0)" 'BEGIN { exit !(a > b + 30) }' ||
    { echo "the converted file is not brighter"; exit 1; }
# The profile scales to 320 x 240 whatever the crop leaves: 40 rows off the top show as the
# square (rows 100 … 139 of the clip) moved up and stretched by 240 / 200 to rows 72 … 119.
[ "$(size "$out")" = 320x240 ] || { echo "converted at $(size "$out")"; exit 1; }
[ "$top" -ge 70 ] && [ "$top" -le 74 ] && [ "$bottom" -ge 117 ] && [ "$bottom" -le 121 ] ||
    { echo "the crop does not show in the converted frame"; exit 1; }

#!/usr/bin/env bash
# Opens a document of two pictures in Fotavia in a real X server and, from the output dialog,
# ticks each of its four decoration boxes: each opens the more-settings window on its own page,
# and each page looks different. Then, on the header page, picks a two-colour picture through the
# file chooser, opens the header editor with its Edit button, adds a caption and presses OK: the
# header preview then shows the caption over the picture.
# Usage: xvfb_more_settings.sh PROGRAM_FOLDER DOCUMENTS_BENCH [SCREENSHOT_FOLDER]
set -euo pipefail
dist=$1
bench=$2
shots=${3:-}
source "$(dirname "$0")/xvfb_common.sh"
make_show 640x360 3 "$bench"
# The header: red on the left, yellow on the right.
ffmpeg -loglevel error -f lavfi -i "color=red:s=960x540,drawbox=x=480:w=480:h=540:c=yellow:t=fill" \
    -frames:v 1 "$work/header.png"

# Grabs the screen, or a part of it (WxH+X,Y), into $1.
grab() {
    local size=${2:-1280x800} at=${3:-}
    ffmpeg -loglevel error -y -f x11grab -video_size "$size" -i "$DISPLAY${at:++$at}" \
        -frames:v 1 "$1"
}
shot() { [ -z "$shots" ] || grab "$shots/$1.png" || true; }
# How many pixels of the 50 x 16 area at x, y are not the header's red.
not_red() {
    ffmpeg -loglevel error -f x11grab -video_size 50x16 -i "$DISPLAY+$1,$2" -frames:v 1 \
        -f rawvideo -pix_fmt rgb24 - | od -An -v -tu1 | tr -s ' ' '\n' | grep -v '^$' |
        paste - - - | awk '$1 < 180 || $2 > 90 || $3 > 90 { n++ } END { print n + 0 }'
}

"$dist/fotavia" "$work/show.padx" &
main=$(window 'スライドショー作成$') || { echo "no Fotavia window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X my=$Y
sleep 1.5

# Each decoration box of the output dialog opens its own page; the pages differ.
names=(header trailer album-frame background)
boxes=("27 149" "217 149" "407 149" "27 181")
for i in 0 1 2 3; do
    xdotool mousemove $((mx + 697)) $((my + 510)) click 1
    dialog=$(window ' - 出力設定$') || { echo "no output dialog"; exit 1; }
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    read -r bx by <<<"${boxes[$i]}"
    xdotool mousemove $((X + bx)) $((Y + by)) click 1
    more=$(window '^更多输出设置$') || { echo "box $i opened no settings window"; exit 1; }
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$more")"
    grab "$work/page$i.png" "${WIDTH}x${HEIGHT}" "$X,$Y"
    [ -z "$shots" ] || cp "$work/page$i.png" "$shots/page-${names[$i]}.png"
    # Cancel, then the output dialog's own cancel.
    xdotool mousemove $((X + 521)) $((Y + 507)) click 1
    gone '^更多输出设置$' || { echo "the settings window stays"; exit 1; }
    xdotool key Escape
    gone ' - 出力設定$' || { echo "the output dialog stays"; exit 1; }
done
sums=$(md5sum "$work"/page?.png | cut -d' ' -f1 | sort -u | wc -l)
[ "$sums" -eq 4 ] || { echo "only $sums different pages"; exit 1; }

# The header page through the preview button; tick the header and choose its picture.
xdotool mousemove $((mx + 613)) $((my + 510)) click 1
more=$(window '^更多输出设置$') || { echo "the preview button opened no settings window"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$more")"
sx=$X sy=$Y
xdotool mousemove $((sx + 30)) $((sy + 31)) click 1 sleep 0.3 mousemove $((sx + 498)) $((sy + 62)) click 1
sleep 1.5
xdotool key ctrl+a type --delay 10 "$work/header.png"
xdotool key Return
sleep 1
[ "$(not_red $((sx + 40)) $((sy + 136)))" -eq 0 ] ||
    { echo "the header preview does not show the plain picture"; exit 1; }
shot header-picked
xdotool mousemove $((sx + 319)) $((sy + 120)) click 1
editor=$(window '^オープニング画像を編集$') || { echo "Edit opened no header editor"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$editor")"
xdotool mousemove $((X + 380)) $((Y + 304)) click 1 sleep 0.2 key ctrl+a type --delay 30 'HEAD'
xdotool mousemove $((X + 673)) $((Y + 305)) click 1
sleep 0.8
shot header-editor
xdotool mousemove $((X + 752)) $((Y + 616)) click 1
gone '^オープニング画像を編集$' || { echo "the header editor stays"; exit 1; }
sleep 1
shot header-composed
changed=$(not_red $((sx + 40)) $((sy + 136)))
echo "$changed caption pixels in the header preview"
[ "$changed" -gt 20 ] || { echo "the header preview shows no caption"; exit 1; }

#!/usr/bin/env bash
# The whole way to a preview in a real X server: Portello starts from the program folder, its
# Fotavia button starts Fotavia, a second start of Fotavia hands it a complete document of three
# pictures and a tone, the start button opens the output dialog and its Preview button opens
# the preview. The preview must show the three pictures in turn (the wide one between black
# bands) and the tone must reach the sound device (SDL's disk driver writes what it plays).
# Usage: xvfb_launcher_preview.sh PROGRAM_FOLDER DOCUMENTS_BENCH [SCREENSHOT_FOLDER]
set -euo pipefail
dist=$1
bench=$2
shots=${3:-}
. "$(dirname "$0")/xvfb_common.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw"
ffmpeg -loglevel error -f lavfi -i "color=red:s=640x480" -frames:v 1 "$work/pictures/1_red.png"
ffmpeg -loglevel error -f lavfi -i "color=green:s=640x480" -frames:v 1 "$work/pictures/2_green.png"
ffmpeg -loglevel error -f lavfi -i "color=blue:s=1000x500" -frames:v 1 "$work/pictures/3_blue.png"
ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=20" -ac 2 \
    "$work/tone.wav"
QT_QPA_PLATFORM=offscreen "$bench" save "$work/pictures" "$work/pack" "$work/show.padx" 3 \
    "$work/tone.wav" 20 >/dev/null

# The name of a pixel's colour among the pictures' (scaling may move a channel by a step).
colour() {
    read -r r g b <<<"$1"
    if [ "$r" -gt 150 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ]; then echo red
    elif [ "$r" -lt 60 ] && [ "$g" -gt 90 ] && [ "$b" -lt 60 ]; then echo green
    elif [ "$r" -lt 60 ] && [ "$g" -lt 60 ] && [ "$b" -gt 150 ]; then echo blue
    elif [ "$r" -lt 20 ] && [ "$g" -lt 20 ] && [ "$b" -lt 20 ]; then echo black
    else echo other; fi
}
# The first window whose title matches, waited for up to thirty seconds (a loaded machine).
window() {
    local id=
    for _ in $(seq 1 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "no window titled $1" >&2; return 1; }
    echo "$id"
}
# Saves the window id's picture as NAME.png in the screenshot folder, when one is given.
shot() {
    [ -n "$shots" ] || return 0
    eval "$(xdotool getwindowgeometry --shell "$1")"
    ffmpeg -loglevel error -y -f x11grab -video_size "${WIDTH}x${HEIGHT}" -i "$DISPLAY+$X,$Y" \
        -frames:v 1 "$shots/$2.png" || true
}
# Clicks at x, y of the screen and moves the pointer out of the way.
click() {
    xdotool mousemove "$1" "$2" sleep 0.3 click 1 sleep 0.3 mousemove 5 795
}

cd "$dist"
./portello &
home=$(window 'Zelvaマルチメディア変換')
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$home")"
shot "$home" launcher
# The third large button (Fotavia's): 136 x 136 at 571, 130 of the home window.
click $((X + 639)) $((Y + 198))
main=$(window 'スライドショー作成')
# Started by Portello, not by this script: ended by its window's process number.
started_elsewhere=$(xdotool getwindowpid "$main" 2>/dev/null || true)
eval "$(xdotool getwindowgeometry --shell "$main")"
mainX=$X mainY=$Y mainW=$WIDTH mainH=$HEIGHT
# A second start hands the document to the running one.
./fotavia "$work/show.padx"
# The document is read once the second cell shows its green thumbnail.
for _ in $(seq 1 300); do
    [ "$(colour "$(pixel $((mainX + 150)) $((mainY + 160)))")" = green ] && break
    sleep 0.1
done
[ "$(colour "$(pixel $((mainX + 150)) $((mainY + 160)))")" = green ] ||
    { echo "the document's pictures are not on the board"; exit 1; }
sleep 0.5
shot "$main" fotavia
# The start button: 78 x 78, 85 from the right of the bottom band, above the status bar.
click $((mainX + mainW - 46)) $((mainY + mainH - 22 - 90 + 45))
dialog=$(window '出力設定')
eval "$(xdotool getwindowgeometry --shell "$dialog")"
shot "$dialog" output-dialog
# Preview: 100 x 30 at the dialog's bottom left.
click $((X + 60)) $((Y + HEIGHT - 25))
preview=$(window 'プレビュー')
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$preview")"
echo "preview window $preview at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 640 ] || { echo "the preview is not 640 wide"; exit 1; }
# Each picture is seen in the middle; while the wide one shows, the band above it is black.
seen=
for _ in $(seq 1 300); do
    middle=$(colour "$(pixel $((X + 320)) $((Y + 240)))")
    case " $seen " in *" $middle "*) ;; *) [ "$middle" = other ] || seen="$seen $middle" ;; esac
    # (During a transition the band may still show the picture before.)
    if [ "$middle" = blue ] && [ ! -e "$work/wide" ] &&
        [ "$(colour "$(pixel $((X + 320)) $((Y + 40)))")" = black ]; then
        touch "$work/wide"
        shot "$preview" preview-wide
    fi
    [ "$middle" = green ] && [ ! -e "$work/green" ] && touch "$work/green" && shot "$preview" preview
    case "$seen" in *red*) case "$seen" in *green*) case "$seen" in *blue*)
        [ -e "$work/wide" ] && break ;; esac ;; esac ;; esac
    sleep 0.1
done
echo "colours seen in the preview:$seen"
[ -z "$shots" ] || ffmpeg -loglevel error -y -f x11grab -i "$DISPLAY" -frames:v 1 "$shots/screen.png"
for c in red green blue; do
    case "$seen" in *$c*) ;; *) echo "the preview never showed the $c picture"; exit 1 ;; esac
done
[ -e "$work/wide" ] || { echo "no black band above the wide picture"; exit 1; }
# The tone reached the device: what the disk driver wrote is loud, not silence.
[ -s "$work/sound.raw" ] || { echo "nothing was played"; exit 1; }
level=$(ffmpeg -hide_banner -f s16le -ar 44100 -ac 2 -i "$work/sound.raw" -af volumedetect \
    -f null - 2>&1 | sed -n 's/.*mean_volume: \(-\?[0-9.]*\) dB/\1/p')
echo "sound played: mean volume $level dB"
awk -v l="$level" 'BEGIN { exit !(l > -30) }' || { echo "the preview was silent"; exit 1; }
# And it is the tone: one second of the left channel crosses zero 880 times (440 Hz).
crossings=$(ffmpeg -loglevel error -f s16le -ar 44100 -ac 2 -i "$work/sound.raw" -ss 1 -t 1 \
    -af pan=mono\|c0=c0 -f s16le - | od -An -td2 -v |
    awk '{ for (i = 1; i <= NF; i++) { s = $i < 0; if (n++ && s != last) c++; last = s } }
         END { print c + 0 }')
echo "zero crossings in one second: $crossings"
[ "$crossings" -ge 870 ] && [ "$crossings" -le 890 ] || { echo "not the 440 Hz tone"; exit 1; }

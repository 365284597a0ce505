# Sourced by the Xvfb scripts of this folder: a private home and runtime folder for one run of
# Fotavia in the X server of $DISPLAY (removed at exit, with every program the script started in
# the background and those named in started_elsewhere), the two plain pictures of a test show,
# pixel() to read the screen, and helpers to wait for windows.
work=$(mktemp -d)
started_elsewhere=
trap 'kill -KILL $(jobs -p) $started_elsewhere 2>/dev/null || true; wait 2>/dev/null || true
      rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" SUITE_DATA_DIR="$work/data" HOME="$work/home"
export XDG_DATA_HOME="$work/home/share" XDG_CONFIG_HOME="$work/home/config"
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$work/pictures" "$HOME"

# The colour of one screen pixel as "R G B".
pixel() {
    ffmpeg -loglevel error -f x11grab -video_size 1x1 -i "$DISPLAY+$1,$2" -frames:v 1 \
        -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | tr -s ' ' | sed 's/^ //;s/ $//'
}

# Makes the document "$work/show.padx" of a blue and a green picture of size $1 shown for $2 s
# each, with documents bench $3.
make_show() {
    ffmpeg -loglevel error -f lavfi -i "color=0x3050a0:s=$1" -frames:v 1 "$work/pictures/1.png"
    ffmpeg -loglevel error -f lavfi -i "color=0x30a050:s=$1" -frames:v 1 "$work/pictures/2.png"
    QT_QPA_PLATFORM=offscreen "$3" save "$work/pictures" "$work/pack" "$work/show.padx" "$2" \
        >/dev/null
}

# The id of the first visible window whose title matches $1, waiting up to ten seconds.
window() {
    for _ in $(seq 1 100); do
        local id
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to five seconds until no visible window's title matches $1.
gone() {
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

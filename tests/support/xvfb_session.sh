# Sourced by the Xvfb scripts: a private home and runtime folder for one run of a program in the
# X server of $DISPLAY (removed at exit, with every program the script started in the background
# and those named in started_elsewhere), pixel() to read the screen, and helpers to wait for
# windows by title.
work=$(mktemp -d)
started_elsewhere=
trap 'kill -KILL $(jobs -p) $started_elsewhere 2>/dev/null || true; wait 2>/dev/null || true
      rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" SUITE_DATA_DIR="$work/data" HOME="$work/home"
export XDG_DATA_HOME="$work/home/share" XDG_CONFIG_HOME="$work/home/config"
export QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"

# The colour of one screen pixel as "R G B".
pixel() {
    ffmpeg -loglevel error -f x11grab -video_size 1x1 -i "$DISPLAY+$1,$2" -frames:v 1 \
        -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | tr -s ' ' | sed 's/^ //;s/ $//'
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

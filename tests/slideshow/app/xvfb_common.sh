# Sourced by the Fotavia scripts that run in a real X server: a private work folder (removed,
# with every program the script started and those named in started_elsewhere, when the script
# ends), a home and runtime folder of its own inside it, and pixel() to read the screen.
work=$(mktemp -d)
started_elsewhere=
trap 'kill -KILL $(jobs -p) $started_elsewhere 2>/dev/null || true; wait 2>/dev/null || true
      rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/run" SUITE_DATA_DIR="$work/data" HOME="$work/home"
export XDG_DATA_HOME="$work/home/share" XDG_CONFIG_HOME="$work/home/config"
export QT_QPA_PLATFORM=xcb
mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$work/pictures" "$HOME"

# The colour of one screen pixel as "R G B".
pixel() {
    ffmpeg -loglevel error -f x11grab -video_size 1x1 -i "$DISPLAY+$1,$2" -frames:v 1 \
        -f rawvideo -pix_fmt rgb24 - | od -An -tu1 | tr -s ' ' | sed 's/^ //;s/ $//'
}

# Sourced by the Xvfb scripts of this folder: the session of tests/support/xvfb_session.sh (a
# private home, pixel(), window helpers) and the two plain pictures of a test show.
source "$(dirname "${BASH_SOURCE[0]}")/../../support/xvfb_session.sh"
mkdir -p "$work/pictures"

# Makes the document "$work/show.padx" of a blue and a green picture of size $1 shown for $2 s
# each, with documents bench $3.
make_show() {
    ffmpeg -loglevel error -f lavfi -i "color=0x3050a0:s=$1" -frames:v 1 "$work/pictures/1.png"
    ffmpeg -loglevel error -f lavfi -i "color=0x30a050:s=$1" -frames:v 1 "$work/pictures/2.png"
    QT_QPA_PLATFORM=offscreen "$3" save "$work/pictures" "$work/pack" "$work/show.padx" "$2" \
        >/dev/null
}

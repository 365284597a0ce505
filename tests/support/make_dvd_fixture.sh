#!/bin/sh
# Makes a small NTSC DVD in OUTDIR: the folder OUTDIR/disc (VIDEO_TS) and the image
# OUTDIR/disc.iso. Title 1: 10 s at 16:9, chapters at 0 and 5 s, an AC3 stereo track "en"
# (440 Hz), an AC3 5.1 track "ja" (880 Hz) and a red subpicture shown from 1 s to 3 s.
# Titles 2 and 3: 2 s and 2 x 2 s at 4:3 with one track; title 3 is two VOB files that each
# start their clock at 0.
#
# Every picture carries its frame number in a black band along the top (720 x 56): bit k
# (k = 0..9) is a white box 56 x 40 at x = 40 + 64k, y = 8. Title 3's second file counts on
# from the first. The picture that starts each second also lights the box at x = 680..712,
# and the sound swells to eight times its level for the first 10 ms of each second (the
# click), so a test can see picture and sound in step.
set -e
out="$1"
mkdir -p "$out"
cd "$out"
q="-nostdin -loglevel error -y"
rate=30000/1001

# marks FIRST_FRAME: the video filter that draws the band.
marks() {
    f="drawbox=x=0:y=0:w=720:h=56:color=black:t=fill"
    k=0
    while [ $k -lt 10 ]; do
        f="$f,drawbox=x=$((40 + k * 64)):y=8:w=56:h=40:color=white:t=fill"
        f="$f:enable='mod(floor((n+$1)/$((1 << k))),2)'"
        k=$((k + 1))
    done
    echo "$f,drawbox=x=680:y=8:w=32:h=40:color=white:t=fill:enable='lt(mod(t,1),0.5/29.97)'"
}
# tone FREQUENCY SECONDS: a sine with a click at each whole second.
tone() {
    echo "aevalsrc='0.1*sin(2*PI*$1*t)*(1+7*lt(mod(t,1),0.01))':s=48000:d=$2"
}

ffmpeg $q -f lavfi -i "testsrc=size=720x480:rate=$rate:duration=10" \
    -f lavfi -i "$(tone 440 10)" -f lavfi -i "$(tone 880 10)" -vf "$(marks 0)" \
    -map 0:v -map 1:a -map 2:a -target ntsc-dvd -aspect 16:9 \
    -c:a ac3 -b:a 192k -ac:a:0 2 -ac:a:1 6 t1.mpg
for n in 2:0 3a:0 3b:60; do
    ffmpeg $q -f lavfi -i "testsrc=size=720x480:rate=$rate:duration=2" \
        -f lavfi -i "$(tone 440 2)" -vf "$(marks "${n#*:}")" \
        -target ntsc-dvd -aspect 4:3 "t${n%:*}.mpg"
done
ffmpeg $q -f lavfi -i "color=c=red:size=320x80" -frames:v 1 -pix_fmt rgb24 sub.png
cat > sub.xml <<XML
<subpictures><stream>
<spu start="00:00:01.00" end="00:00:03.00" image="sub.png" xoffset="200" yoffset="300"
 force="yes"/>
</stream></subpictures>
XML
spumux -m dvd -s 0 sub.xml < t1.mpg > t1s.mpg 2> spumux.log
cat > dvd.xml <<XML
<dvdauthor dest="disc">
 <vmgm />
 <titleset><titles>
  <video format="ntsc" aspect="16:9" widescreen="nopanscan"/>
  <audio lang="en"/><audio lang="ja"/><subpicture lang="en"/>
  <pgc><vob file="t1s.mpg" chapters="0,0:05"/></pgc>
 </titles></titleset>
 <titleset><titles><video format="ntsc" aspect="4:3"/><audio lang="en"/>
  <pgc><vob file="t2.mpg"/></pgc></titles></titleset>
 <titleset><titles><video format="ntsc" aspect="4:3"/><audio lang="en"/>
  <pgc><vob file="t3a.mpg"/><vob file="t3b.mpg"/></pgc></titles></titleset>
</dvdauthor>
XML
VIDEO_FORMAT=NTSC dvdauthor -x dvd.xml > dvdauthor.log 2>&1
genisoimage -quiet -dvd-video -V FIXTURE -o disc.iso disc
rm -f t1.mpg t1s.mpg t2.mpg t3a.mpg t3b.mpg

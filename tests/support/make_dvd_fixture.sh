#!/bin/sh
# Makes a small NTSC DVD in OUTDIR: the folder OUTDIR/disc (VIDEO_TS) and the image
# OUTDIR/disc.iso. Title 1: 10 s at 16:9, chapters at 0 and 5 s, an AC3 stereo track "en"
# (440 Hz), an AC3 5.1 track "ja" (880 Hz) and a red subpicture shown from 1 s to 3 s.
# Titles 2 and 3: 2 s and 2 x 2 s at 4:3 with one track; title 3 is two VOB files that each
# start their clock at 0.
set -e
out="$1"
mkdir -p "$out"
cd "$out"
q="-nostdin -loglevel error -y"
ffmpeg $q -f lavfi -i "testsrc=size=720x480:rate=30000/1001:duration=10" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=10" \
    -f lavfi -i "sine=frequency=880:sample_rate=48000:duration=10" \
    -map 0:v -map 1:a -map 2:a -target ntsc-dvd -aspect 16:9 \
    -c:a ac3 -b:a 192k -ac:a:0 2 -ac:a:1 6 t1.mpg
for n in 2 3a 3b; do
    ffmpeg $q -f lavfi -i "testsrc=size=720x480:rate=30000/1001:duration=2" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=2" \
        -target ntsc-dvd -aspect 4:3 "t$n.mpg"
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

#!/bin/sh
# Writes resources/Languages/jpn.lang (UTF-16 LE with byte-order mark, CR LF line ends) from
# its UTF-8 source texts/jpn.lang.in.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out="$here/../resources/Languages/jpn.lang"
mkdir -p "$(dirname "$out")"
{
    printf '\377\376'
    sed 's/$/\r/' "$here/jpn.lang.in" | iconv -f UTF-8 -t UTF-16LE
} > "$out.tmp"
mv "$out.tmp" "$out"

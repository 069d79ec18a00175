#!/usr/bin/env bash
# The shadow image as ImageMagick reads it, beside GDI+'s reading in the Wine
# tests: a 16 x 16 PNG with a real 8-bit alpha channel (colour type 6, not a
# transparent colour key), black throughout, its alpha rising from each edge
# to the inner line of its band and even between the bands.
set -euo pipefail
png="$1"
fail() { echo "FAIL: $*"; exit 1; }

[[ "$(identify -format '%w x %h' "$png")" == "16 x 16" ]] || fail "size $(identify -format '%w x %h' "$png")"
[[ "$(identify -verbose "$png" | sed -n 's/^ *png:IHDR.color-type-orig: //p')" == 6 ]] || fail "not RGBA"
[[ "$(identify -verbose "$png" | sed -n 's/^ *png:IHDR.bit-depth-orig: //p')" == 8 ]] || fail "not 8-bit"

# Every pixel as "x,y alpha red green blue".
pixels="$(convert "$png" -depth 8 txt:- | sed -n 's/^\([0-9]*\),\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \6 \3 \4 \5/p')"
alpha() { awk -v x="$1" -v y="$2" '$1 == x && $2 == y { print $3 }' <<<"$pixels"; }
[[ "$(awk '$4 != 0 || $5 != 0 || $6 != 0' <<<"$pixels" | wc -l)" == 0 ]] || fail "not black"

rising() {  # alpha strictly rising along the given points
  local last=-1 a
  for point in "$@"; do
    a="$(alpha ${point/,/ })"
    (( a > last )) || fail "alpha not rising at $point ($a after $last)"
    last="$a"
  done
}
rising 0,6 1,6 2,6 3,6 4,6 5,6      # left band, 5 pixels
rising 15,6 14,6 13,6 12,6 11,6 10,6  # right band, 5 pixels
rising 8,0 8,1 8,2 8,3              # top band, 3 pixels
rising 8,15 8,14 8,13 8,12 8,11 8,10 8,9 8,8  # bottom band, 7 pixels
[[ "$(alpha 5 6)" == "$(alpha 10 6)" && "$(alpha 8 3)" == "$(alpha 8 8)" ]] || fail "uneven between the bands"
(( $(alpha 0 0) > 0 && $(alpha 8 6) < 255 )) || fail "no soft alpha"
echo "ok: 16 x 16 soft black shadow with alpha"

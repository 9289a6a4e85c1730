#!/usr/bin/env bash
# The icons drawn at build time: every PNG has the size its folder names,
# a transparent corner and the opaque white disc, and the SVG made from the
# same description looks like the PNG when librsvg draws it.
# Argument: the folder holding hicolor/.
icons=$1/hicolor
source "$(dirname "$0")/../e2e/lib.sh"
id=org.ondula.Ondula

for size in 16 22 24 32 48 64 128 256 512; do
  png=$icons/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no $size px icon"
  got=$(identify -format '%wx%h' "$png")
  [ "$got" = "${size}x${size}" ] || fail "the $size px icon is $got"
  corner=$(convert "$png" -format '%[fx:int(255*p{0,0}.a)]' info:)
  [ "$corner" = 0 ] || fail "the $size px icon's corner has alpha $corner"
  # Between the centred family's first two rings, inside the disc.
  x=$((size * 30 / 100))
  disc=$(convert "$png" -format "%[fx:int(255*p{$x,$x}.a)]" info:)
  [ "$disc" = 255 ] || fail "the $size px icon's disc has alpha $disc at ($x, $x)"
done

rsvg-convert -w 256 -h 256 "$icons/scalable/apps/$id.svg" -o "$work/svg.png" || fail "rsvg-convert"
# Both are anti-aliased from the same circles: they differ by little, and
# only along the edges.
differ=$(compare -metric RMSE "$work/svg.png" "$icons/256x256/apps/$id.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
awk -v d="$differ" 'BEGIN { exit !(d < 0.02) }' || fail "the SVG differs from the 256 px icon: RMSE $differ"
echo "icons: ok"

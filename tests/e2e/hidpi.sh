#!/usr/bin/env bash
# On screens of 2, 1.5 and 1.25 device pixels per logical pixel the drawing
# area shows the picture rendered at that scale, pixel for pixel, a drag
# still moves the first family by logical pixels, and "画面と同じ" saves the
# pixels the screen shows, recording the resolution that prints them at the
# size of a logical pixel, 1/96 inch.
ONDULA=$1
REFERENCE=$2
source "$(dirname "$0")/lib.sh"

start_x 1600x1200
for factor in 2 1.5; do
  export QT_SCALE_FACTOR=$factor
  start_app
  shot
  same_as_reference "scale $factor" scale=$factor

  # From logical (300, 300) to (310, 300), in the screen's device pixels.
  at() { awk -v f="$factor" -v v="$1" 'BEGIN { print v * f }'; }
  xdotool mousemove "$(at 300)" "$(at 300)" mousedown 1 mousemove "$(at 310)" "$(at 300)" mouseup 1
  settle
  shot
  same_as_reference "scale $factor, left drag by 10" dx2=110 scale=$factor

  xdotool key ctrl+s
  answer "$save_title" "$work/screen-$factor.png"
  wait_for "screen-$factor.png was not written" test -s "$work/screen-$factor.png"
  # PNG keeps whole pixels per metre: 144 dpi reads back as 143.99.
  saved=$(identify -units PixelsPerInch -format "%wx%h %[fx:round(resolution.x)]" "$work/screen-$factor.png")
  expected="$(at 640)x$(at 600) $(at 96)"
  [ "$saved" = "$expected" ] || fail "scale $factor: saved $saved, expected $expected"

  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=
done

# At 1.25 a drawing area of 641 x 601 ends a quarter into a device pixel:
# Qt gives it 801 x 751, and the picture rendered off screen at that scale
# is that many pixels, the screen's, with no column of the control column.
export QT_SCALE_FACTOR=1.25
start_app
xdotool windowsize "$win" 1001 751 # 801 x 601 logical
settle
shot
same_as_reference "scale 1.25, 641 x 601" scale=1.25 width=641 height=601
echo "hidpi: ok"

#!/usr/bin/env bash
# The window opens at 800 x 600 with the start pattern, and lays it out
# anew when resized.
ONDULA=$1
source "$(dirname "$0")/lib.sh"

start_x
start_app
shot
read -r w h < <(xdotool getwindowgeometry "$win" | awk '/Geometry/ { split($2, a, "x"); print a[1], a[2] }')
[ "$w x $h" = "800 x 600" ] || fail "window is $w x $h"

blue=0,0,255 red=255,0,0 white=255,255,255
# Ring 1 of each family lies over ring 5 of the other.
expect_pixel 294 300 $blue "blue ring 1 on top"
expect_pixel 446 300 $red "red ring 1 on top"
# The control column shows no pattern: its panels are white where no
# control stands.
expect_pixel 645 590 $white "column foot"
expect_pixel 700 330 $white "parameter block"

xdotool windowsize "$win" 1000 700
settle
shot
expect_pixel 394 350 $blue "blue ring 1 after resize"
expect_pixel 546 350 $red "red ring 1 after resize"
expect_pixel 845 690 $white "column foot after resize"
echo "start_pattern: ok"

#!/usr/bin/env bash
# Dragging with the mouse moves and turns the first family exactly: the
# drawing area on screen equals the picture rendered off screen with the
# resulting placement.
ONDULA=$1
REFERENCE=$2
source "$(dirname "$0")/lib.sh"

start_x
start_app

xdotool mousemove 300 300 mousedown 1 mousemove 305 300 mousemove 310 300 mouseup 1
settle
shot
same_as_reference "left drag by 10" dx2=110

xdotool mousemove 420 300 mousedown 3 mousemove 400 350 mousemove 320 400 mouseup 3
settle
shot
# Turned a quarter: the offset turns too; rt2 is pi/2 up to the float steps.
same_as_reference "right drag, quarter turn" dx2=110 rt2=1.5707964
echo "drag: ok"

#!/usr/bin/env bash
# The fineness slider and the figure-kind list change the picture on
# screen: a click on the slider and End give the finest spacing; "平行線"
# in the first list turns the first family into lines.
ONDULA=$1
REFERENCE=$2
source "$(dirname "$0")/lib.sh"

start_x
start_app

# The column starts at x 640; the fineness slider at (20, 247), 131 x 18.
xdotool mousemove 725 256 click 1 key End
settle
shot
same_as_reference "fineness at its end" value=46

# The first list at (84, 26) of the column, rows 20 high: row 1 is "平行線".
xdotool mousemove 750 56 click 1
settle
shot
same_as_reference "first family as lines" value=46 figure1=1
echo "parameters: ok"

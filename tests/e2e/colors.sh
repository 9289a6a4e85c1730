#!/usr/bin/env bash
# The colour panel by mouse: the "背面" button opens it under the parameter
# block, a drag in its field recolours the drawing area's background on
# screen, and "×" closes it with the new colour kept.
ONDULA=$1
REFERENCE=$2
source "$(dirname "$0")/lib.sh"

# Screen places: the window stands at (0, 0) without a frame and the column
# starts at x 640. The panel's field has its top-left corner at the panel's,
# (20, 365) in the column, and is 90 x 92.
field_x=660 field_y=365
field_bottom=$((field_y + 91))
background=(5 5) # no ring reaches this corner

start_x
start_app
shot
white=255,255,255 black=0,0,0
expect_pixel "${background[@]}" $white "background at start"
expect_pixel $field_x $field_bottom $white "about block where the panel opens"

xdotool mousemove 722 326 click 1 # "背面", 52..113 x 315..337 in the column
settle
shot
# The field's bottom row is luminance 0 whatever the hue; around it lie the
# column's white and the gap above the opacity bar.
expect_pixel $((field_x - 1)) $field_bottom $white "left of the panel"
expect_pixel $field_x $field_bottom $black "panel's field, bottom-left"
expect_pixel $field_x $((field_bottom + 1)) $white "gap under the field"

xdotool mousemove $((field_x + 10)) $((field_y + 10)) mousedown 1 \
  mousemove $((field_x + 40)) $((field_y + 50)) mousemove $((field_x + 60)) $((field_y + 20)) \
  mouseup 1
settle
shot
# The field shows the picked colour under the pointer, inside the marker ring.
picked=$(pixel $((field_x + 60)) $((field_y + 20)))
[ "$picked" != $white ] || fail "the drag picked white"
expect_pixel "${background[@]}" "$picked" "background after the drag"
same_as_reference "background recoloured" \
  color3="$(IFS=,; printf 'FF%02X%02X%02X' $picked)"

xdotool mousemove 789 357 click 1 # "×", 139..159 x 349..365 in the column
settle
shot
expect_pixel $field_x $field_bottom $white "about block back under the parameters"
expect_pixel "${background[@]}" "$picked" "background kept after closing"
echo "colours: ok"

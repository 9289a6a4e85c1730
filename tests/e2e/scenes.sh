#!/usr/bin/env bash
# A changed picture saved as PNG through the dialog, the program restarted
# and the PNG opened with Ctrl+O: the window shows what it showed before.
ONDULA=$(realpath "$1")
source "$(dirname "$0")/lib.sh"

cd "$work"
export XDG_CONFIG_HOME="$work/config"

start_x
start_app
# The fineness at its end, lines for the first family, the family moved;
# the list keeps the focus.
xdotool mousemove 725 256 click 1 key End
xdotool mousemove 750 56 click 1
xdotool mousemove 300 300 mousedown 1 mousemove 340 320 mousemove 380 350 mouseup 1
# The pointer rests outside the window, where no tooltip or hover shows.
xdotool mousemove 1200 1000
settle
shot
cp "$work/shot.png" "$work/before.png"

xdotool key ctrl+s
answer "$save_title" "$work/changed.png"
wait_for "changed.png was not written" test -s "$work/changed.png"

kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
start_app
# A click on the list's row already chosen changes nothing and gives the
# list the focus, as before the save.
xdotool mousemove 750 36 click 1 mousemove 1200 1000
settle
shot
differ=$(compare -metric AE "$work/before.png" "$work/shot.png" null: 2>&1 || true)
[ "$differ" != 0 ] || fail "the restarted program already shows the changed picture"

xdotool key ctrl+o
answer "$open_title" "$work/changed.png"
settle
shot
# The list draws a focus frame round its chosen row only once keys have
# been used in the window: that row's box is left out.
unfocused() { convert "$1" -crop 800x600+0+0 +repage -fill black -draw "rectangle 725,47 776,66" "$2"; }
unfocused "$work/before.png" "$work/before-window.png"
unfocused "$work/shot.png" "$work/after-window.png"
differ=$(compare -metric AE "$work/before-window.png" "$work/after-window.png" "$work/difference.png" 2>&1 || true)
[ "$differ" = 0 ] || fail "the opened picture: $differ pixels of the window differ from before the save"
echo "scenes: ok"

#!/usr/bin/env bash
# A file named on the command line opens at start as Ctrl+O opens it: a
# scene file or a picture carrying one, by a relative name too, shows that
# scene in the window's own size; a file that cannot be opened shows its
# message over the start pattern and writes nothing.
ONDULA=$(realpath "$1")
REFERENCE=$(realpath "$2")
RENDER=$(realpath "$3")
source "$(dirname "$0")/lib.sh"

export XDG_CONFIG_HOME="$work/config"
mkdir "$work/files"
cd "$work/files"

stop_app() {
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=
}

# A scene far from the start one, made for another size than the window's.
scene=(--size 300x200 --fineness 20 --thickness 0.3 --figure1 lines --colour1 '#FF008000'
       --move 40,-30 --turn 0.5 --crossing 3)
"$RENDER" -q "${scene[@]}" scene.ondula
"$RENDER" -q "${scene[@]}" picture.png
# The scene as the drawing area shows it.
"$RENDER" -q -s scene.ondula --size 640x600 "$work/scene.png"

start_x
for file in scene.ondula "$work/files/picture.png"; do
  start_app "$file"
  xdotool getwindowgeometry "$win" | grep -q 'Geometry: 800x600' \
    || fail "$file: the window is not 800 x 600: $(xdotool getwindowgeometry "$win")"
  shot
  same_as_picture "$file opened at start" "$work/scene.png"
  stop_app
done

# The visible window of the program other than its main window.
message_box() {
  local w
  for w in $(xdotool search --onlyvisible --name '^Ondula01$' 2>/dev/null); do
    xdotool getwindowgeometry "$w" | grep -q 'Geometry: 800x600' || { echo "$w"; return 0; }
  done
  return 1
}

mkdir folder
: >empty.ondula
truncate -s 513M huge.png # sparse: over the reading cap, refused unread
"$RENDER" -q "${scene[@]}" noscene.bmp
# The folder and each file in it: name, size and time of change.
listing() { find . -printf '%p %s %T@\n' | sort; }
before=$(listing)
for file in missing.ondula folder empty.ondula noscene.bmp huge.png; do
  start_app "$file"
  wait_for "$file: no message box appeared" eval 'message_box >/dev/null'
  box=$(message_box)
  settle
  shot
  # Under the box, the start pattern.
  eval "$(xdotool getwindowgeometry --shell "$box")"
  cover="rectangle $X,$Y $((X + WIDTH - 1)),$((Y + HEIGHT - 1))"
  "$REFERENCE" "$work/start.png"
  convert "$work/start.png" -fill black -draw "$cover" "$work/start-covered.png"
  convert "$work/shot.png" -fill black -draw "$cover" "$work/shot-covered.png"
  cp "$work/shot-covered.png" "$work/shot.png"
  same_as_picture "$file: the window beside its message box" "$work/start-covered.png"

  xdotool key Return
  wait_for "$file: the message box did not close" eval '! message_box >/dev/null'
  settle
  shot
  same_as_picture "$file: the window once the message is read" "$work/start.png"
  stop_app
done
[ "$(listing)" = "$before" ] || fail "refused files changed the folder: $(listing)"
echo "startfile: ok"

# Shared by the end-to-end scripts: a private X server without a window
# manager, the real program in it, and pixel reads off screenshots.
# The caller sets ONDULA (the binary) and REFERENCE (ondula_reference) and
# sources this file.
set -euo pipefail

work=$(mktemp -d)
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# What the program and Qt's dialogs remember (the open dialog's folder and
# recent files, the dialogs' history) stays in the scratch folder, away from
# the user's settings.
export XDG_CONFIG_HOME="$work/config"

fail() { echo "FAIL: $*" >&2; exit 1; }

start_x() { # [WIDTHxHEIGHT of the screen]
  # -noreset: a server that resets when its last client goes refuses the
  # next one for a moment, and scripts restart the program.
  Xvfb -displayfd 3 -screen 0 "${1:-1600x1200}x24" -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
  x_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$work/display")"
}

# start_app [ARGUMENT...]: starts the program with the arguments and waits
# until its window is mapped and painted.
start_app() {
  QT_QPA_PLATFORM=xcb "$ONDULA" "$@" 2>"$work/app.log" &
  app_pid=$!
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name '^Ondula01$' 2>/dev/null | head -n 1) && [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "${win:-}" ] || fail "no window appeared; the program said: $(cat "$work/app.log")"
  settle
}

# settle: waits until the screen has stopped changing (two screenshots a
# moment apart agree), for a few seconds at most, and goes on either way.
# A fixed pause was too short on a loaded machine, where the window was
# still painting.
settle() {
  sleep 0.3
  for _ in $(seq 10); do
    import -window root "$work/settle-a.png"
    sleep 0.15
    import -window root "$work/settle-b.png"
    [ "$(compare -metric AE "$work/settle-a.png" "$work/settle-b.png" null: 2>&1 || true)" = 0 ] && break
  done
  return 0
}

# wait_for WHAT COMMAND...: retries COMMAND for up to ten seconds.
wait_for() {
  local what=$1; shift
  for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done
  fail "$what"
}

# The titles of Qt's save and open dialogs, in Japanese through Qt's own
# translation.
save_title="名前を付けて保存"
open_title="開く"

dialog_open() { xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }
dialog_closed() { ! dialog_open "$1"; }

# answer TITLE FILE [KEY...]: in the dialog TITLE, types FILE over what it
# proposes, presses the KEYs, confirms with Enter and waits until it closes.
answer() {
  wait_for "no dialog \"$1\" appeared" dialog_open "$1"
  # Its name field's caret blinks, so the screen never stands still there:
  # a pause long enough for the dialog to lay out its rows under a
  # sanitizer build with other tests running.
  sleep 1
  xdotool key ctrl+a type "$2"
  [ $# -lt 3 ] || xdotool key "${@:3}"
  xdotool key Return
  wait_for "the dialog \"$1\" did not close" dialog_closed "$1"
}

shot() { import -window root "$work/shot.png"; }

# pixel X Y: the colour at (X, Y) of the last screenshot, as "r,g,b".
pixel() {
  convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}

expect_pixel() { # X Y r,g,b what
  local got
  got=$(pixel "$1" "$2")
  [ "$got" = "$3" ] || fail "$4: pixel ($1, $2) is $got, expected $3"
}

# same_as_reference WHAT key=value...: the screen's drawing area equals the
# reference picture, pixel for pixel (at the reference's size, from the
# screen's top-left corner, where the drawing area lies).
same_as_reference() {
  local what=$1; shift
  "$REFERENCE" "$work/ref.png" "$@"
  same_as_picture "$what" "$work/ref.png"
}

# same_as_picture WHAT PNG: the same for a picture made otherwise.
same_as_picture() {
  convert "$work/shot.png" -crop "$(identify -format %wx%h "$2")+0+0" +repage "$work/area.png"
  local differ
  differ=$(compare -metric AE "$work/area.png" "$2" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "$1: $differ pixels differ from the reference"
}


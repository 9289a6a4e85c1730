#!/usr/bin/env bash
# The pictures of the window that the README (and the metainfo) show, as the
# program draws them: docs/screenshot.png, the start window, and
# docs/fringes.png, the start pattern's drawing area with the predicted
# fringes over it (F2). Xvfb without a window manager, the program's own
# style and fonts, the window alone at its start size, so the picture is the
# same on every run. Fails, naming the file to refresh, when the committed
# picture differs; with --refresh, replaces it.
#   screenshot.sh ONDULA [check|--refresh] [screenshot|fringes]
ONDULA=$1
mode=${2:-check}
picture=${3:-screenshot}
source "$(dirname "$0")/lib.sh"
committed=$(cd "$(dirname "$0")/../.." && pwd)/docs/$picture.png

start_x
start_app
# Without the time chunks the file changes only when the picture does.
case $picture in
  screenshot) import -window "$win" -strip -define png:exclude-chunks=date,time "$work/window.png" ;;
  fringes)
    xdotool windowfocus --sync "$win"
    xdotool key F2
    settle
    import -window "$win" -crop 640x600+0+0 +repage -strip -define png:exclude-chunks=date,time "$work/window.png" ;;
  *) fail "no picture named $picture" ;;
esac

if [ "$mode" = --refresh ]; then
  cp "$work/window.png" "$committed"
  echo "screenshot: wrote docs/$picture.png"
  exit 0
fi
differ=$(compare -metric AE "$work/window.png" "$committed" null: 2>&1 || true)
if [ "$differ" != 0 ]; then
  cp "$work/window.png" "$picture-now.png"
  fail "docs/$picture.png differs from the window ($differ pixels; the window now is $PWD/$picture-now.png): refresh it with scripts/screenshot"
fi
echo "$picture: ok"

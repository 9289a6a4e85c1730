#!/usr/bin/env bash
# The start window as the program draws it: the picture that the README and
# the metainfo show, docs/screenshot.png. Xvfb without a window manager, the
# program's own style and fonts, the window alone at its start size, so the
# picture is the same on every run. Fails, naming the file to refresh, when
# the committed picture differs; with --refresh, replaces it.
ONDULA=$1
mode=${2:-check}
source "$(dirname "$0")/lib.sh"
committed=$(cd "$(dirname "$0")/../.." && pwd)/docs/screenshot.png

start_x
start_app
# Without the time chunks the file changes only when the picture does.
import -window "$win" -strip -define png:exclude-chunks=date,time "$work/window.png"

if [ "$mode" = --refresh ]; then
  cp "$work/window.png" "$committed"
  echo "screenshot: wrote docs/screenshot.png"
  exit 0
fi
differ=$(compare -metric AE "$work/window.png" "$committed" null: 2>&1 || true)
if [ "$differ" != 0 ]; then
  cp "$work/window.png" screenshot-now.png
  fail "docs/screenshot.png differs from the start window ($differ pixels; the window now is $PWD/screenshot-now.png): refresh it with scripts/screenshot"
fi
echo "screenshot: ok"

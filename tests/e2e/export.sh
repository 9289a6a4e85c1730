#!/usr/bin/env bash
# The save button, answered through the real file dialog with a typed path,
# writes the drawing area as it is on screen, in the format of the extension,
# or at the size chosen in the dialog's size row.
ONDULA=$(realpath "$1")
REFERENCE=$(realpath "$2")
RENDER=$(realpath "$3")
source "$(dirname "$0")/lib.sh"

# The dialog opens on the current folder and keeps its history in the
# user's settings: both stay inside the scratch folder.
cd "$work"
export XDG_CONFIG_HOME="$work/config"

# save FILE [KEY...]: clicks "画像の保存", answers the dialog with FILE and
# the KEYs and waits for the file.
save() {
  xdotool mousemove 696 368 click 1
  answer "$save_title" "$@"
  wait_for "$1 was not written" test -s "$1"
}

# mean_difference A B: the mean difference of a channel, 0 to 1.
mean_difference() {
  { compare -metric MAE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\(.*\))/\1/p'
}

magic() { od -An -tx1 -N"$2" "$1" | tr -d ' \n'; }

start_x
start_app
shot
convert "$work/shot.png" -crop 640x600+0+0 +repage "$work/area.png"

save "$work/picture.png"
[ "$(identify -format '%m %wx%h' "$work/picture.png")" = "PNG 640x600" ] ||
  fail "picture.png is $(identify -format '%m %wx%h' "$work/picture.png")"
differ=$(compare -metric AE "$work/area.png" "$work/picture.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "picture.png: $differ pixels differ from the screen"

# save_close FILE BOUND: FILE is saved at the drawing area's size, its mean
# difference from the screen below BOUND.
save_close() {
  save "$work/$1"
  local size diff
  size=$(identify -format '%wx%h' "$work/$1")
  [ "$size" = 640x600 ] || fail "$1 is $size"
  diff=$(mean_difference "$work/area.png" "$work/$1")
  awk -v d="$diff" -v b="$2" 'BEGIN { exit !(d != "" && d < b) }' ||
    fail "$1: mean difference $diff from the screen, more than $2"
}
# GIF keeps at most 256 colours and JPEG smears the colour edges: both are
# close to the screen, not equal. With the second family 2 pixels off, the
# difference is about 0.05 as PNG and 0.08 as JPEG.
save_close picture.gif 0.02
save_close picture.JPG 0.05
[ "$(magic "$work/picture.gif" 3)" = 474946 ] || fail "picture.gif is not GIF"
[ "$(magic "$work/picture.JPG" 3)" = ffd8ff ] || fail "picture.JPG is not JPEG"

# Vector files by their typed extension: rendered by librsvg and by poppler
# (the EPS after Ghostscript has read it into a PDF), they show what the
# screen shows.
save "$work/picture.svg"
rsvg-convert -o "$work/svg.png" "$work/picture.svg" || fail "picture.svg does not render"
save "$work/picture.PDF"
pdfinfo "$work/picture.PDF" | grep -q "^Page size: *480 x 450 pts" || fail "picture.PDF has the wrong page size"
pdftocairo -r 96 -png -singlefile "$work/picture.PDF" "$work/pdf" || fail "picture.PDF does not render"
save "$work/picture.eps"
ps2pdf -dEPSCrop "$work/picture.eps" "$work/eps.pdf" || fail "picture.eps does not read"
pdftocairo -r 96 -png -singlefile "$work/eps.pdf" "$work/eps" || fail "picture.eps does not render"
for f in svg pdf eps; do
  size=$(identify -format '%wx%h' "$work/$f.png")
  [ "$size" = 640x600 ] || fail "the $f file renders at $size"
  diff=$(mean_difference "$work/area.png" "$work/$f.png")
  awk -v d="$diff" 'BEGIN { exit !(d != "" && d < 0.01) }' || fail "$f: mean difference $diff from the screen"
done

# Lossless WebP by its typed extension: libwebp's own decoder gives the
# screen's pixels exactly.
save "$work/picture.webp"
dwebp -quiet "$work/picture.webp" -o "$work/webp.png" || fail "picture.webp does not decode"
differ=$(compare -metric AE "$work/area.png" "$work/webp.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "picture.webp: $differ pixels differ from the screen"

# Alt+Z goes to the size row; its second choice is "×2": the same picture
# with twice the pixels each way, as an off-screen render at scale 2 draws it.
save "$work/twice.png" alt+z Down
[ "$(identify -format '%m %wx%h' "$work/twice.png")" = "PNG 1280x1200" ] ||
  fail "twice.png is $(identify -format '%m %wx%h' "$work/twice.png")"
"$REFERENCE" "$work/ref.png" scale=2
differ=$(compare -metric AE "$work/twice.png" "$work/ref.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "twice.png: $differ pixels differ from the render at scale 2"
# The command line, given the scene that picture carries, draws the same
# pixels at the same scale.
"$RENDER" -q -s "$work/twice.png" --scale 2 "$work/cli-twice.png" || fail "ondula-render could not draw twice.png's scene"
differ=$(compare -metric AE "$work/twice.png" "$work/cli-twice.png" null: 2>&1 || true)
[ "$differ" = 0 ] || fail "ondula-render --scale 2: $differ pixels differ from the program's ×2 export"
# A name typed without an extension gets the selected type's: Tab goes from
# the name to the type list, three steps down from PNG is JPG.
xdotool mousemove 696 368 click 1
answer "$save_title" "$work/noext" Tab Down Down Down
wait_for "noext.jpg was not written" test -s "$work/noext.jpg"
[ "$(magic "$work/noext.jpg" 3)" = ffd8ff ] || fail "noext.jpg is not JPEG"
[ ! -e "$work/noext" ] || fail "noext was written without an extension"
echo "export: ok"

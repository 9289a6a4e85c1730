#!/usr/bin/env bash
# Each family alone, saved through the real dialog: "別々のファイル" with
# "トンボ" writes NAME-1.png and NAME-2.png, each its family alone over
# nothing with the marks, each carrying the whole scene.
ONDULA=$(realpath "$1")
RENDER=$(realpath "$3")
source "$(dirname "$0")/lib.sh"

cd "$work"
export XDG_CONFIG_HOME="$work/config"

start_x
start_app
shot
convert "$work/shot.png" -crop 640x600+0+0 +repage "$work/area.png"

# Alt+L goes to the families' row, Home and three times Down to its fourth
# choice; Tab then goes to the marks, which Space checks.
xdotool mousemove 696 368 click 1
answer "$save_title" "$work/sheet.png" alt+l Home Down Down Down Tab space
for n in 1 2; do
  wait_for "sheet-$n.png was not written" test -s "$work/sheet-$n.png"
done
[ ! -e "$work/sheet.png" ] || fail "sheet.png was written besides the two layers"

for n in 1 2; do
  f="$work/sheet-$n.png"
  [ "$(identify -format '%wx%h %[opaque]' "$f")" = "640x600 false" ] ||
    fail "sheet-$n.png is $(identify -format '%wx%h %[opaque]' "$f")"
  # The family alone with the marks, as ondula-render draws it from the
  # scene the file carries.
  "$RENDER" -q -s "$f" --layer "$n" --marks "$work/expected-$n.png" || fail "ondula-render could not read sheet-$n.png"
  differ=$(compare -metric AE "$work/expected-$n.png" "$f" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "sheet-$n.png: $differ pixels differ from family $n alone"
  # The scene it carries is the whole pattern on screen.
  "$RENDER" -q -s "$f" "$work/whole-$n.png" || fail "ondula-render could not read sheet-$n.png"
  differ=$(compare -metric AE "$work/area.png" "$work/whole-$n.png" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "the scene in sheet-$n.png draws $differ pixels unlike the screen"
done

# A mark's arm, 7 mm in from the top-left corner at 96 dpi, is dark on
# both, whatever member lies under it.
for n in 1 2; do
  got=$(convert "$work/sheet-$n.png" -format "%[fx:int(255*p{26,20}.a)] %[fx:int(255*max(p{26,20}.r,max(p{26,20}.g,p{26,20}.b)))]" info:)
  awk -v g="$got" 'BEGIN { split(g, v, " "); exit !(v[1] > 150 && v[2] < 80) }' ||
    fail "sheet-$n.png has no mark at (26, 20): alpha and lightest channel $got"
done
echo "layers: ok"

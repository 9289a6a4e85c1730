#!/usr/bin/env bash
# cmake --install into a scratch DESTDIR holds exactly the expected files,
# and what it installs passes the freedesktop checkers: the desktop entry,
# the metainfo, and the scene file type as shared-mime-info reads it; man
# opens the installed pages.
# Arguments: the build folder, 1 if ondula-render is built.
build=$1 with_cli=$2
here=$(dirname "$0")
source "$here/../e2e/lib.sh"
source "$here/expected.sh"

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" || fail "install: $(cat "$work/install.log")"
(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/got"
expected_files "$with_cli" >"$work/want"
diff -u "$work/want" "$work/got" || fail "the install holds other files than expected"

id=org.ondula.Ondula
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry names another icon"

# man finds the compressed pages where they are installed and formats them.
for page in ondula $([ "$with_cli" = 1 ] && echo ondula-render); do
  MANPATH=$root/usr/share/man man -P cat "$page" >"$work/man.txt" 2>"$work/man.err" \
    || fail "man $page: $(cat "$work/man.err")"
  grep -q "^NAME" "$work/man.txt" || fail "man $page shows no NAME section: $(head -c 300 "$work/man.txt")"
done

update-mime-database "$root/usr/share/mime" || fail "update-mime-database"
grep -q ":application/x-ondula-scene:\*\.ondula$" "$root/usr/share/mime/globs2" \
  || fail ".ondula files are not application/x-ondula-scene: $(cat "$root/usr/share/mime/globs2")"
grep -qx "application/x-ondula-scene application/json" "$root/usr/share/mime/subclasses" \
  || fail "a scene is not known as JSON text"
echo "install: ok"

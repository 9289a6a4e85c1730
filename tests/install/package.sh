#!/usr/bin/env bash
# cpack -G DEB makes a package that holds the installed files and depends
# on the Qt and WebP libraries (worked out from the binaries), the Japanese
# font and Qt's TIFF plugin, recommends Qt's translations, carries a
# changelog of its own version and passes lintian. Arguments: the build
# folder, 1 if ondula-render is built.
build=$1 with_cli=$2
here=$(dirname "$0")
source "$here/../e2e/lib.sh"
source "$here/expected.sh"
source "$here/lintian.sh"

(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/deb/ondula_*.deb)

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | LC_ALL=C sort >"$work/got"
expected_files "$with_cli" >"$work/want"
diff -u "$work/want" "$work/got" || fail "the package holds other files than expected"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libwebp7 libwebpmux3 fonts-ipafont-gothic qt6-image-formats-plugins; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = qt6-translations-l10n ] || fail "Recommends: $(dpkg-deb -f "$deb" Recommends)"
[ "$(dpkg-deb -f "$deb" Section)" = graphics ] || fail "section $(dpkg-deb -f "$deb" Section)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"

dpkg-deb -x "$deb" "$work/unpacked"
zcat "$work/unpacked/usr/share/doc/ondula/changelog.gz" >"$work/changelog"
logged=$(dpkg-parsechangelog -l "$work/changelog" -S Version) || fail "dpkg-parsechangelog"
[ "$logged" = "$(dpkg-deb -f "$deb" Version)" ] \
  || fail "the changelog's newest entry is $logged, the package $(dpkg-deb -f "$deb" Version)"
lintian_clean "$deb"
echo "package: ok ($(basename "$deb"): Depends $depends)"

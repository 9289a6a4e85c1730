# The files an install holds, relative to the prefix /usr, sorted; the
# command-line program and its man page when it is built ($1 = 1). Man
# pages and the changelog are compressed.
expected_files() {
  local id=org.ondula.Ondula size
  {
    echo bin/ondula
    echo share/applications/$id.desktop
    echo share/metainfo/$id.metainfo.xml
    echo share/mime/packages/$id.xml
    echo share/man/man1/ondula.1.gz
    echo share/doc/ondula/copyright
    echo share/doc/ondula/changelog.gz
    for size in 16 22 24 32 48 64 128 256 512; do
      echo share/icons/hicolor/${size}x${size}/apps/$id.png
    done
    echo share/icons/hicolor/scalable/apps/$id.svg
    if [ "$1" = 1 ]; then
      echo bin/ondula-render
      echo share/man/man1/ondula-render.1.gz
    fi
  } | sed 's|^|usr/|' | LC_ALL=C sort
}

#!/usr/bin/env bash
# For CI: the Debian package, clean by lintian, installed into this machine
# as a user would (apt-get, which resolves its Depends), the programs run
# from PATH and the window seen in a private X server, then the package
# purged, leaving none of its files behind. Needs root or sudo. Argument:
# the build folder.
build=${1:-build}
here=$(dirname "$0")
source "$here/../e2e/lib.sh"
source "$here/lintian.sh"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' ondula 2>/dev/null | grep -q "ok installed"; }
installed && fail "ondula is installed on this machine already"

(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
lintian_clean "$work"/deb/ondula_*.deb
(cd "$work/deb" && $sudo apt-get install -y -qq ./ondula_*.deb >"$work/apt.log" 2>&1) \
  || fail "apt-get install: $(cat "$work/apt.log")"
purge() { $sudo apt-get purge -y -qq ondula >"$work/apt.log" 2>&1; }
trap 'installed && purge; cleanup' EXIT
dpkg-query -L ondula >"$work/paths"

[ "$(command -v ondula)" = /usr/bin/ondula ] || fail "ondula on PATH is $(command -v ondula)"
man -P cat ondula 2>&1 | grep -q "^NAME" || fail "man ondula shows no page"
if grep -qx /usr/bin/ondula-render "$work/paths"; then
  version=$(ondula-render --version) || fail "ondula-render --version failed"
  echo "deb: ondula-render --version says: $version"
fi
ONDULA=ondula
start_x
start_app
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=

purge || fail "apt-get purge: $(cat "$work/apt.log")"
installed && fail "ondula is still installed"
while read -r path; do
  [ -d "$path" ] && continue
  [ -e "$path" ] && fail "$path is left behind"
done <"$work/paths"
echo "deb: ok (installed, started from PATH, purged without a trace)"

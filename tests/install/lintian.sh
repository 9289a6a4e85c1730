# Debian's own checks of a package: any error or warning fails, and the
# tags are printed; informational and pedantic tags are only listed.
# Sourced after ../e2e/lib.sh (for $work and fail). Argument: the .deb.
lintian_clean() {
  local deb=$1 status=0
  lintian --fail-on error,warning --display-info --pedantic --no-tag-display-limit \
    "$deb" >"$work/lintian.log" 2>"$work/lintian.err" || status=$?
  case $status in
    0) ;;
    2) fail "lintian: $(grep -E '^[EW]: ' "$work/lintian.log")" ;;
    *) fail "lintian could not check $deb (status $status): $(cat "$work/lintian.err")" ;;
  esac
  local others
  others=$(awk '{ print $1, $3 }' "$work/lintian.log" | sort -u | tr '\n' ' ')
  echo "lintian: no error or warning${others:+; also: $others}"
}

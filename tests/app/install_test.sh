#!/usr/bin/env bash
# The installed game: `cmake --install` into a scratch prefix, then the game is started from
# elsewhere with no content flag or variable and must find the content it was installed with;
# its launcher entry passes desktop-file-validate and each icon size is there at its size.
# Usage: install_test.sh BUILD_DIR TEST_APP_DIR
set -u
build="$1"
here="$2"
source "$here/test_preamble.sh"
unset SLOWSHOT_CONTENT_DIR

prefix="$work/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install into $prefix"
  exit 1
fi
game="$prefix/bin/slowshot"
content="$prefix/share/slowshot"
[ -x "$game" ] || fail "no executable at $game"
[ -f "$content/ConfigData/GameConfig.json" ] || fail "no content under $content"

# Started from a folder that is neither the prefix nor the source tree.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1
if "$game" --headless --frames 60 --screenshot s.png --data-dir "$work/data" >"$work/run.out" 2>&1; then
  read -r width height colours < <(python3 "$here/png_colours.py" s.png)
  [ "$width x $height" = "540 x 960" ] || fail "the screenshot is ${width}x${height}, not 540x960"
  [ "${colours:-0}" -gt 20 ] || fail "the screenshot has only ${colours:-0} colours: nothing was drawn"
else
  cat "$work/run.out"
  fail "the installed game did not run from $PWD"
fi
grep -q "content in $content (installed beside the executable)" "$work/data/slowshot.log" ||
  fail "the installed game did not read its installed content: $(grep 'content in' "$work/data/slowshot.log")"

# Through a link on the PATH the real executable's folder still decides.
mkdir -p "$work/links"
ln -s "$game" "$work/links/slowshot"
PATH="$work/links:$PATH" slowshot --headless --frames 1 --data-dir "$work/data-link" >"$work/link.out" 2>&1 ||
  fail "the game started through a link failed: $(cat "$work/link.out")"
grep -q "content in $content (installed beside the executable)" "$work/data-link/slowshot.log" ||
  fail "through a link the game did not read its installed content"

# The environment comes before the installed copy.
SLOWSHOT_CONTENT_DIR="$work/no-such-content" "$game" --headless --frames 1 --data-dir "$work/data-env" \
  >"$work/env.out" 2>&1 && fail "a wrong SLOWSHOT_CONTENT_DIR was passed over for the installed content"
grep -q "content folder not found: $work/no-such-content" "$work/env.out" ||
  fail "a wrong SLOWSHOT_CONTENT_DIR was not named: $(cat "$work/env.out")"

entry="$prefix/share/applications/slowshot.desktop"
if [ -f "$entry" ]; then
  desktop-file-validate "$entry" >"$work/validate.out" 2>&1 ||
    fail "desktop-file-validate refuses $entry: $(cat "$work/validate.out")"
  grep -qx "Icon=slowshot" "$entry" || fail "$entry names another icon"
else
  fail "no launcher entry at $entry"
fi
for side in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${side}x${side}/apps/slowshot.png"
  if [ -f "$icon" ]; then
    read -r width height colours < <(python3 "$here/png_colours.py" "$icon")
    [ "$width x $height" = "$side x $side" ] || fail "$icon is ${width}x${height}"
    [ "${colours:-0}" -gt 20 ] || fail "$icon has only ${colours:-0} colours"
  else
    fail "no icon at $icon"
  fi
done

[ "$failures" -eq 0 ] && echo "install: all checks passed"
exit "$failures"

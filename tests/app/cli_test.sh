#!/usr/bin/env bash
# Runs the real executable headless and checks what a player or a script sees: exit codes,
# the one-line messages for bad input, and the screenshot it writes.
# Usage: cli_test.sh <slowshot binary> <folder with png_colours.py>
set -uo pipefail
bin="$1"
here="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_error NAME PATTERN -- args...: non-zero exit, exactly one stderr line matching PATTERN.
expect_error() {
  local name="$1" pattern="$2"
  shift 3
  "$bin" "$@" >"$work/out" 2>"$work/err"
  local code=$?
  local lines
  lines=$(grep -c . "$work/err")
  if [ "$code" -eq 0 ]; then fail "$name: exit code 0"; fi
  if [ "$lines" -ne 1 ]; then fail "$name: $lines lines on stderr:"; cat "$work/err"; fi
  if ! grep -q -- "$pattern" "$work/err"; then fail "$name: stderr does not match '$pattern':"; cat "$work/err"; fi
}

# A headless run writes a 540 x 960 picture with something drawn on it.
"$bin" --headless --frames 240 --screenshot "$work/shot.png" --data-dir "$work/data" >"$work/out" 2>"$work/err" ||
  { fail "headless run exited $?"; cat "$work/err"; }
if [ -f "$work/shot.png" ]; then
  read -r w h colours < <(python3 "$here/png_colours.py" "$work/shot.png")
  [ "$w" = 540 ] && [ "$h" = 960 ] || fail "screenshot is ${w}x${h}, not 540x960"
  [ "$colours" -ge 20 ] || fail "screenshot has only $colours colours: nothing drawn"
else
  fail "no screenshot written"
fi
[ -f "$work/data/slowshot.log" ] || fail "no log file in the data directory"

# The bot plays level 1: it fires at the practice targets while the hero aims, and the last
# frame shows the hero (his cream figure in the world, below the HUD's level label).
"$bin" --headless --data-dir "$work/play" --level 1 --autoplay --frames 4000 --screenshot "$work/play.png" \
  --log-level info >"$work/out" 2>"$work/err" || { fail "autoplay run exited $?"; cat "$work/err"; }
grep -q "hero fires" "$work/out" "$work/err" || fail "the autoplay run fired no arrow"
grep -q "target hit" "$work/out" "$work/err" || fail "the autoplay run hit no target"
if [ -f "$work/play.png" ]; then
  hero=$(python3 "$here/png_colours.py" "$work/play.png" --near F4EDE1 0 160 540 820)
  [ "$hero" -ge 60 ] || fail "the last frame shows no hero ($hero cream pixels)"
else
  fail "the autoplay run wrote no screenshot"
fi

"$bin" --help >"$work/out" 2>&1 || fail "--help exited non-zero"
grep -q -- "--headless" "$work/out" || fail "--help does not list --headless"

touch "$work/plain-file"
expect_error "unknown flag" "--no-such-flag" -- --headless --no-such-flag
expect_error "missing font" "$work/no-fonts" -- --headless --frames 1 --screenshot "$work/x.png" --font-dir "$work/no-fonts" --data-dir "$work/data"
expect_error "missing content" "$work/no-content" -- --headless --frames 1 --content-dir "$work/no-content" --data-dir "$work/data"
expect_error "unwritable data dir" "$work/plain-file/data" -- --headless --frames 1 --data-dir "$work/plain-file/data"
expect_error "missing store key" "no-such-key" -- --data-dir "$work/data" store get no-such-key
expect_error "bad frame count" "frames" -- --headless --frames -3

# The content check: one summary line for the shipped content; a broken copy names file and field,
# and the game refuses to start on it with the same lines.
"$bin" check-content >"$work/out" 2>"$work/err" || fail "check-content on the shipped content exited $?"
[ "$(grep -c . "$work/out")" -eq 1 ] || { fail "check-content printed more than one line:"; cat "$work/out"; }
content_dir="$(dirname "$here")/../content"
cp -r "$content_dir" "$work/content"
python3 - "$work/content/ConfigData/GameConfig.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["RebornCountPerLevel"] = "many"
json.dump(doc, open(path, "w"))
PY
"$bin" check-content --content-dir "$work/content" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "check-content on a broken copy did not exit 1"
grep -q "GameConfig.json: RebornCountPerLevel: " "$work/out" || { fail "the fault does not name file and field:"; cat "$work/out"; }
"$bin" --headless --frames 5 --content-dir "$work/content" --data-dir "$work/data" >"$work/out" 2>"$work/err"
[ $? -ne 0 ] || fail "the game started on broken content"
grep -q "GameConfig.json: RebornCountPerLevel: " "$work/err" || { fail "the game's refusal does not name the fault:"; cat "$work/err"; }

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all command-line checks passed"

#!/usr/bin/env bash
# `slowshot draw-level`: the picture of a whole level, and its one-line refusals.
# Usage: draw_level_test.sh <slowshot binary> <folder with png_colours.py> <content folder>
set -uo pipefail
bin="$1"
here="$2"
content_dir="$3"
source "$(dirname "$0")/test_preamble.sh"

# png_size FILE: its width and height, from the PNG header.
png_size() { python3 -c "import struct,sys; print(*struct.unpack('>II', open(sys.argv[1],'rb').read()[16:24]))" "$1"; }

# Level 1 at 80 pixels a world unit: its ground runs from x -8 to 60, the leftmost and rightmost
# things in it, so with the 1.5-unit margin world x lands on pixel (x + 9.5) * 80.
"$bin" draw-level 1 "$work/level.png" >"$work/out" 2>"$work/err" || { fail "draw-level 1 exited $?"; cat "$work/err"; }
if [ -f "$work/level.png" ]; then
  read -r w h < <(png_size "$work/level.png")
  [ "$w" = 5680 ] || fail "level 1 is $w pixels wide, not (60 + 8 + 3) x 80 = 5680"
  [ "$h" -ge 500 ] && [ "$h" -le 1200 ] || fail "level 1 is $h pixels high"
  px() { python3 -c "print(int(($1 + 9.5) * 80))"; }
  # Each of these is in the picture where the level puts it (a column a unit wide around its x,
  # at least 50 pixels of its colour): the first enemy (x 7.3) in red, the first attack node (x 4)
  # in purple, its aim window (from about x 4.7 to 8.2) in orange, the first checkpoint (x 18) in
  # green, the ground fill; and none of the red where no body stands (x -5 to 0), dark title text
  # in the top band and the scale bar in the foot band.
  cases="enemy D62828 7.3
attack-node 7A3DB8 4
aim-window FFB45C 6.5
checkpoint 1F9E3A 18
ground A8C48C 30"
  args=()
  while read -r what colour x; do
    args+=(--near "$colour" "$(px "$x - 0.5")" 0 "$(px "$x + 0.5")" "$h")
  done <<<"$cases"
  args+=(--near D62828 "$(px -5)" 0 "$(px 0)" "$h" --near 101010 0 0 600 50 --near 101010 0 $((h - 30)) 400 "$h")
  mapfile -t counts < <(python3 "$here/png_colours.py" "$work/level.png" "${args[@]}")
  i=0
  while read -r what colour x; do
    [ "${counts[$i]:-0}" -gt 50 ] || fail "level 1: $what ($colour) not drawn near x $x (${counts[$i]:-none} pixels)"
    i=$((i + 1))
  done <<<"$cases"
  [ "${counts[5]:-1}" -eq 0 ] || fail "level 1: ${counts[5]:-none} red pixels where no enemy stands"
  [ "${counts[6]:-0}" -gt 100 ] || fail "level 1: no title"
  [ "${counts[7]:-0}" -gt 300 ] || fail "level 1: no scale bar"
else
  fail "draw-level 1 wrote no picture"
fi
grep -q "level 1 drawn, 5680x" "$work/out" || { fail "draw-level 1 did not say what it drew:"; cat "$work/out"; }

# Every shipped level can be drawn.
count=$(python3 -c "import json,sys; print(sum(len(c['maps']) for c in json.load(open(sys.argv[1]))['chapters']))" \
  "$content_dir/levels/chapters.json")
for n in $(seq 1 "$count"); do
  "$bin" draw-level "$n" "$work/all.png" >"$work/out" 2>"$work/err" || { fail "draw-level $n exited $?"; cat "$work/err"; }
done

# A level far longer than the widest picture is drawn scaled down to it.
cp -r "$content_dir" "$work/long"
python3 - "$work/long/levels/level_1.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["paths"][0].append([400, -2.6])
doc["ground"][0].append([420, -2.6])
json.dump(doc, open(path, "w"))
PY
"$bin" draw-level 1 "$work/level.png" --content-dir "$work/long" >"$work/out" 2>"$work/err" ||
  { fail "draw-level of a long level exited $?"; cat "$work/err"; }
read -r w h < <(png_size "$work/level.png")
[ "$w" = 8192 ] || fail "a 431-unit level is $w pixels wide, not 8192"

# expect_error NAME PATTERN -- args...: non-zero exit, one stderr line matching PATTERN, no picture.
expect_error() {
  local name="$1" pattern="$2"
  shift 3
  rm -f "$work/none.png"
  "$bin" "$@" >"$work/out" 2>"$work/err"
  local code=$?
  [ "$code" -ne 0 ] || fail "$name: exit code 0"
  [ "$(grep -c . "$work/err")" -eq 1 ] || { fail "$name: not one line on stderr:"; cat "$work/err"; }
  grep -q -- "$pattern" "$work/err" || { fail "$name: stderr does not match '$pattern':"; cat "$work/err"; }
  [ ! -e "$work/none.png" ] || fail "$name: a picture was written"
}
expect_error "level out of range" "draw-level: there is no level $((count + 1)); the game has $count" -- \
  draw-level $((count + 1)) "$work/none.png"
expect_error "level 0" "\"0\" is not a whole number" -- draw-level 0 "$work/none.png"
expect_error "unwritable file" "$work/no-folder/level.png" -- draw-level 1 "$work/no-folder/level.png"
mkdir "$work/a-folder.png"
expect_error "a folder as the file" "$work/a-folder.png" -- draw-level 1 "$work/a-folder.png"
expect_error "missing content" "content folder not found" -- draw-level 1 "$work/none.png" --content-dir "$work/missing"

# A level with a fault: the fault's own line, then the refusal, exit 1 and no picture.
cp -r "$content_dir" "$work/broken"
python3 - "$work/broken/levels/level_2.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["enemies"][0]["kind"] = "Dragon"
json.dump(doc, open(path, "w"))
PY
rm -f "$work/none.png"
"$bin" draw-level 2 "$work/none.png" --content-dir "$work/broken" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "draw-level of a broken level did not exit 1"
grep -q "^$work/broken/levels/level_2.json: enemies\[0\]\.kind: " "$work/err" ||
  { fail "draw-level of a broken level did not print its fault:"; cat "$work/err"; }
[ "$(grep -c . "$work/err")" -eq 2 ] || { fail "draw-level of a broken level printed more than the fault:"; cat "$work/err"; }
[ ! -e "$work/none.png" ] || fail "draw-level of a broken level wrote a picture"

# Read from a file: grep -q stops at the first match, and the rest of the help would then hit a
# closed pipe and fail the pipeline.
"$bin" --help >"$work/help" 2>&1 || fail "--help exited non-zero"
grep -q "draw-level" "$work/help" || fail "--help does not list draw-level"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all draw-level checks passed"

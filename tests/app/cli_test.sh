#!/usr/bin/env bash
# Runs the real executable headless and checks what a player or a script sees: exit codes,
# the one-line messages for bad input, and the screenshot it writes.
# Usage: cli_test.sh <slowshot binary> <folder with png_colours.py>
set -uo pipefail
bin="$1"
here="$2"
source "$(dirname "$0")/test_preamble.sh"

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
# frame (mid-level, before the win) shows the hero (his cream figure in the world, below the
# HUD's level label).
"$bin" --headless --data-dir "$work/play" --level 1 --autoplay --frames 1300 --screenshot "$work/play.png" \
  --stats "$work/stats.csv" --log-level info >"$work/out" 2>"$work/err" || { fail "autoplay run exited $?"; cat "$work/err"; }
grep -q "hero fires" "$work/out" "$work/err" || fail "the autoplay run fired no arrow"
grep -q "target hit" "$work/out" "$work/err" || fail "the autoplay run hit no target"
if [ -f "$work/play.png" ]; then
  hero=$(python3 "$here/png_colours.py" "$work/play.png" --near F4EDE1 0 160 540 820)
  [ "$hero" -ge 60 ] || fail "the last frame shows no hero ($hero cream pixels)"
else
  fail "the autoplay run wrote no screenshot"
fi

# The same run's --stats file: a header, then one line for each of its 1300 frames, numbered in
# turn; the sections add up to the frame time; the play's physics, skeletons, particles, UI and
# drawing each took time somewhere; allocations are counted.
python3 - "$work/stats.csv" 1300 <<'PY' || fail "the --stats file is wrong (above)"
import csv, sys
rows = list(csv.reader(open(sys.argv[1])))
want = ["frame", "frame_ms", "logic_ms", "physics_ms", "skeletons_ms", "particles_ms", "ui_ms", "draw_ms",
        "allocations", "triangles"]
faults = []
if rows[0] != want: faults.append(f"header {rows[0]}")
lines = rows[1:]
if len(lines) != int(sys.argv[2]): faults.append(f"{len(lines)} lines for {sys.argv[2]} frames")
seen = set()
for n, row in enumerate(lines, 1):
    if len(row) != len(want) or int(row[0]) != n:
        faults.append(f"line {n}: {row}")
        break
    total, parts = float(row[1]), [float(x) for x in row[2:8]]
    if min(parts) < 0 or abs(sum(parts) - total) > 0.001 or int(row[8]) < 0:
        faults.append(f"frame {n}: {row}")
        break
    seen.update(name for name, ms in zip(want[3:8], parts[1:]) if ms > 0)
    if int(row[9]) > 0: seen.add("triangles")
missing = set(want[3:8] + ["triangles"]) - seen
if missing: faults.append(f"never measured: {sorted(missing)}")
if sum(int(r[8]) for r in lines if len(r) == len(want)) == 0: faults.append("no allocation counted in 1300 frames")
for f in faults: print("stats:", f)
sys.exit(1 if faults else 0)
PY

# Told to lose, the bot lets the hero die where a revive is offered: the revive popup opens and
# runs out (no gems to pay with), the lose popup restarts the level, and failures are counted.
"$bin" --headless --data-dir "$work/lose" --level 3 --autoplay-lose --frames 6000 --log-level info >"$work/out" 2>&1 ||
  { fail "losing run exited $?"; tail -5 "$work/out"; }
grep -q "popup PopupReborn opens" "$work/out" || fail "the losing run never offered a revive"
grep -q "press BtnRestartLevel on PopupGameLose" "$work/out" || fail "the losing run never restarted from the lose popup"
failed=$("$bin" --data-dir "$work/lose" store get currentUser | grep -o '<session level="3"[^>]*failed="[0-9]*"' |
  grep -o 'failed="[0-9]*"' | grep -o '[0-9]*')
[ "${failed:-0}" -ge 2 ] || fail "level 3 counts ${failed:-no} failures after the losing run"

# A number beyond the double range in one store entry: the store lists without that entry and
# keeps every other one, and the warning names it.
mkdir -p "$work/huge"
printf '{"format":1,"entries":{"coins":{"int":5},"x":{"float":1e400}}}' >"$work/huge/store.json"
"$bin" --data-dir "$work/huge" store list >"$work/out" 2>"$work/err" || { fail "store list with 1e400 exited $?"; cat "$work/err"; }
grep -q "^coins	int 5$" "$work/out" || { fail "store list with 1e400 lost the good entry:"; cat "$work/out"; }
grep -q 'store.json: entries.x.float: 1e400 is beyond the double range' "$work/err" || { fail "the bad entry is not named:"; cat "$work/err"; }

# A damaged profile whose copy cannot be written (a folder holds the copy's temporary name): the
# game plays on a fresh profile but never saves it over the stored one.
mkdir -p "$work/damaged/currentUser.xml.damaged.tmp"
printf '{"format":1,"entries":{"currentUser":{"string":"<user>broken"},"currentUser@":{"string":"1"}}}' \
  >"$work/damaged/store.json"
"$bin" --headless --frames 120 --data-dir "$work/damaged" >"$work/out" 2>"$work/err" ||
  { fail "the run on a damaged profile exited $?"; cat "$work/err"; }
grep -q "a copy of it cannot be kept" "$work/err" || { fail "the uncopied damaged profile is not reported:"; cat "$work/err"; }
[ "$("$bin" --data-dir "$work/damaged" store get currentUser)" = "<user>broken" ] ||
  fail "the damaged profile was replaced although no copy of it was kept"

# Two copies on one data directory: the second says the directory is in use and stops; the first
# plays on. `store list` only reads, so it works beside it.
"$bin" --headless --frames 100000000 --data-dir "$work/shared" >"$work/first.out" 2>&1 &
first=$!
for _ in $(seq 1 100); do
  [ -s "$work/shared/slowshot.lock" ] && break
  sleep 0.1
done
expect_error "second copy" "is in use by another copy of Slowshot (process $first)" -- --headless --frames 1 --data-dir "$work/shared"
"$bin" --data-dir "$work/shared" store list >"$work/out" 2>"$work/err" || fail "store list beside a running game exited $?"
kill -0 "$first" 2>/dev/null || { fail "the first copy did not keep running"; cat "$work/first.out"; }
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null

# store list on a read-only data directory (a read-only bind mount in a namespace of its own).
mkdir -p "$work/readonly"
printf '{"format":1,"entries":{"coins":{"int":5}}}' >"$work/readonly/store.json"
if unshare -rm true 2>/dev/null; then
  unshare -rm sh -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2" --data-dir "$1" store list' \
    sh "$work/readonly" "$bin" >"$work/out" 2>"$work/err" || { fail "store list on a read-only directory exited $?"; cat "$work/err"; }
  grep -q "^coins	int 5$" "$work/out" || { fail "store list on a read-only directory:"; cat "$work/out"; }
else
  echo "skipped: store list on a read-only directory (no user namespaces here)"
fi

# FIFOs where the game keeps its files: it neither waits on them nor reads them; it names each one
# and plays on (the store moved aside, the log and the analytics lines not written).
mkdir -p "$work/fifos"
for name in store.json slowshot.log analytics.jsonl; do mkfifo "$work/fifos/$name"; done
timeout 120 "$bin" --headless --level 1 --autoplay --frames 300 --data-dir "$work/fifos" >"$work/out" 2>"$work/err"
code=$?
[ $code -eq 0 ] || { fail "the run with FIFOs in its data directory exited $code"; cat "$work/err"; }
for name in store.json slowshot.log analytics.jsonl; do
  grep -q "$work/fifos/$name: is a FIFO, not a regular file" "$work/err" || { fail "the FIFO at $name is not named"; cat "$work/err"; }
done
# A link to /dev/zero as the device id is named in one line, not read without end.
mkdir -p "$work/zero"
ln -s /dev/zero "$work/zero/device-id"
expect_error "device id linked to /dev/zero" "$work/zero/device-id: is a character device" -- --headless --frames 1 --data-dir "$work/zero"

"$bin" --help >"$work/out" 2>&1 || fail "--help exited non-zero"
grep -q -- "--headless" "$work/out" || fail "--help does not list --headless"

touch "$work/plain-file"
expect_error "unknown flag" "--no-such-flag" -- --headless --no-such-flag
expect_error "missing font" "$work/no-fonts" -- --headless --frames 1 --screenshot "$work/x.png" --font-dir "$work/no-fonts" --data-dir "$work/data"
expect_error "missing content" "$work/no-content" -- --headless --frames 1 --content-dir "$work/no-content" --data-dir "$work/data"
expect_error "unwritable data dir" "$work/plain-file/data" -- --headless --frames 1 --data-dir "$work/plain-file/data"
expect_error "missing store key" "no-such-key" -- --data-dir "$work/data" store get no-such-key
expect_error "bad frame count" "frames" -- --headless --frames -3
# The headless run above kept its week of come-back reminders in its own data directory, and
# `notifications` lists them; a damaged schedule file is one line.
"$bin" notifications --data-dir "$work/data" >"$work/out" 2>"$work/err" || fail "notifications exited $?"
[ "$(grep -c $'\tSlowshot\t' "$work/out")" -eq 7 ] || { fail "notifications did not list seven come-back reminders:"; cat "$work/out"; }
mkdir -p "$work/damaged" && echo '{"reminders": 3}' >"$work/damaged/reminders.json"
expect_error "damaged reminders" "^slowshot: notifications: $work/damaged/reminders.json: reminders: " -- notifications --data-dir "$work/damaged"
# Every flag's value is checked before anything runs, and refused with one line naming the flag.
d="$work/flags"
expect_error "frame time nan" '^slowshot: --frame-time: "nan" is not a number' -- --headless --frame-time nan --data-dir "$d"
expect_error "frame time zero" '^slowshot: --frame-time: "0" is not' -- --headless --frame-time 0 --data-dir "$d"
expect_error "frame time huge" '^slowshot: --frame-time: "1e300" is not' -- --headless --frame-time 1e300 --data-dir "$d"
expect_error "negative seed" '^slowshot: --seed: "-1" is not a whole number' -- --headless --seed -1 --data-dir "$d"
expect_error "seed beyond 64 bits" '^slowshot: --seed: ' -- --headless --seed 18446744073709551616 --data-dir "$d"
expect_error "fractional frames" '^slowshot: --frames: "2.5" is not' -- --headless --frames 2.5 --data-dir "$d"
expect_error "empty data dir" '^slowshot: --data-dir: must not be empty' -- --headless --frames 1 --data-dir ""
expect_error "empty content dir" '^slowshot: --content-dir: must not be empty' -- --headless --content-dir "" --data-dir "$d"
expect_error "screenshot in a missing folder" "^slowshot: --screenshot: the folder $work/nowhere does not exist" -- \
  --headless --screenshot "$work/nowhere/x.png" --data-dir "$d"
expect_error "report in a missing folder" "^slowshot: --autoplay-report: the folder $work/nowhere does not exist" -- \
  --headless --autoplay-report "$work/nowhere/r.jsonl" --data-dir "$d"
expect_error "sound log in a window" '^slowshot: --sound-log: only a --headless run records its sounds' -- \
  --sound-log "$work/s.txt" --data-dir "$d"
expect_error "stats in a missing folder" "^slowshot: --stats: the folder $work/nowhere does not exist" -- \
  --headless --stats "$work/nowhere/s.csv" --data-dir "$d"
expect_error "empty stats file" '^slowshot: --stats: must not be empty' -- --headless --stats "" --data-dir "$d"
expect_error "level zero" '^slowshot: --level: "0" is not' -- --headless --level 0 --data-dir "$d"
expect_error "unknown advert mode" '^slowshot: --watch-ads: half not in {whole,close-early}' -- \
  --headless --autoplay --watch-ads=half --data-dir "$d"
expect_error "adverts without a bot" '^slowshot: --watch-ads tells the bot what to do: it needs --autoplay' -- \
  --headless --watch-ads --data-dir "$d"
levels=$(python3 -c 'import json, sys; print(sum(len(c["maps"]) for c in json.load(open(sys.argv[1]))["chapters"]))' \
  "$(dirname "$here")/../content/levels/chapters.json")
expect_error "level past the last" "^slowshot: --level: there is no level 99; the game has $levels\$" -- \
  --headless --level 99 --data-dir "$d"
expect_error "negative advert load" '^slowshot: --ad-load-seconds: "-1" is not a number of seconds' -- --headless --ad-load-seconds -1 --data-dir "$d"
expect_error "advert load nan" '^slowshot: --ad-load-seconds: "nan" is not' -- --headless --ad-load-seconds nan --data-dir "$d"
expect_error "advert load in words" '^slowshot: --ad-load-seconds: "soon" is not' -- --headless --ad-load-seconds soon --data-dir "$d"
expect_error "remote address of another scheme" '^slowshot: --remote-config-url: "ftp://example.org/r.json" is no http://, https:// or file:// address' -- --headless --remote-config-url ftp://example.org/r.json --data-dir "$d"
expect_error "analytics endpoint of a file" '^slowshot: --analytics-endpoint: "file:///tmp/events" is no http:// or https:// address' -- --headless --analytics-endpoint file:///tmp/events --data-dir "$d"
expect_error "remote timeout of zero" '^slowshot: --remote-config-timeout: "0" is not a number of seconds' -- --headless --remote-config-timeout 0 --data-dir "$d"
expect_error "report a level the game does not have" "^slowshot: level-report: there is no level 99; the game has $levels\$" -- \
  level-report 99
expect_error "report level 0" "^slowshot: N: " -- level-report 0
expect_error "report into a missing folder" "^slowshot: --json: the folder $work/nowhere does not exist" -- \
  level-report 1 --json "$work/nowhere/r.json"
expect_error "check a missing content folder" "content folder not found: $work/missing" -- check-content --content-dir "$work/missing"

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

# Damage the checker must name instead of aborting: a number beyond the double range, a value of
# the wrong type in the chapters.
cp -r "$content_dir" "$work/content-huge"
printf '{"ShowShopEndGameLevels": 1e400}' >"$work/content-huge/ConfigData/GameConfig.json"
cp -r "$content_dir" "$work/content-typed"
sed -i 's/"name": "[^"]*"/"name": 1/' "$work/content-typed/levels/chapters.json"
for broken in content-huge:GameConfig.json content-typed:chapters.json; do
  "$bin" check-content --content-dir "$work/${broken%%:*}" >"$work/out" 2>"$work/err"
  code=$?
  [ $code -eq 1 ] || { fail "check-content on ${broken%%:*} exited $code"; cat "$work/err"; }
  grep -q "${broken#*:}: " "$work/out" || { fail "check-content on ${broken%%:*} does not name ${broken#*:}:"; cat "$work/out"; }
done

# A wrong-typed value in a level file: the checker and the game both refuse it with the same line
# (it used to pass the check and abort the game when the boss was built).
cp -r "$content_dir" "$work/levels_broken"
python3 - "$work/levels_broken/levels/level_5.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["boss"]["health"] = "30"
json.dump(doc, open(path, "w"))
PY
"$bin" check-content --content-dir "$work/levels_broken" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "check-content on a level with a wrong-typed value did not exit 1"
fault="$work/levels_broken/levels/level_5.json: boss.health: must be a whole number"
[ "$(cat "$work/out")" = "$fault" ] || { fail "check-content did not print exactly the level's fault:"; cat "$work/out"; }
"$bin" --headless --frames 5 --level 5 --content-dir "$work/levels_broken" --data-dir "$work/data" >"$work/out" 2>"$work/err"
[ $? -ne 0 ] || fail "the game started on a level with a wrong-typed value"
grep -qxF "$fault" "$work/err" || { fail "the game's refusal does not give the checker's line:"; cat "$work/err"; }
# level-report plays nothing on content with a fault, and names the fault as the checker does.
"$bin" level-report 5 --content-dir "$work/levels_broken" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "level-report on a level with a wrong-typed value did not exit 1"
grep -qxF "$fault" "$work/err" || { fail "level-report does not give the checker's line:"; cat "$work/err"; }

# The advert list: the check names a fault in it, but the game plays on without adverts and says
# why in one line; with no list at all as well.
cp -r "$content_dir" "$work/ads_broken"
sed -i 's/"item": "OUTFIT_CLASSIC_KANA"/"item": "OUTFIT_NOBODY_HAS"/' "$work/ads_broken/ads/ads.json"
"$bin" check-content --content-dir "$work/ads_broken" >"$work/out" 2>"$work/err"
[ $? -eq 1 ] || fail "check-content on a broken advert list did not exit 1"
grep -q "ads/ads.json: ads\[3\].item: " "$work/out" || { fail "the advert fault does not name file and field:"; cat "$work/out"; }
for ads in ads_broken ads_missing; do
  [ "$ads" = ads_missing ] && cp -r "$content_dir" "$work/ads_missing" && rm "$work/ads_missing/ads/ads.json"
  "$bin" --headless --frames 30 --content-dir "$work/$ads" --data-dir "$work/data_$ads" >"$work/out" 2>"$work/err" ||
    { fail "the game did not start with the advert list $ads"; cat "$work/err"; }
  [ "$(grep -c "no house adverts: .*ads/ads.json" "$work/err")" -eq 1 ] ||
    { fail "the game with the advert list $ads does not say once that it has no adverts:"; cat "$work/err"; }
done
"$bin" --headless --frames 30 --ad-load-seconds 0.5 --ad-fill-fails --data-dir "$work/data_fill" >"$work/out" 2>"$work/err" ||
  { fail "the game with advert flags exited $?"; cat "$work/err"; }
grep -q "house adverts" "$work/err" && { fail "the shipped advert list was refused:"; cat "$work/err"; }

# A content folder given relative to where the game runs, by flag or by the environment.
mkdir -p "$work/relative" && cp -r "$content_dir" "$work/relative/content"
(cd "$work/relative" && "$bin" check-content --content-dir content >"$work/out" 2>"$work/err") ||
  { fail "check-content with a relative --content-dir exited $?"; cat "$work/out" "$work/err"; }
(cd "$work/relative" && SLOWSHOT_CONTENT_DIR=content "$bin" --headless --frames 5 --data-dir data >"$work/out" 2>"$work/err") ||
  { fail "the game with a relative SLOWSHOT_CONTENT_DIR exited $?"; cat "$work/err"; }

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all command-line checks passed"

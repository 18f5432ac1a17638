#!/usr/bin/env bash
# Plays every shipped level with the bot, as a new player would meet them, and has the bot's judge
# hold each one to the rules of content/levels/README.md (level_judge.py); a damaged copy of the
# content, with the first enemy moved to the edge of the view, must be judged a failure.
# Usage: level_judge_test.sh <slowshot binary> <folder with level_judge.py> <content folder>
set -uo pipefail
bin="$1"
here="$2"
content="$3"
source "$(dirname "$0")/test_preamble.sh"

# Every level the chapters file lists, in order.
count=$(python3 -c 'import json, sys; print(sum(len(c["maps"]) for c in json.load(open(sys.argv[1]))["chapters"]))' \
  "$content/levels/chapters.json")
[ "$count" -ge 1 ] 2>/dev/null || { echo "FAIL: no levels in $content/levels/chapters.json"; exit 1; }
levels=$(seq -s, 1 "$count")
# A level takes the bot about 1600 frames with its popups; the rest is slack for revives.
frames=$((2500 * count + 5000))

# The whole loop in one process from an empty data directory: the bot wins every level in
# order, pressing the win popup's Next; the profile then holds a complete record of each, its
# level is past the last, and the coins grew by the rewards the win popups counted.
"$bin" --headless --data-dir "$work/loop" --autoplay-report "$work/loop.jsonl" --frames "$frames" \
  --log-level info >"$work/out" 2>&1 || { fail "autoplay loop exited $?"; tail -5 "$work/out"; }
wins=$(grep -c "popup PopupGameWin opens" "$work/out")
[ "$wins" -ge "$count" ] || fail "the loop opened $wins win popups, not $count"
presses=$(grep -c "press BtnNextLevel on PopupGameWin" "$work/out")
[ "$presses" -ge "$count" ] || fail "the bot pressed Next $presses times, not $count"
profile=$("$bin" --data-dir "$work/loop" store get currentUser)
for n in $(seq 1 "$count"); do
  echo "$profile" | grep -Eq "<session level=\"$n\" current_checkpoint=\"([0-9]+)\" total_checkpoint=\"\1\"" ||
    fail "no complete record of level $n in the profile"
done
coins=$(echo "$profile" | grep -o '<item item="0" count="[0-9]*"' | grep -o '[0-9]*"$' | tr -d '"')
earned=$(grep -o '"earn_virtual_currency".*"value":"[0-9]*"' "$work/loop/analytics.jsonl" | grep -o '"value":"[0-9]*"' |
  grep -o '[0-9]*' | awk '{ s += $1 } END { print s + 0 }')
[ -n "$coins" ] && [ -n "$earned" ] && [ "$earned" -gt 0 ] || fail "no coins were earned (coins '$coins', earned '$earned')"
[ "$coins" = "$((500 + earned))" ] || fail "coins $coins are not the 500 to start with plus the $earned shown"

# The judge's verdict on every shipped level, from the same run.
python3 "$here/level_judge.py" "$work/loop.jsonl" "$content" --levels "$levels" >"$work/verdict" ||
  fail "the judge finds faults in the shipped levels:"
cat "$work/verdict"

# A copy where level 1's first enemy stands at the right edge of the view through its aim window:
# the judge must say so, naming the enemy.
cp -r "$content" "$work/edge"
python3 - "$work/edge/levels/level_1.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["enemies"][0]["at"][0] += 3.2
json.dump(doc, open(path, "w"))
PY
"$bin" --headless --data-dir "$work/edge-data" --content-dir "$work/edge" --level 1 --autoplay-report "$work/edge.jsonl" \
  --frames 2400 >"$work/out" 2>&1 || { fail "the run on the damaged copy exited $?"; tail -5 "$work/out"; }
python3 "$here/level_judge.py" "$work/edge.jsonl" "$work/edge" --levels 1 >"$work/edge-verdict"
code=$?
[ $code -eq 1 ] || { fail "the judge passed level 1 with its first enemy at the edge of the view (exit $code):"; cat "$work/edge-verdict"; }
grep -q "^FAIL: level 1 (level_1.json): .*the Dung at \[10.5, -2.6\]" "$work/edge-verdict" ||
  { fail "the judge's verdict on the damaged copy does not name the moved enemy:"; cat "$work/edge-verdict"; }

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all level checks passed"

#!/usr/bin/env bash
# Plays every shipped level with the bot, as a new player would meet them, in one run that must
# meet every boss and every tutorial the content has on the way; beside it `slowshot level-report`
# plays each level on its own with three seeds and holds it to the rules of
# content/levels/README.md, writing nothing of the player's; a damaged copy of the content, with
# the first enemy moved to the edge of the view, must be reported broken, naming the enemy.
# Usage: level_judge_test.sh <slowshot binary> <content folder>
set -uo pipefail
bin="$1"
content="$2"
source "$(dirname "$0")/test_preamble.sh"
seeds=(1 2 3)

# Every level the chapters file lists, in order, and the numbers of the boss maps among them.
read -r count bosses < <(python3 - "$content/levels" <<'PY'
import json, os, sys
folder = sys.argv[1]
maps = [m for c in json.load(open(os.path.join(folder, "chapters.json")))["chapters"] for m in c["maps"]]
levels = [json.load(open(os.path.join(folder, m))) for m in maps]
print(len(levels), ",".join(str(l["id"]) for l in levels if l.get("isBossMap")))
PY
)
[ "$count" -ge 1 ] 2>/dev/null || { echo "FAIL: no levels in $content/levels/chapters.json"; exit 1; }
# A level takes the bot about 1600 frames with its popups; the rest is slack for revives.
frames=$((2500 * count + 5000))

# The whole loop in one process from an empty data directory: the bot wins every level in
# order, pressing the win popup's Next; the profile then holds a complete record of each, its
# level is past the last, and the coins grew by every coin reward logged (win popups, daily
# gifts, missions, shops) less every coin price paid (the weapon screen, the end-of-level shops).
# It runs beside the reports below, and ends once the game has no level left.
"$bin" --headless --data-dir "$work/loop" --content-dir "$content" --autoplay-report "$work/loop.jsonl" \
  --frames "$frames" --log-level info >"$work/out" 2>&1 &
loop=$!

# Every shipped level reported and judged with each seed, side by side; the player's data
# directory (the default one under HOME, and one named by SLOWSHOT_DATA_DIR) stays untouched.
pids=()
for seed in "${seeds[@]}"; do
  SLOWSHOT_DATA_DIR="$work/player" "$bin" level-report --seed "$seed" --content-dir "$content" \
    --json "$work/report-$seed.json" >"$work/report-$seed" 2>&1 &
  pids+=($!)
done

wait "$loop" || { fail "autoplay loop exited $?"; tail -5 "$work/out"; }
grep -q "autoplay: every level played, the game quits" "$work/out" || fail "the loop ran out of frames before the last level"
wins=$(grep -c "popup PopupGameWin opens" "$work/out")
[ "$wins" -ge "$count" ] || fail "the loop opened $wins win popups, not $count"
presses=$(grep -c "press BtnNextLevel on PopupGameWin" "$work/out")
[ "$presses" -ge "$count" ] || fail "the bot pressed Next $presses times, not $count"
profile=$("$bin" --data-dir "$work/loop" store get currentUser)
for n in $(seq 1 "$count"); do
  echo "$profile" | grep -Eq "<session level=\"$n\" current_checkpoint=\"([0-9]+)\" total_checkpoint=\"\1\"" ||
    fail "no complete record of level $n in the profile"
  grep -q "\"event\":\"win\",.*\"level\":$n," "$work/loop.jsonl" || fail "the loop's report has no win of level $n"
done
# total EVENT ITEM: the sum of the values of the analytics events EVENT for ITEM.
total() {
  grep -o "\"$1\".*\"item_name\":\"$2\".*\"value\":\"[0-9]*\"" "$work/loop/analytics.jsonl" | grep -o '"value":"[0-9]*"' |
    grep -o '[0-9]*' | awk '{ s += $1 } END { print s + 0 }'
}
coins=$(echo "$profile" | grep -o '<item item="0" count="[0-9]*"' | grep -o '[0-9]*"$' | tr -d '"')
earned=$(total earn_virtual_currency COIN)
spent=$(total spend_virtual_currency COIN)
[ -n "$coins" ] && [ -n "$earned" ] && [ "$earned" -gt 0 ] || fail "no coins were earned (coins '$coins', earned '$earned')"
[ "$coins" = "$((500 + earned - spent))" ] ||
  fail "coins $coins are not the 500 to start with plus the $earned shown less the $spent spent"
gems=$(echo "$profile" | grep -o '<item item="1" count="[0-9]*"' | grep -o '[0-9]*"$' | tr -d '"')
[ "$gems" = "$((10 + $(total earn_virtual_currency GEM) - $(total spend_virtual_currency GEM)))" ] ||
  fail "gems $gems are not the 10 to start with plus those earned less those spent"
# The weapon screen's purchases, as the game logs them ("weapon bought: NAME for N coins"); the
# hero leaves the starting bow for what he bought.
grep -q "weapon bought: " "$work/out" || fail "the bot bought no weapon on the weapon screen"
echo "$profile" | grep -q ' weapon="300"' && fail "the hero still carries the starting bow after the purchases"
# The end-of-level shops on the way: each of the three showed, and what the bot paid there (it
# buys when it can afford, which depends on what the weapon screen left it) is in the analytics.
for screen in PopupEndGameWeaponShop PopupEndGameBestPrizeShop PopupEndGameSpinWeapon; do
  grep -q "end-of-level shop: $screen" "$work/out" || fail "the loop never met the $screen"
done
bought=$(grep -o "shop PopupEndGame[A-Za-z]*: pays [0-9]* COIN" "$work/out" | grep -o '[0-9]* COIN' | awk '{ s += $1 } END { print s + 0 }')
[ "$bought" -le "$spent" ] || fail "the shops logged $bought coins paid, but the analytics only $spent"

# On the way the new player met every boss, who came on screen and died, and every tutorial
# the content has: aiming on levels 1 and 17, the barrel on 6, the spike trap on 20.
for n in ${bosses//,/ }; do
  grep -q "boss appears on level $n$" "$work/out" || fail "the loop never saw the boss of level $n"
  grep -q "boss dies on level $n$" "$work/out" || fail "the boss of level $n never died in the loop"
done
for n in 1 6 17 20; do
  [ "$n" -le "$count" ] || continue
  grep -Eq "tutorial overlay opens on level $n( |$)" "$work/out" || fail "the loop saw no tutorial on level $n"
done

for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || fail "level-report exited $? on the shipped levels with seed ${seeds[$i]}:"
done
for seed in "${seeds[@]}"; do
  echo "seed $seed:"
  cat "$work/report-$seed"
  grep -q "^$count level(s) reported, 0 fault(s)$" "$work/report-$seed" ||
    fail "seed $seed: not all $count levels reported clean"
  python3 - "$work/report-$seed.json" "$count" <<'PY' || fail "seed $seed: the JSON report does not show $count levels won"
import json, sys
levels = json.load(open(sys.argv[1]))
assert [l["level"] for l in levels] == list(range(1, int(sys.argv[2]) + 1)), levels
bad = [l["level"] for l in levels if not (l["won"] and l["windows"] and l["length"] > 0 and not l["faults"])]
assert not bad, f"levels {bad} not won cleanly"
PY
done
[ ! -e "$work/player" ] && [ ! -e "$HOME" ] || fail "level-report wrote into a data directory: $(find "$work/player" "$HOME" 2>/dev/null | head -3)"

# A copy where level 1's first enemy stands at the right edge of the view through its aim window:
# the report must fail, naming the enemy.
cp -r "$content" "$work/edge"
python3 - "$work/edge/levels/level_1.json" <<'PY'
import json, sys
path = sys.argv[1]
doc = json.load(open(path))
doc["enemies"][0]["at"][0] += 3.2
json.dump(doc, open(path, "w"))
PY
"$bin" level-report 1 --content-dir "$work/edge" >"$work/edge-report" 2>&1
code=$?
[ $code -eq 1 ] || { fail "level-report passed level 1 with its first enemy at the edge of the view (exit $code):"; cat "$work/edge-report"; }
grep -q "^FAIL: level 1 (level_1.json): .*the Dung at \[10.5, -2.6\]" "$work/edge-report" ||
  { fail "the report on the damaged copy does not name the moved enemy:"; cat "$work/edge-report"; }

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all level checks passed"

#!/usr/bin/env bash
# The daily gift and missions played by the bot, headless, in a fresh profile: on level 5 it claims
# the first day's gift and a completed mission; a second run with the clock a day ahead opens the
# next gift day, which it claims, and renews the missions.
# Usage: daily_test.sh <slowshot binary>
set -uo pipefail
bin="$1"
source "$(dirname "$0")/test_preamble.sh"
data="$work/daily"

# run NAME FRAMES FLAGS...: a headless run of the bot in the shared data folder.
run() {
  local name="$1" frames="$2"
  shift 2
  "$bin" --headless --data-dir "$data" --autoplay --frames "$frames" --log-level info "$@" >"$work/$name.log" 2>&1 ||
    { fail "$name: the run exited $?"; tail -5 "$work/$name.log"; }
}
# stored KEY: the device store's entry for KEY as `store list` prints it.
stored() { "$bin" --data-dir "$data" store list | grep "^$1	" | cut -f2; }
# count ITEM: the profile's count of item number ITEM.
count() { "$bin" --data-dir "$data" store get currentUser | grep -o "<item item=\"$1\" count=\"[0-9-]*\"" | grep -o '[0-9-]*"$' | tr -d '"'; }

# 2600 frames: the first level is won and the next scene's popups are done with.
run first 2600 --level 5
grep -q "daily gift: day 1 claimed" "$work/first.log" || fail "the bot did not claim the first gift"
grep -q "daily mission: .* claimed" "$work/first.log" || fail "the bot claimed no mission"
[ "$(stored dailygift.collected)" = "int 1" ] || fail "the gift is not marked taken: $(stored dailygift.collected)"
"$bin" --data-dir "$data" store list | grep -q "^isClaimedDailyQuest.*	int 1$" || fail "no mission is marked claimed"
[ "$(count 4)" = "1" ] || fail "the calendar is on day $(count 4), not 1"
gems=$(count 1)
missions=$(stored DailyQuestIndexs)

run second 900 --clock-offset-days 1
grep -q "daily gift: day 2 of the calendar is open" "$work/second.log" || fail "a day later no new gift day opened"
grep -q "daily gift: day 2 claimed" "$work/second.log" || fail "the bot did not claim the second gift"
grep -q "daily missions: a new day of missions" "$work/second.log" || fail "a day later the missions were not renewed"
[ "$(count 4)" = "2" ] || fail "the calendar is on day $(count 4), not 2"
# Day 2 of the shipped calendar is 5 gems.
[ "$(count 1)" = "$((gems + 5))" ] || fail "gems went from $gems to $(count 1), not up by the day's 5"
"$bin" --data-dir "$data" store list | grep -q "^isClaimedDailyQuest.*	int 1$" && fail "a claim survived the new day"
echo "missions $missions then $(stored DailyQuestIndexs)"

[ "$failures" -eq 0 ] && echo "all daily checks passed"
exit "$failures"

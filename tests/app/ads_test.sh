#!/usr/bin/env bash
# The bot and the house adverts, headless: on level 1 it takes the win popup's double coins and
# either waits the advert card out (the coins come twice) or closes it early (nothing more comes,
# and the game says the video is not ready).
# Usage: ads_test.sh <slowshot binary>
set -uo pipefail
bin="$1"
source "$(dirname "$0")/test_preamble.sh"

# 2400 frames: the level is won, the card counted out and the win popup left, and the next level
# has not been won yet.
frames=2400
warning="Warning: Video ads is not ready yet.Please try again!"

# play NAME FLAGS...: a headless run of level 1 by the bot, in its own data folder.
play() {
  local name="$1"
  shift
  "$bin" --headless --data-dir "$work/$name" --level 1 --autoplay "$@" --frames "$frames" --log-level info \
    >"$work/$name.log" 2>&1 || { fail "$name: the run exited $?"; tail -5 "$work/$name.log"; }
}
# The coins in the saved profile.
coins() { "$bin" --data-dir "$work/$1" store get currentUser | grep -o '<item item="0" count="[0-9]*"' | grep -o '[0-9]*"$' | tr -d '"'; }
# The coins the win popup paid, one line per payment.
payments() { grep '"earn_virtual_currency"' "$work/$1/analytics.jsonl" | grep '"location":"PopupGameWin"' | grep -o '"value":"[0-9]*"' | grep -o '[0-9]*'; }

play decline
play watch --watch-ads
play early --watch-ads=close-early

paid=$(payments decline)
[ "$(echo "$paid" | grep -c .)" -eq 1 ] && [ "${paid:-0}" -gt 0 ] || fail "the win popup paid '$paid' without adverts, not one payment"
grep -q "advert card up" "$work/decline.log" && fail "an advert card came up for a bot that declines them"

grep -q 'advert card up: ".*", rewarded, ' "$work/watch.log" || fail "watch: no rewarded card came up"
grep -q "advert card down" "$work/watch.log" || fail "watch: the card never went down"
grep -q "closed with" "$work/watch.log" && fail "watch: the card was closed early"
grep -qF "$warning" "$work/watch.log" && fail "watch: the game warned that no video was ready"
[ "$(payments watch | tr '\n' ' ')" = "$paid $paid " ] || fail "watch: the win popup paid '$(payments watch | tr '\n' ' ')', not $paid twice"
[ $(( $(coins watch) - $(coins decline) )) -eq "$paid" ] ||
  fail "watch: the profile holds $(coins watch) coins, $(coins decline) without the advert: not $paid more"

grep -q "advert card closed with [0-9.]* s left" "$work/early.log" || fail "early: the bot did not close the card"
grep -qF "$warning" "$work/early.log" || fail "early: no warning that the video is not ready"
grep -q "popup PopupWarning opens" "$work/early.log" || fail "early: the warning popup never opened"
[ "$(payments early | tr '\n' ' ')" = "$paid " ] || fail "early: the win popup paid '$(payments early | tr '\n' ' ')', not $paid once"
[ "$(coins early)" = "$(coins decline)" ] || fail "early: the profile holds $(coins early) coins, $(coins decline) without the advert"

[ "$failures" -eq 0 ] && echo "all advert checks passed"
exit $((failures > 0))

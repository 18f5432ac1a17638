#!/usr/bin/env bash
# A headless bot run is a function of its flags: the same level, seed and frame count give the
# same digest of every object's transform, run after run. The digest must also move when the run
# does (more frames, another level, another seed), or a digest that ignored the world would pass.
# The seed also changes how the bot plays: another seed opens the aim windows at other moments.
# Usage: determinism_test.sh <slowshot binary> [frames]
set -uo pipefail
bin="$1"
frames="${2:-1500}"
source "$(dirname "$0")/test_preamble.sh"

# hash NAME ARGS...: the digest a run from an empty data directory prints ("" when it printed none).
hash() {
  local name="$1"
  shift
  "$bin" --headless --autoplay --data-dir "$work/$name" --autoplay-report "$work/$name.jsonl" --print-world-hash "$@" \
    >"$work/$name.out" 2>"$work/$name.err" ||
    { fail "$name: exited $?"; tail -3 "$work/$name.err"; }
  sed -n 's/^world hash \([0-9a-f]\{16\}\)$/\1/p' "$work/$name.out"
}

first=$(hash first --level 3 --seed 7 --frames "$frames")
second=$(hash second --level 3 --seed 7 --frames "$frames")
[ -n "$first" ] || fail "the run printed no world hash"
[ "$first" = "$second" ] || fail "two runs of level 3, seed 7, $frames frames differ: $first and $second"
# The bot fired in those frames, so the digest covers a level being played, not a menu.
grep -q "hero fires" "$work/first/slowshot.log" || fail "the bot fired no arrow in $frames frames of level 3"

# starts NAME: when each aim window of that run opened (seconds from the start).
starts() { grep '"event":"window"' "$work/$1.jsonl" | grep -o '"start":[0-9.]*' | sed 's/"start"://' | tr '\n' ' '; }
[ -n "$(starts first)" ] || fail "the run of level 3 opened no aim window"
[ "$(starts first)" = "$(starts second)" ] || fail "two runs with seed 7 open their windows at $(starts first)and $(starts second)"
seeded=$(hash seeded --level 3 --seed 8 --frames "$frames")
[ "$seeded" != "$first" ] || fail "seeds 7 and 8 give the same hash $first"
[ "$(starts seeded)" != "$(starts first)" ] || fail "seeds 7 and 8 open the aim windows at the same moments: $(starts first)"

shorter=$(hash shorter --level 3 --seed 7 --frames "$((frames - 1))")
[ "$shorter" != "$first" ] || fail "one frame fewer gives the same hash $first"
level=$(hash level --level 4 --seed 7 --frames "$frames")
[ "$level" != "$first" ] || fail "level 4 gives the same hash as level 3: $first"

echo "world hash after $frames frames of level 3, seed 7: $first (one frame fewer: $shorter; level 4: $level; seed 8: $seeded)"
echo "aim windows open at, seed 7: $(starts first)seed 8: $(starts seeded)"
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }

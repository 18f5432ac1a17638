#!/usr/bin/env bash
# The remote tuning values in whole runs of the bot on level 1, headless. A document setting
# "level_show_inter" to 1, served over HTTP on the loopback address, brings an interstitial at
# level 1 (the built-in value is 3); with the server stopped the cached document still does; with
# no address the built-in value holds. settings.json names the address too, the flag wins over it,
# and a damaged settings file is one line and the built-in values.
# Usage: remote_config_test.sh <slowshot binary>
set -uo pipefail
bin="$1"
source "$(dirname "$0")/test_preamble.sh"

mkdir -p "$work/served"
echo '{"level_show_inter": 1}' >"$work/served/remote.json"
python3 -u -m http.server --bind 127.0.0.1 --directory "$work/served" 0 >"$work/server.out" 2>&1 &
server=$!
stop_server() { [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; server=""; }
trap 'stop_server; rm -rf "$work"' EXIT
port=""
for _ in $(seq 100); do
  port=$(grep -o 'port [0-9]*' "$work/server.out" | grep -o '[0-9]*')
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "FAIL: the test server did not start: $(cat "$work/server.out")"; exit 1; }
url="http://127.0.0.1:$port/remote.json"

# 2400 frames: level 1 is won and its end has asked for an interstitial.
# play NAME DATA FLAGS...: a headless run of level 1 by the bot in data folder DATA.
play() {
  local name="$1" data="$2"
  shift 2
  "$bin" --headless --data-dir "$work/$data" --level 1 --autoplay --frames 2400 --log-level info "$@" \
    >"$work/$name.log" 2>&1 || { fail "$name: the run exited $?"; tail -5 "$work/$name.log"; }
}
shown() { grep -q 'advert card up: ".*", interstitial' "$work/$1.log"; }

play fetched online --remote-config-url "$url"
grep -q "Remote data loaded and ready" "$work/fetched.log" || fail "fetched: the document was not activated"
shown fetched || fail "fetched: no interstitial at level 1"
[ -f "$work/online/remote_config.json" ] || fail "fetched: the document was not cached"

stop_server
play offline online --remote-config-url "$url"
grep -q "cached value(s) from .* active" "$work/offline.log" || fail "offline: the cached document was not used"
grep -q "Couldn't connect" "$work/offline.log" || fail "offline: the stopped server was reached"
shown offline || fail "offline: the cached value did not hold"

play defaults fresh
grep -q "no address set" "$work/defaults.log" || fail "defaults: no line says nothing is fetched"
grep -q "cached value" "$work/defaults.log" && fail "defaults: a cache was used without an address"
shown defaults && fail "defaults: an interstitial came at level 1 with the built-in values"

mkdir -p "$work/configured"
echo "{\"remoteConfigUrl\": \"file://$work/served/remote.json\"}" >"$work/configured/settings.json"
play configured configured
shown configured || fail "configured: settings.json's address was not fetched"

mkdir -p "$work/overridden"
echo '{"remoteConfigUrl": "file:///nonexistent/remote.json"}' >"$work/overridden/settings.json"
play overridden overridden --remote-config-url "file://$work/served/remote.json"
shown overridden || fail "overridden: the flag did not win over settings.json"

mkdir -p "$work/damaged"
echo "{\"remoteConfigUrl\": 7}" >"$work/damaged/settings.json"
play damaged damaged
[ "$(grep -c "settings.json: remoteConfigUrl: " "$work/damaged.log")" -eq 1 ] ||
  fail "damaged: not one line naming the field: $(grep settings.json "$work/damaged.log")"
shown damaged && fail "damaged: an interstitial came at level 1 with the built-in values"

[ "$failures" -eq 0 ] && echo "all remote configuration checks passed"
exit "$failures"

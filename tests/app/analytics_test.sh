#!/usr/bin/env bash
# Analytics events posted to an endpoint on the loopback address during headless runs of the bot
# through three levels, each in a fresh data folder. With the endpoint up all along (named by the
# flag, which wins over settings.json), and with it down for the first half of the run (named by
# settings.json, the server listening once level 2 begins), the server receives every event of the
# run's events file exactly once and in order, and nothing is left unsent.
# Usage: analytics_test.sh <slowshot binary>
set -uo pipefail
bin="$1"
source "$(dirname "$0")/test_preamble.sh"

# 5200 frames: the bot wins levels 1 to 3 and level 4 has not begun.
frames=5200

# The endpoint: every posted event appended to the file named, one JSON object a line. With a third
# argument it listens only once that file exists (python starts slowly; binding is quick).
cat >"$work/endpoint.py" <<'EOF'
import http.server, json, os, sys, time
port, out = int(sys.argv[1]), sys.argv[2]
while len(sys.argv) > 3 and not os.path.exists(sys.argv[3]):
    time.sleep(0.005)
class Endpoint(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with open(out, "a") as f:
            for event in json.loads(body)["events"]:
                f.write(json.dumps(event) + "\n")
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", port), Endpoint)
print("listening", flush=True)
server.serve_forever()
EOF
# The same events, once each, in the same order: what the run wrote, what the server got.
cat >"$work/compare.py" <<'EOF'
import json, sys
written = [json.loads(line) for line in open(sys.argv[1])]
got = [json.loads(line) for line in open(sys.argv[2])]
ids = [e["id"] for e in got]
if len(set(ids)) != len(ids):
    sys.exit("%d event(s) arrived more than once" % (len(ids) - len(set(ids))))
if got != written:
    sys.exit("the server got %d event(s), the run wrote %d; first difference at %d" % (
        len(got), len(written), next((i for i, (a, b) in enumerate(zip(got, written)) if a != b), min(len(got), len(written)))))
names = [e["event"] for e in written]
for n in (1, 2, 3):
    if "xplay_level_%d" % n not in names:
        sys.exit("level %d never started" % n)
if names.count("level_up") != 3:
    sys.exit("%d levels won, not 3" % names.count("level_up"))
print("%d events delivered once each, in order" % len(got))
EOF

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
servers=()
trap 'for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
# start_server PORT FILE [OPEN]: the endpoint on PORT, listening once the file OPEN exists.
start_server() {
  python3 -u "$work/endpoint.py" "$@" >"$2.server" 2>&1 &
  servers+=($!)
}
# listening FILE: waits until the endpoint writing FILE listens.
listening() {
  for _ in $(seq 500); do
    grep -q listening "$1.server" && return 0
    sleep 0.01
  done
  fail "the endpoint did not start: $(cat "$1.server")"
}
# check NAME: the run NAME exited well and its events all arrived once, in order.
check() {
  local name="$1"
  [ -f "$work/$name/analytics.jsonl" ] || { fail "$name: no events file"; return; }
  python3 "$work/compare.py" "$work/$name/analytics.jsonl" "$work/$name.got" || fail "$name: see above"
  [ ! -s "$work/$name/analytics_unsent.jsonl" ] || fail "$name: events were left unsent"
}
# run NAME FLAGS...: the bot's run in data folder NAME, in the background.
run() {
  local name="$1"
  shift
  touch "$work/$name.got"
  "$bin" --headless --data-dir "$work/$name" --autoplay --frames "$frames" --log-level info "$@" >"$work/$name.log" 2>&1 &
}

# The two runs go side by side. "up": the endpoint up all along; settings.json names a dead
# address, which the flag overrides.
up=$(free_port)
mkdir -p "$work/up"
echo '{"analyticsEndpoint": "http://127.0.0.1:1/nothing"}' >"$work/up/settings.json"
start_server "$up" "$work/up.got"
listening "$work/up.got"
run up --analytics-endpoint "http://127.0.0.1:$up/events"
upGame=$!
# "late": settings.json's endpoint is down until level 2 begins; the retries wait a twentieth of a
# second at first.
late=$(free_port)
mkdir -p "$work/late"
echo "{\"analyticsEndpoint\": \"http://127.0.0.1:$late/events\", \"analyticsRetrySeconds\": 0.05}" >"$work/late/settings.json"
start_server "$late" "$work/late.got" "$work/late.open"
run late
lateGame=$!
for _ in $(seq 1000); do
  grep -q '"xplay_level_2"' "$work/late/analytics.jsonl" 2>/dev/null && break
  sleep 0.02
done
grep -q '"xplay_level_2"' "$work/late/analytics.jsonl" 2>/dev/null || fail "late: level 2 never began"
touch "$work/late.open"
listening "$work/late.got"

wait "$upGame" || fail "up: the run exited $?"
wait "$lateGame" || fail "late: the run exited $?"
check up
check late
grep -q "not delivered to http://127.0.0.1:$late/events" "$work/late/slowshot.log" ||
  fail "late: no post failed while the endpoint was down"
grep -q "not delivered" "$work/up/slowshot.log" && fail "up: a post failed with the endpoint up"

[ "$failures" -eq 0 ] && echo "all analytics delivery checks passed"
exit "$failures"

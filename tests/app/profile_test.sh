#!/usr/bin/env bash
# `slowshot profile export` and `slowshot profile import` as a player uses them: a profile carried
# from one data directory to another and played there, the previous profile kept aside, and
# damaged or foreign files refused with one line while nothing in the data directory changes.
# Usage: profile_test.sh <slowshot binary>
set -uo pipefail
bin="$1"
source "$(dirname "$0")/test_preamble.sh"

# A profile with levels 1 and 2 done, made by the game itself.
"$bin" --headless --frames 5 --level 3 --data-dir "$work/from" >/dev/null 2>"$work/err" ||
  { fail "the run that makes the profile exited $?"; cat "$work/err"; }
original=$("$bin" --data-dir "$work/from" store get currentUser)

"$bin" profile export "$work/my profile" --data-dir "$work/from" >"$work/out" 2>"$work/err" ||
  { fail "export exited $?"; cat "$work/err"; }
grep -q "^$work/my profile: profile exported (level 3, " "$work/out" || { fail "export said:"; cat "$work/out"; }
[ "$(head -n 1 "$work/my profile")" = "Slowshot profile" ] || fail "the exported file does not say what it is"

# Into a data directory that does not exist yet, the flag before the subcommand this time.
"$bin" --data-dir "$work/into" profile import "$work/my profile" >"$work/out" 2>"$work/err" ||
  { fail "import into a new data directory exited $?"; cat "$work/err"; }
grep -q "there was no profile before" "$work/out" || { fail "import into a new directory said:"; cat "$work/out"; }
[ "$("$bin" --data-dir "$work/into" store get currentUser)" = "$original" ] || fail "the imported profile is not the exported one"

# The next start plays the imported profile: it is read, not replaced by a fresh one.
"$bin" --headless --frames 5 --data-dir "$work/into" >/dev/null 2>"$work/err" || { fail "the run after import exited $?"; cat "$work/err"; }
"$bin" --data-dir "$work/into" store get currentUser | grep -q '<session level="2"' || fail "the start after import lost the levels"
ls "$work/into" | grep -q damaged && fail "the start after import found the profile damaged"

# A second import keeps the profile it replaces aside, named in its line, as a file that imports.
"$bin" profile import "$work/my profile" --data-dir "$work/into" >"$work/out" 2>"$work/err" ||
  { fail "the second import exited $?"; cat "$work/err"; }
backup=$(sed -n 's/.*the previous profile is kept in \(.*\); the next start.*/\1/p' "$work/out")
case "$backup" in
  "$work/into/profile.backup-"*) ;;
  *) fail "the backup is not named in the data directory: $(cat "$work/out")" ;;
esac
[ -f "$backup" ] && "$bin" profile import "$backup" --data-dir "$work/into" >/dev/null 2>"$work/err" ||
  { fail "the backup does not import"; cat "$work/err"; }

# refused NAME PATTERN: importing $work/bad exits non-zero with one stderr line "FILE: PATTERN"
# and leaves the data directory exactly as it was.
refused() {
  local name="$1" pattern="$2"
  local before after
  before=$(cd "$work/into" && ls && md5sum store.json)
  "$bin" profile import "$work/bad" --data-dir "$work/into" >"$work/out" 2>"$work/err"
  local code=$?
  after=$(cd "$work/into" && ls && md5sum store.json)
  [ "$code" -ne 0 ] || fail "$name: imported"
  [ "$(grep -c . "$work/err")" -eq 1 ] || { fail "$name: not one line on stderr:"; cat "$work/err"; }
  grep -q -- "^$work/bad: $pattern" "$work/err" || { fail "$name: stderr does not match '$pattern':"; cat "$work/err"; }
  [ "$before" = "$after" ] || fail "$name: the data directory changed"
}
last=$(($(wc -c <"$work/my profile") - 5))
{ head -c "$last" "$work/my profile"; printf 'X'; tail -c 4 "$work/my profile"; } >"$work/bad"
refused "a changed byte" "checksum: does not match"
head -c 100 "$work/my profile" >"$work/bad"
refused "cut short" "bytes: "
: >"$work/bad"
refused "empty" "format: the file is empty"
printf '\211PNG\r\n\032\n' >"$work/bad"
refused "an image" "format: not a Slowshot profile"
sed 's/^format: 1$/format: 9/' "$work/my profile" >"$work/bad"
refused "a newer format" "format: 9 is newer"

# A missing file and a folder are named; nothing is imported.
"$bin" profile import "$work/nothing here" --data-dir "$work/into" >/dev/null 2>"$work/err" && fail "a missing file imported"
grep -q "nothing here" "$work/err" || { fail "the missing file is not named:"; cat "$work/err"; }

# Never under a running game, which would write its own profile over the imported one.
"$bin" --headless --frames 100000000 --data-dir "$work/into" >"$work/running.out" 2>&1 &
running=$!
for _ in $(seq 1 100); do
  [ -s "$work/into/slowshot.lock" ] && grep -q "$running" "$work/into/slowshot.lock" && break
  sleep 0.1
done
"$bin" profile import "$work/my profile" --data-dir "$work/into" >/dev/null 2>"$work/err" && fail "imported under a running game"
grep -q "is in use by another copy of Slowshot" "$work/err" || { fail "import beside a game said:"; cat "$work/err"; }
"$bin" profile export "$work/beside" --data-dir "$work/into" >/dev/null 2>"$work/err" || fail "export beside a running game failed"
kill "$running" 2>/dev/null
wait "$running" 2>/dev/null

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all profile checks passed"

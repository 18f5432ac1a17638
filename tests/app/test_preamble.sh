# Sourced by the shell tests: a scratch folder removed on exit, a home inside it (a run that falls
# back to the default data directory must not touch the real one), and a count of failed checks.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
unset XDG_DATA_HOME SLOWSHOT_DATA_DIR
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

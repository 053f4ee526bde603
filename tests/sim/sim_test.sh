#!/bin/sh
set -u
sim=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$sim" --months 240 --clock fixed --check --json --save "$work/a.dat" >"$work/a.json" || fail "first run"
"$sim" --months 240 --clock fixed --check --json --save "$work/b.dat" >"$work/b.json" || fail "second run"
cmp -s "$work/a.json" "$work/b.json" || fail "two runs printed different summaries"
cmp -s "$work/a.dat" "$work/b.dat" || fail "two runs saved different files"
grep -q '"factions":\[{"id":0,' "$work/a.json" || fail "summary lacks the factions"

# A campaign saved and loaded again is the same campaign.
"$sim" --player 27 --months 30 --clock fixed --json --save "$work/half.dat" >"$work/half.json" || fail "half run"
"$sim" --load "$work/half.dat" --months 0 --clock fixed --json >"$work/reloaded.json" || fail "reload"
cmp -s "$work/half.json" "$work/reloaded.json" || fail "a loaded save gives another summary"

# Without --json the run ends with the date the campaign reached, its year and month.
line=$("$sim" --months 14 --clock fixed) || fail "a plain run"
[ "$line" = "valdane-sim: 998-03, running" ] || fail "the last line is '$line'"

# A file that is not a save is refused.
printf 'not a save' >"$work/bad.dat"
if "$sim" --load "$work/bad.dat" --months 1 >/dev/null 2>&1; then fail "a damaged save was accepted"; fi
echo ok

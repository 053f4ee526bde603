#!/bin/sh
# Copies the game's content, damages one table at a time and expects the table compiler to
# refuse it with the file and line of the damage.
set -u
tablegen=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

expect() {  # expect DESCRIPTION PATTERN
    if "$tablegen" tables "$work/content" "$work/out.cpp" >"$work/log" 2>&1; then
        echo "FAIL: $1: the damaged table was accepted"; fail=1
    elif ! grep -q -- "$2" "$work/log"; then
        echo "FAIL: $1: message does not match '$2':"; cat "$work/log"; fail=1
    else
        echo "ok: $1"
    fi
}

fresh() { rm -rf "$work/content"; cp -r "$content" "$work/content"; }

fresh
if ! "$tablegen" tables "$work/content" "$work/out.cpp" >"$work/log" 2>&1; then
    echo "FAIL: the game's own content is refused:"; cat "$work/log"; exit 1
fi

fresh
sed -i '5s/,[^,]*$//' "$work/content/tables/countries.csv"
expect "a missing column" "countries.csv:5: error: row 3 has 33 columns, table 142 needs 34"

fresh
rm "$work/content/tables/items.csv"
expect "a missing table" "items.csv:0: error: table 154 is missing"

fresh
sed -i '3s/^/x/' "$work/content/tables/soldiers.csv"
expect "a line without its key" "soldiers.csv:3: error: a data line must start"

fresh
sed -i '4s/$/é/' "$work/content/tables/items.csv"
expect "a character without a Big5 code" "items.csv:4: error: character U+00E9"

fresh
sed -i '10d' "$work/content/tables/techniques.csv"
expect "a row missing" "techniques.csv:0: error: table 147 does not hold its rows"

exit $fail

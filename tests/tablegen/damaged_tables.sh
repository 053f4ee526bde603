#!/bin/sh
# Copies the game's content, damages one table at a time and expects the table compiler to
# refuse it with the file and line of the damage, and the column where there is one.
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
sed -i '4s/^2,/99999999999999999999,/' "$work/content/tables/items.csv"
expect "a key beyond any number" "items.csv:4: error: the key 99999999999999999999 is out of range"

fresh
sed -i '10d' "$work/content/tables/techniques.csv"
expect "a row missing" "techniques.csv:0: error: table 147 does not hold its rows"

# The review's experiment: two columns swapped together with their titles, each row still of
# the right length, and one column renamed.
fresh
awk -F, -v OFS=, '{ t = $4; $4 = $5; $5 = t; print }' "$work/content/tables/warriors.csv" \
    >"$work/swapped" && mv "$work/swapped" "$work/content/tables/warriors.csv"
expect "two columns swapped with their titles" \
    "warriors.csv:1: error: column 4 is titled '智力', expected '武力' ('智力' belongs in column 5)"
grep -q "warriors.csv:1: error: column 5 is titled '武力', expected '智力'" "$work/log" ||
    { echo "FAIL: the second swapped column is not named"; fail=1; }

fresh
sed -i '1s/國力/國勢/' "$work/content/tables/countries.csv"
expect "a renamed column" "countries.csv:1: error: column 4 is titled '國勢', expected '國力'"

fresh
sed -i '1s/,抗無\r*$//' "$work/content/tables/soldiers.csv"
expect "a title missing" "soldiers.csv:1: error: column 33 '抗無' is missing from the header"

fresh
sed -i '1s/台詞/對白/' "$work/content/lines/phrases.csv"
expect "a renamed dialogue column" "phrases.csv:1: error: column 3 is titled '對白', expected '台詞'"

fresh
sed -i '14d' "$work/content/tables/persuade.csv"
expect "a persuasion pair missing" "persuade.csv:0: error: table 162 has 12 rows, it needs 13"

fresh
cp "$work/content/tables/items.csv" "$work/content/tables/encounters.csv"
expect "a table source without a shape" "encounters.csv:0: error: no table of the program has"

exit $fail

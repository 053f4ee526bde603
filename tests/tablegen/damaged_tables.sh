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
cp "$work/content/tables/items.csv" "$work/content/tables/omens.csv"
expect "a table source without a shape" "omens.csv:0: error: no table of the program has"

# The war's tables: their row counts, the warriors they name and the pairs that could never
# play because an earlier row already holds them. Row k is on line k + 2.
fresh
sed -i '$d' "$work/content/tables/encounters.csv"
expect "an encounter missing" "encounters.csv:0: error: table 169 does not hold its rows"

fresh
sed -i '$d' "$work/content/tables/reinforcements.csv"
expect "a reinforcement missing" "reinforcements.csv:0: error: table 168 does not hold its rows"

fresh
sed -i '12s/^10,[0-9]*,/10,302,/' "$work/content/tables/encounters.csv"
expect "a warrior who does not exist" "encounters.csv:12: error: column 2: warrior 302 does not exist"

fresh
sed -i '5s/^3,[0-9]*,[0-9]*,[0-9]*/3,4,70,999/' "$work/content/tables/reinforcements.csv"
expect "a helper who does not exist" "reinforcements.csv:5: error: column 4: warrior 999 does not"

fresh
sed -i '5s/^3,[0-9]*,[0-9]*,/3,4,149,/' "$work/content/tables/reinforcements.csv"
expect "a technique that does not exist" "reinforcements.csv:5: error: column 3: technique 149"

fresh
sed -i '52s/^50,[0-9]*,[0-9]*,/50,29,0,/' "$work/content/tables/encounters.csv"
expect "a pair given again, the other way round" \
    "encounters.csv:52: error: row 50 repeats the pair 29-0 of row 0"

fresh
sed -i '52s/^50,[0-9]*,[0-9]*,/50,7,7,/' "$work/content/tables/encounters.csv"
expect "a warrior paired with himself" "encounters.csv:52: error: row 50 pairs warrior 7 with"

fresh
sed -i '52s/,[^,]*$/,/' "$work/content/tables/encounters.csv"
expect "a pair without its reason" "encounters.csv:52: error: row 50 does not say how"

# Every war line of every style, once.
fresh
sed -i '/^7,5,/d' "$work/content/lines/war.csv"
expect "a war line missing" "war: 1 entries have no text"

fresh
grep '^7,32,' "$work/content/lines/duel.csv" | sed 's/,[^,]*$/,again/' >>"$work/content/lines/duel.csv"
expect "a war line given twice" "duel.csv:[0-9]*: error: this entry is given twice"

exit $fail

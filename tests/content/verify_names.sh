#!/bin/sh
# usage: verify_names.sh VALDANE_CONTENT CONTENT_DIR DATA
# --verify takes the names the program asks for from the program's names header: a catalogue
# that lacks one of them, or gives it the wrong kind, fails the check and names it.
set -eu
tool=$1
content=$2
data=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
# catalogue line to change | sed expression | expected miss
check() {
    pattern=$1 edit=$2 expect=$3
    rm -rf "$tmp/content"
    cp -r "$content" "$tmp/content"
    sed -i "/$pattern/$edit" "$tmp/content/tables/catalogue.csv"
    if "$tool" --verify "$data" --content "$tmp/content" >"$tmp/stdout" 2>"$tmp/stderr"; then
        echo "verify passed with '$pattern' changed ($edit)" >&2
        failed=1
    elif ! grep -qF -- "$expect" "$tmp/stderr"; then
        echo "verify with '$pattern' changed ($edit): expected '$expect', got:" >&2
        cat "$tmp/stderr" >&2
        failed=1
    fi
}
check '^1,main_icon,' d "catalogue: no row for 'main_icon'"
check '^1,Month07,' d "catalogue: no row for 'Month07'"
check '^3,bgm_title,' 's/^3,/2,/' "catalogue: 'bgm_title' has kind 2"
check '^4,move31,' d "catalogue: no row for 'move31'"
check '^3,bgm_gameover,' 's/,010/,099/' "'bgm_gameover': is missing"
check '^4,ending,' 's/,002/,009/' "movie '009.dat' is missing"
[ "$failed" -eq 0 ] && echo "every missing name was found: ok"
exit "$failed"

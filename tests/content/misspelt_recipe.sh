#!/bin/sh
# usage: misspelt_recipe.sh VALDANE_CONTENT CONTENT_DIR
# Each mistake in a recipe under art/ or movies/ stops the build with the file, the line and what is
# wrong, and writes nothing.
set -eu
tool=$1
content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
# file | line pattern to change | sed expression | expected message [| folder, art/ by default]
check() {
    file=$1 pattern=$2 edit=$3 expect=$4 dir=${5:-art}
    rm -rf "$tmp/content" "$tmp/out"
    cp -r "$content" "$tmp/content"
    line=$(grep -n -m1 -- "$pattern" "$tmp/content/$dir/$file" | cut -d: -f1)
    if [ -z "$line" ]; then
        echo "fixture: '$pattern' not found in $file" >&2
        failed=1
        return
    fi
    sed -i "${line}${edit}" "$tmp/content/$dir/$file"
    if "$tool" build --content "$tmp/content" --out "$tmp/out/Data" --cache "$tmp/cache" \
        >"$tmp/stdout" 2>"$tmp/stderr"; then
        echo "$file:$line ($edit) built without complaint" >&2
        failed=1
        return
    fi
    if ! grep -qF -- "$dir/$file:$line: $expect" "$tmp/stderr"; then
        echo "$file:$line ($edit): expected '$expect', got:" >&2
        cat "$tmp/stderr" >&2
        failed=1
    fi
    if [ -e "$tmp/out/Data/01/index.dat" ]; then
        echo "$file:$line ($edit): a refused build wrote the image packs" >&2
        failed=1
    fi
}
check scenes.txt '^00 = day hills castle' 's/castle/castel/' "[castles] 00: unknown word 'castel'"
check scenes.txt '^000 = dusk mountains' 's/mountains/mountain/' "[script] 000: unknown word 'mountain'"
check scenes.txt '^\[sieges\]' 's/sieges/seiges/' "unknown section [seiges]"
check scenes.txt '^039 = ' 's/^039/040/' "[events] unknown key '040'"
check faces.txt '^0 = young crown' 's/young/yuong/' "[looks] 0: unknown word 'yuong'"
check faces.txt '^knight = ' 's/#2a4a8a/#2a4a8/' "[cultures] knight: '#2a4a8' is not a colour"
check flags.txt '^ 3 = ' 's/bend/bned/' "[flags] 3: unknown division 'bned'"
check flags.txt '^ 3 = ' 's/sheaf/shaef/' "[flags] 3: unknown charge 'shaef'"
check dialogs.txt '^title = 22, 14' 's/title/titel/' "[select_command_dlg] unknown key 'titel'"
check dialogs.txt '^rows = 22, 39' 's/, 5$//' "[select_command_dlg] rows: expected 5 numbers, found 4"
check dialogs.txt '^cancel = 69' 's/cancel/cancle/' "[buttons] unknown key 'cancle'"
check map.txt '^warp = ' 's/warp/wrap/' "[chart] unknown key 'wrap'"
check map.txt '^ 0 = 325, 251' 's/251/25l/' "[sites] 0: '25l' is not a number"
check scenes.txt '^039 = ' 's/^039/038/' "[events] 038 repeats the one of line"
check flags.txt '^\[ownerless\]' 's/ownerless/flags/' "section [flags] repeats the one of line 7"
check sprites.txt '^13 = ' 's/slash/slahs/' "[types] 13: unknown word 'slahs'"
check sprites.txt '^5 = ' 's/wolf/wofl/' "[types] 5: unknown word 'wofl'"
check sprites.txt '^stride = ' 's/stride/strid/' "[march] unknown key 'strid'"
check sprites.txt '^feet = ' 's/, 80$//' "[frame] feet: expected 2 numbers, found 1"
check sprites.txt '^30 = ' 's/^30/31/' "[types] unknown key '31'"
check battle.txt '^kusa = ' 's/flowers/flowrs/' "[terrain] kusa: unknown word 'flowrs'"
check battle.txt '^enpa = ' 's/#3c2c12, //' "[dragons] enpa: expected 3 colours, then words"
check battle.txt '^03 = #caa872, #a8402a' 's/^03/06/' "[walls] unknown key '06'"
check movies.txt '| 城陷 |' 's/embers/ember/' "unknown effect 'ember'" movies
check movies.txt '| 城陷 |' 's/0.50 0.55 0.90 >/0.50 0.55 >/' "a camera is 'cx cy view'" movies
check movies.txt '| 城陷 |' 's/event\\000/event\\999/' "'cg\\event\\999' is a picture no recipe draws" movies
check movies.txt '^music = bgm_gameover' 's/gameover/gamover/' "unknown music 'bgm_gamover'" movies
[ "$failed" -eq 0 ] && echo "every mistake stopped the build: ok"
exit "$failed"

#!/bin/bash
# The game's peak memory through long wars, played headless on the fixed clock by the war
# scripts of the tests (tests/war/wars/): the longest, in which the enemy beats every one of
# the player's warriors in the field and then besieges his castle (six battles and the
# assaults), and every other war, the dragon's and the technique's included. Prints the
# largest resident size of each run (GNU time's "Maximum resident set size").
# Usage: bench/battle_memory.sh BUILD_FOLDER
set -u
build=$(cd "$1" && pwd)
wars=$(cd "$(dirname "$0")/../tests/war/wars" && pwd)
work=$(mktemp -d)  # the scripts' pictures land here
trap 'rm -rf "$work"' EXIT
out=$work/time.txt
cd "$work" || exit 1
for script in "$wars"/*.txt; do
    args=$(sed -n 's/^#> args //p' "$script")
    # shellcheck disable=SC2086
    SDL_AUDIODRIVER=dummy /usr/bin/time -v "$build/valdane" --headless --input "$script" $args \
        >/dev/null 2>"$out"
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$out")
    printf '%-20s %6d MB  (%s)\n' "$(basename "$script" .txt)" $((kb / 1024)) "$args"
done

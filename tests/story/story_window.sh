#!/bin/bash
# The ending in a real X window, played by xdotool's clicks as a player would: the dragon clan
# holds all forty countries when the month ends; its ending script is clicked through, the
# final battle against the black dragon is left through the war screen's exit, the script of
# the defeat is clicked through, the game-over movie is skipped with the right button, and the
# title returns with one more finished campaign in the settings file. Run under
# xvfb-run with a 1600 x 1200 screen; the window is twice 640 x 480, so picture point (x, y) is
# window point (2x, 2y). The program runs from a copy in the work folder, with the save that
# story_save makes there and a settings file of its own.
# Usage: story_window.sh PROGRAM STORY_SAVE WORK_FOLDER
set -u
program=$1
saver=$2
work=$3
rm -rf "$work/home"
mkdir -p "$work/home/Data/History" && cd "$work" || exit 1
cp "$program" home/valdane || exit 1
for entry in "$(dirname "$program")"/Data/*; do
    [ "$(basename "$entry")" = History ] || ln -sfn "$entry" "home/Data/$(basename "$entry")"
done
"$saver" home/Data/History/orvsave1.dat --player 39 --countries 40 --month 5 --turn end || exit 1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

home/valdane --scale 2 --load 1 --clock fixed --summary \
    --screenshot last.png >out.txt 2>err.txt &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name Valdane 2>/dev/null | head -1)
if [ -z "$window" ]; then
    echo "no window appeared"; cat err.txt; kill $pid 2>/dev/null; exit 1
fi
click() {  # a point of the 640 x 480 picture
    xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2)) click "${4:-1}"
    sleep "$3"
}
shot() { import -window "$window" "$1" 2>/dev/null || /usr/bin/convert x:"$window" "$1"; }
waitfor() {  # a line of the program's output, up to 15 s
    for _ in $(seq 1 30); do
        grep -q -- "$1" out.txt && return 0
        sleep 0.5
    done
    return 1
}
clickuntil() {  # clicks through a script's lines until the output has the nth line like $1
    for _ in $(seq 1 20); do
        [ "$(grep -c -- "$1" out.txt)" -ge "$2" ] && return 0
        click 320 240 1.5
    done
    return 1
}

sleep 2
click 320 240 1.5     # the loaded game's announcement
click 320 240 1.5     # the month ends: the ending and its script
shot ending_script.png
clickuntil '^scene CWarScene$' 1 || { echo "no final battle"; cat out.txt; kill $pid; exit 1; }
sleep 1
shot final_battle.png
click 320 333 2       # the exit: the battle is lost, the script of the defeat
clickuntil '^scene CEndingScene$' 4 || { echo "no game over"; cat out.txt; kill $pid; exit 1; }
sleep 1
shot game_over.png
click 320 240 1.5 3   # the right button skips the game-over movie
waitfor '^scene C\(Title\)\?Scene$' || { echo "no title"; cat out.txt; kill $pid; exit 1; }
shot title.png
xdotool key --window "$window" alt+F4
for _ in $(seq 1 20); do kill -0 $pid 2>/dev/null || break; sleep 0.5; done
if kill -0 $pid 2>/dev/null; then
    echo "the program did not end"; cat out.txt; kill $pid; exit 1
fi
wait $pid
code=$?
cat out.txt
fail=0
[ "$code" = 0 ] || { echo "exit code $code, expected 0"; fail=1; }
expect() { grep -q -- "$1" out.txt || { echo "missing: $1"; fail=1; }; }
expect '^scene CEndingScene$'
expect '^campaign finished 2$'
expect '^campaign date 997-01 month 0$'
expect '^campaign no faction$'
grep -q '^Num=2$' home/valdane.ini || { echo "the settings file holds no Num=2"; fail=1; }
exit $fail

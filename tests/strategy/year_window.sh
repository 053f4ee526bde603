#!/bin/bash
# The first month of a new campaign in a real X window, played by xdotool's clicks as a player
# would: the month's news clicked away, one conscription, a save through the system menu, the
# save loaded again through that menu and its month's news clicked away, and the game ended
# from the menu. Run under xvfb-run with a 1600 x 1200 screen; the window is
# twice 640 x 480, so picture point (x, y) is window point (2x, 2y). The program runs from a
# copy in the work folder, so that its save lands there and not beside the build's program.
# Usage: year_window.sh PROGRAM WORK_FOLDER
set -u
program=$1
work=$2
mkdir -p "$work/home/Data/History" && cd "$work" || exit 1
rm -f home/Data/History/*
cp "$program" home/valdane || exit 1
for entry in "$(dirname "$program")"/Data/*; do
    [ "$(basename "$entry")" = History ] || ln -sfn "$entry" "home/Data/$(basename "$entry")"
done
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

# The recording makes the program print its scene changes and dialog results.
home/valdane --scale 2 --new 0 --summary --record played.txt --screenshot last.png >out.txt 2>err.txt &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name Valdane 2>/dev/null | head -1)
if [ -z "$window" ]; then
    echo "no window appeared"; cat err.txt; kill $pid 2>/dev/null; exit 1
fi
click() {  # a point of the 640 x 480 picture
    xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2)) click "${4:-1}"
    sleep "$3"
}

sleep 2
for _ in $(seq 1 8); do click 320 200 1.2; done   # the month's opening and its news
click 558 427 1.5     # conscription
click 240 286 1.5     # the fifth member
click 320 300 1       # all the troops the country has left
click 264 327 2       # OK
click 320 200 1.5     # her new troops announced
click 320 200 1.5 3   # the warrior choice cancelled
click 320 200 1.5 3   # the system menu
click 318 282 1.5     # save
click 570 408 1.5     # yes
click 320 362 2       # the fifth slot
click 320 200 1.5 3   # the system menu again
click 318 265 1.5     # load
click 570 408 1.5     # yes
click 320 362 3       # the fifth slot: the month starts again from the save
for _ in $(seq 1 8); do click 320 200 1.2; done   # its news
click 320 200 1.5 3   # the system menu again
click 318 306 1.5     # the end of the game
click 570 408 1.5     # yes
for _ in $(seq 1 20); do kill -0 $pid 2>/dev/null || break; sleep 0.5; done
if kill -0 $pid 2>/dev/null; then
    echo "the game did not end"; cat out.txt; kill $pid; exit 1
fi
wait $pid
code=$?
cat out.txt
fail=0
[ "$code" = 0 ] || { echo "exit code $code, expected 0"; fail=1; }
expect() { grep -q -- "$1" out.txt || { echo "missing: $1"; fail=1; }; }
expect '^campaign date 997-01 month 0$'
expect '^campaign faction 0 goods 120 40 50 0 soldiers 700 members 5$'
expect '^campaign member 4 4 troops 150 '
# Saved, then loaded through the system menu: a second map screen on the saved campaign.
[ "$(grep -c '^dialog CSaveLoadDlg 1$' out.txt)" = 2 ] || { echo "not saved and loaded"; fail=1; }
[ "$(grep -c '^scene CMainMapScene$' out.txt)" = 2 ] || { echo "no map after the load"; fail=1; }
[ -s home/Data/History/orvsave4.dat ] || { echo "no save in the fifth slot"; fail=1; }
# The save, loaded headless, holds the conscription.
echo "wait 1000" >wait.txt
SDL_VIDEODRIVER=dummy home/valdane --headless --load 4 --summary --input wait.txt >loaded.txt 2>&1 ||
    { echo "the save did not load"; cat loaded.txt; fail=1; }
grep -q '^campaign member 4 4 troops 150 ' loaded.txt || { echo "the save lost the troops"; fail=1; }
exit $fail

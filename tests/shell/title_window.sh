#!/bin/bash
# The front door in a real X window, played by xdotool as a player would: the opening movie
# skipped, the menu brought in, "new game"; the locked 冥門 refused, then taken with Shift held
# and confirmed; its opening ended with Escape; on the map the month's news clicked away and the game ended from the system
# menu. Without a working Shift the campaign would not start. Run under xvfb-run with a 1600 x 1200 screen; the window is twice
# 640 x 480, so picture point (x, y) is window point (2x, 2y). The program runs from a copy in
# the work folder, with no settings file of its own.
# Usage: title_window.sh PROGRAM WORK_FOLDER
set -u
program=$1
work=$2
mkdir -p "$work/home/Data/History" && cd "$work" || exit 1
rm -f home/Data/History/* home/valdane.ini
cp "$program" home/valdane || exit 1
for entry in "$(dirname "$program")"/Data/*; do
    [ "$(basename "$entry")" = History ] || ln -sfn "$entry" "home/Data/$(basename "$entry")"
done
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

home/valdane --scale 2 --summary --screenshot last.png >out.txt 2>err.txt &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name Valdane 2>/dev/null | head -1)
if [ -z "$window" ]; then
    echo "no window appeared"; cat err.txt; kill $pid 2>/dev/null; exit 1
fi
at() { xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2)); }
click() {  # a point of the 640 x 480 picture, then a pause
    at "$1" "$2"
    sleep 0.2
    xdotool click "${4:-1}"
    sleep "$3"
}

sleep 2
click 320 240 1.5     # the movie skipped
click 320 240 2       # the menu slides in
click 300 392 3       # new game
click 596 283 1      # 冥門, locked: refused
click 596 283 1      # the refusal taken back
xdotool keydown shift; sleep 0.2; xdotool click 1; sleep 0.2; xdotool keyup shift
sleep 3               # with Shift held: its ruler comes in
click 556 404 8       # confirmed: the voice, the fade, the opening
xdotool key Escape; sleep 2   # the country movie stopped
xdotool key Escape; sleep 3   # the opening script ended: the map
for _ in $(seq 1 8); do click 320 200 1.2; done   # the month's opening and its news
click 320 200 1.5 3   # the system menu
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
expect '^campaign faction 33 goods '
expect '^campaign options music 1 animation 1 speed 1$'
exit $fail

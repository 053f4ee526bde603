#!/bin/bash
# A war in a real X window, played by xdotool's clicks as a player would: the siege of the
# enemy's castle, one assault, then the retreat. Run under xvfb-run with a 1600 x 1200 screen;
# the window is twice 640 x 480, so picture point (x, y) is window point (2x, 2y).
# Usage: war_window.sh PROGRAM WORK_FOLDER
set -u
program=$1
work=$2
mkdir -p "$work" && cd "$work" || exit 1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

"$program" --scale 2 --war 0 1 1 --kind castle --screenshot last.png >out.txt 2>err.txt &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name Valdane 2>/dev/null | head -1)
if [ -z "$window" ]; then
    echo "no window appeared"; cat err.txt; kill $pid 2>/dev/null; exit 1
fi
click() {  # a point of the 640 x 480 picture
    xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2)) click 1
    sleep "$3"
}
shot() { import -window "$window" "$1" 2>/dev/null || /usr/bin/convert x:"$window" "$1"; }

sleep 1.5
click 586 62 2        # the player's first warrior faces the castle: the siege screen
shot siege_menu.png
click 320 232 1       # attack: an assault on the walls
shot assault.png
# The assault runs on the battle's timer; its result screen waits for a click.
for _ in $(seq 1 60); do
    grep -q '^scene CBattleResultScene' <(sed -n '3,$p' out.txt) && break
    sleep 0.5
done
sleep 1
shot after_assault.png
click 320 304 1.5     # retreat
click 320 420 1       # the advisor's last word; the war is over
for _ in $(seq 1 20); do kill -0 $pid 2>/dev/null || break; sleep 0.5; done
if kill -0 $pid 2>/dev/null; then
    echo "the war did not end"; cat out.txt; kill $pid; exit 1
fi
wait $pid
code=$?
cat out.txt
fail=0
[ "$code" = 3 ] || { echo "exit code $code, expected 3 (the war lost by the retreat)"; fail=1; }
expect() { grep -q -- "$1" out.txt || { echo "missing: $1"; fail=1; }; }
expect '^scene CCastleBattleScene$'
expect '^war won 0 castle 0$'
expect '^war player 0 enemy 1 kind castle defends 0$'
# The assault broke into the first wall, and the retreat left the country's barrier at what
# remains of the walls.
grep -Eq '^war country 1 owner 1 walls [0-9]+ 666 668 weather [0-9] barrier [0-3]$' out.txt ||
    { echo "the walls or the barrier are not what the assault left"; fail=1; }
exit $fail

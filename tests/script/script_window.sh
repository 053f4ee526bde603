#!/bin/bash
# A story script in a real X window, played by xdotool as a player would: the first dragon
# trial (hitsu/020) clicked through to its question (clicks away from the answers do nothing
# while it asks), the window hidden and shown by right clicks, the mouse over the refusal, the
# fight accepted, the lines after it clicked away. Run under xvfb-run with a 1600 x 1200 screen;
# the window is twice 640 x 480, so picture point (x, y) is window point (2x, 2y).
# Usage: script_window.sh PROGRAM WORK_FOLDER
set -u
program=$1
work=$2
mkdir -p "$work" && cd "$work" || exit 1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11

"$program" --scale 2 --script 5 20 0 --screenshot last.png >out.txt 2>err.txt &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name Valdane 2>/dev/null | head -1)
if [ -z "$window" ]; then
    echo "no window appeared"; cat err.txt; kill $pid 2>/dev/null; exit 1
fi
move() { xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2)); sleep "$3"; }
click() {  # a point of the 640 x 480 picture, and the button
    xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2)) click "$3"
    sleep "$4"
}
shot() { import -window "$window" "$1" 2>/dev/null || /usr/bin/convert x:"$window" "$1"; }

sleep 1.5
pixel() { /usr/bin/convert "$1" -format "%[pixel:p{$2,$3}]" info: 2>/dev/null; }
lit() { [[ $(pixel "$1" "$2" "$3") =~ \(0,25[0-5],25[0-5]\) ]]; }
# Click on until the question is up: then the answer under the mouse is lit in cyan.
asked=0
for _ in $(seq 1 30); do
    click 320 240 1 0.5
    move 180 406 0.3
    shot probe.png
    if lit probe.png 400 792; then asked=1; break; fi
done
[ $asked = 1 ] || { echo "the question never came"; kill -9 $pid; exit 1; }
move 320 240 0.3
shot question.png
click 320 200 3 0.5   # right: the picture alone
shot hidden.png
click 320 200 3 0.5   # right again: the question is back
move 180 430 0.5      # over the refusal
shot hover.png
click 180 406 1 0.8   # the fight accepted
shot accepted.png
# The last lines clicked away until the script is over and the program ends.
for _ in $(seq 1 30); do kill -0 $pid 2>/dev/null || break; click 320 240 1 0.5; done
for _ in $(seq 1 20); do kill -0 $pid 2>/dev/null || break; sleep 0.5; done
if kill -0 $pid 2>/dev/null; then
    echo "the script did not end"; cat out.txt; kill $pid; exit 1
fi
wait $pid
code=$?
cat out.txt
fail=0
[ "$code" = 0 ] || { echo "exit code $code, expected 0"; fail=1; }
grep -q '^script end family 5 number 20 pc [0-9]* records [0-9]* out 10 52 60 70 battle 52 60 70$' out.txt ||
    { echo "the script did not end on the accepting branch"; fail=1; }
# The right click showed the picture alone: the window's corner (its gold frame) is gone.
if [ -f question.png ] && [ -f hidden.png ]; then
    [ "$(pixel question.png 46 748)" != "$(pixel hidden.png 46 748)" ] ||
        { echo "the right click did not hide the window"; fail=1; }
    # The second answer was lit under the mouse: cyan at the top row of its box.
    lit hover.png 400 840 ||
        { echo "the answer under the mouse was not lit: $(pixel hover.png 400 840)"; fail=1; }
else
    echo "no screenshots of the window"; fail=1
fi
exit $fail

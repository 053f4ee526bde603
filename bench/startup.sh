#!/bin/bash
# Start-up to the first frame: the program started with an input script whose first line
# quits, which happens the first time the program waits for input, right after the first
# scene has been presented. The time is that of the whole run (start, first frame, shut-down),
# so it bounds the start-up from above. Median of RUNS runs (default 11), headless and, when
# xvfb-run is there, in a real window under Xvfb.
# Usage: bench/startup.sh BUILD_FOLDER [RUNS]
set -u
build=$1
runs=${2:-11}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'quit\n' >"$work/quit.txt"
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
measure() {  # the command's wall-clock time in milliseconds, RUNS times
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
        echo $((($(date +%s%N) - start) / 1000000))
    done
}
echo "headless: $(measure env SDL_AUDIODRIVER=dummy "$build/valdane" --headless --input "$work/quit.txt" | median) ms"
if command -v xvfb-run >/dev/null; then
    cat >"$work/window.sh" <<WINDOW
#!/bin/bash
$(declare -f median measure)
runs=$runs
measure env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$build/valdane" --windowed --input "$work/quit.txt" | median
WINDOW
    echo "window (Xvfb): $(xvfb-run -a -s '-screen 0 1600x1200x24' bash "$work/window.sh") ms"
fi

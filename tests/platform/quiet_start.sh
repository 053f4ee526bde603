#!/bin/bash
# The game starts quietly in a real window whatever becomes of its sound: with SDL's own
# choice of driver, with ALSA, PulseAudio or PipeWire asked for (on a machine without a sound
# card or sound server they all fail), with a driver that does not exist, and with the dummy
# one. Standard error holds at most the one line that says the game runs without sound, never
# the audio libraries' own complaints. Run under xvfb-run.
# Usage: quiet_start.sh PROGRAM WORK_FOLDER
set -u
program=$1
work=$2
mkdir -p "$work" && cd "$work" || exit 1
printf 'wait 300\nquit\n' >quit.txt
export SDL_VIDEODRIVER=x11
fail=0
said='^valdane: no sound device \(.*\); the game runs without sound$'
for driver in default alsa pulseaudio pipewire nonexistent dummy; do
    if [ "$driver" = default ]; then unset SDL_AUDIODRIVER; else export SDL_AUDIODRIVER=$driver; fi
    "$program" --windowed --input quit.txt >out.txt 2>"err_$driver.txt"
    code=$?
    [ "$code" = 0 ] || { echo "$driver: exit code $code"; fail=1; }
    lines=$(wc -l <"err_$driver.txt")
    case $driver in
        nonexistent) want=1 ;;  # there is no such driver: the game says so, once
        dummy) want=0 ;;        # a device that plays nothing, but a device
        *) want=any ;;          # 1 without sound, 0 where there is a sound card
    esac
    if [ "$lines" -gt 1 ] || { [ "$want" != any ] && [ "$lines" != "$want" ]; } ||
       { [ "$lines" = 1 ] && ! grep -Eq "$said" "err_$driver.txt"; }; then
        echo "$driver: standard error is not what a quiet start says:"
        cat "err_$driver.txt"
        fail=1
    fi
done
exit $fail

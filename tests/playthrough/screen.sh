# What the playthrough knows of the screen: the game's window under xdotool, pictures of it,
# and the marks by which a scene is told from the others. Sourced by playthrough.sh.
#
# All points are points of the 640 x 480 picture; the window is twice that, and a picture of
# the window is taken down to 640 x 480 by dropping every second pixel, so colours stay exact.

window=""
pid=""

# The game started in the background (its output in the files given), its window found.
# Usage: launch OUT ERR ARGS...
launch() {
    local out=$1 err=$2
    shift 2
    "$@" >"$out" 2>"$err" &
    pid=$!
    window=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$pid" --name Valdane 2>/dev/null |
        head -1)
    [ -n "$window" ]
}

# The game ended, however it stands: asked to end (SIGTERM ends it cleanly), then killed
# outright when it has not gone after a grace period. Safe to call when nothing runs.
finish() {
    [ -n "$pid" ] || return 0
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
        kill -9 "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
    pid=""
}

# Waits up to SECONDS for the game to end on its own; its exit code in $code.
await_exit() {
    local end=$((SECONDS + $1))
    while kill -0 "$pid" 2>/dev/null; do
        [ $SECONDS -lt "$end" ] || return 1
        sleep 0.25
    done
    wait "$pid"
    code=$?
    pid=""
    return 0
}

at() { xdotool mousemove --window "$window" $(($1 * 2)) $(($2 * 2)); }
# A click at a point of the picture: the pointer goes there first, so that the scene sees it
# arrive as a player's hand would, then the button (1 left, 3 right).
click() {
    at "$1" "$2"
    sleep 0.15
    xdotool click "${3:-1}"
    sleep 0.15
}
key() { xdotool key --window "$window" "$1"; }

# The picture on the screen now, as FILE (640 x 480).
grab() {
    import -window "$window" png:- 2>/dev/null | convert png:- -sample 50% "$1" 2>/dev/null
}

# The mean colour of a rectangle X Y W H of a picture, as "R G B" (0 .. 255).
mean() {
    convert "$1" -crop "$4x$5+$2+$3" +repage \
        -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]' info: 2>/dev/null
}

# The share (0 .. 1000) of a rectangle's pixels brighter than PERCENT grey: text on a dark
# box, or a frame that is not black. Usage: lit FILE X Y W H PERCENT
lit() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -threshold "$6%" \
        -format '%[fx:int(1000*mean)]' info: 2>/dev/null
}

# True when the rectangle's mean colour is within TOL of R G B on every channel.
# Usage: looks FILE X Y W H R G B [TOL]
looks() {
    local m
    m=$(mean "$1" "$2" "$3" "$4" "$5") || return 1
    set -- $m "$6" "$7" "$8" "${9:-30}"
    [ $# -eq 7 ] || return 1
    local d
    for d in $(($1 - $4)) $(($2 - $5)) $(($3 - $6)); do
        [ "${d#-}" -le "$7" ] || return 1
    done
}

# True when the point's colour is the light of a chosen menu entry (cyan).
chosen_at() {
    local m
    m=$(mean "$1" "$2" "$3" 2 2) || return 1
    set -- $m
    [ "$1" -lt 60 ] && [ "$2" -gt 140 ] && [ "$3" -gt 140 ]
}

# A picture that is not mostly black: at least a third of it brighter than 8% grey.
not_black() { [ "$(lit "$1" 0 0 640 480 8)" -ge 333 ]; }

# --- the scenes, each told by what only it shows --------------------------------------------

# The title with its menu frame slid in: the frame's gold rim round the dark menu.
is_title_menu() {
    looks "$1" 150 340 340 6 129 111 75 && looks "$1" 150 340 6 120 141 125 89 &&
        [ "$(lit "$1" 238 383 164 57 40)" -ge 30 ]
}
# The title without its menu: the title picture's dark sky, no frame, and no script window
# (the ending's red night sky is as dark).
is_title_bare() { looks "$1" 0 0 640 100 61 40 42 && ! is_title_menu "$1" && ! is_script "$1"; }
# The choice of a country: the upper frame with its caption and the lower frame.
is_new_game() {
    looks "$1" 0 0 640 60 81 67 58 && looks "$1" 0 360 640 120 73 62 54 &&
        [ "$(lit "$1" 200 10 240 40 60)" -ge 30 ]
}
# A ruler shown for the country chosen: his face in the lower frame, his faction's words
# beside it.
is_ruler_shown() {
    is_new_game "$1" && [ "$(lit "$1" 14 372 78 96 50)" -ge 150 ] &&
        [ "$(lit "$1" 105 375 395 90 60)" -ge 40 ]
}
# The strategy map: its top frame with the calendar and the status line, the message panel.
is_map() {
    looks "$1" 0 0 640 75 118 110 95 25 && looks "$1" 0 365 640 115 92 85 86 25 &&
        [ "$(lit "$1" 160 38 440 22 70)" -ge 30 ]
}
# The player's turn on the map: the month's command menu, three or four entries, one lit.
# A question (two entries) is not a month menu: its third row is empty.
is_month_menu() {
    is_map "$1" || return 1
    [ "$(lit "$1" 528 440 86 14 60)" -ge 40 ] || return 1
    local y
    for y in 401 407 418 426 435 446 452; do chosen_at "$1" 540 "$y" && return 0; done
    return 1
}
# A yes-or-no question on the map: two entries, the first lit, no third.
is_question() {
    is_map "$1" && chosen_at "$1" 540 407 && [ "$(lit "$1" 528 440 86 14 60)" -lt 40 ]
}
# A story script's text window: the gold rim of the window along the bottom, text inside.
is_script() {
    looks "$1" 20 372 600 4 159 138 86 && [ "$(lit "$1" 110 390 320 60 60)" -ge 20 ]
}
not_new_game() { ! is_new_game "$1"; }
# The choice of warriors over the map: its red caption and the dark list.
is_select_dialog() { looks "$1" 172 148 140 16 75 31 20 && looks "$1" 170 175 140 120 29 24 30; }
# The war screen: both sides' faces in their columns, the exit below the middle.
is_war() {
    [ "$(lit "$1" 566 110 64 200 40)" -ge 300 ] && looks "$1" 180 6 280 24 67 92 125 20 &&
        looks "$1" 300 326 40 12 90 64 46 20
}
# The face-to-face: the upper speaker's gold-rimmed box, no faces in the war's columns.
is_face_to_face() {
    looks "$1" 20 100 540 8 133 116 82 20 && [ "$(lit "$1" 566 10 64 120 40)" -lt 100 ]
}
# The council before a battle: its banner at the top, the menu of orders in the middle.
is_tactic() { looks "$1" 180 6 280 24 119 88 79 20 && looks "$1" 300 326 40 12 110 119 118 20; }
# A battle's result: both columns of figures over the war's sky.
is_result() {
    looks "$1" 180 6 280 24 64 87 118 20 && looks "$1" 300 326 40 12 120 130 128 20 &&
        looks "$1" 20 100 130 110 100 98 103 20
}
is_title_any() { is_title_bare "$1" || is_title_menu "$1"; }

#!/bin/bash
# The whole game in a real X window, played by xdotool as a player would, with no help from
# inside the program: the title, a new campaign as 白瀾, its opening, a year of months with
# their commands (a conscription in the first, an attack on a neighbour in the sixth, whose war
# is fought through its screens), the campaign saved and the game ended from the system menu;
# the program started again, the save loaded from the title; then a campaign one step from its
# end (the save that story_save writes: 白瀾 holds all forty countries and the month is over)
# loaded from the system menu, its ending played, and the title back.
#
# The prepared save of the ending is written before the third start by the test suite's
# build/story_save (tests/story/story_save.cpp), from the game's own tables as a new campaign
# starts them: "story_save FILE --player 0 --countries 40 --month 5 --turn end" gives 白瀾 all
# forty countries (the factions left without land destroyed, as after their conquest) in
# the sixth month of 997, with that month's turns over, so that the next step ends the month
# and the campaign is decided. It goes into the first slot, beside the playthrough's own save.
#
# Every stage waits for its screen (pictures of the window taken until the scene's marks show,
# with a time limit), keeps a picture of it in WORK/shots, and checks it is the right scene with
# its text and not a black frame. A failure names the stage, keeps the last picture as
# WORK/shots/failed.png and ends the program (killed if it does not end by itself).
# Run under xvfb-run with a 1600 x 1200 screen.
# Usage: playthrough.sh PROGRAM STORY_SAVE WORK_FOLDER
set -u
program=$1
saver=$2
work=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/screen.sh"

rm -rf "${work:?}/home" "${work:?}/shots"
mkdir -p "$work/home/Data/History" "$work/shots" && cd "$work" || exit 1
cp "$program" home/valdane || exit 1
for entry in "$(dirname "$program")"/Data/*; do
    [ "$(basename "$entry")" = History ] || ln -sfn "$entry" "home/Data/$(basename "$entry")"
done
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
trap finish EXIT

stage=start
fail() {
    echo "playthrough failed at $stage: $*"
    [ -f now.png ] && cp now.png shots/failed.png
    for f in out*.txt err*.txt; do [ -s "$f" ] && { echo "--- $f"; tail -20 "$f"; }; done
    finish
    exit 1
}

# Waits up to SECONDS for the screen that PREDICATE knows, doing ACTION (a command line, may
# be empty) between two looks; the last picture is now.png.
# Usage: waitfor SECONDS PREDICATE [ACTION...]
waitfor() {
    local end=$((SECONDS + $1)) test=$2
    shift 2
    while :; do
        kill -0 "$pid" 2>/dev/null || fail "the program ended"
        grab now.png && "$test" now.png && return 0
        [ $SECONDS -lt "$end" ] || return 1
        [ $# -gt 0 ] && "$@"
        sleep 0.3
    done
}
# Keeps the picture of the stage: the screen now, which must not be black.
keep() {
    cp now.png "shots/$1.png"
    not_black now.png || fail "a black frame ($1)"
}

nothing() { :; }
left() { click 320 200; }

# ---- the first run: the title, a new campaign, a year ----------------------------------------
stage=title
launch out1.txt err1.txt home/valdane --scale 2 --summary || fail "no window appeared"
waitfor 30 not_black || fail "the opening movie shows nothing"
keep opening_movie
click 320 240                                       # the movie skipped
waitfor 15 is_title_bare || fail "no title picture after the movie"
keep title
click 320 240                                       # the menu slides in
waitfor 15 is_title_menu || fail "no menu frame"
keep title_menu

stage=new_game
click 300 392                                       # "新的征程"
waitfor 20 is_new_game || fail "no choice of country"
keep new_game
at 320 250
click 320 244                                       # 白瀾
waitfor 15 is_ruler_shown || fail "白瀾's ruler did not come in"
keep new_game_ruler
click 556 404                                       # "決定"

# The opening: its country movie, then its script, clicked through until the map shows.
stage=opening
waitfor 30 not_new_game || fail "the choice was not confirmed"
seen_script=0
opening_step() {
    if [ $seen_script = 0 ] && is_script now.png; then
        keep opening_script
        seen_script=1
    fi
    click 320 240
    sleep 0.7
}
waitfor 180 is_map opening_step || fail "the opening did not lead to the map"
[ $seen_script = 1 ] || fail "the opening showed no script window"
keep map_first

# ---- a year of months ------------------------------------------------------------------------
# The kinds of the first year's months (1 tax, 2 diplomacy, 3 strategy, 4 battle, 5 personnel):
# diplomacy and battle menus hold four entries, the others three, and "結束" is the last.
kinds=(1 2 5 3 2 4 1 3 2 5 4 3)
end_row() { case $1 in 2 | 4) echo 452 ;; *) echo 446 ;; esac; }

# While the computer rulers take their turns (Tab held hurries their announcements): a
# question put to the player is answered no, a choice of warriors cancelled, a story script
# (the new year's) clicked through; the rest passes.
seen_year_script=0
# A ruler who invades 白瀾 is met in the field: a round of clicks as the war's own tests play
# it (out of a submenu; each of the player's faces in turn, the first that can still fight
# chosen, anywhere else the click goes on; attack; the first formation), until it is over.
defence_round() {
    [ -f shots/defence.png ] || keep defence
    click 320 240 3
    sleep 1
    local p
    for p in "586 62" "498 112" "586 162" "498 212" "586 262"; do
        # shellcheck disable=SC2086
        click $p
        sleep 1
    done
    click 320 203
    sleep 1.2
    click 320 232
    sleep 2
}
turns_step() {
    if is_script now.png; then
        [ $seen_year_script = 1 ] || keep year_script
        seen_year_script=1
        click 320 240
        sleep 0.5
    elif is_war now.png || is_tactic now.png || is_face_to_face now.png || is_result now.png; then
        defence_round
    elif is_question now.png; then
        click 570 426
    elif is_select_dialog now.png; then
        click 435 322
    fi
}
await_month_menu() {
    xdotool keydown Tab
    waitfor "$1" is_month_menu turns_step
    local ok=$?
    xdotool keyup Tab
    return $ok
}
# After a command: its announcements clicked on, the next agent's choice cancelled, until the
# month's menu is back.
after_command_step() {
    if is_select_dialog now.png; then
        click 435 322
    elif is_map now.png; then
        left
        sleep 0.5
    fi
}
not_question() { ! is_question "$1"; }
end_month() {
    click 558 "$(end_row "$1")"
    waitfor 10 is_question || fail "no question at the month's end"
    click 570 407
    waitfor 10 not_question || fail "the month's end was not confirmed"
}

# The war: the first of the player's warriors faces the enemy's; after the face-to-face, or
# the encounter script of a pair that knows each other (its lines clicked through), the council orders an attack in the first formation; the battle is
# fought on its own; after its result the second council orders this pair's retreat, and on
# the war screen its exit gives the war up.
seen_f2f=0
to_council() {
    if [ $seen_f2f = 0 ] && is_face_to_face now.png && [ "$(lit now.png 130 125 300 40 60)" -ge 15 ]; then
        keep face_to_face
        seen_f2f=1
    elif [ $seen_f2f = 0 ] && is_script now.png; then
        keep encounter       # a pair that knows each other: their encounter's script instead
        seen_f2f=1
    fi
    click 320 240
    sleep 0.7
}
# The battle's field: neither the council's banner nor the result's columns.
keep_battle() {
    if [ $seen_battle = 0 ] && ! looks now.png 180 6 280 24 119 88 79 20 && ! is_result now.png &&
        not_black now.png; then
        keep battle
        seen_battle=1
    fi
}
fight() {
    stage="war: the face-to-face"
    click 586 62
    waitfor 40 is_tactic to_council || fail "no council after the warriors met"
    [ $seen_f2f = 1 ] || fail "the warriors did not meet face to face nor in a script"
    keep council
    stage="war: the battle"
    click 320 203                                   # attack
    sleep 1.5
    click 320 203                                   # the first formation
    sleep 1.5
    grab now.png
    keep formation
    click 320 240                                   # the battle begins
    seen_battle=0
    waitfor 120 is_result keep_battle || fail "the battle showed no result"
    [ $seen_battle = 1 ] || fail "no battle was seen"
    keep result
    stage="war: the retreat"
    click 320 240
    waitfor 20 is_tactic || fail "no council after the battle"
    keep council_again
    # "撤退" is the last order: the fourth row when the defence is offered, else the third.
    if [ "$(lit now.png 296 277 48 14 60)" -ge 40 ]; then
        click 320 284
    else
        click 320 258
    fi
    waitfor 30 is_war || fail "the retreat did not lead back to the war screen"
    keep war_again
    click 320 333                                   # "撤退": the war given up
    waitfor 40 is_map left || fail "the war did not end on the map"
    keep after_war
    stage="month 6"
}

stage="month 1"
waitfor 60 is_month_menu || fail "no command menu in the first month"
keep month_menu
for m in $(seq 1 12); do
    stage="month $m"
    kind=${kinds[$((m - 1))]}
    if [ "$m" = 1 ]; then
        # Conscription: the fifth member, all the troops the country has left, OK.
        click 558 426
        waitfor 10 is_select_dialog || fail "no choice of warrior for the conscription"
        keep conscription_warrior
        click 240 286
        sleep 1.5
        click 320 300
        sleep 1
        grab now.png
        keep conscription_amount
        click 264 327
        sleep 1
        waitfor 30 is_month_menu after_command_step || fail "the conscription did not end"
    elif [ "$m" = 6 ]; then
        # The attack on 南渡, south-west of 白瀾, and its war.
        click 558 401
        sleep 1.5
        click 284 296
        waitfor 10 is_question || fail "no question before the attack"
        keep attack_question
        click 570 407
        waitfor 30 is_war left || fail "no war screen"
        keep war
        fight
        waitfor 60 is_month_menu left || fail "no command menu after the war"
    fi
    end_month "$kind"
    await_month_menu 400 || fail "the next month's menu did not come"
done

# ---- the campaign saved, the game ended ------------------------------------------------------
stage="the save"
keep next_year
system_menu() {
    click 320 200 3
    sleep 1.5
}
system_menu
grab now.png
keep system_menu
click 318 282                                       # save
sleep 1.5
click 570 408                                       # yes
sleep 1.5
grab now.png
keep save_dialog
click 320 362                                       # the fifth slot
sleep 2
[ -s home/Data/History/orvsave4.dat ] || fail "no save in the fifth slot"
stage="the end of the game"
quit_game() {
    system_menu
    click 318 306                                   # the end of the game
    sleep 1.5
    click 570 408                                   # yes
    await_exit 20 || fail "the game did not end"
    [ "$code" = 0 ] || fail "exit code $code"
}
quit_game
grep -q '^campaign date 998-01 month 12$' out1.txt || fail "the year did not pass: $(grep date out1.txt)"
grep -q '^campaign faction 0 ' out1.txt || fail "the campaign is not 白瀾's"

# ---- the second run: the save loaded from the title ------------------------------------------
stage="the load"
to_title_menu() {
    waitfor 30 not_black || fail "the opening movie shows nothing"
    click 320 240
    waitfor 15 is_title_bare || fail "no title picture after the movie"
    click 320 240
    waitfor 15 is_title_menu || fail "no menu frame"
}
launch out2.txt err2.txt home/valdane --scale 2 --summary || fail "no window appeared"
to_title_menu
at 300 411
sleep 0.3
click 300 411                                       # "讀取進度"
sleep 2.5
grab now.png
keep load_dialog
click 320 362                                       # the fifth slot
waitfor 30 is_map || fail "the save did not lead to the map"
keep loaded
waitfor 60 is_month_menu left || fail "no command menu after the load"
keep loaded_menu
quit_game
grep -q '^campaign date 998-01 month 12$' out2.txt || fail "the load did not give the saved month"
diff <(grep '^campaign' out1.txt) <(grep '^campaign' out2.txt) >/dev/null ||
    fail "the loaded campaign is not the saved one"

# ---- the third run: the ending ---------------------------------------------------------------
stage="the ending"
"$saver" home/Data/History/orvsave0.dat --player 0 --countries 40 --month 5 --turn end ||
    fail "story_save failed"
launch out3.txt err3.txt home/valdane --scale 2 --summary || fail "no window appeared"
to_title_menu
at 300 411
sleep 0.3
click 300 411
sleep 2.5
click 320 250                                       # the first slot
waitfor 30 is_map || fail "the prepared save did not lead to the map"
keep ending_map
seen_end_script=0
seen_end_movie=0
ending_step() {
    if is_script now.png; then
        [ $seen_end_script = 1 ] || keep ending_script
        seen_end_script=1
        click 320 240
    elif is_map now.png; then
        left
    elif is_war now.png; then
        # The final battle, left through the war screen's exit: lost, the game-over movie.
        [ -f shots/final_battle.png ] || keep final_battle
        click 320 333
    elif is_tactic now.png || is_face_to_face now.png || is_result now.png; then
        click 320 240 3
    else
        # A movie: the ending's (the right button ends it), then the title's (the left).
        if [ $seen_end_movie = 0 ] && [ $seen_end_script = 1 ] && not_black now.png; then
            keep ending_movie
            seen_end_movie=1
        fi
        click 320 240 3
        click 320 240
    fi
    sleep 0.7
}
waitfor 180 is_title_any ending_step || fail "the ending did not lead back to the title"
[ $seen_end_script = 1 ] || fail "the ending showed no script"
keep title_again
key Escape                                          # Escape ends the game from the title
await_exit 20 || fail "the game did not end from the title"
[ "$code" = 0 ] || fail "exit code $code"
grep -q '^campaign finished 2$' out3.txt || fail "the finished campaign was not counted"
grep -q '^campaign no faction$' out3.txt || fail "the title did not start afresh"
grep -q '^Num=2$' home/valdane.ini || fail "the settings file does not count the campaign"
echo "playthrough done: $(ls shots | wc -l) pictures in $work/shots"
exit 0

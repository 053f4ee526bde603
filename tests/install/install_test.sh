#!/bin/bash
# The installed game: `cmake --install` into a fresh prefix puts the program, its data, the
# desktop entry and the icon where a desktop looks for them; the installed program started
# from there finds its data, keeps its settings and saves in the player's XDG folders (or
# their usual fallbacks) and writes nothing beside itself.
# Usage: install_test.sh BUILD_FOLDER VALDANE_SIM WORK_FOLDER
set -u
build=$1
sim=$2
work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
prefix=$work/prefix
fail=0
problem() { echo "$*"; fail=1; }

cmake --install "$build" --prefix "$prefix" >install.txt 2>&1 || { cat install.txt; exit 1; }

for f in bin/valdane share/valdane/Data/01/index.dat share/valdane/Data/02/index.dat \
         share/applications/valdane.desktop share/icons/hicolor/256x256/apps/valdane.png \
         share/icons/hicolor/32x32/apps/valdane.png; do
    [ -s "$prefix/$f" ] || problem "not installed: $f"
done
[ -x "$prefix/bin/valdane" ] || problem "the installed program cannot be run"
[ -e "$prefix/share/valdane/Data/History" ] && problem "the build's saves were installed"
for d in 01 02 03 04 05; do
    [ -n "$(ls "$prefix/share/valdane/Data/$d")" ] || problem "the data folder $d is empty"
done
# The desktop entry starts the installed program by name and shows the installed icon.
entry=$prefix/share/applications/valdane.desktop
grep -qx 'Exec=valdane' "$entry" || problem "the desktop entry does not start valdane"
grep -qx 'Icon=valdane' "$entry" || problem "the desktop entry names another icon"
grep -qx 'Type=Application' "$entry" || problem "the desktop entry is not an application"
size=$(/usr/bin/identify -format '%wx%h' "$prefix/share/icons/hicolor/256x256/apps/valdane.png" 2>/dev/null)
[ "$size" = 256x256 ] || problem "the 256 icon is $size"

find "$prefix" -type f | sort >files_before.txt
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
printf 'wait 500\nshot %s/first.png\nquit\n' "$work" >first.txt
quit='wait 200
quit
'
printf '%s' "$quit" >quit.txt

# 1. With XDG_CONFIG_HOME and XDG_DATA_HOME set, started from another folder.
mkdir -p elsewhere
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data HOME=$work/home
(cd elsewhere && "$prefix/bin/valdane" --headless --input ../first.txt >../out1.txt 2>../err1.txt)
code=$?
[ "$code" = 0 ] || { problem "the installed program ended with $code"; cat err1.txt; }
settings=$XDG_CONFIG_HOME/valdane/valdane.ini
[ -f "$settings" ] || problem "no settings in $settings"
grep -qx "BitmapPath=$prefix/share/valdane/Data/01/" "$settings" ||
    { problem "the pictures were not found in the installed data"; cat "$settings"; }
grep -qx "HistroyPath=$XDG_DATA_HOME/valdane/History/" "$settings" ||
    problem "the saves are not kept in XDG_DATA_HOME"
[ -d "$XDG_DATA_HOME/valdane/History" ] || problem "no save folder in XDG_DATA_HOME"
# The first scene shows a picture of the installed data, not a black screen.
mean=$(/usr/bin/convert first.png -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null)
awk -v m="${mean:-0}" 'BEGIN { exit !(m > 0.05) }' || problem "the first scene is black ($mean)"
[ -s err1.txt ] && { problem "the installed program complained:"; cat err1.txt; }

# A save in the player's save folder is the one the installed program loads.
"$sim" --player 3 --months 2 --clock fixed --save "$XDG_DATA_HOME/valdane/History/orvsave0.dat" \
    >/dev/null || problem "valdane-sim could not write the save"
"$prefix/bin/valdane" --headless --load 0 --summary --input quit.txt >out2.txt 2>err2.txt ||
    { problem "the installed program did not load slot 0"; cat err2.txt; }
grep -q '^campaign faction 3 ' out2.txt || { problem "slot 0 is not the saved campaign"; cat out2.txt; }

# 2. Without the XDG variables: ~/.config and ~/.local/share.
unset XDG_CONFIG_HOME XDG_DATA_HOME
export HOME=$work/home2
"$prefix/bin/valdane" --headless --input quit.txt >out3.txt 2>err3.txt ||
    { problem "the installed program failed without XDG variables"; cat err3.txt; }
[ -f "$HOME/.config/valdane/valdane.ini" ] || problem "no settings in ~/.config/valdane"
[ -d "$HOME/.local/share/valdane/History" ] || problem "no save folder in ~/.local/share/valdane"

# Nothing was written into the installation.
find "$prefix" -type f | sort >files_after.txt
diff files_before.txt files_after.txt >/dev/null ||
    { problem "the program wrote into its installation:"; diff files_before.txt files_after.txt; }
[ "$fail" = 0 ] && rm -rf "$prefix"
exit $fail

#!/bin/bash
# A damaged slot loaded from the title. The program folder of the scripts (its fifth slot
# saved by the first of them) gets a second slot cut short after its header; the load screen
# must refuse it in the dialog, keep the campaign as it was (no faction chosen yet) and leave
# every slot file as it was; the dialog stays open, so the fifth slot still loads after it.
# Usage: load_damaged.sh HOME SCRIPT WORK_FOLDER
set -u
home=$1
script=$2
work=$3
mkdir -p "$work" && cd "$work" || exit 1
history=$home/Data/History
[ -s "$history/orvsave4.dat" ] || { echo "no save in the fifth slot of $home"; exit 1; }
head -c 3000 "$history/orvsave4.dat" >"$history/orvsave1.dat" || exit 1
sums() { (cd "$history" && md5sum orvsave*.dat); }
before=$(sums)
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
fail=0

# Refused, then cancelled: the title, Escape.
{ cat "$script"; printf 'click 418 116\nwait 3000\nkey Escape\nwait 2000\n'; } >cancel.txt
"$home/valdane" --headless --summary --input cancel.txt >cancel_out.txt 2>cancel_err.txt
code=$?
[ "$code" = 0 ] || { echo "exit code $code, expected 0"; cat cancel_err.txt; fail=1; }
want=$'scene CTitleScene\nscene CLoadScene\ndialog CSaveLoadDlg 2\nscene CTitleScene\ncampaign date 997-01 month 0\ncampaign no faction\ncampaign options'
[[ "$(grep -v "^campaign \(finished\|story\) " cancel_out.txt)" == "$want"* ]] || { echo "cancelled run:"; cat cancel_out.txt; fail=1; }
cmp -s header.png refused.png && { echo "the refusal was not shown in the dialog"; fail=1; }

# Refused, then the fifth slot: the dialog was still open, that campaign loads.
{ cat "$script"; printf 'click 320 362\nwait 5000\n'; } >then_load.txt
"$home/valdane" --headless --summary --input then_load.txt >load_out.txt 2>load_err.txt
code=$?
[ "$code" = 0 ] || { echo "exit code $code, expected 0"; cat load_err.txt; fail=1; }
want=$'scene CTitleScene\nscene CLoadScene\ndialog CSaveLoadDlg 1\nscene CMainMapScene\ncampaign date 997-01 month 0\ncampaign faction 0 '
[[ "$(grep -v "^campaign \(finished\|story\) " load_out.txt)" == "$want"* ]] || { echo "run that loads after the refusal:"; cat load_out.txt; fail=1; }

[ "$(sums)" = "$before" ] || { echo "a slot file changed:"; echo "$before"; sums; fail=1; }
rm -f "$history/orvsave1.dat"
exit $fail

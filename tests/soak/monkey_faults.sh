#!/usr/bin/env bash
# The soak's watch over the program, shown with stand-in programs that misbehave the way a
# broken game would: a crash, a broken promise, a scene that never comes back to the map, a
# map where no month passes, a program that hangs without a word, an unknown exit code. Each
# must fail the soak with what it was; a well-behaved one must let it pass.
set -u
monkey=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
failed=0

# check NAME WANT_EXIT PATTERN BODY: a stand-in program with BODY as its shell script.
check() {
  local name=$1 want=$2 pattern=$3 body=$4
  local dir=$work/$name
  mkdir -p "$dir/Data/01"
  printf '#!/usr/bin/env bash\n%s\n' "$body" >"$dir/valdane"
  chmod +x "$dir/valdane"
  "$monkey" --program "$dir/valdane" --home "$dir/home" --months 3 --stall 2 --events 50 \
    >"$dir/out.txt" 2>"$dir/err.txt"
  local rc=$?
  if [[ $rc != "$want" ]] || ! grep -Eq "$pattern" "$dir/out.txt" "$dir/err.txt"; then
    echo "FAIL $name: exit $rc (want $want), no '$pattern' in:"
    cat "$dir/out.txt" "$dir/err.txt"
    failed=1
  else
    echo "ok $name"
  fi
}

check months 0 'monkey seed 1 months 3 ' '
trap "exit 0" TERM
echo "scene CMainMapScene"
for m in 02 03 04 05 06; do echo "month 997-$m time 1000"; sleep 0.1; done
sleep 10'
check crash 1 'killed by signal 11.*\n?|signal 11' '
echo "scene CMainMapScene"
echo "scene CWarScene"
kill -SEGV $$'
check promise 1 'broken promise' '
echo "scene CMainMapScene"
echo "month 997-02 time 500"
echo "valdane: 997-02: broken: warrior 3 has an ability of 11" >&2
exit 5'
check promise_named 1 'ability of 11' '
echo "month 997-02 time 500"
echo "valdane: 997-02: broken: warrior 3 has an ability of 11" >&2
exit 5'
check stuck_scene 1 'the scene CTacticScene did not come back to the map' '
echo "scene CMainMapScene"
echo "scene CTacticScene"
sleep 30'
check stuck_map 1 'no month passed in 2 s, in the scene CMainMapScene' '
echo "scene CMainMapScene"
while true; do echo "dialog CSelectWarriorDlg 2"; sleep 0.2; done'
check silent 1 'did not come back to the map' '
sleep 30'
check sanitizer 1 'exit code 23.*|LeakSanitizer' '
echo "scene CMainMapScene"
echo "==1==ERROR: LeakSanitizer: detected memory leaks" >&2
exit 23'
check deaf 1 'did not end in 2 s after SIGTERM' '
trap "" TERM
echo "scene CMainMapScene"
for m in 02 03 04 05; do echo "month 997-$m time 1000"; done
while true; do sleep 0.2; done'
check no_progress 1 'no month through' '
echo "scene CMainMapScene"
exit 0'
exit $failed

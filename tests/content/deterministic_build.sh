#!/bin/sh
# usage: deterministic_build.sh VALDANE_CONTENT CONTENT_DIR
set -eu
tool=$1
content=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$tool" build --content "$content" --out "$tmp/a/Data" --cache "$tmp/a/cache" --quiet
"$tool" build --content "$content" --out "$tmp/b/Data" --cache "$tmp/b/cache" --quiet
if ! diff -r "$tmp/a/Data" "$tmp/b/Data" >/dev/null; then
    echo "two builds from the same content differ:" >&2
    diff -rq "$tmp/a/Data" "$tmp/b/Data" >&2 || true
    exit 1
fi
again=$("$tool" build --content "$content" --out "$tmp/a/Data" --cache "$tmp/a/cache")
case "$again" in
    *"(0 drawn,"*) ;;
    *) echo "an unchanged build redrew pictures: $again" >&2; exit 1 ;;
esac
case "$again" in
    *"(0 made,"*) ;;
    *) echo "an unchanged build made sounds or music again: $again" >&2; exit 1 ;;
esac
case "$again" in
    *"(0 encoded,"*) ;;
    *) echo "an unchanged build encoded movies again: $again" >&2; exit 1 ;;
esac
# A changed recipe redraws only its own pictures.
cp -r "$content" "$tmp/content"
sed -i 's/^ok = 69, 18, 確定/ok = 69, 18, 好/' "$tmp/content/art/dialogs.txt"
changed=$("$tool" build --content "$tmp/content" --out "$tmp/a/Data" --cache "$tmp/a/cache")
case "$changed" in
    *"(3 drawn,"*) ;;
    *) echo "changing the ok button's recipe should redraw its 3 pictures: $changed" >&2; exit 1 ;;
esac
# A changed track makes only that track again.
sed -i 's/^tempo = 70$/tempo = 72/' "$tmp/content/music/tracks.txt"
changed=$("$tool" build --content "$tmp/content" --out "$tmp/a/Data" --cache "$tmp/a/cache")
case "$changed" in
    *"(1 made,"*) ;;
    *) echo "changing one track's tempo should make that track alone: $changed" >&2; exit 1 ;;
esac
# A changed movie recipe encodes only that movie.
sed -i 's/| 城陷 |/| 城破 |/' "$tmp/content/movies/movies.txt"
changed=$("$tool" build --content "$tmp/content" --out "$tmp/a/Data" --cache "$tmp/a/cache")
case "$changed" in
    *"(1 encoded,"*) ;;
    *) echo "changing the game-over movie's title should encode it alone: $changed" >&2; exit 1 ;;
esac
echo "deterministic and incremental: ok"

#!/bin/sh
# Renders the README's screenshots of the race on the offscreen backend, at phone size and at
# full HD portrait, into docs/screenshots/. The moments come from the seeded robot: with seed 1
# and a slip on half its tries it is tracing at 2.9 s and has a word refused at 6.20 s (the word
# shows red for half a second and shakes in its first 0.15 s); a fast robot that never slips wins,
# the default one loses.
#   tools/make_screenshots.sh [path/to/wordrace]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
wordrace=${1:-"$root/build/release/apps/wordrace/wordrace"}
out="$root/docs/screenshots"
mkdir -p "$out"

shot() { # name width height options...
    name=$1 w=$2 h=$3
    shift 3
    "$wordrace" --offscreen --seed 1 --width "$w" --height "$h" --screenshot "$out/$name-${w}x$h.png" "$@" >/dev/null ||
        [ $? -eq 3 ] # a run stopped before the race is decided, on purpose
}

for size in "360 640 6.26" "1080 1920 6.26"; do
    set -- $size
    shot start "$1" "$2" --frames 2
    shot trace "$1" "$2" --autoplay --robot-mistakes 0.5 --seconds 2.9
    shot refused "$1" "$2" --autoplay --robot-mistakes 0.5 --seconds "$3"
    shot win "$1" "$2" --autoplay --robot-speed 6 --robot-mistakes 0
    shot defeat "$1" "$2" --autoplay
done
ls -l "$out"

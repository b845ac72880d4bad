#!/bin/sh
# Renders the README's screenshots of the race on the offscreen backend, at phone size and at
# full HD portrait, into docs/screenshots/. The moments come from the seeded robot: with seed 1
# and a slip on half its tries it is tracing at 5.9 s and has a word refused at 9.22 s (the word
# shows red for half a second and shakes in its first 0.15 s); a fast robot that never slips wins,
# the default one loses. With the default robot: the countdown shows "2" at 1.6 s, the rivals are
# in view (or pointed at) at 30 s, "+15" rises beside x5 at 12.55 s and bot 1 is near the finish
# at 88 s, when it has already finished; the pause panel opens at the race's first second and
# holds it. Each run keeps its best times in a data folder of its own, so the end screens are the
# same on every machine.
#   tools/make_screenshots.sh [path/to/wordrace]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
wordrace=${1:-"$root/build/release/apps/wordrace/wordrace"}
out="$root/docs/screenshots"
mkdir -p "$out"

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

shot() { # name width height options...
    name=$1 w=$2 h=$3
    shift 3
    rm -rf "$data/$name"
    WORDRACE_DATA="$data/$name" "$wordrace" --offscreen --seed 1 --width "$w" --height "$h" --screenshot "$out/$name-${w}x$h.png" "$@" >/dev/null ||
        [ $? -eq 3 ] # a run stopped before the race is decided, on purpose
}

# A player who has seen the how-to-play panel (it opens by itself on a first visit) is a
# settings file in the data folder.
seen() { # name width height options...
    rm -rf "$data/$1"
    mkdir -p "$data/$1"
    printf '{"howToPlaySeen": true}\n' >"$data/$1/settings.json"
    WORDRACE_DATA="$data/$1" "$wordrace" --offscreen --seed 1 --width "$2" --height "$3" \
        --screenshot "$out/$1-${2}x$3.png" $4 >/dev/null
}

for size in "360 640 9.28" "1080 1920 9.28"; do
    set -- $size
    seen start "$1" "$2" "--frames 2"
    shot trace "$1" "$2" --autoplay --robot-mistakes 0.5 --seconds 5.9
    shot refused "$1" "$2" --autoplay --robot-mistakes 0.5 --seconds "$3"
    shot win "$1" "$2" --autoplay --robot-speed 6 --robot-mistakes 0
    shot defeat "$1" "$2" --autoplay
    shot countdown "$1" "$2" --autoplay --seconds 1.6
    shot rivals "$1" "$2" --autoplay --seconds 30
    shot reward "$1" "$2" --autoplay --seconds 12.55
    shot warning "$1" "$2" --autoplay --seconds 88
    seen settings "$1" "$2" "--frames 2 --show settings"
    shot pause "$1" "$2" --autoplay --seconds 8 --show pause
    shot help "$1" "$2" --frames 40 --show help
done
shot landscape 2400 1080 --autoplay --seconds 30
shot landscape 1920 1080 --autoplay --seconds 12.55

# A phone of today upright (390 x 844 CSS px) and a small one held sideways (640 x 360), each
# screen at the normal and at the large text size.
for size in "390 844" "640 360"; do
    set -- $size
    for text in "" large; do
        flag=${text:+--large-text}
        prefix=${text:+large-}
        seen "${prefix}start" "$1" "$2" "--frames 2 $flag"
        seen "${prefix}settings" "$1" "$2" "--frames 2 --show settings $flag"
        shot "${prefix}countdown" "$1" "$2" --autoplay --seconds 1.6 $flag
        shot "${prefix}midrace" "$1" "$2" --autoplay --seconds 88 $flag
        shot "${prefix}pause" "$1" "$2" --autoplay --seconds 8 --show pause $flag
        shot "${prefix}win" "$1" "$2" --autoplay --robot-speed 6 --robot-mistakes 0 $flag
        shot "${prefix}defeat" "$1" "$2" --autoplay $flag
        shot "${prefix}help" "$1" "$2" --frames 40 --show help $flag
    done
done
ls -l "$out"

#!/bin/sh
# Renders the README's screenshots of the race on the offscreen backend, at phone size and at
# full HD portrait, into docs/screenshots/. The moments come from the seeded robot: with seed 1
# and a slip on half its tries it is tracing at 5.9 s and has a word refused at 9.22 s (the word
# shows red for half a second and shakes in its first 0.15 s); a fast robot that never slips wins,
# the default one loses. With the default robot: the countdown shows "2" at 1.6 s, the rivals are
# in view (or pointed at) at 30 s, "+15" rises beside x5 at 12.55 s and Max is near the finish
# at 81 s; the pause panel opens at the race's first second and holds it. Max is through the
# finish, told as "Max finished 1st", while the player still climbs at 93 s at 390 x 844 and at
# 97.5 s at 640 x 360 (the robot's words differ with the wheel's size on screen). Each run keeps its best times in a data folder of its own, so the end screens are the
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
    shot warning "$1" "$2" --autoplay --seconds 81
    seen settings "$1" "$2" "--frames 2 --show settings"
    shot pause "$1" "$2" --autoplay --seconds 8 --show pause
    shot help "$1" "$2" --frames 40 --show help
done
# The daily race, the end screen with Share and the Stats panel at a tall phone's 390 x 844 (the
# stats after three races of the seeded robot in that shot's data folder).
# A returning player's start screen: how to play was seen.
seen_folder() { mkdir -p "$data/$1" && echo '{"howToPlaySeen": true}' >"$data/$1/settings.json"; }
rm -rf "$data/daily" && seen_folder daily
WORDRACE_DATA="$data/daily" "$wordrace" --offscreen --daily 2027-01-05 --width 390 --height 844 --frames 2 \
    --screenshot "$out/daily-390x844.png" >/dev/null
shot share 390 844 --autoplay --robot-speed 6 --robot-mistakes 0
rm -rf "$data/stats" && seen_folder stats
WORDRACE_DATA="$data/stats" "$wordrace" --headless --autoplay --seed 1 --races 3 --robot-speed 3 >/dev/null
WORDRACE_DATA="$data/stats" "$wordrace" --offscreen --seed 1 --width 390 --height 844 --frames 2 --show stats \
    --screenshot "$out/stats-390x844.png" >/dev/null
# The daily start, the end screen and the Stats panel held sideways.
WORDRACE_DATA="$data/daily" "$wordrace" --offscreen --daily 2027-01-05 --width 640 --height 360 --frames 2 \
    --screenshot "$out/daily-640x360.png" >/dev/null
shot share 640 360 --autoplay --robot-speed 6 --robot-mistakes 0
WORDRACE_DATA="$data/stats" "$wordrace" --offscreen --seed 1 --width 640 --height 360 --frames 2 --show stats \
    --screenshot "$out/stats-640x360.png" >/dev/null
shot landscape 2400 1080 --autoplay --seconds 30
# At 390 x 844, the race against the ghost of a faster robot's finished run of the same seed (at
# 10 s it runs ahead over the player's stairs while "Streak x5!" is called out), and the finish
# celebrated (confetti, the hop, the "1st!" stamp) by a robot 1.5x as fast, just before the end
# screen opens.
rm -rf "$data/ghost"
WORDRACE_DATA="$data/ghost" "$wordrace" --headless --seed 1 --autoplay --robot-speed 1.3 >/dev/null
WORDRACE_DATA="$data/ghost" "$wordrace" --offscreen --seed 1 --width 390 --height 844 \
    --screenshot "$out/ghost-390x844.png" --autoplay --seconds 10 >/dev/null || [ $? -eq 3 ]
# The end screen of that race, won by a robot 1.2x as fast that is still behind the ghost, and the
# same held sideways with large text (a slower race there, through the finish 2nd).
WORDRACE_DATA="$data/ghost" "$wordrace" --offscreen --seed 1 --width 390 --height 844 \
    --screenshot "$out/ghost-end-390x844.png" --autoplay --robot-speed 1.2 >/dev/null
WORDRACE_DATA="$data/ghost" "$wordrace" --offscreen --seed 1 --width 640 --height 360 --large-text \
    --screenshot "$out/ghost-end-640x360.png" --autoplay --robot-speed 1.2 >/dev/null
shot celebration 390 844 --autoplay --robot-speed 1.5 --seconds 72.9
shot landscape 1920 1080 --autoplay --seconds 12.55
shot finished 390 844 --autoplay --seconds 93
shot finished 640 360 --autoplay --seconds 97.5
# "Too short": with a slip on half its tries the robot first lets go after two letters at 23.93 s
# at 390 x 844 and at 25.62 s at 640 x 360 (its output prints the moment); the notice stays 1.2 s.
shot tooshort 390 844 --autoplay --robot-mistakes 0.5 --seconds 24.3
shot tooshort 640 360 --autoplay --robot-mistakes 0.5 --seconds 26.0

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

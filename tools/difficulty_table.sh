#!/bin/sh
# The README's difficulty table: three robots (the default one, one at 1.5x its pace, one that
# slips on 40 % of its tries) each play seeds 1..100 at every level, headless, JOBS races at a
# time. Each cell gives the races won (placed 1st) and the race times, from the countdown's end to
# the decision: min..max and mean.
#   tools/difficulty_table.sh [path/to/wordrace] [seeds]      JOBS=4 by default
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
wordrace=${1:-"$root/build/release/apps/wordrace/wordrace"}
seeds=${2:-100}
jobs=${JOBS:-4}
[ -x "$wordrace" ] || { echo "difficulty_table.sh: no program at $wordrace (make build)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One cell: every seed at one level for one robot. Each run keeps its best times apart from the
# player's own (and from the other runs).
cell() { # name difficulty robot-options...
    name=$1 level=$2
    shift 2
    seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c "WORDRACE_DATA=\"$out/data-$name-$level-{}\" \"$wordrace\" --headless --autoplay --difficulty $level --seed {} $* | grep 'decided after'" >"$out/$name-$level"
    awk '{ for (i = 1; i <= NF; i++) if ($i == "after") t = $(i + 1)
           n++; if ($0 ~ /1st!/ && $0 !~ /All players/) w++
           if (min == "" || t < min) min = t; if (t > max) max = t; sum += t }
         END { if (n == 0) { printf "no race decided"; exit }
               printf "%d %% (%d of %d), %.1f..%.1f s, mean %.1f s", 100 * w / n, w, n, min, max, sum / n }' "$out/$name-$level"
}

row() { # label name robot-options...
    label=$1 name=$2
    shift 2
    printf '| %s |' "$label"
    for level in easy normal hard; do
        printf ' %s |' "$(cell "$name" "$level" "$@")"
    done
    printf '\n'
}

echo "| robot | Easy | Normal | Hard |"
echo "|---|---|---|---|"
row "default" default
row "\`--robot-speed 1.5\`" fast --robot-speed 1.5
row "\`--robot-mistakes 0.4\`" sloppy --robot-mistakes 0.4

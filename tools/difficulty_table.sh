#!/bin/sh
# The README's difficulty table: three robots (the default one, one at 1.5x its pace, one that
# slips on 40 % of its tries) each play seeds 1..100 at every level, headless, JOBS races at a
# time. Each cell gives the races won (placed 1st) and the race times, from the countdown's end to
# the decision: min..max and mean.
# With --check it then fails (exit 1), naming the cell, when a cell misses what the levels are
# tuned for: the default robot wins at least 75 % on Easy, 40-60 % on Normal, at most 20 % on
# Hard, and each of its races lasts 45-150 s; at 1.5x it wins at least 85 % on Normal and
# 30-70 % on Hard; slipping on 40 % of its tries it wins at least 40 % on Easy.
#   tools/difficulty_table.sh [--check] [path/to/wordrace] [seeds]      JOBS=4 by default
set -eu
check=0
if [ "${1:-}" = "--check" ]; then
    check=1
    shift
fi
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
               printf "%d %% (%d of %d), %.1f..%.1f s, mean %.1f s", 100 * w / n, w, n, min, max, sum / n
               printf "%s %s %f %f %f\n", name, level, 100 * w / n, min, max >>summary }' \
        name="$name" level="$level" summary="$out/summary" "$out/$name-$level"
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

[ "$check" = 1 ] || exit 0
# name level wins% min-seconds max-seconds, one line per cell
awk 'function need(ok, what) { if (!ok) { printf "difficulty_table.sh: %s %s: %s\n", $1, $2, what; bad = 1 } }
     $1 == "default" { need($4 >= 45 && $5 <= 150, sprintf("races of %.1f..%.1f s, not within 45..150 s", $4, $5)) }
     $1 == "default" && $2 == "easy" { need($3 >= 75, ($3 + 0) " % won, not at least 75 %") }
     $1 == "default" && $2 == "normal" { need($3 >= 40 && $3 <= 60, ($3 + 0) " % won, not 40-60 %") }
     $1 == "default" && $2 == "hard" { need($3 <= 20, ($3 + 0) " % won, not at most 20 %") }
     $1 == "fast" && $2 == "normal" { need($3 >= 85, ($3 + 0) " % won, not at least 85 %") }
     $1 == "fast" && $2 == "hard" { need($3 >= 30 && $3 <= 70, ($3 + 0) " % won, not 30-70 %") }
     $1 == "sloppy" && $2 == "easy" { need($3 >= 40, ($3 + 0) " % won, not at least 40 %") }
     END { exit bad }' "$out/summary" >&2

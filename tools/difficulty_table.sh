#!/bin/sh
# The README's difficulty table: the default robot plays seeds 1..100 at each level (headless,
# four races at a time) and each row gives the wins, the race times (from the countdown's end to
# the decision) and the mean.
#   tools/difficulty_table.sh [path/to/wordrace] [seeds]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
wordrace=${1:-"$root/build/release/apps/wordrace/wordrace"}
seeds=${2:-100}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Each run keeps its best times apart from the player's own (and from the other runs).
echo "| difficulty | races won | race time, min..max | mean |"
echo "|---|---|---|---|"
for d in easy normal hard; do
    seq 1 "$seeds" | xargs -P 4 -I{} sh -c "WORDRACE_DATA=\"$out/data-{}\" \"$wordrace\" --headless --autoplay --difficulty $d --seed {} | grep 'decided after'" >"$out/$d"
    awk -v d="$d" '{ for (i = 1; i <= NF; i++) if ($i == "after") t = $(i + 1)
                     n++; if ($0 ~ /1st!/ && $0 !~ /All players/) w++
                     if (min == "" || t < min) min = t; if (t > max) max = t; sum += t }
                   END { printf "| %s | %d of %d | %.1f..%.1f s | %.1f s |\n", d, w, n, min, max, sum / n }' "$out/$d"
done

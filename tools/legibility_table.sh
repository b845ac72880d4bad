#!/bin/sh
# Prints the worst case of each screen of the race at each phone size and text size, as the
# legibility test measures them (tests/apps/race_render/RaceLegibility_test.cpp): the lowest
# contrast of a text against what lies behind it with the ratio it needs, the smallest text and
# the smallest button, in CSS px. The README's table is this output.
#   tools/legibility_table.sh [path/to/apps_race_render_tests]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
tests=${1:-"$root/build/release/tests/apps_race_render_tests"}
table=$(mktemp)
trap 'rm -f "$table"' EXIT
WORDRACE_ASSETS="$root/assets" WORDRACE_LEGIBILITY_TABLE="$table" \
    "$tests" --gtest_filter='TextSizes/RaceLegibility.*' >/dev/null
cat "$table"

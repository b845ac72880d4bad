#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time each, one after the other.
# Usage: tools/run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]   (make fuzz FUZZ_SECONDS=N)
#
# Each target starts from its committed seeds (tests/fuzz/corpus/<name>/, only read) and from what
# earlier runs found (BUILD_DIR/corpus/<name>/, where new inputs go). A crash, a leak, a
# sanitizer report or a timeout stops that target and leaves the input in BUILD_DIR/crashes/<name>/;
# the others still run, and the script fails at the end naming every target that found something.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?build folder}
seconds=${2:?seconds per target}
shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(word_list scene_loader interpolation polyline font save_loader wav_clip)

failed=()
for name in "${targets[@]}"; do
  binary="$build/tests/fuzz/fuzz_$name"
  if [ ! -x "$binary" ]; then
    echo "run-fuzzers: $binary is missing (build the fuzz preset first)" >&2
    exit 1
  fi
  corpus="$build/corpus/$name"
  crashes="$build/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$crashes/")
  [ -f "tests/fuzz/$name.dict" ] && args+=(-dict="tests/fuzz/$name.dict")
  echo "== fuzz_$name for ${seconds} s"
  log="$build/fuzz_$name.log"
  if "$binary" "${args[@]}" "$corpus" "tests/fuzz/corpus/$name" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log" | sed 's/^/   /' || true
    echo "   corpus: $(find "$corpus" -type f | wc -l) inputs in $corpus"
  else
    failed+=("$name")
    grep -E 'ERROR|SUMMARY|runtime error|fuzz_[a-z_]+:|Test unit written' "$log" | head -20 | sed 's/^/   /' || true
    echo "   full log: $log"
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "run-fuzzers: found faults in: ${failed[*]}" >&2
  exit 1
fi
echo "run-fuzzers: ${#targets[@]} targets, ${seconds} s each, nothing found"

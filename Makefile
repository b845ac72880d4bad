# Two commands do everything on a fresh Debian 12 machine: `make run` and `make test`.
# Each installs missing packages, configures and builds first.

PRESET ?= release
BUILD  := build/$(PRESET)
WORDRACE := $(BUILD)/apps/wordrace/wordrace

.PHONY: all deps configure build test run bench clean test-asan fuzz

all: build

deps:
	@bash tools/setup-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

test: build
	@ctest --preset $(PRESET)

run: build
	@$(WORDRACE) $(ARGS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b $(BENCH_ARGS) || exit 1; done

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, in build/asan.
test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

# Each libFuzzer target for FUZZ_SECONDS seconds (clang, in build/fuzz); see tools/run-fuzzers.sh.
FUZZ_SECONDS ?= 60
fuzz:
	@bash tools/setup-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@bash tools/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build

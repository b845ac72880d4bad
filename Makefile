# Two commands do everything on a fresh Debian 12 machine: `make run` and `make test`.
# Each installs missing packages, configures and builds first.

PRESET ?= release
BUILD  := build/$(PRESET)
WORDRACE := $(BUILD)/apps/wordrace/wordrace

.PHONY: all deps configure build test run bench bench-micro clean test-asan fuzz web serve web-test-deps format format-check docs

all: build

deps:
	@bash tools/setup-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET)

# The suite includes the browser test, so the browser build and its driver come first.
test: build web web-test-deps
	@ctest --preset $(PRESET)

# Only the game program is built, not the tests and benchmarks.
run: configure
	@cmake --build --preset $(PRESET) --target wordrace
	@$(WORDRACE) $(ARGS)

# The goals against their peers and limits, one table (bench/README.md); BENCH_REPS repetitions.
BENCH_REPS ?= 5
bench: deps
	@bash tools/setup-deps.sh bench
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)
	@$(BUILD)/bench/goals_suite $(BENCH_REPS)

# Every Google Benchmark program, one after another.
bench-micro: build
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

# The library's HTML reference from its headers, in build/docs/html (any Doxygen warning fails it),
# then the count of documented public classes and functions (DOCS_ARGS=--list names the rest).
docs: deps
	@mkdir -p build/docs
	@doxygen docs/reference/Doxyfile
	@python3 tools/doc_coverage.py build/docs/xml $(DOCS_ARGS)
	@echo "reference: build/docs/html/index.html"

# The browser build: build/web is one static folder any web server can host.
web: deps
	@NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	@cmake --build --preset web

# Serves build/web on this machine only, each file compressed as the browser accepts (as a host
# should); PORT=8080 make serve picks the port.
PORT ?= 8000
serve: web
	@echo "Word Race: http://127.0.0.1:$(PORT)/ (Ctrl-C stops)"
	@python3 tools/serve_web.py $(PORT) build/web

# The browser tests' drivers (playwright-core for Chromium, puppeteer-core for Firefox,
# selenium-webdriver for WebKit), pinned by tests/web/package-lock.json; no browser is downloaded.
web-test-deps:
	@cd tests/web && { [ -d node_modules/playwright-core ] && [ -d node_modules/puppeteer-core ] && [ -d node_modules/selenium-webdriver ] || PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent; }

# The tree's C++ as .clang-format lays it out: `make format` rewrites, `make format-check` (run by
# CI) lists the files that differ and fails.
format: deps
	@git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | xargs clang-format -i

format-check: deps
	@files=$$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | xargs clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u); \
	if [ -n "$$files" ]; then echo "format-check: not as .clang-format lays them out (make format fixes):"; echo "$$files"; exit 1; fi

clean:
	rm -rf build

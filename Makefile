# Bau Cua: see README.md. Every target installs what it is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps deps-test deps-bench build build-asan test bench run clean web web-deps serve-web bench-web test-web

deps:
	@tools/install-deps.sh run

deps-test:
	@tools/install-deps.sh run test

deps-bench:
	@tools/install-deps.sh run bench

# The game and, where GoogleTest is installed, its tests; the benchmarks
# are built by `make bench` only.
build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

build-asan: deps-test
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

# The web libraries' first build (tools/web/build-deps.sh) spends minutes in
# configure scripts on one core each: it runs beside the native builds, its
# progress in build-web/libs.log, shown if it fails.
test: deps-test web-deps
	@mkdir -p build-web && JOBS=$(JOBS) tools/web/build-deps.sh >/dev/null 2>build-web/libs.log & libs=$$!; \
	  $(MAKE) --no-print-directory build build-asan JOBS=$(JOBS); built=$$?; \
	  wait $$libs || { cat build-web/libs.log >&2; echo "baucua: the web libraries did not build (above); make web retries" >&2; exit 1; }; \
	  exit $$built
	@$(MAKE) --no-print-directory web JOBS=$(JOBS)
	@ctest --preset default -j $(JOBS)
	@ctest --preset asan -j $(JOBS)
	@tools/web/run-node.sh tests/web/site_test.js build-web/site
	@tools/web/run-node.sh --isolated tests/web/scan_test.js build-web/site
	@tools/web/run-node.sh --isolated tests/web/phone_test.js build-web/site
	@tools/web/run-node.sh --isolated tests/web/watch_test.js build-web/site
	@tools/web/run-node.sh --isolated tests/web/room_wire_test.js build-web/site
	@tools/web/run-node.sh --isolated tests/web/room_test.js build-web/site

bench: deps-bench build
	@cmake --build --preset default -j $(JOBS) --target benchmarks
	@bench/run.sh

run: build
	@./build/baucua

# The browser build: libraries from Debian's sources (cached outside the tree
# by tools/web/build-deps.sh), then the site in build-web/site/. A build
# tree configured against another prefix (the libraries' options changed)
# is configured afresh, so that it links the new libraries.
web-deps:
	@tools/web/install-deps.sh

web: web-deps
	@prefix=$$(JOBS=$(JOBS) tools/web/build-deps.sh) && \
	  fresh=$$(grep -qsF "SDL2_DIR:PATH=$$prefix/" build-web/cmake/CMakeCache.txt || echo --fresh) && \
	  BAUCUA_WEB_DEPS=$$prefix cmake --preset web $$fresh >/dev/null && \
	  BAUCUA_WEB_DEPS=$$prefix cmake --build --preset web -j $(JOBS)

serve-web: web
	@tools/web/serve.py build-web/site $(if $(PORT),--port $(PORT))

bench-web: web
	@tools/web/run-node.sh --isolated bench/web/bench_web.js

test-web: web
	@tools/web/run-node.sh tests/web/site_test.js build-web/site
	@tools/web/run-node.sh --isolated tests/web/scan_test.js build-web/site
	@tools/web/run-node.sh --isolated tests/web/phone_test.js build-web/site
	@tools/web/run-node.sh --isolated tests/web/watch_test.js build-web/site
	@tools/web/run-node.sh --isolated tests/web/room_wire_test.js build-web/site
	@tools/web/run-node.sh --isolated tests/web/room_test.js build-web/site

clean:
	rm -rf build build-asan build-web

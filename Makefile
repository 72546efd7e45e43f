# Bau Cua: see README.md. Every target installs what is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps build build-asan test bench run clean web web-deps serve-web bench-web test-web

deps:
	@tools/install-deps.sh

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

test: build build-asan web
	@ctest --preset default -j $(JOBS)
	@ctest --preset asan -j $(JOBS)
	@tools/web/run-node.sh tests/web/site_test.js build-web/site

bench: build
	@bench/run.sh

run: build
	@./build/baucua

# The browser build: libraries from Debian's sources (cached outside the tree
# by tools/web/build-deps.sh), then the site in build-web/site/.
web-deps:
	@tools/web/install-deps.sh

web: web-deps
	@prefix=$$(tools/web/build-deps.sh) && \
	  BAUCUA_WEB_DEPS=$$prefix cmake --preset web >/dev/null && \
	  BAUCUA_WEB_DEPS=$$prefix cmake --build --preset web -j $(JOBS)

serve-web: web
	@tools/web/serve.py build-web/site $(if $(PORT),--port $(PORT))

bench-web: web
	@tools/web/run-node.sh bench/web/bench_web.js

test-web: web
	@tools/web/run-node.sh tests/web/site_test.js build-web/site

clean:
	rm -rf build build-asan build-web

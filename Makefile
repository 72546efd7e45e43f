# Bau Cua: see README.md. Every target installs what it is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps deps-test deps-bench build build-asan test bench run clean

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

test: deps-test build build-asan
	@ctest --preset default -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

bench: deps-bench build
	@cmake --build --preset default -j $(JOBS) --target benchmarks
	@bench/run.sh

run: build
	@./build/baucua

clean:
	rm -rf build build-asan

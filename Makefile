# Bau Cua: see README.md. Every target installs what is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps build build-asan test bench run clean

deps:
	@tools/install-deps.sh

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

test: build build-asan
	@ctest --preset default -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

bench: build
	@bench/run.sh

run: build
	@./build/baucua

clean:
	rm -rf build build-asan

# Two commands do everything on a fresh Debian 12 machine: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= release
WERROR ?= OFF

.PHONY: play test deps build asan bench clean

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) -DSP_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	@build/$(PRESET)/sneakypuff play

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

bench: build
	@build/release/sp_bench

clean:
	rm -rf build

# Two commands do everything on a fresh Debian 12 machine: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= release
WERROR ?= OFF

.PHONY: play test deps build asan bench clean web serve-web web-test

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
	@build/$(PRESET)/bench/sp_bench

# The game as a web page in build/web/ (emscripten; its libraries are built once, under build/).
web:
	@scripts/install-deps web
	@JOBS=$(JOBS) WERROR=$(WERROR) scripts/build-web

# Serves build/web/ on 127.0.0.1 (PORT, default 8080).
serve-web: web
	@node web/server.mjs build/web $${PORT:-8080}

# The page in headless Chromium as a phone (not part of `make test`: it needs the web build).
web-test: web
	@scripts/web-test

clean:
	rm -rf build

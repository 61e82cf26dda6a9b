# Two commands do everything on a fresh Debian 12 machine: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= release
WERROR ?= OFF

.PHONY: play test deps build asan bench clean web serve-web web-test serve-online

deps:
	@scripts/install-deps

build: deps
	@cmake --preset $(PRESET) -DSP_WERROR=$(WERROR) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	@build/$(PRESET)/sneakypuff play

# The service's suite on PostgreSQL (label "postgresql") runs in .ci/run.
test: build
	@ctest --preset $(PRESET) -j $(JOBS) -LE postgresql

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
web-test: web build
	@scripts/web-test

# The leaderboard service on its SQLite file in the per-user data folder, on 127.0.0.1
# (PORT, default 8090; ONLINE_ARGS for more, e.g. ONLINE_ARGS="--allow-origin http://127.0.0.1:8080").
serve-online: build
	@build/$(PRESET)/sneakypuff-server --port $${PORT:-8090} $(ONLINE_ARGS)

clean:
	rm -rf build

# The two commands a fresh Debian 12 machine needs: `make run` and `make test`.
PRESET ?= default
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
export CCACHE_BASEDIR ?= $(CURDIR)

.PHONY: deps configure build run test format format-check clean bench

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	cd $(BUILD_DIR)/dist && ./portello

test: build
	@QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} SDL_AUDIODRIVER=$${SDL_AUDIODRIVER:-dummy} \
	  ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 600

format:
	@scripts/format.sh

format-check:
	@scripts/format.sh --check

bench: build
	@for b in bench/*.sh; do echo "== $$b"; bash $$b $(BUILD_DIR); done

clean:
	rm -rf $(BUILD_DIR)
